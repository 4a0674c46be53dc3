// SPDX-License-Identifier: MIT
#include "games/repair/repair.hpp"

#include <string>

#include "engine/render/camera.hpp"
#include "frame/recurring_motion.hpp"

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Quat;
using engine::Vec3;

namespace {

// An unset reference is ignored, so a panel or prop that a scene doesn't use can be left empty.
void show(const ObjRef& o, bool on) {
    if (o) o->set_active(on);
}

/// Moves `o` towards (x, its own y, z) by at most `step`.
void step_flat(engine::SceneObject& o, float x, float z, float step) {
    // The target takes the object's own y, so the whole step is spent on level movement and a tool
    // keeps its height whatever the height of the point it is sent to.
    Vec3 p = o.position();
    o.set_position(engine::move_towards(p, {x, p.y, z}, step));
}

} // namespace

// click_asphalt ------------------------------------------------------------------------------

int click_asphalt::tttt = 0;
// World x and z of the latest stroke point. They keep their last value between presses.
float click_asphalt::xp1 = 0;
float click_asphalt::zp1 = 0;

void click_asphalt::on_create() { lineRenderer = get_component<engine::LineRenderer>(); }

// While the button is held, a ray through the pointer extends the path, and the path's last point
// is where the current tool works. The points carry over from one press to the next, so a press
// whose ray hits nothing still works at the last point hit.
void click_asphalt::on_frame() {
    auto& rt = runtime();
    auto& in = rt.input();
    // A press that began on a button is not a stroke, even once the button has gone: it
    // neither draws nor moves a tool on the road under it.
    if (in.button_down("Fire1")) press_on_interface = in.pointer_over_interface();
    if (!in.button("Fire1") || press_on_interface) return;
    if (engine::Camera* cam = engine::Camera::main(rt)) {
        auto hit =
            engine::Physics3D::of(rt).ray_cast(cam->screen_point_to_ray(in.pointer_position()));
        // A hit that repeats the last point is dropped, so holding the pointer still doesn't
        // lengthen the path. The empty test must come first because back() needs at least one
        // point.
        if (hit && (points.empty() || distance(points.back(), hit->point) > 1e-13f)) {
            points.push_back(hit->point);
            if (lineRenderer) {
                lineRenderer->set_point_count(static_cast<int>(points.size()));
                lineRenderer->set_points(points);
            }
        }
    }
    // Until a ray has hit something there is no place to work, and back() below would be undefined
    // on an empty vector.
    if (points.empty()) return;
    xp1 = points.back().x;
    zp1 = points.back().z;
    // `move` is in units per second: at 3 and a frame of 0.02 s a tool advances by at most 0.06.
    float step = move * rt.frame_time();
    if (tttt == 1 && asphalt_cube) {
        // One piece is poured every frame the press is held, even if the pointer rests, and at y 0
        // rather than at the height of the hit. Each piece adds 0.5 to the bar, so 200 of them
        // bring it from 0 to the default maximum of 100.
        rt.instantiate(*asphalt_cube, {xp1, 0, zp1}, Quat::identity());
        filler_bar::greenz += 0.5f;
    } else if (tttt == 2) {
        if (shovel) step_flat(*shovel, xp1, zp1, step);
        show(shovel_panel, true);
        show(fill_panel, false);
    } else if (tttt == 3) {
        if (presser) step_flat(*presser, xp1, zp1, step);
    }
}

void click_asphalt::describe(ClassInfo& c) {
    c.private_field("points", &click_asphalt::points)
        .private_field("lineRenderer", &click_asphalt::lineRenderer)
        .field("asphalt_cube", &click_asphalt::asphalt_cube)
        .field("shovel", &click_asphalt::shovel)
        .field("presser", &click_asphalt::presser)
        .field("shovel_panel", &click_asphalt::shovel_panel)
        .field("fill_panel", &click_asphalt::fill_panel)
        .field("move", &click_asphalt::move)
        .static_field("tttt", &click_asphalt::tttt)
        .static_field("xp1", &click_asphalt::xp1)
        .static_field("zp1", &click_asphalt::zp1);
}

// the roller ---------------------------------------------------------------------------------

void roller_move::on_frame() {
    object().translate({speed * runtime().time_scale(), 0, 0}, engine::Space::world);
}

