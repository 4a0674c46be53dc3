// SPDX-License-Identifier: MIT
// Pose clips: keyframed local position, rotation and scale curves for named parts of an
// animated object (by path below it; "" is the object itself, the root), and events at times.
// A clip is immutable once built and shared by every controller that plays it; sampling it is
// a pure function of the time, so the controller does the writing to scene objects.
//
// Scene data (inside a controller: "clips": {"name": clip}, named by a state's "clip", or the
// clip object written in the state itself):
//   { "length": 1.0,
//     "curves": [ { "path": "torso/right_arm", "property": "rotation", "ease": "in_out_sine",
//                   "keys": [ [0, [0, 0, 0]], [0.5, [-70, 0, 0], "out_back"], [1, [0, 0, 0]] ] },
//                 { "path": "", "property": "position", "keys": [ [0, [0, 0, 0]], [1, [0, 0, 2]] ]
//                 } ],
//     "events": [ { "time": 0.4, "operation": "hit" }, { "time": 0.9, "operation": "step",
//                   "argument": "left" } ] }
// "property" is "position", "rotation" (Euler angles in degrees, turned along the shortest
// way between keys) or "scale". Keys are [time in seconds, [x, y, z]] in increasing time, with
// an optional third item: the ease curve from that key to the next (the curve's "ease", else
// "linear"). Before the first key a curve holds the first value, after the last the last one.
// "length" defaults to the last key or event time (at least 1/60 s). Events are called on the
// components of the animated object that have the operation, once each time playback passes.
#pragma once

#include "engine/core/math.hpp"
#include "engine/services/ease.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::anim {

enum class Channel { position, rotation, scale };

struct Key {
    float time = 0;
    Vec3 value{};             ///< position or scale; Euler degrees for rotation as written
    Quat rotation{};          ///< rotation keys: `value` turned into a rotation
    Ease ease = Ease::linear; ///< from this key to the next
};

struct Curve {
    std::string path; ///< below the animated object; "" for the object itself
    Channel channel = Channel::rotation;
    std::vector<Key> keys; ///< at least one, in increasing time
    /// The value at `time` (position or scale; for rotation use sample_rotation).
    Vec3 sample_vector(float time) const;
    Quat sample_rotation(float time) const;
};

struct ClipEvent {
    float time = 0;
    std::string operation;
    std::optional<std::string> argument;
};

struct Clip {
    std::string name;
    float length = 1; ///< seconds at speed 1
    std::vector<Curve> curves;
    std::vector<ClipEvent> events; ///< in time order
    /// Index of the root curve of that channel, or -1.
    int root_curve(Channel channel) const;
};

/// Checks and builds one clip; on a fault appends "field: message" errors (field relative to
/// `field`) and returns null.
std::shared_ptr<const Clip> parse_clip(const nlohmann::json& entry, const std::string& name,
                                       const std::string& field, std::vector<std::string>& errors);

} // namespace engine::anim
