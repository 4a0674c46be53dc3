// SPDX-License-Identifier: MIT
// Scene files: JSON with "objects", "templates" and module sections (e.g. "controllers").
// The whole file is checked before anything is created; a bad file is refused with a message
// naming file, object, component and field, and the running scene is left as it was.
//
//   { "templates": { "enemy": { "tag": "enemy", "components": [ ... ] } },
//     "objects": [
//       { "name": "cube", "position": [0, 1, 0], "rotation": [0, 45, 0], "scale": [1, 1, 1],
//         "tag": "Player", "layer": 0, "active": true,
//         "components": [ { "class": "climb_control", "speed": 1.5,
//                           "left_cube": { "object": "cube/left" } } ],
//         "children": [ { "name": "left" } ] },
//       { "name": "disc", "repeat": { "count": 28, "step": [0, 0, 1.5] } } ] }
//
// References: {"object": "a/b"} names a scene object by path from a root, {"template":
// "enemy/gun"} a template or a part of one, {"component": "RigidBody", "object": "a"} a
// component. A root object may name a "parent" path instead of being nested. Repeated objects
// are named name_1, name_2, ... A scene may "include" shared files (paths relative to the
// scenes folder, e.g. "shared/level_panels.json") whose templates and objects join its own.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registry.hpp"

namespace engine {

class Runtime;

struct PlannedComponent {
    const ClassInfo* info = nullptr;
    const Json* node = nullptr;
    bool enabled = true;
};

struct PlannedObject {
    std::string name;
    std::string path;
    int parent = -1; ///< index into ScenePlan::objects
    bool is_template = false;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keep = false; ///< kept across scene loads
    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale = Vec3::one();
    std::vector<PlannedComponent> components;
    const Json* node = nullptr; ///< its entry in the scene file, for error messages
};

struct ScenePlan {
    ScenePlan() = default;
    ScenePlan(ScenePlan&&) = default;
    ScenePlan& operator=(ScenePlan&&) = default;
    // Components point into `doc`: a copy would leave them pointing into the original.
    ScenePlan(const ScenePlan&) = delete;
    ScenePlan& operator=(const ScenePlan&) = delete;
    Json doc;
    std::string file;
    std::vector<PlannedObject> objects; ///< parents before children, templates first
};

/// Checks a list of layer pairs, [[8, 9], [3, 3]], each layer 0..31: an error, or empty.
std::string check_layer_pairs(const Json& value);
/// The pairs of a checked list.
std::vector<std::pair<int, int>> read_layer_pairs(const Json& value);

class SceneLoader {
public:
    /// Parses and checks everything; nullopt with r_error set on the first fault.
    /// `base_dir` is where "include" names of shared files are read from.
    static std::optional<ScenePlan> check(const std::string& text, const std::string& file,
                                          std::string& r_error, const std::string& base_dir = "");
    /// Creates the checked scene in the runtime (objects, fields, then activation).
    static void build(Runtime& runtime, const ScenePlan& plan);
};

} // namespace engine
