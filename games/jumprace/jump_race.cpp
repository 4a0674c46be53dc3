// SPDX-License-Identifier: MIT
#include "games/jumprace/jump_race.hpp"

namespace game {

// Asked by jump_and_land() just when the runner is grounded and the interval has passed, so a
// press made in the air is not stored for the landing.
bool jump_race_move::jump_condition() { return runtime().input().button_down("Jump"); }

void cam_jump_game::on_frame() {
    engine::SceneObject& cam = object();
    engine::Vec3 at = cam.position();
    // Only z follows the runner, so jumps and sideways steps do not shake the view. A runner at z
    // 10 puts the camera at 7.9.
    cam.set_position({at.x, at.y, p->position().z - 2.1f});
}

void cam_jump_game::describe(engine::ClassInfo& c) { c.field("p", &cam_jump_game::p); }

void coin_collect_jump_game::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("Player")) return;
    // The effect is placed at the coin's position before the coin switches itself off.
    runtime().instantiate(*coin_effect, object().position(), engine::Quat{});
    object().set_active(false);
}

void coin_collect_jump_game::describe(engine::ClassInfo& c) {
    c.field("coin_effect", &coin_collect_jump_game::coin_effect);
}

void jump_game_finish_cube::on_trigger_enter(engine::Collider& other) {
    if (other.object().compare_tag("Player")) f->set_active(true);
}

void jump_game_finish_cube::describe(engine::ClassInfo& c) {
    c.field("f", &jump_game_finish_cube::f);
}

ONESCREEN_COMPONENT(jump_race_move);
ONESCREEN_COMPONENT(jump_race_ai_yellow);
ONESCREEN_COMPONENT(cam_jump_game);
ONESCREEN_COMPONENT(coin_collect_jump_game);
ONESCREEN_COMPONENT(jump_game_finish_cube);

} // namespace game
