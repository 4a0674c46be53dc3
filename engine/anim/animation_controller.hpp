// SPDX-License-Identifier: MIT
// AnimationController: plays a controller asset of the scene (its "controllers" section) on
// a scene object. Game code sets the asset's parameters and asks for the current state of a
// layer by name or by hash; the animation module moves every enabled controller on after the
// late-frame moments by frame time times the playback speed and poses the parts its states'
// clips name (cross-fading while a transition blends; a part no clip of the moment drives goes
// back to the pose it had when the controller took it). While root motion is on, the clips'
// root curves and the states' motion move the object (and so its body) instead of setting its
// pose. Clip events call the operation of that name on the object's components, through the
// same registry that button bindings use. The object itself is posed only while a clip of the
// moment has curves for it, so game code may move and turn it otherwise.
//
// Physics: a posed part that carries colliders (on itself or below) is moved as a kinematic
// body, so a swing pushes what it meets and reports contacts and trigger entries even when it
// is fast; the part's own body is made kinematic while it is posed, and a part without one
// gets one, unless it hangs below a dynamic body: its colliders then stay part of that body
// (moved with its pose, not swept), so that it never pushes the character carrying it. A
// part's own body meets its carrier's: give them layers that do not meet.
// Without an asset (none named, removed, or swapped out) or while the component is disabled
// the controller is stopped: parts keep their transforms, their bodies go back to what they
// were (a ragdoll goes limp), and parameters set then are ignored without an error.
#pragma once

#include "engine/anim/controller_playback.hpp"
#include "engine/core/runtime.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationController : public Component {
public:
    /// Name of the controller asset in the scene's "controllers" section ("" for none).
    std::string controller;
    /// Playback speed: 1 plays states at their own speed, 0 holds them.
    float speed = 1;
    /// While on, the states' motion moves the object.
    bool apply_root_motion = false;

    static void describe(ClassInfo& c);

    // Parameters; ignored while there is no asset. An unknown name is a warning, once.
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    void set_bool(std::string_view name, bool value);
    void set_int(std::string_view name, int value);
    void set_float(std::string_view name, float value);
    bool get_bool(std::string_view name) const;
    int get_int(std::string_view name) const;
    float get_float(std::string_view name) const;

    float playback_speed() const { return speed; }
    void set_playback_speed(float s) { speed = s; }
    bool root_motion() const { return apply_root_motion; }
    void set_root_motion(bool on) { apply_root_motion = on; }

    /// Swaps the asset for another of the scene's controllers, starting from its defaults;
    /// "" removes it. An unknown name is an engine error and removes it too.
    void set_controller(std::string_view name);
    /// Removes the asset: the controller stops.
    void clear_controller() { set_controller(""); }
    bool has_controller() const { return m_play != nullptr; }
    /// The playing asset's state, or null without one.
    const anim::ControllerPlayback* playback() const { return m_play.get(); }

    int layer_count() const { return m_play ? m_play->layer_count() : 0; }
    /// Index of a layer by name, or -1.
    int layer_index(std::string_view name) const;
    /// Whether the current state of `layer` has this name (false without an asset).
    bool is_state(std::string_view name, int layer = 0) const;
    /// The current state's name ("" without an asset or for a layer it does not have).
    std::string_view state_name(int layer = 0) const;
    /// Hash of "Layer.State" of the current state (anim::state_hash), 0 without an asset.
    int state_full_path_hash(int layer = 0) const;
    /// Hash of the current state's own name, 0 without an asset.
    int state_name_hash(int layer = 0) const;
    /// Plays of the current state so far (0.5: half way through the first).
    float normalized_time(int layer = 0) const;

    void on_create() override;
    void on_disable() override;
    void on_destroy() override;

    /// Moves the controller on by `dt` seconds of frame time (called by the animation module).
    void advance(float dt);

private:
    // One posed channel of one part: the value it goes back to and, during a frame, the
    // weighted samples of the current state (a) and of a transition's target (b).
    struct Slot {
        Ref<SceneObject> object;
        anim::Channel channel = anim::Channel::rotation;
        bool root = false;
        Vec3 rest{};
        Quat rest_rotation{};
        Vec3 a{}, b{};
        Quat a_rotation{}, b_rotation{};
        Vec3 out{};
        Quat out_rotation{};
        bool has_a = false, has_b = false, has_out = false;
    };
    // A body the controller made kinematic (restored when it stops) or added (then removed).
    struct PartBody {
        Ref<Component> body;
        bool added = false;
        bool was_kinematic = false;
    };
    const anim::State* state(int layer) const;
    void bind();
    void unbind();
    void bind_part_body(SceneObject& part);
    void sample(const anim::State& s, float time, bool into_b, int layer, int state);
    void apply_pose(const anim::ControllerPlayback::RootMotion& root);
    void call_events();

    std::unique_ptr<anim::ControllerPlayback> m_play;
    bool m_bound = false;
    std::vector<Slot> m_slots;
    // Per layer, per state: the slot of each curve of the state's clip (-1: part missing).
    std::vector<std::vector<std::vector<int>>> m_curve_slots;
    std::vector<PartBody> m_part_bodies;
    std::vector<anim::PassedEvent> m_events;
    std::vector<std::string> m_missing_operations; // reported once each
};

/// Holds the scene's controller assets and moves every controller on once per frame.
class AnimationModule : public Module {
public:
    explicit AnimationModule(Runtime& runtime) : Module(runtime) {}

    /// The asset of that name in the current scene, or null.
    std::shared_ptr<const anim::ControllerAsset> find(std::string_view name) const;
    /// Replaces the current scene's assets (the scene loader's "controllers" section).
    void set_controllers(anim::ControllerLibrary library) { m_library = std::move(library); }
    const anim::ControllerLibrary& controllers() const { return m_library; }

    void add(AnimationController& controller);

    void on_late_frame() override;
    void on_component_destroyed(Component& component) override;
    void on_scene_unloaded() override { m_library.clear(); }

private:
    anim::ControllerLibrary m_library;
    std::vector<AnimationController*> m_controllers;
};

} // namespace engine
