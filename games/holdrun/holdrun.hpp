// SPDX-License-Identifier: MIT
// Hold-to-run course: a runner that runs from point to point only while Q is held and drops
// flat on its face when Q is let go, a watcher that looks round once the duel's play button
// has been pressed and turns away when the runner is near, the duel's play button that starts
// it (only this scene has it), the progress bar (frame/distance_fill.hpp) and the camera.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "frame/distance_fill.hpp"

namespace game {

/// The runner.
class inf_move : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> duel_point; ///< the six course points
    int x = 0;      ///< course triggers passed; the point run to
    float move = 0; ///< units per second
    float RotationSpeed = 0;
    bool b = false;                              ///< Q was let go: falling or lying
    engine::Ref<engine::SceneObject> w;          ///< shown while x is 2
    engine::Ref<engine::SceneObject> last_panel; ///< shown while x is 6
    static constexpr float k_tip_degrees = 10;   ///< forward tip per frame after a release

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
    engine::Ref<engine::RigidBody> rb;
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

/// The watcher.
class inf_enemy : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> player_ball; ///< the four lookout points
    engine::Ref<engine::SceneObject> back_point;
    float RotationSpeed = 0;
    int y = 0;             ///< lookout point turned to
    static bool b;         ///< looking round (set by the duel's play button)
    static bool turn_back; ///< turn to `back_point`

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

/// The camera: 2 units behind the runner along z.
class inf_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    static constexpr float k_behind = 2;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// A start button: hides itself and sets the watcher of the hold-to-run course looking round.
class play_button_duel : public engine::Component {
public:
    void Click_play_duel();
    static void describe(engine::ClassInfo& c);
};

} // namespace game
