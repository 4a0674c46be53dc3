// SPDX-License-Identifier: MIT
// The small button back to the start screen "0" in every other scene. The frame adds it to
// each scene as it loads, so no scene file can lack it, and a touch-only player is never
// stuck in a scene; Escape in the window does the same.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class home_button : public engine::Component {
public:
    /// Loads the start screen at time scale 1, so a scene left slowed or frozen leaves none.
    void home();
    static void describe(engine::ClassInfo& c);
};

/// Name of the object every scene but "0" gets: a canvas of its own, drawn over the scene's,
/// with the button as its child "button".
inline constexpr const char* home_button_object = "home_button";

/// Adds the start-screen button to a scene that has a file of its own in a scenes folder
/// that holds "0" (fixture scenes built from text in tests have none).
class HomeButtonModule : public engine::Module {
public:
    using Module::Module;
    void on_scene_loaded() override;
};

} // namespace game
