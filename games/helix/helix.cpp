// SPDX-License-Identifier: MIT
#include "games/helix/helix.hpp"

namespace game {

using engine::ClassInfo;

// Spins a body from the horizontal axis, freezes blocks on their first collision and moves objects
// steadily forward, with each component working on its own object.
void helix2048_main::on_create() { rb = get_component<engine::RigidBody>(); }

void helix2048_main::on_frame() {
    h = runtime().input().axis("Horizontal");
    // Set outright rather than added, so releasing the axis stops the spin. With speed 1000, full
    // axis and a 0.02 s frame, the value is 20.
    rb->set_angular_velocity({0, h * speed * runtime().frame_time(), 0});
}

void helix2048_main::describe(ClassInfo& c) {
    c.field("speed", &helix2048_main::speed)
        .private_field("h", &helix2048_main::h)
        .field("rb", &helix2048_main::rb);
}

void helix_block_cube::on_create() { rb = get_component<engine::RigidBody>(); }

void helix_block_cube::on_collision_begin(const engine::Collision&) { rb->set_kinematic(true); }

void helix_block_cube::describe(ClassInfo& c) { c.field("rb", &helix_block_cube::rb); }

void move_helix_cool::on_frame() { object().translate({0, 0, s * runtime().frame_time()}); }

void move_helix_cool::describe(ClassInfo& c) { c.field("s", &move_helix_cool::s); }

ONESCREEN_COMPONENT(helix2048_main);
ONESCREEN_COMPONENT(helix_block_cube);
ONESCREEN_COMPONENT(move_helix_cool);

} // namespace game
