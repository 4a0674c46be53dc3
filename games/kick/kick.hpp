// SPDX-License-Identifier: MIT
// Kick for distance: a character walks forward, steered sideways, while a hand bobs in front
// of it; Z kicks its body away (X kicks it again in the air), the camera follows the body, a
// label counts the metres and every obstacle hit fills a third of the ouch bar. A closing ring
// ends the game on the rank panel. The hand (frame/kick_hand.hpp) is shared with the chop, the bar
// and the metres label (frame/kick_meters.hpp) with the prototypes.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/image.hpp"
#include "frame/kick_hand.hpp"
#include "frame/kick_meters.hpp"

namespace game {

class kick_spine : public engine::Component {
public:
    static bool b; ///< a kick is due
    static bool c; ///< a second kick is due

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};

/// The further characters' spines: one kick on their own class's flag.
template <int N> class kick_spine_io : public engine::Component {
public:
    static bool b;

    void on_create() override { rb = get_component<engine::RigidBody>(); }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
};
using kick_spine_io1 = kick_spine_io<1>;
using kick_spine_io2 = kick_spine_io<2>;

/// What the main and the further characters share: the forward walk and the sideways steer.
class kick_walker : public engine::Component {
public:
    float h = 0;
    float speed = 0;       ///< sideways, units per second at full input
    float front_speed = 0; ///< forward per frame, not scaled by frame time
    engine::Ref<engine::SceneObject> smoke;

    void on_create() override { a = get_component<engine::AnimationController>(); }
    static void describe(engine::ClassInfo& c);

protected:
    void walk();
    void leave_smoke();
    engine::Ref<engine::AnimationController> a;
};

class kick_faller : public kick_walker {
public:
    engine::Ref<engine::SceneObject> s; ///< shown on the S key
    static bool qqqq;                   ///< the animation is switched off

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

template <int N> class kick_faller_io : public kick_walker {
public:
    void on_frame() override;
    static void describe(engine::ClassInfo& c) { kick_walker::describe(c); }
};
using kick_faller_io1 = kick_faller_io<1>;
using kick_faller_io2 = kick_faller_io<2>;

class kick_cam : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player_ball, player_ball2;
    float RotationSpeed = 0;
    engine::Vec3 _direction{};
    engine::Quat _lookRotation{};
    static bool b; ///< follow the kicked body

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class kick_ground : public engine::Component {
public:
    void on_collision_begin(const engine::Collision& c) override;
};

class kick_obs : public engine::Component {
public:
    bool b = false; ///< this obstacle has been hit
    engine::Ref<engine::SceneObject> ouch;

    void on_collision_begin(const engine::Collision& c) override;
    static void describe(engine::ClassInfo& c);
};

class kick_last : public engine::Component {
public:
    float speed = 0;
    engine::Ref<engine::SceneObject> p, rank;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// The scene's controls of the kick, each shown while its move counts: KICK while the
/// character walks, AGAIN once it has been kicked (or has fallen) until the rank panel ends
/// the round.
class kick_controls : public engine::Component {
public:
    engine::Ref<engine::SceneObject> kick, again, rank;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class kick_rank : public engine::Component {
public:
    float speed = 0;
    engine::Ref<engine::SceneObject> rank_mark;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class kick_parts : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ouch;
    static void describe(engine::ClassInfo& c) { c.field("ouch", &kick_parts::ouch); }
};

} // namespace game
