// SPDX-License-Identifier: MIT
#include "engine/input/input.hpp"

#include "engine/core/limits.hpp"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

constexpr float k_axis_speed = 3.0f; // units per second towards the target and back to 0
constexpr float k_mouse_axis_scale = 0.1f;

struct Named {
    const char* name;
    Key key;
};
// Read in both directions, by key_from_name and key_name, so one row here is enough for a key to
// be parsed and printed under the same spelling.
constexpr Named k_special[] = {
    {"Space", Key::space},        {"Return", Key::enter},
    {"Escape", Key::escape},      {"LeftShift", Key::left_shift},
    {"LeftCtrl", Key::left_ctrl}, {"Left", Key::left},
    {"Right", Key::right},        {"Up", Key::up},
    {"Down", Key::down},
};

} // namespace

// Matching is case-sensitive: "A" is a letter key, "a" gives nullopt. Letters, digits and function
// keys are found by offset from Key::a, Key::d0 and Key::f1, so each of those runs must stay
// contiguous and in order in the enum.
std::optional<Key> key_from_name(std::string_view name) {
    if (name.size() == 1) {
        char ch = name[0];
        if (ch >= 'A' && ch <= 'Z') return static_cast<Key>(static_cast<int>(Key::a) + (ch - 'A'));
    }
    for (auto& s : k_special)
        if (name == s.name) return s.key;
    // A lone "F" has already returned as the letter. "F5" gives n = 5 and so f1 + 4, while "F13"
    // and "Fx" are refused.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            // The cast matters because isdigit is undefined for a negative char, which a non-ASCII
            // byte can be.
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::f1) + n - 1);
        return std::nullopt;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::d0) + (name[0] - '0'));
    return std::nullopt;
}

// The inverse of key_from_name for the keys it knows. "Unknown" does not parse back to a key.
std::string key_name(Key key) {
    int k = static_cast<int>(key);
    // Unlike the digit and function-key branches, this one does not subtract its first enumerator:
    // it relies on Key::a being 1.
    if (key >= Key::a && key <= Key::z) return std::string(1, static_cast<char>('A' + k - 1));
    if (key >= Key::d0 && key <= Key::d9)
        return std::string(1, static_cast<char>('0' + k - static_cast<int>(Key::d0)));
    if (key >= Key::f1 && key <= Key::f12)
        return "F" + std::to_string(k - static_cast<int>(Key::f1) + 1);
    for (auto& s : k_special)
        if (s.key == key) return s.name;
    return "Unknown";
}

Input::Input() {
    m_axes["Horizontal"] = {{Key::left, Key::a}, {Key::right, Key::d}};
    m_axes["Vertical"] = {{Key::down, Key::s}, {Key::up, Key::w}};
    m_button_keys["Jump"] = {Key::space};
    m_button_keys["Fire1"] = {Key::left_ctrl};
    // Not Space too: that is "Jump", and a scene reading both (the duel walks on "Jump" and
    // drains its power bar on "Submit") would do both at once.
    m_button_keys["Submit"] = {Key::enter};
    // Gives each axis an entry from the start, at rest, before the first begin_frame has run.
    for (auto& [name, def] : m_axes) m_axis_values[name] = 0;
}

// Like the other event methods, this only queues: key state changes when begin_frame drains the
// queue, so it holds still during a frame. The recorder hears of an event at once, in arrival
// order, and only if it was accepted. The two refused values are not real keys and must not reach
// begin_frame, which uses the key as an index into m_keys.
void Input::key_event(Key key, bool down) {
    if (key == Key::unknown || key == Key::count) return;
    m_queue.push_back({Event::key_kind, key, down});
    if (recorder) recorder({InputRecord::Kind::key, key, down});
}
void Input::pointer_move(Vec2 p) {
    Event e{Event::move_kind};
    e.v = p;
    m_queue.push_back(e);
    if (recorder) recorder({InputRecord::Kind::move, Key::unknown, false, 0, p});
}
void Input::pointer_button(int button, bool down) {
    // The button number later indexes m_buttons in begin_frame, so a bad one has to be stopped
    // before it is queued.
    if (!valid_button(button)) return;
    Event e{Event::button_kind};
    e.button = button;
    e.down = down;
    m_queue.push_back(e);
    if (recorder) recorder({InputRecord::Kind::button, Key::unknown, down, button});
}
void Input::pointer_delta(Vec2 d) {
    Event e{Event::delta_kind};
    e.v = d;
    m_queue.push_back(e);
    if (recorder) recorder({InputRecord::Kind::delta, Key::unknown, false, 0, d});
}
void Input::touch_event(int id, TouchPhase phase, Vec2 p) {
    Event e{Event::touch_kind};
    e.id = id;
    e.phase = phase;
    e.v = p;
    m_queue.push_back(e);
    if (recorder) recorder({InputRecord::Kind::touch, Key::unknown, false, id, p, phase});
}

