// SPDX-License-Identifier: MIT
#include "games/pathdraw/path_drawing.hpp"

#include <limits>

#include "engine/physics3d/physics3d.hpp"
#include "engine/render/camera.hpp"
#include "frame/draw_football.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// pathcreator -------------------------------------------------------------------------------

float pathcreator::zp = 0;
float pathcreator::xp = 0;
float pathcreator::zp1 = 0;
float pathcreator::xp1 = 0;

// The infinite result for an empty path makes the first hit of a press pass the minimum-step test,
// so no separate first-point case is needed.
float pathcreator::DistanceToLastPoint(Vec3 point) const {
    if (points.empty()) return std::numeric_limits<float>::infinity();
    return distance(points.back(), point);
}

void pathcreator::on_create() { lineRenderer = get_component<engine::LineRenderer>(); }

void pathcreator::on_start() {
    // Tries and icons start together at five; each release then lowers the count and hides the
    // icon at the new count.
    chances = k_tries;
    for (auto& icon : b1) icon->set_active(true);
}

void pathcreator::on_frame() {
    auto& rt = runtime();
    auto& in = rt.input();
    if (in.button_down("Fire1")) {
        // Only the point list is emptied here; the line keeps its old points until the first new
        // hit replaces them.
        points.clear();
        if (chances <= 0) {
            // The last path went into the goal zone: it is being walked to a goal, so a press
            // now asks for no further try. The drawing stops with its line still shown.
            if (q) {
                set_enabled(false);
                return;
            }
            r->set_active(true);
            object().set_active(false);
            // Out of tries the drawing is over: a release in this same frame must not use a
            // try that is not there (and hide an icon below index 0).
            return;
        }
    }
    engine::LineRenderer& line = *lineRenderer;
    if (in.button("Fire1")) {
        if (engine::Camera* cam = engine::Camera::main(rt)) {
            auto hit =
                engine::Physics3D::of(rt).ray_cast(cam->screen_point_to_ray(in.pointer_position()));
            // The step limit is so small that in practice it only drops a repeat of the last
            // point, as when the pointer is held still.
            if (hit && DistanceToLastPoint(hit->point) > k_min_step) {
                points.push_back(hit->point);
                line.set_point_count(static_cast<int>(points.size()));
                line.set_points(points);
            }
        }
        // Before the first point of a new path the old line still shows: its end stays.
        if (line.point_count() > 0) {
            Vec3 end = line.point(line.point_count() - 1);
            zp1 = end.z;
            xp1 = end.x;
        }
    } else if (in.button_up("Fire1")) {
        // Handlers run before zp and xp are updated, so during the call they still describe the
        // previous release. The list is empty if the ray hit nothing during the whole press.
        OnNewPathCreated.raise(points);
        if (line.point_count() > 0) {
            // The end is read from the line, not from points, which may be empty here; the line
            // then still gives the end of the earlier path.
            Vec3 end = line.point(line.point_count() - 1);
            zp = end.z;
            xp = end.x;
        }
        // Both x limits are exclusive: an end at x 0.3, z 2.5 counts, one at x 0.5 does not. q
        // lets the goal sequence be started only once.
        if (zp > k_goal_z && -k_goal_half_width < xp && xp < k_goal_half_width && !q) {
            draw_camm::b = true;
            q = true;
        }
        --chances;
        // The first release takes chances from 5 to 4 and hides b1[4]; the fifth hides b1[0]. The
        // size test covers a scene with fewer icons than tries.
        if (chances >= 0 && chances < static_cast<int>(b1.size())) b1[chances]->set_active(false);
    }
}

void pathcreator::describe(ClassInfo& c) {
    c.field("r", &pathcreator::r)
        .field("p", &pathcreator::p)
        .field("b1", &pathcreator::b1)
        .private_field("lineRenderer", &pathcreator::lineRenderer)
        .private_field("points", &pathcreator::points)
        .private_field("q", &pathcreator::q)
        .private_field("chances", &pathcreator::chances)
        .static_field("zp", &pathcreator::zp)
        .static_field("xp", &pathcreator::xp)
        .static_field("zp1", &pathcreator::zp1)
        .static_field("xp1", &pathcreator::xp1);
}

// pathmover ---------------------------------------------------------------------------------

void pathmover::on_create() {
    navmeshagent = get_component<engine::NavigationAgent>();
    engine::Ref<pathcreator> creator = runtime().find_component<pathcreator>();
    creator.set_field("pathcreator");
    creator->OnNewPathCreated.add(*this, [this](const std::vector<Vec3>& p) { SetPoints(p); });
}

// Copies the path, so the creator can clear its own list at the next press. Points of an earlier
// path not yet walked are dropped, but a destination already given to the agent stands until it is
// reached.
void pathmover::SetPoints(const std::vector<Vec3>& points) { pathPoints = points; }

bool pathmover::ShouldSetDestination() const {
    if (pathPoints.empty()) return false;
    if (!navmeshagent->has_path()) return true;
    return navmeshagent->remaining_distance() < k_arrived;
}

// Hands over at most one point per call, and removes it from the queue as it becomes the
// destination.
void pathmover::UpdatePathing() {
    if (!ShouldSetDestination()) return;
    Vec3 next = pathPoints.front();
    pathPoints.erase(pathPoints.begin());
    navmeshagent->set_destination(next);
}

void pathmover::on_frame() {
    // Once draw_camm::c is set the queue is walked wherever the path ended, and the agent rises by
    // a fixed amount per frame, not per second. Before that, a path ending at z 2.28 or beyond
    // waits in the queue.
    if (draw_camm::c) {
        UpdatePathing();
        navmeshagent->base_offset += k_rise;
    } else if (pathcreator::zp < pathcreator::k_goal_z) {
        UpdatePathing();
    }
}

void pathmover::describe(ClassInfo& c) {
    c.private_field("navmeshagent", &pathmover::navmeshagent)
        .private_field("pathPoints", &pathmover::pathPoints)
        .private_field("f", &pathmover::f);
}

// pen_pos -----------------------------------------------------------------------------------

void pen_pos::on_frame() {
    engine::SceneObject& o = object();
    // Reads the end shared by pathcreator while drawing; between presses the pen stays at the last
    // one.
    o.set_position({pathcreator::xp1, o.position().y, pathcreator::zp1});
}

ONESCREEN_COMPONENT(pathcreator);
ONESCREEN_COMPONENT(pathmover);
ONESCREEN_COMPONENT(pen_pos);

} // namespace game
