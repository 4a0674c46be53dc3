// SPDX-License-Identifier: MIT
// Ambient motion and small scene helpers: spinners, floating texts, the warning sign, a
// defender walking back to its post, a character going limp, poses, clothing bound to a
// skeleton, and a test spawner.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// Turns its object about one of its own axes at a fixed rate, each frame.
class spinner_base : public engine::Component {
protected:
    void spin(engine::Vec3 axis, float degrees_per_second);
};

class coin_rotate : public spinner_base {
public:
    void on_frame() override { spin({0, 0, 1}, -300); }
};

class light_rotate : public spinner_base {
public:
    float speed = 10;
    void on_frame() override { spin({0, 0, 1}, speed); }
    static void describe(engine::ClassInfo& c) { c.field("speed", &light_rotate::speed); }
};

class motor_rotate : public spinner_base {
public:
    void on_frame() override { spin({0, 0, 1}, 80); }
};

class propeller_rotate : public spinner_base {
public:
    float rot_speed = 280;
    void on_frame() override { spin({0, 0, 1}, rot_speed); }
    static void describe(engine::ClassInfo& c) {
        c.field("rot_speed", &propeller_rotate::rot_speed);
    }
};

class boom_rotate : public spinner_base {
public:
    float r = 0;
    void on_frame() override { spin({0, 0, 1}, r); }
    static void describe(engine::ClassInfo& c) { c.field("r", &boom_rotate::r); }
};

class wheel_rotate : public spinner_base {
public:
    float speed = 0;
    void on_frame() override { spin({1, 0, 0}, speed); }
    static void describe(engine::ClassInfo& c) { c.field("speed", &wheel_rotate::speed); }
};

class cyl_rot_script : public spinner_base {
public:
    float speed = 5;
    void on_frame() override { spin({0, 1, 0}, speed); }
    static void describe(engine::ClassInfo& c) { c.field("speed", &cyl_rot_script::speed); }
};

class Rotator : public spinner_base {
public:
    float speed = 0;
    void on_frame() override { spin({0, 1, 0}, speed); }
    static void describe(engine::ClassInfo& c) { c.field("speed", &Rotator::speed); }
};

class WheelController : public engine::Component {
public:
    engine::Vec3 rotateDirection{};
    float rotateSpeed = 0;
    bool isRotating = false;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class text_perfect : public engine::Component {
public:
    float speed = 2;
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c) { c.field("speed", &text_perfect::speed); }
};

class text_spicy : public engine::Component {
public:
    void on_start() override;
    void on_frame() override;
};

class warning_symbol : public engine::Component {
public:
    float x_speed = 0, y_speed = 0;
    float v1 = 1, v2 = 1, v3 = 1, v4 = 1;
    static bool b; ///< the sign shrinks away (set by the hold-to-run course)
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class go_back : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball;
    engine::Ref<engine::SceneObject> defender_pos;
    float dist_ball = 1;
    float move = 0.01f; ///< distance per frame, not scaled by frame time
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class RagDoll : public engine::Component {
public:
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float time = 0;
    float counter = 0;
};

class poses : public engine::Component {
public:
    int pose = 0;
    void on_start() override;
    static void describe(engine::ClassInfo& c) { c.field("pose", &poses::pose); }
};

/// Binds the clothing's own skinned mesh to the bones of `target`'s skeleton, by bone name.
/// A bone the target lacks is logged and left empty.
class JerseyBoneBreaker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    void on_start() override;
    static void describe(engine::ClassInfo& c) { c.field("target", &JerseyBoneBreaker::target); }
};

class Test : public engine::Component {
public:
    engine::Ref<engine::SceneObject> testObject; ///< a template
    void on_frame() override;
    static void describe(engine::ClassInfo& c) { c.field("testObject", &Test::testObject); }
};

} // namespace game
