// SPDX-License-Identifier: MIT
// Input scripts from the outside: parsed; a bad line is refused with its line number.
#include <cstdint>
#include <string>

#include "engine/input/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string err;
    auto script = engine::parse_input_script(text, "fuzz.txt", err);
    // Accepted scripts are sorted by time, as the player relies on.
    if (script)
        for (std::size_t i = 1; i < script->events.size(); ++i)
            if (script->events[i].t < script->events[i - 1].t) __builtin_trap();
    return 0;
}
