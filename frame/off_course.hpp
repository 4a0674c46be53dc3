// SPDX-License-Identifier: MIT
// Ends a run that leaves its course, so that the runner does not run on for ever beside it or
// out of view: once nothing of the course (colliders on `layers`, triggers included) has lain
// under `runner` within `depth` for `grace` seconds, it stops the runner's mover `stop` and
// shows `lost`. Once `won` shows the run is over, and it stands down.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"

namespace game {

class off_course : public engine::Component {
public:
    engine::Ref<engine::SceneObject> runner;
    engine::Ref<engine::Component> stop; ///< disabled when the run is lost
    engine::Ref<engine::SceneObject> lost;
    engine::Ref<engine::SceneObject> won; ///< may be empty
    std::vector<int> layers;              ///< the course's layers (0..31)
    float depth = 5;                      ///< how far below the runner the course may lie
    float grace = 0.3f;                   ///< seconds off the course before the run is lost
    bool b = false;                       ///< the run was lost

    /// The probe starts this far above the runner's origin, inside its own collider.
    static constexpr float k_probe_lift = 0.5f;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    float off = 0; ///< seconds the runner has been off the course
};

} // namespace game
