// SPDX-License-Identifier: MIT
// The kick's bobbing hand, which the chop times its chop with: it swings between two marks by
// the bob factor until its class-wide flag `b` stops it (the kick's fall and the chop set it).
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// The bob factor (sin(speed x game time) + 1) / 2, between 0 and 1.
float kick_bob(const engine::Runtime& rt, float speed);

class kick_hand : public engine::Component {
public:
    engine::Ref<engine::SceneObject> top, bottom;
    float speed = 0; ///< radians per second
    static bool b;   ///< bobbing stopped (also written by the chop)

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
