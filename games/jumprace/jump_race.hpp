// SPDX-License-Identifier: MIT
// Jump race: the player's runner (axes and the "Jump" button, on-screen controls included),
// the yellow rival that jumps whenever it may, the camera that keeps behind the runner along
// the course, coins that vanish with an effect and the finish block that opens the panel.
#pragma once

#include "frame/character_motor.hpp"

namespace game {

class jump_race_move : public character_motor {
public:
    static void describe(engine::ClassInfo& c) { describe_motor(c); }

protected:
    bool jump_condition() override;
};

class jump_race_ai_yellow : public character_motor {
public:
    static void describe(engine::ClassInfo& c) { describe_motor(c); }

protected:
    bool jump_condition() override { return true; }
};

class cam_jump_game : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p; ///< the runner followed
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class coin_collect_jump_game : public engine::Component {
public:
    engine::Ref<engine::SceneObject> coin_effect; ///< template copied where the coin was
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class jump_game_finish_cube : public engine::Component {
public:
    engine::Ref<engine::SceneObject> f; ///< the finish panel
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