// Lets go of what is held by queueing ordinary release events, so the up edges appear at the next
// begin_frame and the recorder sees them too.
void Input::release_all() {
    for (size_t k = 1; k < m_keys.size(); ++k)
        if (m_keys[k].held) key_event(static_cast<Key>(k), false);
    // Button 0 is shared by the mouse and the primary touch, so a lifted finger may have released
    // it while the mouse pointer is still held. Checking the pointer as well makes sure that one
    // is released too.
    for (int b = 0; b < 3; ++b)
        if (m_buttons[b].held ||
            (b == 0 && std::any_of(m_pointers.begin(), m_pointers.end(), [](const Pointer& p) {
                 return p.id == Pointer::mouse && p.held;
             })))
            pointer_button(b, false);
    for (auto& t : m_touches)
        if (t.phase != TouchPhase::ended) touch_event(t.id, TouchPhase::ended, t.position);
}

// Edges are set only on a change, so a repeated down for a held key is not a second press. A press
// and release within one frame leaves both down and up set with held false, so a quick tap is not
// lost. The step flags are a second copy of the edges, cleared by end_step.
void Input::apply(State& s, bool down) {
    if (down && !s.held) s.down = s.step_down = true;
    if (!down && s.held) s.up = s.step_up = true;
    s.held = down;
}

