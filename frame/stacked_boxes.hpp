// SPDX-License-Identifier: MIT
// The boxes on a stack runner's stack. The ceiling surfer's `ceiling_position` counts them (its
// class-wide `aaaa` is this very value); the wax crowd's figures, who climb a stack of their
// own, count on it too.
#pragma once

namespace game {

inline int stacked_boxes = 0;

} // namespace game
