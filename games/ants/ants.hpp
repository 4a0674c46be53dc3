// SPDX-License-Identifier: MIT
// Ant crowd: ants that walk on their own level to a crowd centre, turning to face it, with
// legs that rock about their x axis and splash marks that pulse, both on the common game clock.
#pragma once

#include "engine/core/runtime.hpp"
#include "frame/crowd_walker.hpp"

namespace game {

/// An ant walking to the crowd centre.
class ant_move : public crowd_walker {};

/// A leg swinging between two x angles, keeping its y and z.
class ant_leg_lerp : public engine::Component {
public:
    float lerp_speed = 0;
    float start_x = 0, end_x = 0; ///< degrees
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// A splash mark pulsing between nothing and its full size.
class ant_splash_lerp : public engine::Component {
public:
    float lerp_speed = 0;
    float xx = 0, yy = 0, zz = 0; ///< full size: the local scale at creation
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