// Order matters here: last frame's edges and finished touches go first, then queued events apply
// in arrival order, then virtual buttons, and the axes come last so that they see this frame's
// keys.
void Input::begin_frame(float dt) {
    for (auto& s : m_keys) age(s);
    for (auto& s : m_buttons) age(s);
    for (auto& [n, s] : m_virtual) age(s);
    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(m_touches, [](const Touch& t) {
        return t.phase == TouchPhase::ended || t.phase == TouchPhase::cancelled;
    });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::stationary;
        t.delta = {};
    }
    // Taken before the queue is drained, so that the difference afterwards is the whole frame's
    // pointer movement.
    m_pointer_at_last_frame = m_pointer;
    // A released pointer stays for the rest of its frame so that its up edge can be read, and is
    // dropped here at the start of the next.
    std::erase_if(m_pointers, [](const Pointer& p) { return !p.held; });
    for (auto& p : m_pointers) p.down = p.up = false;

    for (const Event& e : m_queue) {
        switch (e.kind) {
        case Event::key_kind:
            apply(m_keys[idx(e.k)], e.down);
            break;
        case Event::move_kind:
            // m_mouse follows the mouse alone, while m_pointer also follows the primary touch.
            // Only an existing mouse pointer is moved: hovering without a press creates none.
            m_pointer = m_mouse = e.v;
            for (auto& p : m_pointers)
                if (p.id == Pointer::mouse) p.position = e.v;
            break;
        case Event::button_kind:
            apply(m_buttons[static_cast<size_t>(e.button)], e.down);
            // Uses m_mouse, not m_pointer, which a finger may have moved elsewhere.
            if (e.button == 0) press_pointer(Pointer::mouse, m_mouse, e.down);
            break;
        case Event::delta_kind:
            m_delta_accum += e.v;
            break;
        case Event::touch_kind: {
            auto it = std::find_if(m_touches.begin(), m_touches.end(),
                                   [&](const Touch& t) { return t.id == e.id; });
            if (e.phase == TouchPhase::began) {
                if (it == m_touches.end()) {
                    // Past the fingers a hand has, a touch is ignored until it lifts.
                    if (m_touches.size() >= limits::touches) break;
                    m_touches.push_back({e.id, TouchPhase::began, e.v, {}});
                } else {
                    // The id is still listed, for example when it ended and began again within one
                    // frame, so its entry is reused.
                    it->phase = TouchPhase::began;
                    it->position = e.v;
                }
                press_pointer(e.id, e.v, true);
                // The first finger down also acts as the pointer and button 0. A negative id means
                // there is no such finger. When it lifts, fingers already down are not promoted:
                // the next touch to begin takes the role.
                if (m_primary_touch < 0) {
                    m_primary_touch = e.id;
                    m_pointer = e.v;
                    apply(m_buttons[0], true);
                }
            } else if (it != m_touches.end()) {
                // Adds up over the frame: moves from x = 10 to 13 and then to 18 give a delta of 3
                // + 5 = 8. It must be worked out before position is overwritten.
                it->delta += e.v - it->position;
                it->position = e.v;
                pointer_for(e.id).position = e.v;
                if (e.phase == TouchPhase::ended || e.phase == TouchPhase::cancelled)
                    press_pointer(e.id, e.v, false);
                if (e.phase == TouchPhase::moved) {
                    // A touch that begins and moves in the same frame still reports began, so its
                    // start is not missed.
                    if (it->phase != TouchPhase::began) it->phase = TouchPhase::moved;
                } else {
                    it->phase = e.phase;
                }
                if (e.id == m_primary_touch) {
                    m_pointer = e.v;
                    if (e.phase == TouchPhase::ended || e.phase == TouchPhase::cancelled) {
                        apply(m_buttons[0], false);
                        m_primary_touch = -1;
                    }
                }
            }
            break;
        }
        }
    }
    m_queue.clear();
    // Applied through the same edge logic as real keys. The first use of a name adds it to
    // m_virtual, where it stays after release.
    for (auto& [name, held] : m_virtual_pending) apply(m_virtual[name], held);
    m_virtual_pending.clear();

    m_pointer_motion = m_pointer - m_pointer_at_last_frame;
    // Raw deltas and pointer movement are summed. A total of 20 across becomes 2.0 on "Mouse X".
    Vec2 motion = m_delta_accum + m_pointer_motion;
    m_delta_accum = {};
    m_mouse_axes = motion * k_mouse_axis_scale;

    for (auto& [name, def] : m_axes) {
        float target = axis_raw(name);
        float& v = m_axis_values[name];
        // Going from 0.8 towards -1 restarts at 0, so the axis turns negative in this very frame
        // instead of first winding down.
        if (target != 0 && v != 0 && sign(target) != sign(v)) v = 0; // snap on reversal
        v = move_towards(v, target, k_axis_speed * dt);
    }
}

// Keyboard only: mouse buttons, touches and virtual buttons do not count.
bool Input::any_key() const {
    return std::any_of(m_keys.begin(), m_keys.end(), [](const State& s) { return s.held; });
}
bool Input::any_key_down() const {
    return std::any_of(m_keys.begin(), m_keys.end(),
                       [this](const State& s) { return went_down(s); });
}

// Clearing the step edges here means a press is seen by one step only, even if several steps run
// before the next begin_frame.
void Input::end_step() {
    m_in_step = false;
    auto take = [](State& s) { s.step_down = s.step_up = false; };
    for (auto& s : m_keys) take(s);
    for (auto& s : m_buttons) take(s);
    for (auto& [n, s] : m_virtual) take(s);
}

const Input::AxisDef* Input::find_axis(std::string_view name) const {
    auto it = m_axes.find(name);
    return it == m_axes.end() ? nullptr : &it->second;
}

