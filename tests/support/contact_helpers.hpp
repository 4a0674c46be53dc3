// SPDX-License-Identifier: MIT
// Small helpers for component tests that hand contacts to a component directly: a collision
// with a given object, and how many live objects bear a name.
#pragma once

#include <algorithm>
#include <string>

#include "engine/physics3d/physics3d.hpp"
#include "support/test_support.hpp"

namespace testing_support {

/// A collision with `other` as the other object (no collider, body or contact points).
inline engine::Collision touching(engine::SceneObject& other) {
    engine::Collision c;
    c.object = &other;
    return c;
}

/// Live objects named `name` (copies of a template bear the template's name).
inline int count_named(const Game& g, const std::string& name) {
    auto all = g.rt.all_objects();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [&](engine::SceneObject* o) {
        return o->name() == name && !o->destroying();
    }));
}

} // namespace testing_support
