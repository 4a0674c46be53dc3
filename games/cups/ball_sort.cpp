// SPDX-License-Identifier: MIT
#include "games/cups/ball_sort.hpp"

#include "engine/physics3d/physics3d.hpp"
#include "frame/counters.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

// These statics belong to a template, so detector1 and d1 each have their own count, target and
// finished flag.
template <class Self> int ball_counter<Self>::a = 0;
template <class Self> int ball_counter<Self>::i = 0;
template <class Self> bool ball_counter<Self>::f = false;

// The scene's name is the level: "4" needs 8 balls. A name outside the lists gives no value, and
// on_create() then leaves the target as it was.
std::optional<int> detector1::target_for(const std::string& s) {
    if (s == "1" || s == "2") return 4;
    if (s == "3" || s == "4" || s == "5") return 8;
    if (s == "6" || s == "7" || s == "8") return 12;
    if (s == "9" || s == "10") return 16;
    return std::nullopt;
}

std::optional<int> d1::target_for(const std::string& s) {
    if (s == "1" || s == "2") return 16;
    return std::nullopt;
}

// The statics outlive a scene, so the count and the finished flag are cleared here for the new
// level.
template <class Self> void ball_counter<Self>::on_create() {
    f = false;
    a = 0;
    if (auto target = Self::target_for(runtime().active_scene_name())) i = *target;
}

template <class Self> void ball_counter<Self>::on_frame() {
    engine::log_info(std::to_string(i));
    // The count must equal the target exactly. The search through the scene's balls comes last, so
    // it runs only once the count is right and no wrong colour has been found.
    if (a == i && !wrong_colour_found() && balls_settled(runtime())) {
        f = true;
        n->set_active(true);
    }
}

template <class Self> void ball_counter<Self>::describe(ClassInfo& c) {
    c.static_field("a", &a).static_field("i", &i).static_field("f", &f).field("n", &Self::n);
}

void ball_base::on_create() { rb = get_component<engine::RigidBody>(); }

// A wall touched before the ball is counted sets t, which costs it the extra q effect. Contacts
// mark a landing only after the count, so those made on the way do not pass for one.
void ball_base::on_collision_begin(const engine::Collision& c) {
    if (c.object->compare_tag("wall") && !b) t = true;
    if (b) landed = true;
}

void ball_base::on_collision_continue(const engine::Collision&) {
    // A contact that was already going on when the ball was counted brings no new begin, so the
    // landing has to be picked up here too.
    if (b) landed = true;
}

bool ball_base::settled() const {
    // An uncounted ball never holds up the win. A counted one must have touched something, as a
    // ball in mid-air can be slow for a moment, and must then be held kinematic or move slower
    // than 0.1.
    return !b || (landed && (rb->kinematic || rb->velocity().length() < 0.1f));
}

void ball_base::fall_test() {
    if (object().position().y < -9) r->set_active(true);
}

// Marks the ball as counted; callers test b first so that this happens once. For a ball at (2, 3,
// 0) the points appear at (2, 3.8, -1). The drag changes from here on, so the ball moves
// differently once it is in.
void ball_base::count_effects() {
    Vec3 p = object().position();
    runtime().instantiate(*points, {p.x, p.y + 0.8f, p.z - 1}, engine::Quat::identity());
    b = true;
    if (!t) runtime().instantiate(*q, {p.x, p.y, p.z - 1}, engine::Quat::identity());
    rb->drag = d;
}

void ball_base::describe_base(ClassInfo& c) {
    c.field("b", &ball_base::b)
        .field("t", &ball_base::t)
        .private_field("rb", &ball_base::rb)
        .field("q", &ball_base::q)
        .field("r", &ball_base::r)
        .field("points", &ball_base::points)
        .field("d", &ball_base::d);
}

void ball_detect::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("trig") || b) return;
    // Both counters go up because this ball does not know which of the two its level uses; each
    // compares its own count with its own target.
    ++detector1::a;
    ++d1::a;
    count_effects();
}

void ball_detect::describe(ClassInfo& c) { describe_base(c); }

void new_ballz::on_frame() {
    fall_test();
    // Outside 1 to 4 the last name is kept, so a ball past its fourth gate still answers to
    // "trig4".
    if (num >= 1 && num <= 4) tg_name = "trig" + std::to_string(num);
}

