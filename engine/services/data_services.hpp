// SPDX-License-Identifier: MIT
// The Runtime's persistent key-value store and analytics client, both kept in its data
// directory (the runner's --data-dir). A Runtime without a data directory keeps the store in
// memory only and queues no reports, so tests and tools never touch the user's own files.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/services/analytics.hpp"
#include "engine/services/key_value_store.hpp"

#include <memory>
#include <optional>

namespace engine {

class KeyValueStoreService : public Module {
public:
    explicit KeyValueStoreService(Runtime& runtime) : Module(runtime) {}
    /// Saves what was set but not saved, as the game does when it quits.
    ~KeyValueStoreService() override;

    /// The store, opened from the data directory on first use.
    KeyValueStore& store();
    int get_int(std::string_view key, int fallback = 0) { return store().get_int(key, fallback); }
    void set_int(std::string_view key, int value) { store().set_int(key, value); }
    /// Saves now; false (logged) when it cannot, or when there is no data directory.
    bool save();

private:
    std::unique_ptr<KeyValueStore> m_store;
};

class AnalyticsService : public Module {
public:
    explicit AnalyticsService(Runtime& runtime);

    /// Reports the start of a mini-game: a line in the queue and an "analytics" event.
    void game_started(std::optional<int> level = std::nullopt) { m_client.game_started(level); }
    /// Reports the end of a mini-game with its score.
    void game_finished(float score) { m_client.game_finished(score); }

private:
    AnalyticsClient m_client;
};

} // namespace engine
