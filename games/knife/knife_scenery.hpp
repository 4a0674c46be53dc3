// SPDX-License-Identifier: MIT
// Knife scenery: a second waggling knife, the paper that tears, spinning shreds and rocks, the
// jelly that wobbles in two-second bursts, coins that fly to the money counter (90 each), the
// sparks and waves that follow the knife, and the pulsing "wow" and smile pictures. All run on
// game time, so the knife run's slow motion slows them too.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"

namespace game {

class knife_main : public engine::Component {
public:
    float speed = 0; ///< waggle, radians per second
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class knife_hit_object : public engine::Component {
public:
    engine::Ref<engine::SceneObject> paper;        ///< the whole paper
    engine::Ref<engine::SceneObject> paper_pieces; ///< the torn paper
    void on_collision_begin(const engine::Collision& collision) override;
    static void describe(engine::ClassInfo& c);
};

class knife_paper_pieces : public engine::Component {
public:
    float rot_speed = 0; ///< degrees per second about the own y axis
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class knife_rock : public engine::Component {
public:
    float speed = 0; ///< degrees per second about the own y axis
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class knife_jelly : public engine::Component {
public:
    float speed = 0; ///< squash, radians per second
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    int a = 0; ///< ticks, one a second
    int c = 0; ///< bursts: odd while the jelly rests
};

class knife_money : public engine::Component {
public:
    engine::Ref<engine::SceneObject> main_money; ///< the counter the coin flies to
    float move = 0;                              ///< units per second
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool b = false; ///< counted
};

class knife_money_text : public engine::Component {
public:
    static int money_score; ///< money collected; never reset
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::TextLabel> t;
};

/// Keeps its own x and y and stands at the knife's z plus `z_ahead`.
class knife_follower : public engine::Component {
public:
    engine::Ref<engine::SceneObject> knife; ///< the knife carrier
    void on_frame() override;

protected:
    explicit knife_follower(float z_ahead) : m_z_ahead(z_ahead) {}
    static void describe_base(engine::ClassInfo& c);

private:
    float m_z_ahead;
};

class knife_spark_move : public knife_follower {
public:
    knife_spark_move() : knife_follower(0.6f) {}
    static void describe(engine::ClassInfo& c) { describe_base(c); }
};

class knife_wave_follow : public knife_follower {
public:
    knife_wave_follow() : knife_follower(0) {}
    static void describe(engine::ClassInfo& c) { describe_base(c); }
};

/// Follows the knife and is gone 0.5 s after it first ran.
class knife_wave_sphere : public knife_follower {
public:
    knife_wave_sphere() : knife_follower(0) {}
    void on_frame() override;
    static void describe(engine::ClassInfo& c) { describe_base(c); }

private:
    bool m_doomed = false; ///< its destruction is asked for: later requests would lose anyway
};

class knife_wave : public engine::Component {
public:
    float speed_z = 0; ///< swing along the local z, radians per second
    float speed_y = 0; ///< swing along the world y, radians per second
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float pz1 = 0, pz2 = 0, py1 = 0, py2 = 0;
};

/// A knife_wave that leaves a copy of `wave_balls` where it stands every frame.
class knife_wave2 : public knife_wave {
public:
    engine::Ref<engine::SceneObject> wave_balls; ///< template of one trail piece
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Pulses its scale between 1 and 2 and is gone 2.4 s after it first ran.
class knife_wow_text : public engine::Component {
public:
    float speed = 0; ///< pulse, radians per second
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool m_doomed = false;
};

class knile_smile : public engine::Component {
public:
    float speed = 0; ///< pulse, radians per second
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
