// SPDX-License-Identifier: MIT
// Hooks through which the rendering layer offers the runner a window, screenshots and the
// screen point of a named object. The core runs without them (headless, no pictures).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

class Runtime;
class SceneObject;

struct WindowOptions {
    /// Frames a second: each frame advances the game by 1/fps s, paced in real time.
    float fps = 60;
    double seconds = 0; ///< stop after this much wall-clock time (0: until closed)
    std::string title = "onescreen";
    /// Called before each frame with its number (from 0), before the devices' events for it
    /// are read; false ends the run there. Called again for the same frame while minimised.
    std::function<bool(long long frame)> before_frame;
    /// Called when the frame's input is all in, just before the frame runs.
    std::function<void(long long frame)> before_step;
    /// Called after each frame has run and been drawn.
    std::function<void(long long frame)> after_frame;
    /// Called once at the end while the window can still draw (the last screenshot).
    std::function<void()> before_close;
    /// Called when the player closes the window or presses Escape.
    std::function<void()> on_close;
    /// Where the window's loop outlives run_window (see PlatformHooks::window_outlives_call),
    /// called with the run's status when that loop ends, in place of run_window returning.
    std::function<int(int status)> finished;
};

struct PlatformHooks {
    /// Opens a window and plays until it closes; returns the exit status.
    std::function<int(Runtime&, const WindowOptions&)> run_window;
    /// True where run_window hands the loop to the platform and never returns (a web page's
    /// frame callback): what the options' functions reach must then outlive the call.
    bool window_outlives_call = false;
    /// Renders the current state to a PNG; returns an error message or empty.
    std::function<std::string(Runtime&, const std::string& path)> write_screenshot;
    /// Where a press on this object lands on screen (its interface rectangle's centre, or its
    /// projection through the main camera); nullopt when it has no place on screen.
    std::function<std::optional<Vec2>(Runtime&, const SceneObject&)> screen_point_of;
};

PlatformHooks& platform_hooks();

} // namespace engine
