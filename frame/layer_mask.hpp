// SPDX-License-Identifier: MIT
// A ray-cast mask from a scene's list of layers; layers outside 0..31 are left out.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

inline std::uint32_t layer_mask(const std::vector<int>& layers) {
    std::uint32_t mask = 0;
    for (int l : layers)
        if (l >= 0 && l < 32) mask |= std::uint32_t{1} << l;
    return mask;
}

} // namespace game
