// SPDX-License-Identifier: MIT
#include "games/findit/jungle.hpp"

#include <cmath>

#include "engine/render/camera.hpp"
#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

void find_it_hand::on_frame() {
    auto& rt = runtime();
    engine::Camera* cam = engine::Camera::main(rt);
    // A main camera is a precondition: without one the pointer cannot be turned into a world
    // position, and the frame ends in an exception.
    if (!cam) throw std::runtime_error("no main camera for the hand to follow the pointer");
    engine::Vec2 p = rt.input().pointer_position();
    Vec3 w = cam->screen_to_world({p.x, p.y, 0});
    object().set_position({w.x, w.y, object().position().z});
}

// The height test does not depend on started, so a marker placed above h shows its icon on its
// first frame. step is a speed per second, scaled here by the frame time.
void jungle_rising_marker::rise(bool started, Vec3 step, engine::Ref<engine::SceneObject>& icon) {
    if (started) object().translate(step * runtime().frame_time());
    if (object().position().y > h) {
        icon->set_active(true);
        object().set_active(false);
    }
}

void jungle_rising_marker::describe_marker(ClassInfo& c) {
    c.field("x_speed", &jungle_rising_marker::x_speed)
        .field("y_speed", &jungle_rising_marker::y_speed)
        .field("h", &jungle_rising_marker::h);
}

bool jungle_go_up::b = false;

void jungle_go_up::on_frame() { rise(b, {x_speed, y_speed, 0}, ui_gun); }

void jungle_go_up::describe(ClassInfo& c) {
    describe_marker(c);
    c.static_field("b", &jungle_go_up::b).field("ui_gun", &jungle_go_up::ui_gun);
}

bool jungle_go_up_torch::b = false;

// Unlike the other marker, this one uses x_speed along its z axis.
void jungle_go_up_torch::on_frame() { rise(b, {0, y_speed, x_speed}, ui_torch); }

void jungle_go_up_torch::describe(ClassInfo& c) {
    describe_marker(c);
    c.static_field("b", &jungle_go_up_torch::b).field("ui_torch", &jungle_go_up_torch::ui_torch);
}

void jungle_control::on_frame() {
    if (!runtime().input().key_down(engine::Key::z)) return;
    s->set_active(true);
    d->set_active(true);
    o->set_active(true);
}

void jungle_control::describe(ClassInfo& c) {
    c.field("s", &jungle_control::s).field("d", &jungle_control::d).field("o", &jungle_control::o);
}

void jungle_men::on_frame() {
    engine::SceneObject& me = object();
    Vec3 p = me.position();
    float f = oscillation(-speed, runtime().scene_time());
    // The position is computed from the scene time, not added up frame by frame, so the walk
    // cannot drift out of -xx to xx.
    me.set_position(engine::lerp(Vec3{-xx, p.y, p.z}, Vec3{xx, p.y, p.z}, f));
    // b lets him turn once per end. With xx = 3 he turns beyond 2.9, for example from a yaw of 90
    // to -90, and b is cleared once he is back within 2.9. An xx below 0.1 would never clear it.
    if (std::fabs(me.position().x) <= xx - 0.1f) {
        b = false;
    } else if (!b) {
        Vec3 e = me.euler_angles();
        me.set_euler_angles({e.x, -e.y, e.z});
        b = true;
    }
}

void jungle_men::describe(ClassInfo& c) {
    c.field("xx", &jungle_men::xx)
        .field("speed", &jungle_men::speed)
        .field("a", &jungle_men::a)
        .field("b", &jungle_men::b);
}

// Starting at zero keeps the panel from showing at full size before the first curve value is
// applied.
void jungle_shrink_center::on_create() { object().set_local_scale({0, 0, 0}); }

void jungle_shrink_center::on_frame() {
    engine::SceneObject& me = object();
    const double t = runtime().scene_time();
    // Growth stops at the first value of 0.95 or more; without this limit the panel would follow
    // the oscillation back down.
    if (!a && me.local_scale().x < 0.95f)
        me.set_local_scale(engine::lerp(Vec3{}, Vec3::one(), oscillation(speed, t)));
    if (b) {
        // a blocks the growth branch from the next frame on, which would otherwise work against
        // the closing as soon as the scale fell below 0.95.
        a = true;
        me.set_local_scale(engine::lerp(Vec3::one(), Vec3{}, oscillation(-speed, t)));
        if (me.local_scale().x < 0.05f) {
            b = false;
            me.set_active(false);
        }
    }
}

void jungle_shrink_center::describe(ClassInfo& c) {
    c.field("speed", &jungle_shrink_center::speed)
        .field("a", &jungle_shrink_center::a)
        .field("b", &jungle_shrink_center::b)
        .operation("bb", &jungle_shrink_center::bb);
}

ONESCREEN_COMPONENT(find_it_hand);
ONESCREEN_COMPONENT(jungle_go_up);
ONESCREEN_COMPONENT(jungle_go_up_torch);
ONESCREEN_COMPONENT(jungle_control);
ONESCREEN_COMPONENT(jungle_men);
ONESCREEN_COMPONENT(jungle_shrink_center);

} // namespace game
