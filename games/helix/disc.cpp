// SPDX-License-Identifier: MIT
#include "games/helix/disc.hpp"

#include "games/helix/disc_count_script.hpp"

namespace game {

using engine::ClassInfo;

// Turns input into the player's velocity, follows the player with the camera, and handles discs on
// touch. A disc either destroys itself and raises the static count that disc_count_script tests
// each frame, or attaches itself to a carrier.
void disc_move::on_create() { rb = get_component<engine::RigidBody>(); }

void disc_move::on_frame() {
    const engine::Input& in = runtime().input();
    float h = in.axis("Horizontal");
    float v = in.axis("Vertical");
    a = h * speed;
    b = v * speed;
    // Writing 0 for y discards any fall speed built up since the last frame.
    rb->set_velocity({h * speed, 0, v * speed});
}

void disc_move::describe(ClassInfo& c) {
    c.private_field("a", &disc_move::a)
        .private_field("b", &disc_move::b)
        .private_field("speed", &disc_move::speed)
        .field("rb", &disc_move::rb);
}

void disc_destroy::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("Player")) return;
    runtime().destroy(object());
    disc_count_script::a += 1;
}

void collect_disc_script::on_create() { rb = get_component<engine::RigidBody>(); }

void collect_disc_script::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("Player")) return;
    object().set_parent(&*t);
    // Set after the parent, because the offset is measured from the carrier.
    object().set_local_position({0, 5, 0});
    // Kinematic, so that forces no longer pull the disc off its carrier.
    rb->set_kinematic(true);
}

void collect_disc_script::describe(ClassInfo& c) {
    c.field("t", &collect_disc_script::t)
        .field("rb", &collect_disc_script::rb)
        .field("a", &collect_disc_script::a);
}

void disc_io_camera::on_frame() {
    engine::Vec3 p = player->position();
    // With the player at z = 10 the camera sits at z = 7.85.
    object().set_position({p.x, object().position().y, p.z - 2.15f});
}

void disc_io_camera::describe(ClassInfo& c) { c.field("player", &disc_io_camera::player); }

ONESCREEN_COMPONENT(disc_move);
ONESCREEN_COMPONENT(disc_destroy);
ONESCREEN_COMPONENT(collect_disc_script);
ONESCREEN_COMPONENT(disc_io_camera);

} // namespace game
