// SPDX-License-Identifier: MIT
// Animation controller assets: the parameters, layers, states and transitions that a scene
// file's "controllers" section describes. An asset is immutable once built and shared by every
// AnimationController that plays it.
//
// Scene data, one entry per controller:
//   "runner": {
//     "parameters": { "run": "bool", "death": "trigger", "speed": { "type": "float", "default": 1 }
//     }, "layers": [ { "name": "Base Layer", "default": "Idle",
//                   "states": [ "Idle", { "name": "Run", "length": 0.8, "motion": [0, 0, 2] } ],
//                   "transitions": [ { "from": "Idle", "to": "Run", "when": ["run"], "duration":
//                   0.1 },
//                                    { "from": "Run", "to": "Idle", "when": ["!run"] },
//                                    { "from": "*", "to": "Death", "when": ["death"] },
//                                    { "from": "Attack_1", "to": "Idle", "exit_time": 1 } ] } ] }
// Parameter types: "trigger", "bool", "int", "float". A condition is "name" (a trigger is set,
// or a bool is true), "!name" (a bool is false) or "name OP number" for int and float parameters
// with OP one of == != > < >= <=. A transition fires when all its conditions hold and, if it has
// an exit_time, the source state has played that fraction of its length; "from": "*" fires
// from any state but its own target. States: length in seconds (default 1, or the clip's),
// speed (1), loop (true), motion (the local velocity applied to the object while root motion
// is on) and clip: a pose clip (pose_clip.hpp) named from the controller's "clips" section or
// written in place, sampled at the state's time; a looping state repeats it, any other holds
// its last pose. A transition's duration cross-fades the two states' poses. Example:
//   "fighter": { "parameters": { "swing": "trigger" },
//     "clips": { "swing": { "curves": [ { "path": "arm", "property": "rotation",
//                                         "keys": [[0, [0, 0, 0]], [0.3, [-90, 0, 0]]] } ],
//                           "events": [ { "time": 0.2, "operation": "hit" } ] } },
//     "layers": [ { "name": "Base Layer", "states": [ "Idle", { "name": "Swing", "clip": "swing",
//                   "loop": false } ], "transitions": [ ... ] } ] }
#pragma once

#include "engine/anim/pose_clip.hpp"
#include "engine/core/math.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::anim {

/// Hash of a state name or full path ("Base Layer.Attack_1"), as the controller reports it.
constexpr int state_hash(std::string_view text) {
    std::uint32_t h = 2166136261u; // 32-bit FNV-1a
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

enum class ParameterType { trigger, boolean, integer, real };

struct Parameter {
    std::string name;
    ParameterType type = ParameterType::boolean;
    /// Starting value: 0 or 1 for bools, the number for int and float; triggers start clear.
    float initial = 0;
};

enum class ConditionOp {
    is_set,
    is_clear,
    equal,
    not_equal,
    greater,
    less,
    greater_equal,
    less_equal
};

struct Condition {
    int parameter = 0; ///< index into ControllerAsset::parameters
    ConditionOp op = ConditionOp::is_set;
    float value = 0;
};

struct State {
    std::string name;
    float length = 1; ///< seconds at speed 1
    float speed = 1;
    bool loop = true;
    Vec3 motion{};                    ///< local units per second moved while root motion is on
    std::shared_ptr<const Clip> clip; ///< pose clip, or null for a state that moves nothing
    int name_hash = 0;
    int full_path_hash = 0;
};

struct Transition {
    static constexpr int k_any_state = -1;
    int from = k_any_state; ///< state index, or k_any_state
    int to = 0;
    std::vector<Condition> conditions;
    float duration = 0;             ///< seconds of blending before the target is current
    std::optional<float> exit_time; ///< fraction of the source's length that must have played
};

struct Layer {
    std::string name;
    int default_state = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int state_index(std::string_view name) const;
};

struct ControllerAsset {
    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    /// The clips of the "clips" section, by name (states point at them).
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips;
    /// Index of a parameter, or -1.
    int parameter_index(std::string_view name) const;
    /// Index of a layer, or -1.
    int layer_index(std::string_view name) const;
};

using ControllerLibrary =
    std::map<std::string, std::shared_ptr<const ControllerAsset>, std::less<>>;

/// Checks a scene file's "controllers" section fully. Each error names the file, the
/// controller and the field ("scenes/4.json: controller \"runner\": layers[0].transitions[1].to:
/// unknown state \"Jmp\""); an empty result means build_controllers will succeed.
std::vector<std::string> validate_controllers(const nlohmann::json& section, std::string_view file);

/// Builds the assets of a "controllers" section. Throws std::invalid_argument with the first
/// error when the section does not validate.
ControllerLibrary build_controllers(const nlohmann::json& section, std::string_view file = "");

} // namespace engine::anim
