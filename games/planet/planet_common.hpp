// SPDX-License-Identifier: MIT
// Small helpers shared by the planet defender's components.
#pragma once

#include "engine/core/object.hpp"

namespace game::planet {

/// The component of type T on `object`; a scene without it is a setup fault, reported like a
/// missing reference (naming `what`) rather than read through a null pointer.
template <class T> T& require(const engine::SceneObject& object, const char* what) {
    T* c = object.get_component<T>();
    if (!c) throw engine::MissingReference(what, false);
    return *c;
}

} // namespace game::planet
