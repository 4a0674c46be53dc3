// SPDX-License-Identifier: MIT
#include "engine/input/script_player.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/platform.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

// The smaller ratio makes the whole reference screen fit: 1440x1280 gives min(2, 1) = 1. An empty
// screen gives 1, so the divisions by this scale stay defined.
float reference_scale(Vec2 screen_size) {
    if (screen_size.x <= 0 || screen_size.y <= 0) return 1;
    return std::min(screen_size.x / k_reference_screen.x, screen_size.y / k_reference_screen.y);
}
// Scales about the centre, which leaves equal margins on the longer side. On a 1440x1280 screen,
// (0, 0) becomes (720, 640) + (-360, -640) * 1 = (360, 0).
Vec2 reference_to_screen(Vec2 screen_size, Vec2 p) {
    return screen_size * 0.5f + (p - k_reference_screen * 0.5f) * reference_scale(screen_size);
}
// The inverse of reference_to_screen: on that same screen (360, 0) goes back to (0, 0).
Vec2 screen_to_reference(Vec2 screen_size, Vec2 p) {
    return k_reference_screen * 0.5f + (p - screen_size * 0.5f) / reference_scale(screen_size);
}

ScriptPlayer::ScriptPlayer(Runtime& runtime, InputScript script, std::string file)
    : m_runtime(runtime), m_script(std::move(script)), m_file(std::move(file)) {}

// The path lookup wins over the scan by name, and only the scan tests here that the object is
// active.
SceneObject* find_click_target(Runtime& rt, const std::string& name) {
    if (auto* o = rt.find(name)) return o;
    for (auto* o : rt.all_objects())
        if (o->name() == name && o->active_in_hierarchy()) return o;
    return nullptr;
}

// Queues events in Input, which applies them at its next begin_frame, so this has to run before
// the frame samples its input. After a quit or an error each further call returns false.
bool ScriptPlayer::feed(double start) {
    if (m_quit || !m_error.empty()) return false;
    // Asked again for the same frame (a minimised window plays none): it has had its events.
    if (m_fed && start <= m_last_start) return true;
    // Marks that m_last_start holds a real time; its initial 0 would otherwise make a first frame
    // starting at 0 look already fed.
    m_fed = true;
    m_last_start = start;
    Input& in = m_runtime.input();
    const Vec2 screen = m_runtime.screen_size();
    auto at = [&](Vec2 p) { return reference_to_screen(screen, p); };
    // Releases go ahead of new events, so a tap is held for one frame and a second tap of the same
    // key due now is a fresh press.
    for (Key k : m_tap_release) in.key_event(k, false);
    m_tap_release.clear();
    for (Vec2 p : m_click_release) {
        // The pointer may have moved since the press, so it is put back for the release to land on
        // the clicked point.
        in.pointer_move(p);
        in.pointer_button(0, false);
    }
    m_click_release.clear();
    // The tolerance covers times rounded to nine decimals: a frame at 1/60 s is written
    // 0.016666667, slightly after its real start, and would otherwise play one frame late. A long
    // frame takes all the events that came due in it.
    while (m_next < m_script.events.size() && m_script.events[m_next].t <= start + 1e-9) {
        const ScriptEvent& e = m_script.events[m_next++];
        using K = ScriptEvent::Kind;
        switch (e.kind) {
        case K::key_down:
            in.key_event(e.key, true);
            break;
        case K::key_up:
            in.key_event(e.key, false);
            break;
        case K::key_tap:
            in.key_event(e.key, true);
            m_tap_release.push_back(e.key);
            break;
        case K::pointer_down:
            // The move comes first because a button event acts at the current pointer position.
            in.pointer_move(at(e.point));
            in.pointer_button(0, true);
            break;
        case K::pointer_move:
            in.pointer_move(at(e.point));
            break;
        case K::pointer_up:
            in.pointer_move(at(e.point));
            in.pointer_button(0, false);
            break;
        case K::mouse_down:
            in.pointer_button(e.id, true);
            break;
        case K::mouse_up:
            in.pointer_button(e.id, false);
            break;
        case K::mouse_delta:
            // A delta is a movement, so it is scaled but not shifted by the centring offset.
            in.pointer_delta(e.point * reference_scale(screen));
            break;
        case K::touch_down:
            in.touch_event(e.id, TouchPhase::began, at(e.point));
            break;
        case K::touch_move:
            in.touch_event(e.id, TouchPhase::moved, at(e.point));
            break;
        case K::touch_up:
            in.touch_event(e.id, TouchPhase::ended, at(e.point));
            break;
        case K::click: {
            // The name is looked up when the click is due, so it can refer to an object created
            // during the run.
            SceneObject* target = find_click_target(m_runtime, e.target);
            std::optional<Vec2> p;
            if (target && platform_hooks().screen_point_of)
                p = platform_hooks().screen_point_of(m_runtime, *target);
            // Empty when there is no such object, no hook is installed, or the hook gives no
            // point.
            if (!p) {
                m_error = m_file + ":" + std::to_string(e.line) + ": click: " +
                          (target ? "'" + e.target + "' has no place on screen"
                                  : "no object named '" + e.target + "'") +
                          " at t=" + script_time(start);
                return false;
            }
            // The hook's point is used as it is, without the reference-screen conversion that
            // script coordinates need.
            in.pointer_move(*p);
            in.pointer_button(0, true);
            m_click_release.push_back(*p);
            break;
        }
        case K::quit:
            m_quit = true;
            // Events sorted after the quit are not fed, even those with the same time.
            return false;
        }
    }
    return true;
}

