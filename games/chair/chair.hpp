// SPDX-License-Identifier: MIT
// Chair: a side-view 2D scene. The bomb goes off when the "Player" touches it and every enemy
// turns into a ragdoll that Q makes go limp; the first blue ball knocks an enemy out; Z zooms
// the camera in and the hero runs once the zoom is done; clicks dismiss the three hints and C
// shows the level-finish panel.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics2d/physics_2d.hpp"
#include "engine/render/camera.hpp"

namespace game {

class chair_b : public engine::Component {
public:
    engine::Ref<engine::SceneObject> boom, boom_ex; ///< explosion effect templates
    void on_collision_begin_2d(const engine::Collision2D& col) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::SceneObject> g; ///< the last boom copy
};

class chair_enemy : public engine::Component {
public:
    static bool c; ///< a blue ball has knocked an enemy out (once in the run)
    static bool d; ///< the bomb went off
    engine::Ref<engine::SceneObject> splash;
    engine::Ref<engine::SceneObject> enemy_ragdoll;
    void on_frame() override;
    void on_collision_begin_2d(const engine::Collision2D& col) override;
    static void describe(engine::ClassInfo& c);

private:
    void knock_out();
    bool yoyo = false; ///< already replaced by its ragdoll
};

class chair_enemy_ragdoll : public engine::Component {
public:
    void on_create() override;
    /// Q: the controller asset goes, the body goes limp and leaves its parent.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class chair_cam : public engine::Component {
public:
    static constexpr float k_zoomed = 3.5f, k_zoom_step = 0.07f;
    engine::Ref<engine::SceneObject> cam_point;
    float move = 0; ///< units per second
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Camera> cam;
    bool b = false; ///< zooming
};

class chair_char : public engine::Component {
public:
    static bool b; ///< start running
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

class chair_domino_1 : public engine::Component {
public:
    bool b = false; ///< falling
    void on_frame() override;
    void on_collision_begin_2d(const engine::Collision2D& col) override;
    static void describe(engine::ClassInfo& c);
};

/// A tap on the board (its 3D collider takes the press) starts the falling `board`; it comes
/// to rest once it has turned `fall_angle` degrees, lying on its shelf, if no "Player" has
/// stopped it before.
class chair_board_tap : public engine::Component {
public:
    engine::Ref<chair_domino_1> board;
    float fall_angle = 90;

    void on_pointer_down() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool m_tapped = false;
};

class chair_overall : public engine::Component {
public:
    engine::Ref<engine::SceneObject> level_finish_panel, aa, bb, cc;
    void on_create() override { x = 1; }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    int x = 1; ///< next hint panel
};

class chair_spine : public engine::Component {
public:
    static constexpr float k_life = 0.6f;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody2D> rb;
    bool b = false; ///< thrown
};

} // namespace game
