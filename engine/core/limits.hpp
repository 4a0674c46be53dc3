// SPDX-License-Identifier: MIT
// Bounds on the numbers a scene file may hand the physics and navigation libraries. Beyond
// them those libraries overflow, assert or lose all precision; no playable scene comes near.
// Then bounds on the work any file from outside (a scene, a script, a store) may cause: each
// is many times what a shipped scene reaches, so only a broken or hostile file meets one.
#pragma once

#include <cstddef>

namespace engine::limits {

/// Positions and offsets, scene units.
inline constexpr double coordinate = 1e6;
/// Sizes, radii, heights and extents, scene units.
inline constexpr double extent = 1e5;
/// Masses.
inline constexpr double mass = 1e9;
/// Drags, speeds and accelerations.
inline constexpr double rate = 1e6;

/// Scene objects alive at once, templates included, checked when a component spawns one (the
/// busiest shipped scene peaks at ~3 300).
inline constexpr std::size_t objects_alive = 20000;
/// Objects one scene file may make, with its repeats and includes.
inline constexpr std::size_t objects_per_load = 20000;
/// Objects components spawn (copied or created) during one frame.
inline constexpr std::size_t objects_per_frame = 5000;
/// Levels of objects under a root, nested or through "parent" (shipped scenes reach ~10).
inline constexpr std::size_t object_depth = 64;
/// Shared files one scene may include, directly or through other shared files, and how deep.
inline constexpr std::size_t includes = 64;
inline constexpr std::size_t include_depth = 5;
/// Fingers down at once; touches past it are ignored until one lifts.
inline constexpr std::size_t touches = 20;
/// Largest scene file and shared file (the largest shipped scene is about 210 KB).
inline constexpr std::size_t scene_file_bytes = 4u << 20;
/// Largest input script (the longest shipped demo is under 3 KB).
inline constexpr std::size_t script_file_bytes = 4u << 20;
/// Largest key-value store and window geometry file.
inline constexpr std::size_t store_file_bytes = 1u << 20;
/// Deepest nesting of lists and objects in a JSON file read from outside.
inline constexpr std::size_t json_depth = 256;
/// Widest and tallest window kept from one run to the next (pixels).
inline constexpr int window_side = 8192;

} // namespace engine::limits
