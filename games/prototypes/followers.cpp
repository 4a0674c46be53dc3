// SPDX-License-Identifier: MIT
#include "games/prototypes/followers.hpp"

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "engine/render/camera.hpp"
#include "frame/draw_football.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// Places each camera straight from its target's position every frame, without smoothing; an axis
// the camera does not follow is read back from its own position and so stays put. The other
// behaviours react to polled state: `set1_enemy` watches `move_field::x`, `p1` writes the static
// flags of `p2`, `p3` and `p4`, and `drag_yo` reads the mouse. Object references are used
// unchecked, so the scene has to fill them in.
void anaconda_cam::on_frame() {
    Vec3 c = car->position();
    object().set_position({c.x, object().position().y, c.z - 5});
}

void anaconda_cam::describe(ClassInfo& c) { c.field("car", &anaconda_cam::car); }

// A target at y 1 and z 5 puts the camera at y 1.2 and z 3.9.
void cam_wizard::on_frame() {
    Vec3 t = a->position();
    object().set_position({object().position().x, t.y + 0.2f, t.z - 1.1f});
}

void cam_wizard::describe(ClassInfo& c) { c.field("a", &cam_wizard::a); }

void yo_cam::on_frame() {
    Vec3 own = object().position();
    object().set_position({own.x, own.y, car->position().z - 9});
}

void yo_cam::describe(ClassInfo& c) { c.field("car", &yo_cam::car).static_field("b", &b); }

void zone_game_cam::on_frame() {
    Vec3 t = p->position();
    object().set_position({t.x, object().position().y, t.z - 6.47f});
}

void zone_game_cam::describe(ClassInfo& c) { c.field("p", &zone_game_cam::p); }

void set1_enemy::on_frame() {
    // If the flag stays up, the `destroying` test keeps removal from being requested again.
    if (move_field::x && !object().destroying()) runtime().destroy(object());
}

void p2::describe(ClassInfo& c) { c.static_field("b", &b); }
void p3::describe(ClassInfo& c) { c.static_field("b", &b); }
void p4::describe(ClassInfo& c) { c.static_field("b", &b); }

void p1::on_frame() {
    Vec3 ball = player_ball->position(), own = object().position();
    // Both limits are strict and height is ignored. With `dist_ball` 1, a ball 0.9 away in x and
    // in z counts, although it is about 1.27 away in a straight line.
    if (std::fabs(ball.x - own.x) < dist_ball && std::fabs(ball.z - own.z) < dist_ball)
        p2::b = p3::b = p4::b = false;
}

void p1::describe(ClassInfo& c) {
    c.field("player_ball", &p1::player_ball)
        .field("dist_ball", &p1::dist_ball)
        .static_field("b", &b);
}

void drag_yo::on_frame() {
    auto& rt = runtime();
    auto& in = rt.input();
    if (in.mouse_button_down(0)) engine::log_info("mouse is down");
    if (in.mouse_button(0)) {
        auto* cam = engine::Camera::main(rt);
        // The camera is looked up only while the button is held, so a scene without one throws at
        // the first press.
        if (!cam) throw std::runtime_error("the scene has no main camera");
        engine::Vec2 p = in.pointer_position();
        Vec3 s = cam->world_to_screen({p.x, p.y, 0});
        std::ostringstream line;
        line << "(" << s.x << ", " << s.y << ", " << s.z << ")";
        engine::log_info(line.str());
    }
    if (in.mouse_button_up(0)) engine::log_info("mouse is up");
}

ONESCREEN_COMPONENT(anaconda_cam);
ONESCREEN_COMPONENT(cam_wizard);
ONESCREEN_COMPONENT(yo_cam);
ONESCREEN_COMPONENT(zone_game_cam);
ONESCREEN_COMPONENT(set1_enemy);
ONESCREEN_COMPONENT(p1);
ONESCREEN_COMPONENT(p2);
ONESCREEN_COMPONENT(p3);
ONESCREEN_COMPONENT(p4);
ONESCREEN_COMPONENT(drag_yo);
ONESCREEN_COMPONENT(among_player);
ONESCREEN_COMPONENT(skybridge_player);

} // namespace game
