// SPDX-License-Identifier: MIT
// Skipping rope: the skipper is a character motor variant that jumps by itself whenever it
// stands on ground; every landing on "ground" scores on the shared skipping score, and the rope
// it skips over turns faster at scores 10, 20, 30, 40 and 50. Knocked off the platform and
// fallen below -8.55, the skipper shows the lose panel.
#pragma once

#include "frame/character_motor.hpp"

namespace game {

class p_move : public character_motor {
public:
    static void describe(engine::ClassInfo& c) { describe_motor(c); }

protected:
    bool jump_condition() override { return true; }
    bool pushes_back() const override { return false; }
};

class p_s : public engine::Component {
public:
    static constexpr float k_fall_height = -8.55f;

    engine::Ref<engine::SceneObject> c; ///< coin effect template
    engine::Ref<engine::SceneObject> r; ///< lose panel
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class skipping_rotate_rope : public engine::Component {
public:
    float speed = -200; ///< degrees per second about the rope's own x axis
    void on_create() override { speed = -200; }
    void on_frame() override;
    /// The speed set at this score, or 0 where the score is not a step.
    static float step_speed(int score);
    static void describe(engine::ClassInfo& c);
};

} // namespace game
