// SPDX-License-Identifier: MIT
// Path drawing: while "Fire1" is held the points where the pointer's ray meets the scene are
// added to a shown line, with a pen at its end; each release hands the path to the walker,
// which walks it point by point with its navigation agent, and uses one of five tries. A path
// that ends in the goal zone starts the draw-football goal sequence (`draw_camm::b`).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/render/renderers.hpp"
#include "frame/owned_event.hpp"

namespace game {

/// Handlers of a finished path.
using PathEvent = OwnedEvent<const std::vector<engine::Vec3>&>;

class pathcreator : public engine::Component {
public:
    engine::Ref<engine::SceneObject> r;               ///< the out-of-tries panel
    engine::Ref<engine::SceneObject> p;               ///< plays no part
    std::vector<engine::Ref<engine::SceneObject>> b1; ///< the try icons, 0 to 4
    PathEvent OnNewPathCreated;
    static float zp, xp;   ///< end of the line at the last release
    static float zp1, xp1; ///< end of the line while drawing

    static constexpr int k_tries = 5;
    static constexpr float k_goal_z = 2.28f;
    static constexpr float k_goal_half_width = 0.5f;
    static constexpr double k_min_step = 1e-13;

    /// Infinity for an empty path, else the distance from its last point to `point`.
    float DistanceToLastPoint(engine::Vec3 point) const;
    int tries_left() const { return chances; }
    const std::vector<engine::Vec3>& path() const { return points; }

    void on_create() override;
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vec3> points;
    bool q = false; ///< the goal zone has been reached once
    int chances = 0;
};

class pathmover : public engine::Component {
public:
    static constexpr float k_arrived = 1e-13f;
    static constexpr float k_rise = 0.001f; ///< base offset added per frame once the camera follows

    void SetPoints(const std::vector<engine::Vec3>& points);
    bool ShouldSetDestination() const;
    void UpdatePathing();
    const std::vector<engine::Vec3>& queue() const { return pathPoints; }

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::NavigationAgent> navmeshagent;
    std::vector<engine::Vec3> pathPoints; ///< first in, first out
    float f = 0;                          ///< plays no part
};

/// Stands at the end of the line being drawn, at its own height.
class pen_pos : public engine::Component {
public:
    void on_frame() override;
};

} // namespace game