void new_ballz::on_trigger_enter(engine::Collider& other) {
    // Gates must be passed in order: with num = 1 only "trig1" is accepted, then num becomes 2 and
    // the next frame makes the name "trig2".
    if (other.object().tag() != tg_name) return;
    ++num;
    object().set_parent(rotator.get(), true);
    rb->set_kinematic(true);
    // Each accepted gate attaches the ball to the rotator, but only the first one counts it.
    if (b) return;
    ++detector1::a;
    count_effects();
    landed = true; // held by the gate's rotator from now on
}

void new_ballz::describe(ClassInfo& c) {
    describe_base(c);
    c.field("rotator", &new_ballz::rotator)
        .field("num", &new_ballz::num)
        .field("tg_name", &new_ballz::tg_name);
}

template <class Self> bool colour_check<Self>::z = false;

template <class Self> bool colour_check<Self>::wrong(const engine::SceneObject& ball) {
    // Self::wrong is the derived class's list of tags, which hides this function of the same name.
    for (const char* tag : Self::wrong)
        if (ball.compare_tag(tag)) return true;
    return false;
}

template <class Self> void colour_check<Self>::on_collision_begin(const engine::Collision& c) {
    if (wrong(*c.object)) ++wrong_in;
}

template <class Self> void colour_check<Self>::on_collision_end(const engine::Collision& c) {
    // The test for zero keeps the number from going negative when a contact ends whose beginning
    // was not counted.
    if (wrong(*c.object) && wrong_in > 0) --wrong_in;
}

template <class Self> void colour_check<Self>::on_collision_continue(const engine::Collision& c) {
    for (const char* tag : Self::wrong) {
        // A wrong ball is tolerated until the full number is in. With a target of 8 it may rest
        // here at 7, and the round is lost once the count reaches 8 while it still touches.
        if (!c.object->compare_tag(tag) || detector1::a != detector1::i) continue;
        yo->set_active(true);
        runtime().set_time_scale(0);
        z = true;
    }
}

template <class Self> void colour_check<Self>::describe(ClassInfo& c) {
    c.static_field("z", &z).field("yo", &Self::yo);
}

// Each check type has its own z, so all four are asked; a single one is enough to block the win in
// ball_counter.
bool wrong_colour_found() {
    return blue_check::z || green_check::z || red_check::z || yellow_check::z;
}

namespace {
template <class Check> bool holds_wrong(const engine::Runtime& rt) {
    for (const Check* c : rt.find_components<Check>())
        if (c->holds_wrong_ball()) return true;
    return false;
}
// True when the scene has no ball of this type, so a level using one kind of ball is not held up
// by the other.
template <class Ball> bool all_settled(const engine::Runtime& rt) {
    for (const Ball* ball : rt.find_components<Ball>())
        if (!ball->settled()) return false;
    return true;
}
} // namespace

// Guards the moment when the count is full but play is not over: a ball may still be falling, or a
// wrong one may lie in a cup before its check has raised z. This looks at current contacts,
// wrong_colour_found() at the lasting flags.
bool balls_settled(const engine::Runtime& rt) {
    return all_settled<ball_detect>(rt) && all_settled<new_ballz>(rt) &&
           !holds_wrong<blue_check>(rt) && !holds_wrong<green_check>(rt) &&
           !holds_wrong<red_check>(rt) && !holds_wrong<yellow_check>(rt);
}

void main_pole_rotate::on_frame() {
    auto& rt = runtime();
    // The turn from the axis is per frame, not scaled by frame time, unlike the victory spin
    // below, which adds 100 a second, or 2 in a frame of 0.02 s.
    h = rt.input().axis("Horizontal") * speed;
    object().rotate({0, h, 0});
    if (detector1::f) object().rotate({0, 100 * rt.frame_time(), 0});
}

void main_pole_rotate::describe(ClassInfo& c) {
    c.field("speed", &main_pole_rotate::speed)
        .private_field("h", &main_pole_rotate::h)
        .field("w1", &main_pole_rotate::w1)
        .field("w2", &main_pole_rotate::w2)
        .field("w3", &main_pole_rotate::w3)
        .field("w4", &main_pole_rotate::w4);
}

