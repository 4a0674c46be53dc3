// SPDX-License-Identifier: MIT
// Find it: the click detectors and the three hidden items. A click casts a ray from the main
// camera; a found item plays its squash-and-stretch pop, then leaves an effect and its
// found-state object behind. The football also sets off the fireworks and the level-finish
// slide. The found flags are class-wide and never cleared, so a found item pops again as soon
// as its scene is loaded again.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

/// What the two click detectors share: the last click's ray, cast again every frame.
class find_it_click_ray : public engine::Component {
public:
    engine::Ray ray{{}, {}}; ///< zero direction until the first click: hits nothing
    engine::RayHit hit;

protected:
    /// The object of the body whose collider the ray hits, or null.
    engine::SceneObject* cast();
    static void describe_ray(engine::ClassInfo& c);
};

class find_it_object : public find_it_click_ray {
public:
    /// Sets the found flag of the item whose tag is hit (and starts its marker).
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class cup_destroy_click : public find_it_click_ray {
public:
    engine::Ref<engine::SceneObject> e; ///< effect template
    engine::Ref<engine::SceneObject> guitar;
    engine::Ref<engine::SceneObject> gun;
    engine::Ref<engine::SceneObject> football;
    /// Reveals at once: shows the object of the hit tag, leaves an effect, hides what was hit.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The fields and steps the three items share.
class find_it_item : public engine::Component {
public:
    engine::Ref<engine::SceneObject> e;   ///< effect template copied when the pop ends
    engine::Ref<engine::SceneObject> gun; ///< found-state object shown when the pop ends
    float x_speed = 0;
    float y_speed = 0;
    float v1 = 1, v2 = 1, v3 = 1, v4 = 1; ///< gates of the four scale movements

    /// Clears the class's phase flag and opens the four gates.
    void on_create() override;

protected:
    /// The class-wide second-phase flag of the item's class.
    virtual bool& phase() = 0;
    /// Shows `gun`, leaves a copy of `e` and deactivates the item.
    void done();
    /// Adds (dx, dy) × frame time to the x and y scale and dz × frame time to z.
    void grow(float dx, float dy, float dz);
    static void describe_item(engine::ClassInfo& c);
};

class find_it_football_size : public find_it_item {
public:
    static bool a; ///< found
    static bool b; ///< second phase of the pop
    engine::Ref<engine::SceneObject> fireworks;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

protected:
    bool& phase() override { return b; }
};

class find_it_guitar_size : public find_it_item {
public:
    static bool a;
    static bool b;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

protected:
    bool& phase() override { return b; }
};

class find_it_gun_size : public find_it_item {
public:
    static bool a;
    static bool b;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

protected:
    bool& phase() override { return b; }
};

} // namespace game
