// SPDX-License-Identifier: MIT
#include "engine/render/scene_order.hpp"

#include "engine/core/runtime.hpp"

namespace engine::render {

namespace {
// Compares two components by climbing parent links: the deeper object is lifted to the other's
// depth, then both climb together until they share a parent, and that sibling list settles the
// order.
int depth_of(const SceneObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}
} // namespace

bool scene_order_less(const Component& a, const Component& b) {
    if (&a == &b) return false;
    const SceneObject* x = &a.object();
    const SceneObject* y = &b.object();
    if (x == y) {
        for (const auto& c : x->components()) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    }
    // Bring both to the same depth; an ancestor comes before everything below it.
    int dx = depth_of(x), dy = depth_of(y);
    for (; dx > dy; --dx) {
        x = x->parent();
        // The object of b is an ancestor of a's, so b comes first.
        if (x == y) return false;
    }
    for (; dy > dx; --dy) {
        y = y->parent();
        if (y == x) return true;
    }
    // Two roots both have a null parent, so the climb ends there at the latest.
    while (x->parent() != y->parent()) {
        x = x->parent();
        y = y->parent();
    }
    // Roots have no parent to scan, so the runtime's root list takes its place.
    const std::vector<SceneObject*>& siblings =
        x->parent() ? x->parent()->children() : x->runtime().roots();
    for (const SceneObject* s : siblings) {
        if (s == x) return true;
        if (s == y) return false;
    }
    return false;
}

} // namespace engine::render