// Gives -1, 0 or 1 for a key axis, without smoothing. Holding both directions cancels to 0, and an
// unknown name reads as 0.
float Input::axis_raw(std::string_view name) const {
    if (name == "Mouse X") return m_mouse_axes.x;
    if (name == "Mouse Y") return m_mouse_axes.y;
    const AxisDef* def = find_axis(name);
    if (!def) return 0;
    // The virtual buttons' names are only built when there are any (most frames, none).
    auto held = [&](const std::vector<Key>& keys, const char* suffix) {
        if (std::any_of(keys.begin(), keys.end(), [&](Key k) { return key(k); })) return true;
        // A virtual button drives an axis under the axis name plus a sign, such as "Horizontal+"
        // or "Horizontal-".
        return !m_virtual.empty() && virtual_held(std::string(name) + suffix);
    };
    return (held(def->positive, "+") ? 1.0f : 0.0f) - (held(def->negative, "-") ? 1.0f : 0.0f);
}

float Input::axis(std::string_view name) const {
    if (name == "Mouse X") return m_mouse_axes.x;
    if (name == "Mouse Y") return m_mouse_axes.y;
    auto it = m_axis_values.find(name);
    return it == m_axis_values.end() ? 0 : it->second;
}

bool Input::virtual_held(const std::string& name) const {
    auto it = m_virtual.find(name);
    return it != m_virtual.end() && it->second.held;
}

// Adds an entry when the id is new, so a lookup can grow m_pointers. Use the reference at once:
// begin_frame erases released pointers.
Pointer& Input::pointer_for(int id) {
    for (auto& p : m_pointers)
        if (p.id == id) return p;
    Pointer& p = m_pointers.emplace_back();
    p.id = id;
    return p;
}

// Sets edges only on a change, as apply does, but for one pointer and without step flags.
void Input::press_pointer(int id, Vec2 position, bool down) {
    Pointer& p = pointer_for(id);
    p.position = position;
    if (down && !p.held) p.down = true;
    if (!down && p.held) p.up = true;
    p.held = down;
}

// `which` picks the question: 0 held, 1 went down, 2 went up. Sources are tried in turn and one
// match is enough, so with two keys on a button, pressing the second while the first is held
// counts as a new down.
bool Input::button_state(std::string_view name, int which, bool with_virtual) const {
    auto pick = [this, which](const State& s) {
        return which == 0 ? s.held : which == 1 ? went_down(s) : went_up(s);
    };
    if (auto v = m_virtual.find(name); with_virtual && v != m_virtual.end() && pick(v->second))
        return true;
    // Button 0 fires too, which takes in the primary touch as well as the mouse.
    if (name == "Fire1" && pick(m_buttons[0])) return true;
    if (auto it = m_button_keys.find(name); it != m_button_keys.end()) {
        for (Key k : it->second)
            if (pick(m_keys[idx(k)])) return true;
        // A name bound as a button ends the search here, so an axis of the same name is not
        // consulted.
        return false;
    }
    // An axis name works as a button that either direction presses. The signed virtual names that
    // axis_raw reads are not looked at here.
    if (const AxisDef* def = find_axis(name)) {
        for (Key k : def->negative)
            if (pick(m_keys[idx(k)])) return true;
        for (Key k : def->positive)
            if (pick(m_keys[idx(k)])) return true;
    }
    return false;
}

bool Input::button(std::string_view name) const { return button_state(name, 0, true); }
bool Input::button_down(std::string_view name) const { return button_state(name, 1, true); }
bool Input::button_up(std::string_view name) const { return button_state(name, 2, true); }
// The engine_ variants skip virtual buttons, so they answer from real keys, the mouse and touches
// alone.
bool Input::engine_button(std::string_view name) const { return button_state(name, 0, false); }
bool Input::engine_button_down(std::string_view name) const { return button_state(name, 1, false); }
bool Input::engine_button_up(std::string_view name) const { return button_state(name, 2, false); }

// Waits for the next begin_frame. Only the last value per name counts, so true followed by false
// before that frame makes no press. Unlike the event methods, this does not call the recorder.
void Input::set_virtual_button(const std::string& name, bool held) {
    m_virtual_pending[name] = held;
}

bool Input::pointer_over_interface() const { return pointer_over_interface(m_pointer); }
bool Input::pointer_over_interface(Vec2 p) const {
    // With no test installed, no point counts as over the interface.
    return over_interface_test ? over_interface_test(p) : false;
}

} // namespace engine
