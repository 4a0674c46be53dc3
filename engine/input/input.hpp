// SPDX-License-Identifier: MIT
// One input state for the game: keys, the primary pointer and its buttons, touches, the named
// axes and buttons. It is fed raw events (by the window, by a scripted input file or by a test)
// that take effect when the next frame samples them, so every reader in a frame sees the same
// state.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class Key {
    unknown,
    a,
    b,
    c,
    d,
    e,
    f,
    g,
    h,
    i,
    j,
    k,
    l,
    m,
    n,
    o,
    p,
    q,
    r,
    s,
    t,
    u,
    v,
    w,
    x,
    y,
    z,
    d0,
    d1,
    d2,
    d3,
    d4,
    d5,
    d6,
    d7,
    d8,
    d9,
    space,
    enter,
    escape,
    left_shift,
    left_ctrl,
    left,
    right,
    up,
    down,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    count
};

/// The key for a scripted-input name ("A", "7", "Space", "Return", "LeftCtrl", "F3", ...).
std::optional<Key> key_from_name(std::string_view name);
std::string key_name(Key key);

enum class TouchPhase { began, moved, stationary, ended, cancelled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::began;
    Vec2 position{};
    Vec2 delta{}; ///< movement since the previous frame
};

/// One pointer of the interface: the mouse's primary button, or one touch. Each presses,
/// drags and releases on its own, so two fingers can hold two controls at once.
struct Pointer {
    static constexpr int mouse = -1; ///< the id of the mouse pointer; touches keep their own
    int id = mouse;
    Vec2 position{};
    bool held = false, down = false, up = false; ///< pressed now; went down / up this frame
};

/// One raw event as it was fed, for recording a run.
struct InputRecord {
    enum class Kind { key, move, button, delta, touch } kind = Kind::key;
    Key key = Key::unknown;
    bool down = false;
    int id = 0; ///< pointer button or touch id
    Vec2 point{};
    TouchPhase phase = TouchPhase::began;
};

class Input {
public:
    Input();

    // Feeding: raw events, applied at the next begin_frame ---------------------------------
    void key_event(Key key, bool down);
    /// Primary pointer moved to a screen point (pixels, origin bottom-left).
    void pointer_move(Vec2 position);
    /// Pointer button 0 (primary), 1 (secondary) or 2 (middle) at the current position.
    void pointer_button(int button, bool down);
    /// Relative pointer motion (drives "Mouse X" / "Mouse Y").
    void pointer_delta(Vec2 delta);
    /// A touch began, moved or ended; the first touch also drives the primary pointer.
    void touch_event(int id, TouchPhase phase, Vec2 position);
    /// Drops held keys, buttons and touches (window focus lost).
    void release_all();

    /// Samples the queued events into this frame's state; `dt` is the real frame time.
    void begin_frame(float dt);
    /// Around each physics step (the runtime's): reads inside see the presses and releases
    /// since the previous step ended, and the step takes them.
    void begin_step() { m_in_step = true; }
    void end_step();

    // Reading -----------------------------------------------------------------------------
    bool key(Key k) const { return m_keys[idx(k)].held; }
    /// Inside a physics step, down and up mean "since the previous step": a frame that runs no
    /// step loses no press (the same holds for the buttons below).
    bool key_down(Key k) const { return went_down(m_keys[idx(k)]); }
    bool key_up(Key k) const { return went_up(m_keys[idx(k)]); }
    bool any_key() const;
    bool any_key_down() const;

    bool mouse_button(int b) const { return valid_button(b) && m_buttons[b].held; }
    bool mouse_button_down(int b) const { return valid_button(b) && went_down(m_buttons[b]); }
    bool mouse_button_up(int b) const { return valid_button(b) && went_up(m_buttons[b]); }
    Vec2 pointer_position() const { return m_pointer; }
    /// Pointer movement during the last frame, in pixels.
    Vec2 pointer_motion() const { return m_pointer_motion; }

