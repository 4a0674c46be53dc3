// SPDX-License-Identifier: MIT
// Road repair: a pothole is filled by dragging asphalt over it, spread with a shovel, pressed,
// rolled dry by a roller that shuttles between its limits, and its white line is painted by a
// painter that walks 27 road markers while "Jump" is held. The repair camera flies between its
// asphalt, paint and final views; cars cross the scene.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/image.hpp"

namespace game {

using ObjRef = engine::Ref<engine::SceneObject>;

class click_asphalt : public engine::Component {
public:
    static int tttt; ///< 1 fill, 2 shovel, 3 press; anything else: none
    static float xp1, zp1;
    ObjRef asphalt_cube, shovel, presser, shovel_panel, fill_panel;
    float move = 0;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
    // Hands out the component's own vector, not a copy. The reference stays valid only as long as
    // this component does, and its contents follow later changes to points, so a caller that needs
    // a fixed path must copy it.
    const std::vector<engine::Vec3>& path() const { return points; }

private:
    std::vector<engine::Vec3> points;
    engine::Ref<engine::LineRenderer> lineRenderer;
    bool press_on_interface = false; ///< the held press began over an interface element
};

/// A progress bar on a filled image: its fill amount is `greenz` / `max_green`. Each bar
/// class (`Self`) has its own shared `greenz`, reset when a bar of that class is created.
template <class Self> class progress_bar : public engine::Component {
public:
    // Being a static member of a template, this exists once per Self: setting filler_bar::greenz
    // to 50 leaves roll_filler::greenz as it was. Two bars of the same class do share it and show
    // the same progress.
    static inline float greenz = 0;
    // Divisor of the fill amount, so it must not be 0. It is kept per instance, unlike greenz, so
    // bars of one class can fill at different rates from the same count.
    float max_green = 100;
    void on_create() override {
        green_fill = get_component<engine::Image>();
        greenz = 0;
    }
    // With greenz at 25 and max_green at 100 the image gets 0.25. The ratio is passed on without
    // clamping, so code that adds to greenz decides whether it can go past 1. A bar without an
    // image skips the update.
    void on_frame() override {
        if (green_fill) green_fill->set_fill_amount(greenz / max_green);
    }
    // Inherited by both bar classes. The static entry refers to the greenz of this instantiation,
    // so each class exposes its own counter.
    static void describe(engine::ClassInfo& c) {
        c.private_field("green_fill", &progress_bar::green_fill)
            .field("max_green", &progress_bar::max_green)
            .static_field("greenz", &progress_bar::greenz);
    }

private:
    engine::Ref<engine::Image> green_fill;
};

// Passing the class itself as Self is what gives it a separate greenz. Two bars derived from the
// same instantiation would fill and reset together.
class filler_bar : public progress_bar<filler_bar> {};
class roll_filler : public progress_bar<roll_filler> {};

class roller_move : public engine::Component {
public:
    float speed = 0;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

// aaaa and q are class-wide: they are shared by every instance and keep their values when an
// instance goes away, until something assigns them again.
class roller_detect : public engine::Component {
public:
    static int aaaa;
    static bool q;
    ObjRef rollerz, dry_asphalt, e, t;
    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

/// A loose asphalt piece. While the fill tool is out, a piece that has come to rest is put to
/// sleep at once rather than after the world's two seconds, so the pieces poured every frame
/// are not all solved every step. It keeps its body: the other tools find it as any sleeping
/// body, woken by what meets it, and changing tool costs nothing.
class as_kinem : public engine::Component {
public:
    static constexpr float k_rest_speed = 0.05f; ///< m/s counted as resting
    static constexpr float k_rest_turn = 3;      ///< degrees/s counted as resting
    static constexpr float k_rest_time = 0.25f;  ///< s at rest before it is put to sleep
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody> rb;
    float still_for = 0; ///< s the piece has been at rest
};

class cam_repair : public engine::Component {
public:
    // Class-wide, so a value set from another component applies to every cam_repair and stays
    // until it is assigned again.
    static bool b, c, d;
    ObjRef cam_point_asphalt, cam_point_asphalt2, cam_point, cam_point2, cam_point_final,
        cam_point_final2;
    float move = 0, move2 = 0, RotationSpeed = 0;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Quat _lookRotation{};
    engine::Vec3 _direction{};
    void fly(const ObjRef& at, const ObjRef& look, float speed);
};

class shovel_repair : public engine::Component {
public:
    ObjRef pothole_centre;
    float RotationSpeed = 0;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class controlzz : public engine::Component {
public:
    ObjRef generate_asphalt, roller, shovel_panel, roller_panel, paint_panel, fill_panel,
        done_panel;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool w = false;
};

// The click handler is not an override, so the engine's create and frame calls do not reach it; it
// has to be bound or called explicitly. The same goes for the handlers of the other button classes
// below.
class repair_button : public engine::Component {
public:
    ObjRef repair_options, fill_panel;
    void clicked_repair_button();
    static void describe(engine::ClassInfo& c);
};

class fill_button : public engine::Component {
public:
    ObjRef generate_asphalt;
    void clicked_fill_button();
    static void describe(engine::ClassInfo& c);
};

class roller_button : public engine::Component {
public:
    ObjRef roller;
    void click_roller_button();
    static void describe(engine::ClassInfo& c);
};

class shovel_button : public engine::Component {
public:
    void clicked_shovel_button();
    static void describe(engine::ClassInfo& c);
};

class press_button : public engine::Component {
public:
    void clicked_press_button();
    static void describe(engine::ClassInfo& c);
};

class paint_repair : public engine::Component {
public:
    void clicked_paint_button();
    static void describe(engine::ClassInfo& c);
};

/// A vehicle driven by its rigid body's velocity, set every frame.
class traffic_body : public engine::Component {
public:
    // Has an effect on the direction of travel only through velocity(). The two red cars read it
    // there; the bus, the green car and the taxi return constants, so changing it does not alter
    // the velocity they ask for.
    float speed = 2.5f;
    void on_create() override;
    void on_frame() override;

protected:
    // The one thing a vehicle has to supply. It is a full velocity in units per second, not a step
    // for one frame, so an override must not multiply by the frame time. All the overrides below
    // keep y at 0.
    virtual engine::Vec3 velocity() const = 0;
    static void describe_body(engine::ClassInfo& c);
    engine::Ref<engine::RigidBody> rb;
};

// Fixed at 1.5 units per second towards -z, whatever speed says.
class blue_bus_traffic_script : public traffic_body {
    engine::Vec3 velocity() const override { return {0, 0, -1.5f}; }

public:
    static void describe(engine::ClassInfo& c);
};
// Runs along +z, against the bus. With the default speed of 2.5 the two close at 4 units per
// second.
class red_car_traffic_script : public traffic_body {
    engine::Vec3 velocity() const override { return {0, 0, speed}; }

public:
    static void describe(engine::ClassInfo& c);
};
// Fixed at 2 units per second towards -x, the mirror image of the taxi's velocity.
class green_car_traffic_script : public traffic_body {
    engine::Vec3 velocity() const override { return {-2, 0, 0}; }

public:
    static void describe(engine::ClassInfo& c);
};
class yellow_taxi_traffic_script : public traffic_body {
    engine::Vec3 velocity() const override { return {2, 0, 0}; }

public:
    static void describe(engine::ClassInfo& c);
};
// Like the red traffic car it follows speed, but along +x instead of +z.
class red_car_repair : public traffic_body {
    engine::Vec3 velocity() const override { return {speed, 0, 0}; }

public:
    static void describe(engine::ClassInfo& c);
};

// Not a traffic_body: it has no velocity() to override, and its own speed starts at 0 rather than
// 2.5, so it has to be given a value.
class road_car_move : public engine::Component {
public:
    float speed = 0;
    ObjRef s;
    void on_frame() override;
    void on_collision_begin(const engine::Collision& col) override;
    static void describe(engine::ClassInfo& c);
};

class road_text : public engine::Component {
public:
    float speed = 0.2f;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Shows `next_tool` once the asphalt bar is full: the shovel comes out when the hole is filled.
class asphalt_gate : public engine::Component {
public:
    ObjRef next_tool;
    float full = 100; ///< the bar's `greenz` that counts as full
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

// The line painter and its markers.

class move_white : public engine::Component {
public:
    // draw_white is a vector, so its type does not enforce this count. A full set of markers has
    // the indices 0 to 26.
    static constexpr int k_markers = 27;
    std::vector<ObjRef> draw_white;
    ObjRef vanish_prop_final, red_car, shovelz, smi1, smi2, two_panel, h_smile, last_panel,
        paint_panel, level_panel, awesome_text;
    float move = 0;
    // Read-only view of draw_number, which is private and starts at 0, so other classes can follow
    // the progress but not change it.
    int reached() const { return draw_number; }

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    int draw_number = 0;
};

class white_trig : public engine::Component {
public:
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
