// SPDX-License-Identifier: MIT
// Climb race: the player's two hands raised by held controls (and Z / X), a rival that raises
// its hands in turn, a camera that rises with the player, and the finish line that shows the
// won panels and reports the end of the game.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class climb_control : public engine::Component {
public:
    engine::Ref<engine::SceneObject> left_cube;
    engine::Ref<engine::SceneObject> right_cube;
    float speed = 0;

    void leftpress() { a = true; }
    void leftpressup() { a = false; }
    void rightpress() { b = true; }
    void rightpressup() { b = false; }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool a = false; ///< the left control is held
    bool b = false; ///< the right control is held
};

class climb_ai : public engine::Component {
public:
    engine::Ref<engine::SceneObject> left_ai_cube;
    engine::Ref<engine::SceneObject> right_ai_cube;
    float speed = 0;
    float h = 0;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool a = false; ///< false: the left hand moves
    bool b = false; ///< switched, hands not yet back within h
    bool c = false; ///< hands came within h since the last switch
};

class climb_cam : public engine::Component {
public:
    float speed = 0; ///< step per frame at time scale 1
    float h = 0;
    engine::Ref<engine::SceneObject> cube;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class climb_finishline : public engine::Component {
public:
    engine::Ref<engine::SceneObject> won_panel1;
    engine::Ref<engine::SceneObject> won_panel2;
    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
