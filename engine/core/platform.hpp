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
    float fps = 60;     ///< frame pacing
    double seconds = 0; ///< stop after this much real time (0: until closed)
    std::string title = "onescreen";
};

struct PlatformHooks {
    /// Opens a window and plays until it closes; returns the exit status.
    std::function<int(Runtime&, const WindowOptions&)> run_window;
    /// Renders the current state to a PNG; returns an error message or empty.
    std::function<std::string(Runtime&, const std::string& path)> write_screenshot;
    /// Where a press on this object lands on screen (its interface rectangle's centre, or its
    /// projection through the main camera); nullopt when it has no place on screen.
    std::function<std::optional<Vec2>(Runtime&, const SceneObject&)> screen_point_of;
};

PlatformHooks& platform_hooks();

} // namespace engine
