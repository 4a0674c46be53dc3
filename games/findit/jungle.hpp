// SPDX-License-Identifier: MIT
// The jungle around the find-it items: the pointing hand, the two rising markers started by
// the found football and gun, the hint key, the pacing walker and the centre panel that pops
// in and closes on a button.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class find_it_hand : public engine::Component {
public:
    /// Follows the pointer in the camera's plane, keeping its own depth.
    void on_frame() override;
};

/// What the two rising markers share: they wait, rise once started, and past the height `h`
/// show their icon and deactivate.
class jungle_rising_marker : public engine::Component {
public:
    float x_speed = 0, y_speed = 0;
    float h = 0;

protected:
    /// Moves by `step` along the own axes when `started`, then tests the height.
    void rise(bool started, engine::Vec3 step, engine::Ref<engine::SceneObject>& icon);
    static void describe_marker(engine::ClassInfo& c);
};

/// Started by a found football; shows `ui_gun` once above `h`.
class jungle_go_up : public jungle_rising_marker {
public:
    static bool b; ///< rising; never cleared
    engine::Ref<engine::SceneObject> ui_gun;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Started by a found gun; shows `ui_torch` once above `h`.
class jungle_go_up_torch : public jungle_rising_marker {
public:
    static bool b; ///< rising; never cleared
    engine::Ref<engine::SceneObject> ui_torch;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class jungle_control : public engine::Component {
public:
    engine::Ref<engine::SceneObject> s, d, o;
    /// Z shows all three.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class jungle_men : public engine::Component {
public:
    float xx = 0;    ///< half-width of the walk
    float speed = 0; ///< angular rate of the walk
    bool a = false;  ///< not used
    bool b = false;  ///< turned at the current end
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Scene helper on a found-bar slot: shows `tick` once `item` has been found and has vanished
/// (deactivated or gone), for an item whose own found-state object is something else.
class jungle_found_tick : public engine::Component {
public:
    engine::Ref<engine::SceneObject> item, tick;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class jungle_shrink_center : public engine::Component {
public:
    float speed = 0; ///< angular rate of the pop-in and closing curves
    bool a = false;  ///< closing has begun
    bool b = false;  ///< close requested
    /// Button: asks the panel to close.
    void bb() { b = true; }
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