// The direction flips only at objects tagged as limits; touching asphalt or anything else leaves
// the speed alone.
void roller_move::on_collision_begin(const engine::Collision& col) {
    if (col.object && col.object->compare_tag("roll_limit")) speed = -speed;
}

void roller_move::describe(ClassInfo& c) { c.field("speed", &roller_move::speed); }

// Counts the roller's entries into the trigger. It is shared so that as_kinem can retire the loose
// pieces and controlzz can offer the done panel without a reference to the detector.
int roller_detect::aaaa = 0;
// Set when painting is chosen, by key or button; from then on `t` is kept hidden.
bool roller_detect::q = false;

// The values belong to the class, not the object, so a new detector has to clear what an earlier
// one left.
void roller_detect::on_create() {
    aaaa = 0;
    q = false;
}

// The bar advances by frames, not by roller entries: 200 frames at 0.5 bring it from 0 to the
// default maximum of 100.
void roller_detect::on_frame() {
    if (q) show(t, false);
    roll_filler::greenz += 0.5f;
}

// The first four entries are only counted. From the fifth on, the roller gives way to the dry
// asphalt and `e` is spawned at the detector's position.
void roller_detect::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("roller")) return;
    ++aaaa;
    if (aaaa < 5) return;
    show(rollerz, false);
    show(dry_asphalt, true);
    if (e) runtime().instantiate(*e, object().position(), Quat::identity());
    // Once `q` is set on_frame hides `t` every frame, so showing it here would at best make it
    // flicker.
    if (!q) show(t, true);
}

void roller_detect::describe(ClassInfo& c) {
    c.field("rollerz", &roller_detect::rollerz)
        .field("dry_asphalt", &roller_detect::dry_asphalt)
        .field("e", &roller_detect::e)
        .field("t", &roller_detect::t)
        .static_field("aaaa", &roller_detect::aaaa)
        .static_field("q", &roller_detect::q);
}

void as_kinem::on_create() { rb = get_component<engine::RigidBody>(); }

// The piece goes through three stages: put to sleep early while pouring, frozen at the roller's
// fourth entry, and removed at the fifth.
void as_kinem::on_frame() {
    if (rb) {
        // With any other tool out the rest clock is held at zero, so time at rest counts only
        // while filling.
        if (click_asphalt::tttt != 1) {
            still_for = 0;
        } else if (!rb->sleeping()) {
            // Both speeds must be low: a piece spinning on the spot or sliding without turning is
            // still settling.
            bool still = rb->velocity().length() < k_rest_speed &&
                         rb->angular_velocity().length() < k_rest_turn;
            // One moving frame restarts the clock. With frames of 0.1 s it reads 0.1, 0.2, 0.3,
            // and the piece sleeps on the third still frame. The clock isn't cleared by sleep, so
            // a woken piece that is still within the limits on the next check goes straight back
            // to sleep, while one that moves starts again from zero.
            still_for = still ? still_for + runtime().frame_time() : 0;
            if (still_for >= k_rest_time) rb->sleep();
        }
    }
    // A kinematic body no longer answers to forces or contacts, so the pieces hold their place
    // between the fourth and fifth entries.
    if (roller_detect::aaaa >= 4 && rb) rb->set_kinematic(true);
    // Above 4 is the same moment at which roller_detect shows the dry asphalt, which takes the
    // place of the loose pieces. The two thresholds must change together.
    if (roller_detect::aaaa > 4) object().set_active(false);
}

void as_kinem::describe(ClassInfo& c) {
    c.private_field("rb", &as_kinem::rb).private_field("still_for", &as_kinem::still_for);
}

// the camera ---------------------------------------------------------------------------------

bool cam_repair::b = false;
// Requests the paint view; set by controlzz and paint_repair.
bool cam_repair::c = false;
// Requests the final view; set by move_white after the last marker.
bool cam_repair::d = false;

void cam_repair::on_create() { b = c = d = false; }

// Turning and moving are separate, and either target may be unset. The turn comes first, so it is
// worked out from the position before this frame's move.
void cam_repair::fly(const ObjRef& at, const ObjRef& look, float speed) {
    auto& rt = runtime();
    engine::SceneObject& o = object();
    float dt = rt.frame_time();
    if (look) {
        LookStep s = turn_towards(o, look->position(), dt * RotationSpeed);
        _direction = s.direction;
        _lookRotation = s.look;
    }
    if (at) o.set_position(engine::move_towards(o.position(), at->position(), speed * dt));
}