void main_pole_touch::on_frame() {
    auto& rt = runtime();
    auto& in = rt.input();
    if (in.mouse_button(0)) {
        engine::Vec2 pointer = in.pointer_position();
        // (0, 0) stands for "no drag yet". Taking the pointer as the previous point makes the
        // first step 0 and not a jump. Later, a move from x = 300 to 290 gives a step of 10 and,
        // at 0.02 s, a turn of 0.6.
        if (lasttappos.x == 0 && lasttappos.y == 0) lasttappos = pointer;
        float step = lasttappos.x - pointer.x;
        lasttappos = pointer;
        object().rotate({0, step * 3 * rt.frame_time(), 0});
    }
    // Forgets the last point, so a new press elsewhere does not turn the pole by the distance
    // between the two.
    if (in.mouse_button_up(0)) lasttappos = {};
}

void main_pole_touch::describe(ClassInfo& c) {
    c.private_field("lasttappos", &main_pole_touch::lasttappos)
        .private_field("startrotation", &main_pole_touch::startrotation);
}

void coin_coll::on_trigger_enter(engine::Collider& other) {
    static constexpr const char* balls[] = {"green_balls", "blue_balls", "red_balls",
                                            "yellow_balls"};
    bool ball = false;
    for (const char* tag : balls) ball = ball || other.object().compare_tag(tag);
    if (!ball) return;
    Vec3 p = object().position();
    runtime().instantiate(*c, {p.x, p.y, p.z - 1}, engine::Quat::identity());
    ++coin_text::scorevalue;
    runtime().destroy(object());
}

void coin_coll::describe(ClassInfo& c) { c.field("c", &coin_coll::c); }

void small_balls_script::on_create() { rb = get_component<engine::RigidBody>(); }
void small_balls_script::describe(ClassInfo& c) { c.private_field("rb", &small_balls_script::rb); }

void ball_sort_feeder::on_start() {
    places.clear();
    // The starting places must be noted before the first drop, because drop() moves the waiting
    // balls through them.
    for (auto& b : balls) places.push_back(b->position());
    call_repeating("drop", first, interval, [this] { drop(); });
}

void ball_sort_feeder::drop() {
    // The repeating call stops itself on the first turn that finds no ball left; with an empty
    // list that is the very first one.
    if (next >= static_cast<int>(balls.size())) {
        cancel_calls("drop");
        return;
    }
    engine::SceneObject& ball = *balls[static_cast<size_t>(next++)];
    ball.set_position(drop_point->position());
    // The ball is put at the drop point before physics takes over, so it falls from there and not
    // from its place in the queue.
    if (auto* body = ball.get_component<engine::RigidBody>()) body->set_kinematic(false);
    // Moves the queue up so that the next ball always waits in the first place. With four balls,
    // the first drop sets next to 1 and sends balls 1, 2 and 3 to places 0, 1 and 2; the second
    // sends balls 2 and 3 to places 0 and 1.
    for (size_t j = static_cast<size_t>(next); j < balls.size(); ++j)
        balls[j]->set_position(places[j - static_cast<size_t>(next)]);
}

void ball_sort_feeder::describe(ClassInfo& c) {
    c.field("balls", &ball_sort_feeder::balls)
        .field("drop_point", &ball_sort_feeder::drop_point)
        .field("first", &ball_sort_feeder::first)
        .field("interval", &ball_sort_feeder::interval)
        .private_field("next", &ball_sort_feeder::next);
}

// The template bodies are defined in this source file, so other files can link to them only for
// the types instantiated here. A new counter or colour check needs its own line.
template class ball_counter<detector1>;
template class ball_counter<d1>;
template class colour_check<blue_check>;
template class colour_check<green_check>;
template class colour_check<red_check>;
template class colour_check<yellow_check>;

ONESCREEN_COMPONENT(detector1);
ONESCREEN_COMPONENT(d1);
ONESCREEN_COMPONENT(ball_detect);
ONESCREEN_COMPONENT(new_ballz);
ONESCREEN_COMPONENT(blue_check);
ONESCREEN_COMPONENT(green_check);
ONESCREEN_COMPONENT(red_check);
ONESCREEN_COMPONENT(yellow_check);
ONESCREEN_COMPONENT(main_pole_rotate);
ONESCREEN_COMPONENT(main_pole_touch);
ONESCREEN_COMPONENT(coin_coll);
ONESCREEN_COMPONENT(small_balls_script);
ONESCREEN_COMPONENT(ball_sort_feeder);

} // namespace game
