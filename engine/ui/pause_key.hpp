// SPDX-License-Identifier: MIT
// The P key, in the window and headless alike (it is read from the frame's input, so an input
// script presses it too). By default it toggles the runner's pause (Runtime::set_paused): the
// world stands still under a "Paused" overlay. A scene says otherwise in its "pause_key"
// section:
//
//     "pause_key": {"pause": "Canvas/pause", "resume": "Canvas/pause_panel/resume"}
//
// names the scene's own pause and resume buttons: P clicks the resume button when it can be
// pressed, else the pause button, as a click on it would; when neither can, P is the runner's
// pause. "pause_key": "game" leaves P to the game, which reads it itself.
#pragma once

#include "engine/core/runtime.hpp"

#include <string>

namespace engine {

class Button;

class PauseKeyModule : public Module {
public:
    using Module::Module;
    enum class Mode { runner, buttons, game };
    Mode mode() const { return m_mode; }
    /// Does what a press of P does now (the module calls it when P goes down).
    void press();

    void on_input() override;
    void on_scene_unloaded() override { m_mode = Mode::runner; }
    void on_scene_loaded() override;

private:
    friend struct PauseKeySection;
    Button* usable_button(const std::string& path) const;

    Mode m_mode = Mode::runner;
    std::string m_pause, m_resume;
};

} // namespace engine
