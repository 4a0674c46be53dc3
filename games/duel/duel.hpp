// SPDX-License-Identifier: MIT
// Sword duel: a swordsman who walks from duel point to duel point while "Jump" is held, fights
// the opponent in front of him by himself (blocks while "Vertical" is held) and counts the hits
// his swung sword really lands on it; a door that swings open as he comes, the camera behind
// him with its final view and a power bar. Its play button lives with the hold-to-run course
// (games/holdrun), the one scene that has it.
#pragma once

#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/image.hpp"

namespace game {

/// The swordsman: walks, fights the current opponent and faces it.
class move_duel_click : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> duel_point;  ///< at least 5, in walking order
    int x = 0;                                                 ///< duel point walked to
    float move = 0;                                            ///< units per second
    std::vector<engine::Ref<engine::SceneObject>> player_ball; ///< opponents, then a third to face
    int y = 0;                                                 ///< current opponent
    float dist_ball = 0; ///< half-width of the square in which he fights
    engine::Ref<engine::SceneObject> awesome;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    float RotationSpeed = 0;

    static bool b; ///< the current opponent is beaten
    static bool c; ///< the current opponent is nearly beaten

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

/// The swordsman's sword: counts its hits on the opponents and beats them.
class sword_player_hit : public engine::Component {
public:
    int hit_count = 11; ///< hits left on the current opponent
    int gg = 0;         ///< current opponent
    std::vector<engine::Ref<engine::SceneObject>> enemy;
    std::vector<engine::Ref<engine::TextLabel>> t; ///< the counters above the opponents
    engine::Ref<engine::SceneObject> enemy_hit_spark, enemy_des_effect, p_t;

    void on_create() override;
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

/// An opponent: comes at the swordsman inside its notice square, stands and blocks close to
/// him, and always faces him.
class sword_enemy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    float move = 0, dist_ball = 0, d2 = 0;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    float RotationSpeed = 0;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::AnimationController> a;
};

/// The second opponent's head: comes off and falls once `b` is set.
class head_duel : public engine::Component {
public:
    static bool b;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// The door's hinge: turns open while the swordsman is less than 4 units before it, until its
/// leaf has met the wall.
class rotate_duel_door_hinge : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player;
    float rotate_speed = 0; ///< degrees per second
    static bool b;          ///< the leaf met the wall: the door stays
    static constexpr float k_open_distance = 4;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The door's leaf.
class door_duel : public engine::Component {
public:
    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo&) {}
};

/// The camera: 3.5 units behind the swordsman, then its final view, whose arrival starts the
/// blue flag.
class cam_duel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player, cam_point_final, cam_point_final2;
    float move = 0;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    float RotationSpeed = 0;
    static bool w; ///< the camera is in its final view
    static constexpr float k_behind = 3.5f;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The power bar: drains one unit a frame while "Submit" is held, down to 0.67 of full.
class balck_sword : public engine::Component {
public:
    float max_green = 100;
    engine::Ref<engine::SceneObject> per; ///< shown once the bar is below 0.68
    static float greenz;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Image> green_fill;
};

/// Carried by the opponents' counters; does nothing.
class change_duel_text_enemy : public engine::Component {
public:
    static void describe(engine::ClassInfo&) {}
};

} // namespace game
