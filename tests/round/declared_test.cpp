// SPDX-License-Identifier: MIT
// Every class-wide value a game registers is declared round state, kept or carried by its
// folder, so a new one cannot be left to leak from one round into the next.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/registry.hpp"
#include "engine/core/round_state.hpp"

using namespace engine;

TEST(RoundState, EveryRegisteredClassWideValueIsDeclaredOnce) {
    int registered = 0;
    for (const ClassInfo* info : Registry::get().all())
        for (const StaticInfo& s : info->statics) {
            if (s.constant) continue;
            ++registered;
            SCOPED_TRACE(info->name + "::" + s.name);
            ASSERT_NE(s.address, nullptr) << "registered without its address";
            const RoundState::Entry* e = RoundState::find(s.address);
            EXPECT_NE(e, nullptr) << "declare it in its folder's round_state.cpp";
            if (e && e->kind != RoundState::Kind::round) {
                EXPECT_FALSE(e->why.empty()) << "a kept value says why";
            }
        }
    EXPECT_GT(registered, 100);
    std::map<const void*, int> seen;
    for (const RoundState::Entry& e : RoundState::entries())
        EXPECT_EQ(++seen[e.address], 1) << "declared twice, by " << e.owner;
}

// What stays from one round to the next, all in one list: the player's money and coins, the
// counters that NEXT takes along, the previous planet look, loaded sounds, the kept manager.
TEST(RoundState, TheKeptValuesAreTheFewThePlayerCarries) {
    std::map<std::string, int> kept;
    for (const RoundState::Entry& e : RoundState::entries())
        if (e.kind != RoundState::Kind::round) ++kept[e.owner];
    EXPECT_EQ(kept, (std::map<std::string, int>{
                        {"frame", 2}, {"helix", 1}, {"knife", 1}, {"planet", 4}, {"survival", 1}}));
}
