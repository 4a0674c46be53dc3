// SPDX-License-Identifier: MIT
#include "frame/recruit.hpp"

namespace game {

// Returns null when no renderer is found, so callers must check before using the result.
engine::Renderer* switch_on_first_renderer(engine::SceneObject& o) {
    auto* renderer = o.get_component_in_children<engine::Renderer>(true);
    if (renderer) renderer->set_enabled(true);
    return renderer;
}

void join_or_trade(engine::SceneObject& o, engine::SceneObject& other,
                   const engine::Ref<engine::Renderer>& r, const engine::Color& m,
                   const engine::Ref<engine::SceneObject>& side,
                   const engine::Ref<engine::AnimationController>& a) {
    // A "Player" takes o into its group. Tagging o "Player" as well lets it recruit others in turn
    // when it is passed as other.
    if (other.compare_tag("Player")) {
        r->set_material(m);
        o.set_parent(side.get(), true);
        a->set_bool("run", true);
        o.set_tag("Player");
        o.set_euler_angles(other.euler_angles());
    }
    // An "enemy" costs one piece: o is destroyed, and the enemy loses its tag so that it cannot
    // take a second one.
    if (other.compare_tag("enemy")) {
        o.runtime().destroy(o);
        other.set_tag("Untagged");
    }
}

} // namespace game
