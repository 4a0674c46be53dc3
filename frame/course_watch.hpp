// SPDX-License-Identifier: MIT
// Ends a round that can no longer be won: a scene helper for the runners, balls and cars whose
// games have no loss of their own, so a player who leaves the course, stops for good or never
// gets there meets the lost panel instead of an endless run.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"

namespace game {

/// Shows `lost` when `target` leaves the box [`min`, `max`], stands within `still_distance` of
/// one spot for `still_time` seconds once it has first moved, or when `time_limit` seconds of
/// game time have passed; a zero time turns that test off. Watches until one of `ends` (the
/// won panels) or `lost` is active, whoever showed it; then it disables the `goals` (the
/// pieces that show a won panel) once the round is lost, or the `hazards` (the pieces that
/// show `lost`) once it is won, so a late arrival cannot show the other panel over the first.
class course_watch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::SceneObject> lost;
    std::vector<engine::Ref<engine::SceneObject>> ends;
    std::vector<engine::Ref<engine::Component>> goals, hazards;
    engine::Vec3 min{-1e5f, -1e5f, -1e5f}, max{1e5f, 1e5f, 1e5f};
    float still_time = 0;
    float still_distance = 0.05f;
    float time_limit = 0;

    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    void finish(const std::vector<engine::Ref<engine::Component>>& off);
    engine::Vec3 start{}, anchor{};
    bool moved = false, done = false;
    float still_for = 0, age = 0;
};

} // namespace game