// The flags are requests that stay set, so the camera goes on flying, or holds its place, every
// frame. A later view cancels the one before it: paint clears asphalt, final clears paint. In the
// frame of a change both flights run once, the newer one last.
void cam_repair::on_frame() {
    if (b) fly(cam_point_asphalt, cam_point_asphalt2, move);
    if (c) {
        b = false;
        fly(cam_point, cam_point2, move2);
    }
    if (d) {
        c = false;
        fly(cam_point_final, cam_point_final2, move);
    }
}

void cam_repair::describe(ClassInfo& c) {
    c.field("cam_point_asphalt", &cam_repair::cam_point_asphalt)
        .field("cam_point_asphalt2", &cam_repair::cam_point_asphalt2)
        .field("cam_point", &cam_repair::cam_point)
        .field("cam_point2", &cam_repair::cam_point2)
        .field("cam_point_final", &cam_repair::cam_point_final)
        .field("cam_point_final2", &cam_repair::cam_point_final2)
        .field("move", &cam_repair::move)
        .field("move2", &cam_repair::move2)
        .field("RotationSpeed", &cam_repair::RotationSpeed)
        .private_field("_lookRotation", &cam_repair::_lookRotation)
        .private_field("_direction", &cam_repair::_direction)
        .static_field("b", &cam_repair::b)
        .static_field("c", &cam_repair::c)
        .static_field("d", &cam_repair::d);
}

// Only the rotation is changed here, every frame, so the object keeps facing the centre while
// something else moves it.
void shovel_repair::on_frame() {
    if (pothole_centre)
        turn_towards(object(), pothole_centre->position(), runtime().frame_time() * RotationSpeed);
}

void shovel_repair::describe(ClassInfo& c) {
    c.field("pothole_centre", &shovel_repair::pothole_centre)
        .field("RotationSpeed", &shovel_repair::RotationSpeed);
}

// keyboard shortcuts -------------------------------------------------------------------------

void controlzz::on_create() { w = false; }

// The keys are tested in sequence and the order counts: a panel shown by an earlier test can be
// hidden by a later one in the same frame.
void controlzz::on_frame() {
    auto& in = runtime().input();
    // A reference, not a copy: assigning to it changes the tool that click_asphalt and as_kinem
    // read.
    int& tool = click_asphalt::tttt;
    if (in.key_down(Key::q)) {
        show(generate_asphalt, true);
        tool = 1;
    }
    // Letting go of the button ends a stroke, and that is when the player is offered the done
    // panel.
    if (in.mouse_button_up(0) && tool == 1) show(done_panel, true);
    if (in.key_down(Key::w)) {
        tool = 2;
        show(shovel_panel, true);
        show(fill_panel, false);
        show(done_panel, false);
    }
    if (in.mouse_button_up(0) && tool == 2) show(done_panel, true);
    if (in.key_down(Key::e)) {
        show(roller, true);
        // click_asphalt has no branch for 4, so dragging neither pours nor moves a tool while the
        // roller runs. roller_button gets the same effect with 0.
        tool = 4;
        show(shovel_panel, false);
        show(roller_panel, true);
        show(done_panel, false);
    }
    // `w` is needed besides `c`: cam_repair clears `c` when the final view takes over, and without
    // `w` the panel would come back after painting had been chosen with the key.
    if (roller_detect::aaaa >= 5 && !cam_repair::c && !w) show(done_panel, true);
    if (in.key_down(Key::r)) {
        w = true;
        // One flag sends the camera to the paint view, the other makes roller_detect hide `t`.
        cam_repair::c = roller_detect::q = true;
        show(roller_panel, false);
        show(paint_panel, true);
        // Has to come after the test on the roller count above, which may have shown the panel
        // earlier in this same frame.
        show(done_panel, false);
    }
    if (in.key_down(Key::s)) show(done_panel, true);
}

void controlzz::describe(ClassInfo& c) {
    c.private_field("w", &controlzz::w)
        .field("generate_asphalt", &controlzz::generate_asphalt)
        .field("roller", &controlzz::roller)
        .field("shovel_panel", &controlzz::shovel_panel)
        .field("roller_panel", &controlzz::roller_panel)
        .field("paint_panel", &controlzz::paint_panel)
        .field("fill_panel", &controlzz::fill_panel)
        .field("done_panel", &controlzz::done_panel);
}

