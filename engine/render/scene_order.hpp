// SPDX-License-Identifier: MIT
// The order in which a depth-first walk of the scene meets components: root objects in order,
// each object before its children, an object's components in order (the order of
// Runtime::find_components). Modules that keep their own lists of components break ties with
// it, so their results do not depend on when a component joined the list.
#pragma once

#include "engine/core/object.hpp"

namespace engine::render {

/// True when a walk of the scene meets `a` before `b`; false for the same component. Costs
/// the depth of the two objects plus a scan of the siblings where their paths part, so keep
/// it for ties. Both must be in the scene (not in a template).
bool scene_order_less(const Component& a, const Component& b);

} // namespace engine::render
