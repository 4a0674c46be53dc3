// SPDX-License-Identifier: MIT
#include "frame/course_watch.hpp"

namespace game {

using engine::Vec3;

namespace {
// A point exactly on a face of the box still counts as inside, since every comparison is strict.
bool outside(Vec3 p, Vec3 lo, Vec3 hi) {
    return p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z;
}
} // namespace

// Both points begin at the target's first position, then part ways: start stays put for the
// first-move test, while anchor follows the target.
void course_watch::on_start() { start = anchor = target->position(); }

// Setting done makes on_frame return at once from then on, so the outcome is settled a single
// time. Empty references in the list are skipped.
void course_watch::finish(const std::vector<engine::Ref<engine::Component>>& off) {
    done = true;
    for (const auto& c : off)
        if (c) c->set_enabled(false);
}

void course_watch::on_frame() {
    if (done) return;
    // The lost panel is tested before the won panels, so if both are active in the same frame the
    // round counts as lost and the goals go off.
    if (lost->active_in_hierarchy()) return finish(goals);
    for (const auto& e : ends)
        if (e && e->active_in_hierarchy()) return finish(hazards);
    const float dt = runtime().frame_time();
    // The age also grows while the target still waits at its start, so time_limit can end a round
    // in which nothing was ever launched.
    age += dt;
    const Vec3 p = target->position();
    // A target waiting at its start (a ball not yet launched) is not stuck.
    if (!moved && engine::distance(p, start) > still_distance) moved = true;
    // The anchor jumps only once the target is farther than still_distance from it, so slow drift
    // adds up instead of passing for rest: at 0.05, steps of 0.02 one way re-anchor on the third
    // frame, at 0.06.
    if (engine::distance(p, anchor) > still_distance) {
        anchor = p;
        still_for = 0;
    } else if (moved) {
        still_for += dt;
    }
    const bool stuck = still_time > 0 && still_for >= still_time;
    const bool late = time_limit > 0 && age >= time_limit;
    if (outside(p, min, max) || stuck || late) {
        lost->set_active(true);
        finish(goals);
    }
}

void course_watch::describe(engine::ClassInfo& c) {
    c.field("target", &course_watch::target)
        .field("lost", &course_watch::lost)
        .field("ends", &course_watch::ends)
        .field("goals", &course_watch::goals)
        .field("hazards", &course_watch::hazards)
        .field("min", &course_watch::min)
        .field("max", &course_watch::max)
        .field("still_time", &course_watch::still_time)
        .field("still_distance", &course_watch::still_distance)
        .field("time_limit", &course_watch::time_limit)
        .private_field("moved", &course_watch::moved)
        .private_field("done", &course_watch::done)
        .private_field("still_for", &course_watch::still_for)
        .private_field("age", &course_watch::age);
}

ONESCREEN_COMPONENT(course_watch);

} // namespace game
