// SPDX-License-Identifier: MIT
// Bounds on the numbers a scene file may hand the physics and navigation libraries. Beyond
// them those libraries overflow, assert or lose all precision; no playable scene comes near.
#pragma once

namespace engine::limits {

/// Positions and offsets, scene units.
inline constexpr double coordinate = 1e6;
/// Sizes, radii, heights and extents, scene units.
inline constexpr double extent = 1e5;
/// Masses.
inline constexpr double mass = 1e9;
/// Drags, speeds and accelerations.
inline constexpr double rate = 1e6;

} // namespace engine::limits
