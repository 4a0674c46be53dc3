// SPDX-License-Identifier: MIT
// A walker of a crowd: each frame it moves towards the crowd centre at its own height, by at
// most `move` × frame time, and turns towards the centre's full position (so a centre above
// or below tilts it). The ants and the red-vs-white figures walk this way.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class crowd_walker : public engine::Component {
public:
    engine::Ref<engine::SceneObject> crowd_centre;
    float move = 0; ///< units per second
    float RotationSpeed = 0;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

protected:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
};

} // namespace game
