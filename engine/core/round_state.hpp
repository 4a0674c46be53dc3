// SPDX-License-Identifier: MIT
// Which class-wide values hold the state of one round. Each game folder declares its class-wide
// values once, beside its classes; every scene load puts the round values back to what they
// were when the program started, before the new scene's objects are created. Kept values (money,
// best scores, the sound switch) are left as they are, and carried ones survive only the loads
// their rule names (a counter that NEXT takes along to the next numbered level).
//
//     ONESCREEN_ROUND_STATE(knife) {
//         state.round(knife_rotate::ffff)   // struck: the next round throws again
//             .kept(knife_money_text::money_score, "money the player has earned");
//     }
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

/// A scene load as the round values see it: the scene left ("" for the first load) and the one
/// loaded.
struct SceneLoad {
    std::string from, to;
    /// The number of a level name ("7"), or -1 for a named scene ("chop") or none.
    static int level_of(const std::string& name);
    /// NEXT along the numbered levels: from level n to level n + 1.
    bool is_next_level() const;
};

class RoundState {
public:
    enum class Kind { round, kept, carried };
    struct Entry {
        const void* address = nullptr;
        std::string owner; ///< the declaring game folder
        Kind kind = Kind::round;
        std::string why;                                  ///< kept and carried values: the reason
        std::function<bool(const SceneLoad&)> carried_on; ///< carried values: loads that keep it
        std::function<void()> restore;                    ///< back to the program-start value
    };

    /// A value of one round: back to its program-start value at every scene load.
    template <class T> RoundState& round(T& value) {
        add(&value, Kind::round, {}, {}, [&value, start = value] { value = start; });
        return *this;
    }
    /// A value the player keeps across every load; `why` says what it is.
    template <class T> RoundState& kept(T& value, const char* why) {
        add(&value, Kind::kept, why, {}, {});
        return *this;
    }
    /// A round value that loads matching `on` leave as it is (NEXT taking a counter along);
    /// every other load puts it back to its program-start value.
    template <class T>
    RoundState& carried(T& value, const char* why, std::function<bool(const SceneLoad&)> on) {
        add(&value, Kind::carried, why, std::move(on), [&value, start = value] { value = start; });
        return *this;
    }

    /// Runs a game folder's declaration at once, so the values are taken at program start.
    static bool declare(const char* owner, void (*declaration)(RoundState&));
    /// Puts back the round values (and the carried ones `load` does not carry).
    static void start_round(const SceneLoad& load);
    static const std::vector<Entry>& entries();
    /// The entry of a class-wide value, or null when no game declared it.
    static const Entry* find(const void* address);

private:
    explicit RoundState(std::string owner) : m_owner(std::move(owner)) {}
    void add(const void* address, Kind kind, std::string why,
             std::function<bool(const SceneLoad&)> on, std::function<void()> restore);
    std::string m_owner;
};

} // namespace engine

/// A game folder's declaration of its class-wide values (once per folder; the body receives
/// `state`).
#define ONESCREEN_ROUND_STATE(Owner)                                                               \
    static void onescreen_round_state_##Owner(::engine::RoundState& state);                        \
    [[maybe_unused]] static const bool onescreen_round_state_declared_##Owner =                    \
        ::engine::RoundState::declare(#Owner, &onescreen_round_state_##Owner);                     \
    static void onescreen_round_state_##Owner([[maybe_unused]] ::engine::RoundState& state)
