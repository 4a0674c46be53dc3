// SPDX-License-Identifier: MIT
#include "frame/kick_hand.hpp"

#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// Sine runs from -1 to 1, so adding 1 and halving gives 0 to 1. At scene time 0 the result is 0.5,
// the middle of the swing.
float kick_bob(const engine::Runtime& rt, float speed) {
    return (std::sin(speed * static_cast<float>(rt.scene_time())) + 1) * 0.5f;
}

bool kick_hand::b = false;

void kick_hand::on_frame() {
    if (b) return;
    engine::SceneObject& o = object();
    Vec3 p = o.position();
    // Both ends share the hand's own x and z, so only y swings: factor 0 is at top, 1 at bottom.
    o.set_position(engine::lerp(Vec3{p.x, top->position().y, p.z},
                                Vec3{p.x, bottom->position().y, p.z}, kick_bob(runtime(), speed)));
}

void kick_hand::describe(ClassInfo& c) {
    c.field("top", &kick_hand::top)
        .field("bottom", &kick_hand::bottom)
        .field("speed", &kick_hand::speed)
        .static_field("b", &kick_hand::b);
}

ONESCREEN_COMPONENT(kick_hand);

} // namespace game
