// SPDX-License-Identifier: MIT
// Scripted input: a text file of timed events that drives a headless run. One event a line,
// `<t> <event> <args...>`, `#` starts a comment; `t` is seconds of real run time and the event
// applies at the first frame whose start is at or after `t`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.hpp"

namespace engine {

struct ScriptEvent {
    enum class Kind {
        key_down,
        key_up,
        key_tap,
        pointer_down,
        pointer_move,
        pointer_up,
        mouse_down,
        mouse_up,
        mouse_delta,
        touch_down,
        touch_move,
        touch_up,
        click,
        quit
    };
    double t = 0;
    Kind kind = Kind::quit;
    Key key = Key::unknown;
    int id = 0;         ///< mouse button or touch id
    Vec2 point{};       ///< position or delta
    std::string target; ///< click NAME
    int line = 0;
};

struct InputScript {
    std::vector<ScriptEvent> events; ///< sorted by time, stable for equal times
};

/// Parses a script; on an error returns nullopt and sets r_error to "FILE:LINE: what".
std::optional<InputScript> parse_input_script(const std::string& text, const std::string& file,
                                              std::string& r_error);
std::optional<InputScript> load_input_script(const std::string& path, std::string& r_error);

} // namespace engine
