// SPDX-License-Identifier: MIT
// Flag finish of the sword duel: once the duel camera stands on its final point the blue flag
// travels to its place; its arrival shows the red flag group and sends the red flag to its
// place, whose arrival shows the end screen.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class blue_flagz : public engine::Component {
public:
    engine::Ref<engine::SceneObject> blue_point, red_flag_group;
    float move = 0; ///< units per second
    static bool aa; ///< the blue flag moves (set by the duel camera)
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class red_flagz : public engine::Component {
public:
    engine::Ref<engine::SceneObject> red_point, end_screen;
    float move = 0;
    static bool aa; ///< the red flag moves (set by the blue flag)
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
