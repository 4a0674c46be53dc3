// SPDX-License-Identifier: MIT
#include "engine/core/round_state.hpp"

#include <charconv>

namespace engine {

namespace {
// Declarations run during static initialisation, in any order of files.
std::vector<RoundState::Entry>& table() {
    // Built at the first call, so a declare() that runs while another file's statics initialise
    // still finds a constructed list.
    static std::vector<RoundState::Entry> entries;
    return entries;
}
} // namespace

// Printing the number again must give the name back, so "07" and "7a" yield -1 while "7" yields 7.
int SceneLoad::level_of(const std::string& name) {
    int n = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (name.empty() || ec != std::errc() || end != name.data() + name.size() ||
        std::to_string(n) != name)
        return -1;
    return n;
}

bool SceneLoad::is_next_level() const {
    const int a = level_of(from), b = level_of(to);
    // Without the a >= 0 test, going from "chop" (-1) to level "0" would count as NEXT, since -1 +
    // 1 is 0.
    return a >= 0 && b == a + 1;
}

bool RoundState::declare(const char* owner, void (*declaration)(RoundState&)) {
    RoundState state(owner);
    declaration(state);
    return true;
}

void RoundState::add(const void* address, Kind kind, std::string why,
                     std::function<bool(const SceneLoad&)> on, std::function<void()> restore) {
    table().push_back({address, m_owner, kind, std::move(why), std::move(on), std::move(restore)});
}

void RoundState::start_round(const SceneLoad& load) {
    for (const Entry& e : table()) {
        // Kept entries have an empty restore function, and calling that would throw. A carried
        // entry without a rule is restored like a round value.
        if (e.kind == Kind::kept) continue;
        if (e.kind == Kind::carried && e.carried_on && e.carried_on(load)) continue;
        e.restore();
    }
}

const std::vector<RoundState::Entry>& RoundState::entries() { return table(); }

const RoundState::Entry* RoundState::find(const void* address) {
    for (const Entry& e : table())
        if (e.address == address) return &e;
    return nullptr;
}

} // namespace engine
