// SPDX-License-Identifier: MIT
// Draw football: dots laid under the held pointer, a footballer who runs after the ball, a
// camera that tilts up from a low view and then follows the ball, coins that raise the shared
// coin total, a pulsing hint and a field trigger that starts a slow drift of another camera.
// The footballer, the camera, the coins, the hint, the field trigger and the goal are shared with
// the path football (frame/draw_football.hpp).
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "frame/draw_football.hpp"

namespace game {

/// Lays one copy of `ball` per frame under the held pointer, in the plane of its own z.
class draw_player : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ball; ///< template of a dot
    engine::Vec2 p{};                      ///< the pointer in world coordinates this frame

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Drifts forward by a fixed step per frame once the field is entered, up to z 2.53.
class cam_draw_football : public engine::Component {
public:
    static constexpr float k_step = 0.02f;
    static constexpr float k_end_z = 2.53f;

    void on_frame() override;
};

/// Below the draw-football pitch: the "Player" falling into it shows `lost`, unless `won` came
/// first; a ball that misses the line is the end of the round, not a fall for ever.
class draw_out : public engine::Component {
public:
    engine::Ref<engine::SceneObject> won, lost;

    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
