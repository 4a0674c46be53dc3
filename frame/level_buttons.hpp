// SPDX-License-Identifier: MIT
// Scene progression: the play, next-level, restart, pause and resume buttons, and the small
// helpers the start, won and lost panels carry. Every button works out the scene to load from
// the active scene's name when it is pressed; loads take effect after the frame.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// The next numbered scene after `name` when it is a number in [first, last]; "" otherwise.
std::string next_level_name(const std::string& name, int first, int last);

/// The scene after the active one in the start screen's gallery order (the scenes folder,
/// numbers first); after the last one, and from a scene with no file of its own, "0".
std::string next_in_gallery(const engine::Runtime& rt);

class playbuttonz : public engine::Component {
public:
    /// On "0" only: loads "1".
    void play();
    static void describe(engine::ClassInfo& c);
};

class helix_stack_next_level : public engine::Component {
public:
    /// "0" to "19": loads the next number; from "0" to "5" also clears the disc count. Past
    /// the chain ("20", named scenes) it loads the next scene in gallery order.
    void yoyo();
    static void describe(engine::ClassInfo& c);
};

class next_tap_jump_level : public engine::Component {
public:
    /// "1" to "9": loads the next number; elsewhere the next scene in gallery order.
    void yoyo();
    static void describe(engine::ClassInfo& c);
};

class next_wizard_button : public engine::Component {
public:
    void yoyo();
    static void describe(engine::ClassInfo& c);
};

class helix_stack_restart_script : public engine::Component {
public:
    void selectscene();
    static void describe(engine::ClassInfo& c);
};

class restart_quake_level : public engine::Component {
public:
    /// Only a button whose object is named "restart" acts.
    void selectscene();
    static void describe(engine::ClassInfo& c);
};

class restart_skipping : public engine::Component {
public:
    void selectscene();
    static void describe(engine::ClassInfo& c);
};

class climb_restart : public engine::Component {
public:
    /// Reloads the scene and leaves the time scale as it is.
    void click_restart();
    static void describe(engine::ClassInfo& c);
};

class pause_crush : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p; ///< the pause panel
    void selectscene();
    static void describe(engine::ClassInfo& c);
};

class resume_crush : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p; ///< the pause panel
    void selectscene();
    static void describe(engine::ClassInfo& c);
};

class start_panel : public engine::Component {
public:
    engine::Ref<engine::SceneObject> s;
    void on_create() override;
    static void describe(engine::ClassInfo& c);
};

class play_panel_des : public engine::Component {
public:
    float des_time = 0.5f;
    void on_start() override;
    static void describe(engine::ClassInfo& c);
};

class next_button_size : public engine::Component {
public:
    float speed = 0.2f;
    bool b = false;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class find_level_finish : public engine::Component {
public:
    float speed = 0;
    static bool b;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class find_panel : public engine::Component {
public:
    float speed = 0;
    bool b = false;
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Buttons that scenes carry with no effect on the game.
class chop_next_button : public engine::Component {};
class jungle_next_button : public engine::Component {};

} // namespace game
