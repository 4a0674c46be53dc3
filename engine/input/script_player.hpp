// SPDX-License-Identifier: MIT
// Playing and recording input scripts. The runner plays a script through the same player in
// the window and headless, frame by frame, so a run means the same in both; a recorder writes
// every input a run receives (from the devices and from a script) back as a script.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_script.hpp"

namespace engine {

class Runtime;
class SceneObject;

/// Scripts write screen points on the 720x1280 reference screen, which the runtime's screen
/// holds scaled to fit and centred (as the interface's canvas is), whatever its size.
inline constexpr Vec2 k_reference_screen{720, 1280};
Vec2 reference_to_screen(Vec2 screen_size, Vec2 point);
Vec2 screen_to_reference(Vec2 screen_size, Vec2 point);
/// Screen pixels per reference unit.
float reference_scale(Vec2 screen_size);

/// Feeds a script's events into a runtime's input as their times come.
class ScriptPlayer {
public:
    /// `file` names the script in messages.
    ScriptPlayer(Runtime& runtime, InputScript script, std::string file);

    /// Feeds what is due at the start of a frame beginning at `start` s of run time: last
    /// frame's tap and click releases, then every event whose time is at or before `start`.
    /// Returns false when the run must end before this frame: a scripted quit, or a click on
    /// nothing (error() then says where). Asked again for the same start, it feeds nothing.
    bool feed(double start);
    bool quit() const { return m_quit; }
    /// "FILE:LINE: click: ..." when a click found nothing to press; empty otherwise.
    const std::string& error() const { return m_error; }

private:
    Runtime& m_runtime;
    InputScript m_script;
    std::string m_file;
    size_t m_next = 0;
    std::vector<Key> m_tap_release;
    std::vector<Vec2> m_click_release;
    bool m_quit = false;
    std::string m_error;
    bool m_fed = false;
    double m_last_start = 0;
};

/// The object a `click NAME` presses: a path from a root object, else the first active object
/// of that name anywhere in the scene; null when there is none.
SceneObject* find_click_target(Runtime& runtime, const std::string& name);

/// Writes every raw input event fed to an Input as a script line, timed at the start of the
/// frame that samples it, so that replaying the file feeds the same events to the same frames.
class ScriptRecorder {
public:
    /// Starts writing to `path`; false when it cannot be written. Points are written on the
    /// reference screen, from a screen of `screen_size` pixels.
    bool open(const std::string& path, Input& input, Vec2 screen_size = k_reference_screen);
    ~ScriptRecorder();
    /// The start of the frame that the next events belong to, in seconds of run time; events
    /// are written from here until pause().
    void set_time(double start) {
        m_time = start;
        m_paused = false;
    }
    /// Stops writing while a frame runs: what components feed (an on-screen key's key events)
    /// is not input the run received, and a replay feeds it again by itself.
    void pause() { m_paused = true; }
    /// Writes a line of its own (`quit` at the end of a run that was quit).
    void write(const std::string& event);

private:
    std::ofstream m_out;
    Input* m_input = nullptr;
    Vec2 m_screen = k_reference_screen;
    double m_time = 0;
    bool m_paused = false;
};

/// A run time written so that it reads back within 1e-9 s of `t` ("0.016666667", "2").
std::string script_time(double t);

} // namespace engine
