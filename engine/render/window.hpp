// SPDX-License-Identifier: MIT
// Window mode: a resizable SDL2 window showing the screen (720x1280, or the runtime's size)
// scaled to fit, fed keyboard, mouse and touch events into the runtime's input state, with
// frames of a fixed 1/fps s paced in real time. Escape leaves a scene for the start screen "0"
// and quits from "0"; F11 toggles fullscreen; P reaches the game's input like any key and
// pauses there (engine/ui/pause_key.hpp); closing the window quits; while the window is
// minimised no frames run, so the game's clock stands still. The window's size and place are
// kept in the data directory (window.json) for the next run.
#pragma once

#include "engine/core/platform.hpp"
#include "engine/input/input.hpp"

#include <optional>

union SDL_Event;

namespace engine::render {

/// Plays `runtime` in a window until it is closed, Escape is pressed in "0", the game quits or
/// `options.seconds` of real time have passed. Returns 0, or 1 when no window can be opened
/// (with a message on stderr).
int run_window(Runtime& runtime, const WindowOptions& options);

/// Our key for an SDL key code, or nullopt for keys the game does not read.
std::optional<Key> key_from_sdl(int sdl_keycode);

/// Maps window coordinates (top-left origin, window points) to screen pixels of the game
/// (bottom-left origin), given the letterbox rectangle in drawable pixels and the ratio of
/// drawable pixels to window points.
Vec2 window_to_screen(Vec2 window_point, const int letterbox[4], Vec2 drawable_per_point,
                      int drawable_height, Vec2 screen);

/// Feeds one SDL event into `input`; returns false when it asks to quit (close, Escape).
/// `minimised` is updated from window events.
struct WindowMapping {
    int letterbox[4] = {0, 0, 720, 1280};
    Vec2 drawable_per_point{1, 1};
    int drawable_height = 1280;
    int window_width = 720;
    int window_height = 1280;
    Vec2 screen{720, 1280};
    /// A window point (top-left origin) in screen pixels, as window_to_screen.
    Vec2 to_screen(Vec2 window_point) const;
    /// Screen pixels a window point of motion covers, on each axis.
    Vec2 screen_per_point() const;
};
/// The mapping of a window `window_w` x `window_h` points large, whose drawable area is
/// `drawable_w` x `drawable_h` pixels, showing `screen` letterboxed.
WindowMapping window_mapping(Vec2 screen, int window_w, int window_h, int drawable_w,
                             int drawable_h);
bool feed_event(const SDL_Event& event, Input& input, const WindowMapping& mapping,
                bool& r_minimised);

} // namespace engine::render
