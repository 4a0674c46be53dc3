// SPDX-License-Identifier: MIT
// Plays one controller asset: parameter values, and per layer the current state, its time and
// a running transition. Knows nothing of scene objects; AnimationController drives it from the
// frame loop.
#pragma once

#include "engine/anim/controller_asset.hpp"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

/// An event of a clip that playback passed in the last update.
struct PassedEvent {
    const ClipEvent* event = nullptr;
    int layer = 0;
};

/// What a layer shows: its current state at `time` (seconds into it) and, while a transition
/// blends, the target at `next_time` with the target's share `blend` (0..1).
struct LayerPose {
    const State* state = nullptr;
    float time = 0;
    const State* next = nullptr;
    float next_time = 0;
    float blend = 0;
};

/// Time within a state's clip for a state time: wrapped by the state's length when it loops,
/// held at the end when it does not.
float clip_time(const State& state, float time);

class ControllerPlayback {
public:
    explicit ControllerPlayback(std::shared_ptr<const ControllerAsset> asset);

    const ControllerAsset& asset() const { return *m_asset; }
    const std::shared_ptr<const ControllerAsset>& shared_asset() const { return m_asset; }

    // Parameters. A name the asset does not have, or of another type, is ignored with one
    // warning per name; setters return whether the parameter was set.
    /// Sets a trigger: it stays set until a transition that tests it fires, or reset_trigger.
    bool set_trigger(std::string_view name);
    bool reset_trigger(std::string_view name);
    bool set_bool(std::string_view name, bool value);
    bool set_int(std::string_view name, int value);
    bool set_float(std::string_view name, float value);
    /// A trigger that is set reads as true here too.
    bool get_bool(std::string_view name) const;
    int get_int(std::string_view name) const;
    float get_float(std::string_view name) const;

    /// Root motion of one update: the base layer's move in the object's own axes at the start
    /// of the update, and its turn. Both come from the states' "motion" and their clips' root
    /// curves.
    struct RootMotion {
        Vec3 translation{};
        Quat rotation{};
    };

    /// Moves every layer on by `dt` seconds of animation time (frame time times playback
    /// speed) and fires at most one transition per layer. Clip events passed on the way are
    /// appended to `r_events` (when given): those of the current state, or of the target while
    /// a transition blends, each once per pass and again on each loop.
    RootMotion update(float dt, std::vector<PassedEvent>* r_events = nullptr);

    /// The states and times a layer shows now.
    LayerPose pose(int layer) const;

    int layer_count() const { return static_cast<int>(m_layers.size()); }
    /// The current state of a layer (the source while a transition blends; the target once it
    /// has finished). `layer` must be below layer_count().
    const State& current_state(int layer) const;
    /// The target of the running transition, or null.
    const State* next_state(int layer) const;
    /// Time in the current state as a fraction of its length (1.5: one and a half plays).
    float normalized_time(int layer) const;

private:
    struct LayerState {
        int state = 0;
        float time = 0; // seconds into the current state
        int transition = -1;
        float transition_time = 0;
        float next_time = 0;
        // The first update of a play includes its start (an event at time 0 fires).
        bool fresh = true, next_fresh = true;
    };
    int typed_index(std::string_view name, ParameterType type, bool reading) const;
    bool holds(const Condition& c) const;
    void enter(LayerState& ls, int state, float time, bool fresh);

    std::shared_ptr<const ControllerAsset> m_asset;
    std::vector<double> m_values; // one per parameter; bools and triggers as 0/1
    std::vector<LayerState> m_layers;
    mutable std::set<std::string, std::less<>> m_warned;
};

} // namespace engine::anim
