// SPDX-License-Identifier: MIT
#include "games/business/business.hpp"

#include "engine/ui/image.hpp"
#include "frame/recurring_motion.hpp"

namespace game {

using engine::Vec3;

namespace {
// Sets the z Euler angle between z1 and z2 by the clock, the x and y angles kept.
void rock(engine::Component& c, float speed, float z1, float z2) {
    engine::SceneObject& o = c.object();
    // Reads the current angles first so that x and y go back unchanged. With z1 = -45 and z2 =
    // -10, time 0 gives t = 0.5 and a z angle of -27.5.
    Vec3 e = o.euler_angles();
    float t = oscillation(speed, c.runtime().scene_time());
    o.set_euler_angles(engine::lerp(Vec3{e.x, e.y, z1}, Vec3{e.x, e.y, z2}, t));
}
bool key_down(engine::Component& c, engine::Key k) { return c.runtime().input().key_down(k); }
} // namespace

// Stock chart
// --------------------------------------------------------------------------------------

void businessman_stock::on_create() { yy = object().position().y; }

// Each frame moves the marker towards point `x`, colours the dot template by height, checks for
// the end of the chart and then leaves a dot where the marker stands. The order matters: the dot
// takes both the new position and the new colour.
void businessman_stock::on_frame() {
    engine::SceneObject& o = object();
    const int count = static_cast<int>(points.size());
    // When `x` equals the number of points the chart is finished and the marker stays put. The
    // range tests also keep an index set from the scene from reading outside the array.
    if (x != count && x >= 0 && x < count) {
        // Both ends are flattened to z = 0, so the marker travels in that plane whatever depth the
        // points have.
        Vec3 at = o.position(), to = points[static_cast<size_t>(x)]->position();
        Vec3 next = engine::move_towards(Vec3{at.x, at.y, 0}, Vec3{to.x, to.y, 0},
                                         speed * runtime().frame_time());
        o.set_position(next);
        // Only the horizontal distance decides arrival: within 0.01 of the point's x the next
        // point becomes the target, whatever height is left.
        if (std::abs(next.x - to.x) <= 0.01f) ++x;
    }
    auto* image = stock_line->get_component<engine::Image>();
    const float h = o.position().y;
    // The colour is set on the template itself, so the copy made below starts with it. Exactly at
    // the starting height neither line applies and the template keeps its last colour; without an
    // Image the dot is still made, uncoloured by this code.
    if (image && h > yy) image->color = engine::Color{0, 1, 0, 100.0f / 255};
    if (image && h < yy) image->color = engine::Color{1, 0, 0, 100.0f / 255};
    // `b` makes the switch to the fail panel happen once. Since `x` may just have been raised
    // above, the panel appears in the same frame the last point is reached; an empty `points` list
    // ends the chart on the first frame.
    if (x == count && !b) {
        g->set_active(false);
        fail_panel->set_active(true);
        b = true;
    }
    const Vec3 at = o.position();
    // `p` refers only to the newest dot; the earlier ones stay under `a` as the drawn line.
    p = runtime().instantiate(*stock_line, at, engine::Quat{});
    p->set_parent(a.get(), true);
    // An interface copy is laid out from its anchors when it is created: put it back where the
    // marker stands, which its layout then keeps.
    p->set_position(at);
}

void businessman_stock::describe(engine::ClassInfo& c) {
    c.field("points", &businessman_stock::points)
        .field("stock_line", &businessman_stock::stock_line)
        .field("a", &businessman_stock::a)
        .field("fail_panel", &businessman_stock::fail_panel)
        .field("g", &businessman_stock::g)
        .field("x", &businessman_stock::x)
        .field("speed", &businessman_stock::speed)
        .private_field("b", &businessman_stock::b)
        .private_field("yy", &businessman_stock::yy)
        .private_field("p", &businessman_stock::p);
}

// The businessman
// ----------------------------------------------------------------------------------

void businessman_hand::on_frame() { rock(*this, speed, z1, z2); }

void businessman_hand::describe(engine::ClassInfo& c) {
    c.field("speed", &businessman_hand::speed)
        .field("z1", &businessman_hand::z1)
        .field("z2", &businessman_hand::z2);
}

// The swing needs a fixed centre, because on_frame changes the object's own height; any earlier
// value of `yy` is replaced here.
void businessman_pen::on_create() { yy = object().position().y; }

void businessman_pen::on_frame() {
    engine::SceneObject& o = object();
    Vec3 at = o.position();
    float t = oscillation(speed, runtime().scene_time());
    // Swings `y_change` to either side of the centre: with yy = 2 and y_change = 0.5 the pen moves
    // between 1.5 and 2.5. The x and z come from the current position, so sideways movement is
    // kept.
    o.set_position(
        engine::lerp(Vec3{at.x, yy - y_change, at.z}, Vec3{at.x, yy + y_change, at.z}, t));
}

void businessman_pen::describe(engine::ClassInfo& c) {
    c.field("speed", &businessman_pen::speed)
        .field("yy", &businessman_pen::yy)
        .field("y_change", &businessman_pen::y_change);
}

void businessman_smile::smile_face() { smile->set_active(true); }

void businessman_smile::on_frame() {
    if (key_down(*this, engine::Key::x)) final_panel->set_active(true);
}

void businessman_smile::describe(engine::ClassInfo& c) {
    c.field("smile", &businessman_smile::smile)
        .field("final_panel", &businessman_smile::final_panel)
        .operation("smile_face", &businessman_smile::smile_face);
}

// The salesman
// -------------------------------------------------------------------------------------

void salesman_control::on_frame() {
    if (key_down(*this, engine::Key::x)) hand->set_active(true);
    // Swaps `body1` for `body2` in the same frame as the three extra objects appear. Nothing here
    // switches them back, so a further press sets the same states again.
    if (key_down(*this, engine::Key::z)) {
        s->set_active(true);
        d->set_active(true);
        o->set_active(true);
        body1->set_active(false);
        body2->set_active(true);
    }
}

void salesman_control::describe(engine::ClassInfo& c) {
    c.field("hand", &salesman_control::hand)
        .field("s", &salesman_control::s)
        .field("d", &salesman_control::d)
        .field("o", &salesman_control::o)
        .field("body1", &salesman_control::body1)
        .field("body2", &salesman_control::body2);
}

// Runs the knock as a chain of one-way flags: approach `hand_point` (until `b`), swing to
// `hand_lerp_point2` (`c`) and back to `hand_lerp_point1` (`d` and `e`), then travel to
// `final_point` (`f`). The counter `x` must start at 0, since the swing tests expect 1 after the
// first knock and 2 after the far end.
void salesman_hand::on_frame() {
    engine::SceneObject& me = object();
    const float dt = runtime().frame_time();
    if (!b)
        me.set_position(engine::move_towards(me.position(), hand_point->position(), speed * dt));
    // Equality is exact, so the first knock relies on move_towards landing on the point itself.
    if (me.position() == hand_point->position()) {
        if (!b) {
            knock_effect->set_active(true);
            b = true;
            ++x;
        }
    } else if (!b) {
        // Still on the way to the door: none of the later stages may run. After the knock the hand
        // leaves `hand_point`, and `b` then lets the code pass this branch.
        return;
    }
    // These tests come before the swing is applied, so they see the position left by the previous
    // frame. As in the chart, only x is compared, within 0.01.
    if (x == 1 && std::abs(me.position().x - hand_lerp_point2->position().x) <= 0.01f && !c) {
        c = true;
        ++x;
    }
    // Requiring x == 2 means that passing `hand_lerp_point1` counts only after the far end has
    // been reached. Setting `e` here stops the swing below and starts the last move in this same
    // frame.
    if (x == 2 && std::abs(me.position().x - hand_lerp_point1->position().x) <= 0.01f && !d) {
        knock_effect2->set_active(true);
        d = true;
        e = true;
    }
    if (!e) {
        // The place on the swing follows the scene clock, not the time since the knock, so it can
        // begin anywhere between the points; t = 0 is `hand_lerp_point2` and t = 1 is
        // `hand_lerp_point1`.
        float t = oscillation(lerp_speed, runtime().scene_time());
        me.set_position(
            engine::lerp(hand_lerp_point2->position(), hand_lerp_point1->position(), t));
    }
    if (e && !f)
        me.set_position(engine::move_towards(me.position(), final_point->position(), speed2 * dt));
    // `f` both keeps the door from being switched off again and ends the last move; from then on
    // this component leaves the hand where it is.
    if (me.position() == final_point->position() && !f) {
        closed_door->set_active(false);
        f = true;
    }
}

void salesman_hand::describe(engine::ClassInfo& cls) {
    cls.field("speed", &salesman_hand::speed)
        .field("lerp_speed", &salesman_hand::lerp_speed)
        .field("speed2", &salesman_hand::speed2)
        .field("hand_point", &salesman_hand::hand_point)
        .field("knock_effect", &salesman_hand::knock_effect)
        .field("knock_effect2", &salesman_hand::knock_effect2)
        .field("hand_lerp_point1", &salesman_hand::hand_lerp_point1)
        .field("hand_lerp_point2", &salesman_hand::hand_lerp_point2)
        .field("final_point", &salesman_hand::final_point)
        .field("closed_door", &salesman_hand::closed_door)
        .private_field("b", &salesman_hand::b)
        .private_field("c", &salesman_hand::c)
        .private_field("d", &salesman_hand::d)
        .private_field("e", &salesman_hand::e)
        .private_field("f", &salesman_hand::f)
        .field("x", &salesman_hand::x);
}

void salesman_head::on_frame() {
    // Does nothing until move_head sets `b`, and nothing here clears it. The angle then comes from
    // the scene clock, so the head takes up the swing at its current phase, not at `z1`.
    if (b) rock(*this, speed, z1, z2);
}

void salesman_head::describe(engine::ClassInfo& c) {
    c.field("speed", &salesman_head::speed)
        .field("z1", &salesman_head::z1)
        .field("z2", &salesman_head::z2)
        .private_field("b", &salesman_head::b)
        .operation("move_head", &salesman_head::move_head);
}

ONESCREEN_COMPONENT(businessman_stock);
ONESCREEN_COMPONENT(businessman_hand);
ONESCREEN_COMPONENT(businessman_pen);
ONESCREEN_COMPONENT(businessman_smile);
ONESCREEN_COMPONENT(salesman_control);
ONESCREEN_COMPONENT(salesman_hand);
ONESCREEN_COMPONENT(salesman_head);

} // namespace game
