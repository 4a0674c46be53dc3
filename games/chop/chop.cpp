// SPDX-License-Identifier: MIT
#include "games/chop/chop.hpp"

#include "frame/kick_hand.hpp"

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Vec3;

namespace {
// Gravity is one setting on the runtime, so these three values replace each other and the last one
// written holds. A round starts at -20, A or S lowers the pull to -8 while the platform moves, and
// a board broken by a "ball" raises it to -40.
const Vec3 k_start_gravity{0, -20, 0};
const Vec3 k_platform_gravity{0, -8, 0};
const Vec3 k_break_gravity{0, -40, 0};
} // namespace

void chop_gravity::on_create() { runtime().set_gravity(k_start_gravity); }

// The scale is stored once because on_frame() overwrites it. Working from the current scale
// instead would let each pulse build on the one before.
void chop_hand_ball::on_create() {
    Vec3 s = object().local_scale();
    xx = s.x;
    yy = s.y;
    zz = s.z;
}

void chop_hand_ball::on_frame() {
    // The same amount v is taken from and added to each axis, whatever its size. With a start
    // scale of (1, 2, 1) and v = 0.2 the ends are (0.8, 1.8, 0.8) and (1.2, 2.2, 1.2).
    object().set_local_scale(engine::lerp(
        Vec3{xx - v, yy - v, zz - v}, Vec3{xx + v, yy + v, zz + v}, kick_bob(runtime(), speed)));
}

void chop_hand_ball::describe(ClassInfo& c) {
    c.field("v", &chop_hand_ball::v)
        .field("speed", &chop_hand_ball::speed)
        .private_field("xx", &chop_hand_ball::xx)
        .private_field("yy", &chop_hand_ball::yy)
        .private_field("zz", &chop_hand_ball::zz);
}

void chop_hit_mark::on_frame() {
    engine::SceneObject& o = object();
    Vec3 p = o.position();
    // Both ends take y and z from the mark itself, so it slides along x alone and the two markers
    // count by their x only.
    o.set_position(engine::lerp(Vec3{lerp_pos1->position().x, p.y, p.z},
                                Vec3{lerp_pos2->position().x, p.y, p.z},
                                kick_bob(runtime(), speed)));
}

void chop_hit_mark::describe(ClassInfo& c) {
    c.field("lerp_pos1", &chop_hit_mark::lerp_pos1)
        .field("lerp_pos2", &chop_hit_mark::lerp_pos2)
        .field("speed", &chop_hit_mark::speed);
}

void chop_move_platform::on_frame() {
    auto& rt = runtime();
    const engine::Input& in = rt.input();
    if (in.key_down(Key::a)) {
        // Clearing both flags ends the chop: the hand is released, chop_player returns to idle and
        // re-arms its attack, and chop_judge can see the next Z as a new chop.
        kick_hand::b = chop_player::b = false;
        green1->set_active(true);
        a = true;
        rt.set_gravity(k_platform_gravity);
    }
    if (in.key_down(Key::s)) {
        kick_hand::b = chop_player::b = false;
        green2->set_active(true);
        // Without this the pull to point1 would go on beside the one to point2.
        a = false;
        b = true;
        rt.set_gravity(k_platform_gravity);
    }
    engine::SceneObject& o = object();
    float step = move * rt.frame_time();
    // Reads the position afresh on each call and keeps its y and z, so the platform moves along x
    // only. With move = 3 and a frame of 0.02 s the step is 0.06 units.
    auto towards = [&](const engine::SceneObject& point) {
        Vec3 p = o.position();
        o.set_position(engine::move_towards(p, {point.position().x, p.y, p.z}, step));
    };
    if (a) towards(*point1);
    if (b) towards(*point2);
}

void chop_move_platform::describe(ClassInfo& c) {
    c.field("point1", &chop_move_platform::point1)
        .field("point2", &chop_move_platform::point2)
        .field("green1", &chop_move_platform::green1)
        .field("green2", &chop_move_platform::green2)
        .field("move", &chop_move_platform::move)
        .private_field("a", &chop_move_platform::a)
        .private_field("b", &chop_move_platform::b);
}

bool chop_player::b = false;
bool chop_player::d = false;

// Turns the class-wide flags into animation triggers. c remembers that this swing has had its
// trigger, so "attack_1" is set once per swing however long b stays true; b must go false for a
// frame before another can start. The idle trigger and "attack2" have no such guard and are set on
// each frame while their condition holds.
void chop_player::on_frame() {
    if (!b) {
        a->set_trigger("idlez");
        c = false;
    }
    if (b && !c) {
        a->set_trigger("attack_1");
        c = true;
    }
    if (d) a->set_trigger("attack2");
}

void chop_player::describe(ClassInfo& cl) {
    cl.private_field("c", &chop_player::c)
        .private_field("a", &chop_player::a)
        .static_field("b", &chop_player::b)
        .static_field("d", &chop_player::d);
}

void chop_test_control::on_frame() {
    const engine::Input& in = runtime().input();
    // The two flags must rise together: one stops the hand where it is, the other starts the swing
    // and is what chop_judge watches to measure that hand's height.
    if (in.key_down(Key::z)) kick_hand::b = chop_player::b = true;
    if (in.key_down(Key::x)) finish();
    if (in.key_down(Key::q)) fail();
}

void chop_test_control::finish() {
    green3->set_active(true);
    top_panel->set_active(false);
    confetti_panel->set_active(true);
    finish_panel->set_active(true);
}

// Both Q and chop_judge::miss() come through here. Raising chop_player::d also tells the judge
// that the round is lost, so the lost panel follows without a call from this method.
void chop_test_control::fail() {
    chop_player::d = true;
    if (auto* box = hand->get_component<engine::BoxCollider>()) box->set_enabled(false);
    hand_ball->set_active(true);
    cry_face->set_active(true);
}

