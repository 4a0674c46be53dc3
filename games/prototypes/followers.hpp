// SPDX-License-Identifier: MIT
// Cameras that keep a fixed offset from an object they follow, a piece that removes itself
// once the draw-football field trigger has fired, a proximity checker whose flags nothing
// reads, a pointer logger, and pieces without behaviour that prototype scenes carry.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class anaconda_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> car;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class cam_wizard : public engine::Component {
public:
    engine::Ref<engine::SceneObject> a;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class yo_cam : public engine::Component {
public:
    static inline bool b = false; ///< plays no part
    engine::Ref<engine::SceneObject> car;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class zone_game_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> p;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class set1_enemy : public engine::Component {
public:
    void on_frame() override;
};

class p2 : public engine::Component {
public:
    static inline bool b = false;
    static void describe(engine::ClassInfo& c);
};

class p3 : public engine::Component {
public:
    static inline bool b = false;
    static void describe(engine::ClassInfo& c);
};

class p4 : public engine::Component {
public:
    static inline bool b = false;
    static void describe(engine::ClassInfo& c);
};

/// Clears the flags of `p2`, `p3` and `p4` while `player_ball` is within the square of half
/// width `dist_ball` around it (in x and z).
class p1 : public engine::Component {
public:
    static inline bool b = true; ///< plays no part
    engine::Ref<engine::SceneObject> player_ball;
    float dist_ball = 1;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Logs the left mouse button's press, the pointer's screen point while held, and the release.
class drag_yo : public engine::Component {
public:
    void on_frame() override;
};

class among_player : public engine::Component {};
class skybridge_player : public engine::Component {};

} // namespace game
