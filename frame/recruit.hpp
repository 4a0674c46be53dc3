// SPDX-License-Identifier: MIT
// Neutral figures recruited to a side on contact, as the football, the surfer and the wax crowd
// recruit theirs: the figure's first renderer is switched on to wear the side's colour, and a
// figure that meets an enemy is traded for it.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/render/renderers.hpp"

namespace game {

/// Switches on the first renderer of `o` or its children, inactive ones included, and
/// returns it (null when there is none).
engine::Renderer* switch_on_first_renderer(engine::SceneObject& o);

/// A neutral figure's contact: touching a "Player" it takes the side's material `m` on `r`,
/// joins `side` keeping its placement, runs, becomes a "Player" and copies the other's Euler
/// angles; touching an "enemy" it is destroyed and the enemy loses its tag.
void join_or_trade(engine::SceneObject& o, engine::SceneObject& other,
                   const engine::Ref<engine::Renderer>& r, const engine::Color& m,
                   const engine::Ref<engine::SceneObject>& side,
                   const engine::Ref<engine::AnimationController>& a);

} // namespace game