// buttons ------------------------------------------------------------------------------------

void repair_button::clicked_repair_button() {
    // Starts the camera's flight to the asphalt view. No tool is picked yet; that waits for
    // fill_button or a key.
    cam_repair::b = true;
    show(repair_options, false);
    object().set_active(false);
    show(fill_panel, true);
}
void repair_button::describe(ClassInfo& c) {
    c.field("repair_options", &repair_button::repair_options)
        .field("fill_panel", &repair_button::fill_panel)
        .operation("clicked_repair_button", &repair_button::clicked_repair_button);
}

void fill_button::clicked_fill_button() {
    show(generate_asphalt, true);
    click_asphalt::tttt = 1;
}
void fill_button::describe(ClassInfo& c) {
    c.field("generate_asphalt", &fill_button::generate_asphalt)
        .operation("clicked_fill_button", &fill_button::clicked_fill_button);
}

// Tool 0 matches no branch in click_asphalt, so strokes stop pouring or moving tools once the
// roller is out.
void roller_button::click_roller_button() {
    show(roller, true);
    click_asphalt::tttt = 0;
}
void roller_button::describe(ClassInfo& c) {
    c.field("roller", &roller_button::roller)
        .operation("click_roller_button", &roller_button::click_roller_button);
}

void shovel_button::clicked_shovel_button() { click_asphalt::tttt = 2; }
void shovel_button::describe(ClassInfo& c) {
    c.operation("clicked_shovel_button", &shovel_button::clicked_shovel_button);
}

// The keys in controlzz select tools 1, 2 and 4; the presser is picked here.
void press_button::clicked_press_button() { click_asphalt::tttt = 3; }
void press_button::describe(ClassInfo& c) {
    c.operation("clicked_press_button", &press_button::clicked_press_button);
}

// Sets the same two flags as the paint key in controlzz, but leaves the panels as they are.
void paint_repair::clicked_paint_button() { cam_repair::c = roller_detect::q = true; }
void paint_repair::describe(ClassInfo& c) {
    c.operation("clicked_paint_button", &paint_repair::clicked_paint_button);
}

// traffic ------------------------------------------------------------------------------------

void traffic_body::on_create() { rb = get_component<engine::RigidBody>(); }
// The full velocity is rewritten every frame, so a bump or gravity alters the vehicle's course
// only until the next frame. The derived class supplies the value through velocity().
void traffic_body::on_frame() {
    if (rb) rb->set_velocity(velocity());
}
// Leaves `speed` out: only the classes whose velocity() reads it add that field themselves, the
// others drive at fixed values.
void traffic_body::describe_body(ClassInfo& c) { c.private_field("rb", &traffic_body::rb); }

void blue_bus_traffic_script::describe(ClassInfo& c) { describe_body(c); }
void red_car_traffic_script::describe(ClassInfo& c) {
    describe_body(c);
    c.field("speed", &traffic_body::speed);
}
void green_car_traffic_script::describe(ClassInfo& c) { describe_body(c); }
void yellow_taxi_traffic_script::describe(ClassInfo& c) { describe_body(c); }
void red_car_repair::describe(ClassInfo& c) {
    describe_body(c);
    c.field("speed", &traffic_body::speed);
}

void road_car_move::on_frame() { object().translate({0, 0, speed * runtime().frame_time()}); }
void road_car_move::on_collision_begin(const engine::Collision& col) {
    if (col.object && col.object->compare_tag("Player")) show(s, true);
}
void road_car_move::describe(ClassInfo& c) {
    c.field("speed", &road_car_move::speed).field("s", &road_car_move::s);
}

// The blend runs from full size at 0 through 0.95 at one half to 0.9 at 1. The result replaces the
// object's own scale on all three axes, so any other authored scale is lost.
void road_text::on_frame() {
    float s = engine::lerp(1.0f, 0.9f, oscillation(speed, runtime().scene_time()));
    object().set_local_scale({s, s, s});
}
void road_text::describe(ClassInfo& c) { c.field("speed", &road_text::speed); }