void chop_test_control::describe(ClassInfo& c) {
    c.field("top_panel", &chop_test_control::top_panel)
        .field("finish_panel", &chop_test_control::finish_panel)
        .field("confetti_panel", &chop_test_control::confetti_panel)
        .field("green3", &chop_test_control::green3)
        .field("hand", &chop_test_control::hand)
        .field("hand_ball", &chop_test_control::hand_ball)
        .field("cry_face", &chop_test_control::cry_face)
        .operation("finish", &chop_test_control::finish)
        .operation("fail", &chop_test_control::fail);
}

// chop_judge ---------------------------------------------------------------------------------

int chop_judge::broken() const {
    int n = 0;
    // A board counts as broken once its whole object is switched off, which is what chop_wood1 and
    // chop_trig do on a hit. The entries must therefore be the objects those components hold as
    // wood1 or wood2, and none may be empty.
    for (const auto& board : boards)
        if (!board->active_self()) ++n;
    return n;
}

void chop_judge::on_frame() {
    // Once an outcome has been scheduled nothing more is judged; otherwise its delayed call would
    // be requested again on each frame.
    if (m_ended) return;
    const int now = broken();
    // Failure is tested before the win, so a round that fails in the frame its last board breaks
    // is lost.
    if (chop_player::d) {
        // Failed, by a miss below or by Q: the crying face has its moment, then the panel.
        m_ended = true;
        call_later("lost", delay, [this] { lost_panel->set_active(true); });
        return;
    }
    // The list must not be empty: 0 broken of 0 boards would win on the first frame.
    if (now == static_cast<int>(boards.size())) {
        m_ended = true;
        call_later("won", delay, [this] { control->finish(); });
        return;
    }
    // True just in the first frame of a swing, since m_swinging still holds the flag from the
    // frame before.
    if (chop_player::b && !m_swinging) {
        const float top = glove->top->position().y, bottom = glove->bottom->position().y;
        // How far down its path the glove is, from 0 at the top to 1 at the bottom. With top 5,
        // bottom 3 and the glove at 3.5 this is 1.5 / 2 = 0.75, which passes a low_band of 0.7; at
        // 4 it is 0.5, a miss. Equal ends would divide by zero, so they count as fully down.
        const float down =
            top == bottom ? 1 : (top - glove->object().position().y) / (top - bottom);
        m_broken_at_chop = now;
        if (down < low_band)
            miss();
        else
            call_later("chop", delay, [this] {
                // An unchanged count means the chop broke nothing. The second test keeps a round
                // that has failed in the meantime, by Q for example, from failing twice.
                if (broken() == m_broken_at_chop && !chop_player::d) miss();
            });
    }
    // Must come after the swing test above, which compares against the previous frame.
    m_swinging = chop_player::b;
    // Runs for the first break only. With a single board the win branch has already returned, so
    // the control is not offered.
    if (now > 0 && !m_next_shown) {
        m_next_shown = true;
        call_later("next", delay, [this] { next_board->set_active(true); });
    }
    if (runtime().input().key_down(Key::a)) next_board->set_active(false);
}

// Adds the second hand's collider to what fail() switches off. fail() raises chop_player::d, so
// on_frame() ends the round on its next pass.
void chop_judge::miss() {
    control->fail();
    if (auto* box = second_hand->get_component<engine::BoxCollider>()) box->set_enabled(false);
}

void chop_judge::describe(ClassInfo& c) {
    c.field("control", &chop_judge::control)
        .field("glove", &chop_judge::glove)
        .field("second_hand", &chop_judge::second_hand)
        .field("boards", &chop_judge::boards)
        .field("next_board", &chop_judge::next_board)
        .field("lost_panel", &chop_judge::lost_panel)
        .field("low_band", &chop_judge::low_band)
        .field("delay", &chop_judge::delay)
        .private_field("m_swinging", &chop_judge::m_swinging)
        .private_field("m_ended", &chop_judge::m_ended)
        .private_field("m_next_shown", &chop_judge::m_next_shown)
        .private_field("m_broken_at_chop", &chop_judge::m_broken_at_chop);
}

void chop_trig::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("trig1")) return;
    wood2->set_active(false);
    wood_piece2->set_active(true);
}

void chop_trig::describe(ClassInfo& c) {
    c.field("wood2", &chop_trig::wood2).field("wood_piece2", &chop_trig::wood_piece2);
}

void chop_wood1::on_collision_begin(const engine::Collision& c) {
    if (!c.object->compare_tag("ball")) return;
    boom->set_active(true);
    // The stronger pull stays after the break until gravity is set again, as A and S do.
    runtime().set_gravity(k_break_gravity);
    wood1->set_active(false);
    wood_piece1->set_active(true);
}

void chop_wood1::describe(ClassInfo& c) {
    c.field("wood1", &chop_wood1::wood1)
        .field("wood_piece1", &chop_wood1::wood_piece1)
        .field("boom", &chop_wood1::boom);
}

ONESCREEN_COMPONENT(chop_gravity);
ONESCREEN_COMPONENT(chop_hand_ball);
ONESCREEN_COMPONENT(chop_judge);
ONESCREEN_COMPONENT(chop_hit_mark);
ONESCREEN_COMPONENT(chop_move_platform);
ONESCREEN_COMPONENT(chop_player);
ONESCREEN_COMPONENT(chop_test_control);
ONESCREEN_COMPONENT(chop_trig);
ONESCREEN_COMPONENT(chop_wood1);

} // namespace game
