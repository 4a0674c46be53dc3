// SPDX-License-Identifier: MIT
// Planet defender, the buttons: the pulsing play button that opens the game, the pulsing
// restart button of the game-over screen, pause and resume, and the sound switch.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

/// The pulsing play button of the start screen.
class planet_play_button : public engine::Component {
public:
    float lerp_speed = 10;     ///< pulse frequency, radians per second
    float a = 0.1f;            ///< pulse amplitude on each scale component
    float x = 0, y = 0, z = 0; ///< local scale at start
    engine::Ref<engine::SceneObject> play_panel, name_panel, bottom_panel, best_score_panel;
    engine::Ref<engine::SceneObject> top_panel;
    engine::Ref<engine::SceneObject> enemy_generator; ///< inactive until play

    /// Hides the start screen, lets the enemies come and hands the ring to the player.
    void Click_play_planet();
    void on_start() override;
    /// Pulses on game time.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The pulsing restart button of the game-over screen.
class planet_restart : public engine::Component {
public:
    float lerp_speed = 10;
    float a = 0.1f;
    float x = 0, y = 0, z = 0;

    /// Only a button whose object is named "restart" acts: new game in "2", score 0, level
    /// 1, time scale 1 and the normal fixed step.
    void selectscene();
    void on_start() override;
    /// Pulses on real time, so it keeps its pace in slow motion and while paused.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Opens the pause panel and stops the clock.
class planet_pause_button : public engine::Component {
public:
    engine::Ref<engine::SceneObject> resume_panel;
    void pause_clicked();
    static void describe(engine::ClassInfo& c);
};

/// Starts the clock again and closes the pause panel.
class planet_resume_button : public engine::Component {
public:
    engine::Ref<engine::SceneObject> resume_panel;
    void resume_clicked();
    static void describe(engine::ClassInfo& c);
};

/// Mutes and unmutes all sound.
class planet_sound_toggle : public engine::Component {
public:
    /// Flips the global audio pause; it lasts across scene loads until pressed again.
    void audio_toggle();
    static void describe(engine::ClassInfo& c);
};

} // namespace game