// `full` is separate from the bar's own `max_green`; both default to 100, and if only one is
// changed the tool appears before or after the bar looks full.
void asphalt_gate::on_frame() {
    if (filler_bar::greenz >= full) show(next_tool, true);
}
void asphalt_gate::describe(ClassInfo& c) {
    c.field("next_tool", &asphalt_gate::next_tool).field("full", &asphalt_gate::full);
}

// the line painter ---------------------------------------------------------------------------

void move_white::on_create() { draw_number = 0; }

// The painter heads for the marker numbered `draw_number`, from 0 to 26, and stands still when
// "Jump" is released. It never advances the number itself; on_trigger_enter does that on contact.
void move_white::on_frame() {
    auto& rt = runtime();
    if (!rt.input().button("Jump") || draw_number >= k_markers) return;
    engine::SceneObject* goal = entry(draw_white, draw_number);
    // With no object for this number the painter waits instead of skipping to the next one.
    if (!goal) return;
    Vec3 g = goal->position();
    step_flat(object(), g.x, g.z, move * rt.frame_time());
}

// Any collider with the marker tag counts as the next marker, whichever one it is, so the count
// follows contacts and not positions.
void move_white::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("whiteszzzz")) return;
    ++draw_number;
    engine::log_info(std::to_string(draw_number));
    // The count goes up before this test, so the 27th contact makes it 27 and runs the finish
    // below.
    if (draw_number < k_markers) return;
    object().set_active(false);
    // On its next frame the camera drops the paint view for the final one.
    cam_repair::d = true;
    show(vanish_prop_final, false);
    show(red_car, true);
    show(shovelz, false);
    show(smi1, false);
    show(smi2, true);
    show(two_panel, false);
    show(h_smile, true);
    show(last_panel, true);
    show(paint_panel, false);
    show(level_panel, true);
}

void move_white::describe(ClassInfo& c) {
    c.field("draw_white", &move_white::draw_white)
        .field("vanish_prop_final", &move_white::vanish_prop_final)
        .field("red_car", &move_white::red_car)
        .field("shovelz", &move_white::shovelz)
        .field("smi1", &move_white::smi1)
        .field("smi2", &move_white::smi2)
        .field("two_panel", &move_white::two_panel)
        .field("h_smile", &move_white::h_smile)
        .field("last_panel", &move_white::last_panel)
        .field("paint_panel", &move_white::paint_panel)
        .field("level_panel", &move_white::level_panel)
        .field("awesome_text", &move_white::awesome_text)
        .private_field("draw_number", &move_white::draw_number)
        .field("move", &move_white::move);
}

// The object destroys itself, not the collider it met; contacts with other tags are ignored.
void white_trig::on_trigger_enter(engine::Collider& other) {
    if (other.object().compare_tag("white_trig")) runtime().destroy(object());
}
void white_trig::describe(ClassInfo&) {}

// traffic_body and progress_bar have no line in this list: they serve only as bases of classes
// that do.
ONESCREEN_COMPONENT(click_asphalt);
ONESCREEN_COMPONENT(filler_bar);
ONESCREEN_COMPONENT(roll_filler);
ONESCREEN_COMPONENT(roller_move);
ONESCREEN_COMPONENT(roller_detect);
ONESCREEN_COMPONENT(as_kinem);
ONESCREEN_COMPONENT(cam_repair);
ONESCREEN_COMPONENT(shovel_repair);
ONESCREEN_COMPONENT(controlzz);
ONESCREEN_COMPONENT(repair_button);
ONESCREEN_COMPONENT(fill_button);
ONESCREEN_COMPONENT(roller_button);
ONESCREEN_COMPONENT(shovel_button);
ONESCREEN_COMPONENT(press_button);
ONESCREEN_COMPONENT(paint_repair);
ONESCREEN_COMPONENT(blue_bus_traffic_script);
ONESCREEN_COMPONENT(red_car_traffic_script);
ONESCREEN_COMPONENT(green_car_traffic_script);
ONESCREEN_COMPONENT(yellow_taxi_traffic_script);
ONESCREEN_COMPONENT(red_car_repair);
ONESCREEN_COMPONENT(road_car_move);
ONESCREEN_COMPONENT(road_text);
ONESCREEN_COMPONENT(asphalt_gate);
ONESCREEN_COMPONENT(move_white);
ONESCREEN_COMPONENT(white_trig);

} // namespace game
