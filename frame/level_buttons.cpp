// SPDX-License-Identifier: MIT
#include "frame/level_buttons.hpp"

#include <algorithm>
#include <charconv>

#include "frame/counters.hpp"

namespace game {

using engine::ClassInfo;

// The range applies to the current name, so the result may be last + 1: with 1 to 9, "9" gives
// "10", while "10" gives "". Callers take "" to mean that the chain does not act here.
std::string next_level_name(const std::string& name, int first, int last) {
    // Exact decimal names only: "05" or "+5" are not level names.
    int n = 0;
    // Parsing stops at the first character that is not a digit and reports overflow in ec, without
    // throwing.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // Each test catches something else: ec an empty, non-numeric or too large name, end a tail as
    // in "5a", and the round trip a leading zero, since "05" parses to 5 and prints as "5".
    if (ec != std::errc() || end != name.data() + name.size() || std::to_string(n) != name)
        return "";
    if (n < first || n > last) return "";
    return std::to_string(n + 1);
}

std::string next_in_gallery(const engine::Runtime& rt) {
    std::vector<std::string> names = rt.scene_names();
    auto it = std::find(names.begin(), names.end(), rt.active_scene_name());
    // The order of the tests matters: the iterator is advanced only once the name was found, as
    // stepping past end() is undefined. An unknown name and the last scene both lead to "0".
    if (it == names.end() || ++it == names.end()) return "0";
    return *it;
}

namespace {
/// A panel's NEXT always leads on: the numbered chain where it acts, else the gallery order.
void load_next(engine::Runtime& rt, const std::string& chained) {
    rt.load_scene(chained.empty() ? next_in_gallery(rt) : chained);
    // A panel may have been shown with time slowed or stopped, so the next scene is set back to
    // normal speed.
    rt.set_time_scale(1);
}
} // namespace

void playbuttonz::play() {
    auto& rt = runtime();
    if (rt.active_scene_name() != "0") return;
    rt.load_scene("1");
    rt.set_time_scale(1);
}
void playbuttonz::describe(ClassInfo& c) { c.operation("play", &playbuttonz::play); }

void helix_stack_next_level::yoyo() {
    auto& rt = runtime();
    // The disc count's reset is the helix's (games/helix/round_state.cpp).
    load_next(rt, next_level_name(rt.active_scene_name(), 0, 19));
}
void helix_stack_next_level::describe(ClassInfo& c) {
    c.operation("yoyo", &helix_stack_next_level::yoyo);
}

namespace {
// Shared by the two buttons below, whose chain runs from "1" to "9"; on "0" and from "10" on,
// load_next falls back to the gallery order.
void short_chain(engine::Runtime& rt) {
    load_next(rt, next_level_name(rt.active_scene_name(), 1, 9));
}
} // namespace

void next_tap_jump_level::yoyo() { short_chain(runtime()); }
void next_tap_jump_level::describe(ClassInfo& c) {
    c.operation("yoyo", &next_tap_jump_level::yoyo);
}
void next_wizard_button::yoyo() { short_chain(runtime()); }
void next_wizard_button::describe(ClassInfo& c) { c.operation("yoyo", &next_wizard_button::yoyo); }

void helix_stack_restart_script::selectscene() {
    auto& rt = runtime();
    // Loading the active scene by its own name is what restarts it; class-wide values are not
    // reset by this and need their own line, as in restart_skipping.
    rt.load_scene(rt.active_scene_name());
    rt.set_time_scale(1);
}
void helix_stack_restart_script::describe(ClassInfo& c) {
    c.operation("selectscene", &helix_stack_restart_script::selectscene);
}

void restart_quake_level::selectscene() {
    // The object's name decides whether the press counts, so renaming the object in a scene turns
    // the button off.
    if (object().name() != "restart") return;
    auto& rt = runtime();
    rt.load_scene(rt.active_scene_name());
    rt.set_time_scale(1);
}
void restart_quake_level::describe(ClassInfo& c) {
    c.operation("selectscene", &restart_quake_level::selectscene);
}

void restart_skipping::selectscene() {
    if (object().name() != "restart") return;
    // The score is static and survives the reload, so it is put back by hand before the scene
    // loads.
    scorescript::scorevalue = -1;
    auto& rt = runtime();
    rt.load_scene(rt.active_scene_name());
    rt.set_time_scale(1);
}
void restart_skipping::describe(ClassInfo& c) {
    c.operation("selectscene", &restart_skipping::selectscene);
}

void climb_restart::click_restart() { runtime().load_scene(runtime().active_scene_name()); }
void climb_restart::describe(ClassInfo& c) {
    c.operation("click_restart", &climb_restart::click_restart);
}

// Pairs with resume_crush: this shows p and stops game time, the other hides p and starts it. Both
// need p set in the scene, and resuming always returns to scale 1, not to an earlier value.
void pause_crush::selectscene() {
    p->set_active(true);
    runtime().set_time_scale(0);
}
void pause_crush::describe(ClassInfo& c) {
    c.field("p", &pause_crush::p).operation("selectscene", &pause_crush::selectscene);
}

void resume_crush::selectscene() {
    p->set_active(false);
    runtime().set_time_scale(1);
}
void resume_crush::describe(ClassInfo& c) {
    c.field("p", &resume_crush::p).operation("selectscene", &resume_crush::selectscene);
}

// Shown on creation, so a panel saved as inactive in the scene still appears. s must be set.
void start_panel::on_create() { s->set_active(true); }
void start_panel::describe(ClassInfo& c) { c.field("s", &start_panel::s); }

// Removal is scheduled once at the start, des_time seconds ahead, so later changes to des_time
// have no effect.
void play_panel_des::on_start() { runtime().destroy(object(), des_time); }
void play_panel_des::describe(ClassInfo& c) { c.field("des_time", &play_panel_des::des_time); }

void next_button_size::on_frame() {
    engine::SceneObject& o = object();
    float d = speed * runtime().frame_time();
    // A positive speed shrinks the object and a negative one grows it, by the same amount on all
    // three axes.
    engine::Vec3 s = o.local_scale() - engine::Vec3{d, d, d};
    o.set_local_scale(s);
    // Turns the pulse round at the ends of the 1.4 to 1.5 band. Shrinking from 1.45 to just under
    // 1.4 flips speed, so the object grows; just over 1.5 flips it back. Above 1.5 a set b holds
    // off a second flip, which would otherwise send the scale outwards again while it is still
    // returning.
    if (s.x < 1.4f || (s.x > 1.5f && !b)) {
        b = true;
        speed = -speed;
    }
    // Back strictly inside the band, the upper turn is armed again.
    if (s.x > 1.4f && s.x < 1.5f) b = false;
}
void next_button_size::describe(ClassInfo& c) {
    c.field("speed", &next_button_size::speed).private_field("b", &next_button_size::b);
}

// One flag for all instances: a key press seen by one moves every one, and the first to pass the
// limit stops them all.
bool find_level_finish::b = false;

void find_level_finish::on_frame() {
    auto& rt = runtime();
    if (rt.input().key_down(engine::Key::a)) b = true;
    if (b) object().translate({speed * rt.frame_time(), 0, 0});
    // Checked after the move, so the object comes to rest slightly beyond 195, by up to one
    // frame's step.
    if (object().position().x > 195) b = false;
}
void find_level_finish::describe(ClassInfo& c) {
    c.field("speed", &find_level_finish::speed).static_field("b", &find_level_finish::b);
}

// b is a described field that may arrive set, so it is cleared here and the panel waits for Q.
void find_panel::on_start() { b = false; }
void find_panel::on_frame() {
    auto& rt = runtime();
    if (rt.input().key_down(engine::Key::q)) b = true;
    // Once started, the panel keeps sliding along x for as long as b is set; nothing here stops
    // it. The sign of speed gives the direction.
    if (b) object().translate({speed * rt.frame_time(), 0, 0});
}
void find_panel::describe(ClassInfo& c) {
    c.field("speed", &find_panel::speed).field("b", &find_panel::b);
}

ONESCREEN_COMPONENT(playbuttonz);
ONESCREEN_COMPONENT(helix_stack_next_level);
ONESCREEN_COMPONENT(next_tap_jump_level);
ONESCREEN_COMPONENT(next_wizard_button);
ONESCREEN_COMPONENT(helix_stack_restart_script);
ONESCREEN_COMPONENT(restart_quake_level);
ONESCREEN_COMPONENT(restart_skipping);
ONESCREEN_COMPONENT(climb_restart);
ONESCREEN_COMPONENT(pause_crush);
ONESCREEN_COMPONENT(resume_crush);
ONESCREEN_COMPONENT(start_panel);
ONESCREEN_COMPONENT(play_panel_des);
ONESCREEN_COMPONENT(next_button_size);
ONESCREEN_COMPONENT(find_level_finish);
ONESCREEN_COMPONENT(find_panel);
ONESCREEN_COMPONENT(chop_next_button);
ONESCREEN_COMPONENT(jungle_next_button);

} // namespace game
