// SPDX-License-Identifier: MIT
// The analytics client: the game-started and game-finished reports. Each report is appended as
// one JSON line to a queue file in the data directory (written and synced before the call
// returns, so a crash right after a report keeps it) and handed to an event sink, which the
// runner writes to its events file. There is no network transport: the queue is the outbox.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {

class AnalyticsClient {
public:
    /// File name of the queue inside the data directory.
    static constexpr const char* k_file_name = "analytics.jsonl";
    /// Receives {"type":"analytics","event":...} for every report.
    using EventSink = std::function<void(const nlohmann::json&)>;

    /// Appends to `queue_file` (created with its directory on the first report); with an
    /// empty path reports only go to the sink.
    explicit AnalyticsClient(std::filesystem::path queue_file, EventSink sink = {});

    /// One mini-game has started; `level` is the level number when the game gives one.
    void game_started(std::optional<int> level = std::nullopt);
    /// One mini-game has ended with `score`.
    void game_finished(float score);

    const std::filesystem::path& queue_file() const { return m_file; }

private:
    void report(nlohmann::json fields);
    void write_line(const nlohmann::json& fields);

    std::filesystem::path m_file;
    EventSink m_sink;
};

} // namespace engine