    int touch_count() const { return static_cast<int>(m_touches.size()); }
    const Touch& touch(int index) const { return m_touches.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return m_touches; }
    /// Every pointer pressed now or released this frame, in the order they went down: the
    /// mouse (its primary button) and each touch apart. Scripted pointer events are the mouse.
    const std::vector<Pointer>& pointers() const { return m_pointers; }

    /// "Horizontal", "Vertical" (smoothed key axes), "Mouse X", "Mouse Y"; 0 for others.
    float axis(std::string_view name) const;
    /// -1, 0 or 1 from the held keys, without smoothing. The virtual buttons "<axis>-" and
    /// "<axis>+" ("Horizontal-", "Vertical+") push a key axis as its keys do, so on-screen
    /// controls can steer.
    float axis_raw(std::string_view name) const;
    /// "Jump", "Fire1", "Submit", or an axis name (held while one of its keys is held),
    /// merged with the virtual buttons of the same name.
    bool button(std::string_view name) const;
    bool button_down(std::string_view name) const;
    bool button_up(std::string_view name) const;
    /// The same named buttons from the keys and the pointer alone, without the virtual ones.
    bool engine_button(std::string_view name) const;
    bool engine_button_down(std::string_view name) const;
    bool engine_button_up(std::string_view name) const;

    /// The virtual-input layer: an on-screen button named `name` is held or not.
    void set_virtual_button(const std::string& name, bool held);

    /// Called with every raw event fed, as it is fed (the runner's --record).
    std::function<void(const InputRecord&)> recorder;

    /// Installed by the interface layer: is this screen point over an interface element?
    std::function<bool(Vec2)> over_interface_test;
    bool pointer_over_interface() const;
    bool pointer_over_interface(Vec2 p) const;

private:
    struct State {
        bool held = false, down = false, up = false;
        bool step_down = false, step_up = false; ///< since the last physics step
    };
    bool went_down(const State& s) const { return m_in_step ? s.step_down : s.down; }
    bool went_up(const State& s) const { return m_in_step ? s.step_up : s.up; }
    struct Event {
        enum Kind { key_kind, move_kind, button_kind, delta_kind, touch_kind } kind;
        Key k = Key::unknown;
        bool down = false;
        int button = 0;
        Vec2 v{};
        int id = 0;
        TouchPhase phase = TouchPhase::began;
    };
    struct AxisDef {
        std::vector<Key> negative, positive;
    };
    static size_t idx(Key k) { return static_cast<size_t>(k); }
    static bool valid_button(int b) { return b >= 0 && b < 3; }
    static void apply(State& s, bool down);
    static void age(State& s) { s.down = s.up = false; }
    const AxisDef* find_axis(std::string_view name) const;
    bool button_state(std::string_view name, int which, bool with_virtual = true) const;
    bool virtual_held(const std::string& name) const;
    Pointer& pointer_for(int id);
    void press_pointer(int id, Vec2 position, bool down);

    std::vector<Event> m_queue;
    bool m_in_step = false;
    std::array<State, static_cast<size_t>(Key::count)> m_keys{};
    std::array<State, 3> m_buttons{};
    Vec2 m_pointer{};
    Vec2 m_pointer_at_last_frame{};
    Vec2 m_pointer_motion{};
    Vec2 m_delta_accum{};
    Vec2 m_mouse_axes{};
    std::vector<Touch> m_touches;
    int m_primary_touch = -1;
    std::vector<Pointer> m_pointers;
    Vec2 m_mouse{}; // where the mouse pointer is, apart from the touches
    std::map<std::string, AxisDef, std::less<>> m_axes;
    std::map<std::string, float, std::less<>> m_axis_values;
    std::map<std::string, std::vector<Key>, std::less<>> m_button_keys;
    std::map<std::string, State, std::less<>> m_virtual;
    std::map<std::string, bool, std::less<>> m_virtual_pending;
};

} // namespace engine
