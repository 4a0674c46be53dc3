// SPDX-License-Identifier: MIT
#include "frame/ambient.hpp"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_controller.hpp"
#include "engine/render/skinned_mesh.hpp"

namespace game {

using engine::Vec3;

void spinner_base::spin(Vec3 axis, float degrees_per_second) {
    object().rotate(axis * (degrees_per_second * runtime().frame_time()));
}

void WheelController::on_frame() {
    if (isRotating) object().rotate(rotateDirection * (rotateSpeed * runtime().frame_time()));
}
void WheelController::describe(engine::ClassInfo& c) {
    c.field("rotateDirection", &WheelController::rotateDirection)
        .field("rotateSpeed", &WheelController::rotateSpeed)
        .field("isRotating", &WheelController::isRotating);
}

// The delayed destroy is the text's whole lifetime: at the default speed of 2 it moves about 6
// along y and 2 along z before it goes.
void text_perfect::on_start() { runtime().destroy(object(), 1.0f); }
void text_perfect::on_frame() {
    float dt = runtime().frame_time();
    object().translate({0, speed * 3 * dt, speed * dt});
    object().set_euler_angles({20, 0, 0});
}

void text_spicy::on_start() { runtime().destroy(object(), 0.5f); }
void text_spicy::on_frame() { object().translate({0, 2 * runtime().frame_time(), 0}); }

bool warning_symbol::b = false;

// The flag belongs to the class, so one sign starting puts every sign back to growing. The scale
// starts at a tenth of what the scene gave it.
void warning_symbol::on_start() {
    b = false;
    v1 = v2 = v3 = v4 = 1;
    object().set_local_scale(object().local_scale() * 0.1f);
}

void warning_symbol::on_frame() {
    engine::SceneObject& o = object();
    float dt = runtime().frame_time();
    Vec3 s = o.local_scale();
    // v1 and v2 act as switches: each becomes 0 once its axis has passed its limit and so stops
    // the growth there. The test precedes the step, so the scale can overshoot by one frame's
    // growth.
    if (s.x > 0.085f) v1 = 0;
    if (s.y > 0.08f) v2 = 0;
    if (s.x < 0) v3 = 0;
    // The end of the shrinking: once y has fallen below zero the sign turns itself off.
    if (s.y < 0) {
        v4 = 0;
        o.set_active(false);
    }
    if (!b) s += Vec3{v1 * x_speed * dt, v2 * y_speed * dt, 0.1f * dt};
    if (b) s -= Vec3{v3 * y_speed * dt, v4 * x_speed * dt, 0.1f * dt};
    o.set_local_scale(s);
}

void warning_symbol::describe(engine::ClassInfo& c) {
    c.field("x_speed", &warning_symbol::x_speed)
        .field("y_speed", &warning_symbol::y_speed)
        .field("v1", &warning_symbol::v1)
        .field("v2", &warning_symbol::v2)
        .field("v3", &warning_symbol::v3)
        .field("v4", &warning_symbol::v4)
        .static_field("b", &warning_symbol::b);
}

void go_back::on_frame() {
    engine::SceneObject& o = object();
    Vec3 ball = player_ball->position();
    Vec3 me = o.position();
    float dx = std::fabs(ball.x - me.x), dz = std::fabs(ball.z - me.z);
    // Each axis is tested alone, so the free zone is a square and height is ignored: with
    // dist_ball 1, offsets of 0.5 and 1.2 move the object, 0.9 and 0.9 do not.
    if (dx > dist_ball || dz > dist_ball)
        o.set_position(engine::move_towards(me, defender_pos->position(), move));
}

void go_back::describe(engine::ClassInfo& c) {
    c.field("player_ball", &go_back::player_ball)
        .field("defender_pos", &go_back::defender_pos)
        .field("dist_ball", &go_back::dist_ball)
        .field("move", &go_back::move);
}

// Each character draws its own delay, between 1 and 4 seconds.
void RagDoll::on_start() { time = runtime().random().range(1.0f, 4.0f); }

void RagDoll::on_frame() {
    counter += runtime().frame_time();
    // Stays true once passed, so the controller is switched off again every frame even if
    // something else enables it.
    if (counter > time)
        if (auto* anim = get_component<engine::AnimationController>()) anim->set_enabled(false);
}

void RagDoll::describe(engine::ClassInfo& c) {
    c.private_field("time", &RagDoll::time).private_field("counter", &RagDoll::counter);
}

void poses::on_start() {
    // A pose from 1 to 12 is kept; anything outside, such as the default 0, is replaced by a
    // random one.
    if (pose <= 0 || pose > 12) pose = runtime().random().range(1, 12);
    if (auto* anim = get_component<engine::AnimationController>()) anim->set_int("pose", pose);
}

void JerseyBoneBreaker::on_start() {
    using engine::Ref;
    using engine::SceneObject;
    // Hidden meshes share the skeleton too, so inactive ones count.
    std::unordered_map<std::string, SceneObject*> by_name;
    for (auto* mesh : target->get_components_in_children<engine::SkinnedMesh>(true))
        for (const Ref<SceneObject>& bone : mesh->bones())
            if (SceneObject* b = bone.raw()) by_name.try_emplace(b->name(), b);

    Ref<engine::SkinnedMesh> own(get_component<engine::SkinnedMesh>());
    own.set_field("its own SkinnedMesh");
    const std::vector<Ref<SceneObject>>& old = own->bones();
    // Same length and order as the old list, because a skinned mesh refers to its bones by index;
    // a skipped entry stays as an empty slot instead of shifting the rest.
    std::vector<Ref<SceneObject>> mapped(old.size());
    for (size_t i = 0; i < old.size(); ++i) {
        // An entry already empty has no name to look up: it stays empty.
        SceneObject* bone = old[i].raw();
        if (!bone) continue;
        auto it = by_name.find(bone->name());
        if (it == by_name.end()) {
            engine::log_warning("Unable to map bone \"" + bone->name() + "\" to target skeleton.");
            continue;
        }
        mapped[i] = it->second;
    }
    // The list is replaced in one go at the end, since old refers to the mesh's own bones and is
    // read throughout the loop.
    own->set_bones(std::move(mapped));
}

void Test::on_frame() {
    auto& rt = runtime();
    // Acts only in a frame where the key test holds; each copy then has its own five seconds, so
    // several can exist at once.
    if (!rt.input().key_down(engine::Key::space)) return;
    engine::Random& r = rt.random();
    float x = static_cast<float>(r.range(-20, 20));
    float y = static_cast<float>(r.range(-15, 15));
    float z = static_cast<float>(r.range(0, 30));
    engine::SceneObject* copy = rt.instantiate(*testObject, {x, y, z}, engine::Quat::identity());
    rt.destroy(*copy, 5.0f);
}

ONESCREEN_COMPONENT(coin_rotate);
ONESCREEN_COMPONENT(light_rotate);
ONESCREEN_COMPONENT(motor_rotate);
ONESCREEN_COMPONENT(propeller_rotate);
ONESCREEN_COMPONENT(boom_rotate);
ONESCREEN_COMPONENT(wheel_rotate);
ONESCREEN_COMPONENT(cyl_rot_script);
ONESCREEN_COMPONENT(Rotator);
ONESCREEN_COMPONENT(WheelController);
ONESCREEN_COMPONENT(text_perfect);
ONESCREEN_COMPONENT(text_spicy);
ONESCREEN_COMPONENT(warning_symbol);
ONESCREEN_COMPONENT(go_back);
ONESCREEN_COMPONENT(RagDoll);
ONESCREEN_COMPONENT(poses);
ONESCREEN_COMPONENT(JerseyBoneBreaker);
ONESCREEN_COMPONENT(Test);

} // namespace game