// Nine decimals keep the rounding error below feed's tolerance. Trimming stops at the point, so 10
// becomes "10." and then "10", keeping its own zero.
std::string script_time(double t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9f", t);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

namespace {

std::string number(float v) {
    char buf[32];
    // Reads back exactly; -0 is written as 0.
    std::snprintf(buf, sizeof buf, "%.9g", v == 0 ? 0.0 : static_cast<double>(v));
    return buf;
}

} // namespace

// The callback installed here holds `this`, so the recorder must not move and the Input must
// outlive it. When the file cannot be opened, the Input is left untouched.
bool ScriptRecorder::open(const std::string& path, Input& input, Vec2 screen_size) {
    m_screen = screen_size;
    m_out.open(path, std::ios::trunc);
    if (!m_out) return false;
    m_out << "# recorded by onescreen: <t> <event> <args...>, t at the start of the frame\n";
    m_input = &input;
    input.recorder = [this](const InputRecord& r) {
        if (m_paused) return;
        using K = InputRecord::Kind;
        switch (r.kind) {
        case K::key:
            write((r.down ? "key_down " : "key_up ") + key_name(r.key));
            break;
        case K::move: {
            const Vec2 p = screen_to_reference(m_screen, r.point);
            write("pointer_move " + number(p.x) + " " + number(p.y));
            break;
        }
        case K::button:
            write((r.down ? "mouse_down " : "mouse_up ") + std::to_string(r.id));
            break;
        case K::delta: {
            // Undoes the scaling that feed applies to mouse_delta, again without an offset.
            const Vec2 d = r.point / reference_scale(m_screen);
            write("mouse_delta " + number(d.x) + " " + number(d.y));
            break;
        }
        case K::touch: {
            // Scripts have no event for a cancelled touch, so it is written as touch_up.
            const char* what = r.phase == TouchPhase::began   ? "touch_down "
                               : r.phase == TouchPhase::moved ? "touch_move "
                                                              : "touch_up ";
            const Vec2 p = screen_to_reference(m_screen, r.point);
            write(what + std::to_string(r.id) + " " + number(p.x) + " " + number(p.y));
            break;
        }
        }
    };
    return true;
}

ScriptRecorder::~ScriptRecorder() {
    // Without this the Input would go on calling into a destroyed recorder.
    if (m_input) m_input->recorder = nullptr;
}

// Does not look at m_paused, so a caller can add its own line while recording is paused; it
// carries the last time set.
void ScriptRecorder::write(const std::string& event) {
    if (!m_out) return;
    m_out << script_time(m_time) << ' ' << event << '\n';
    // Flushed line by line so that a run which ends abruptly still leaves its events in the file.
    m_out.flush();
}

} // namespace engine
