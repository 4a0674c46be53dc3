// SPDX-License-Identifier: MIT
// Businessman and salesman, two short animated scenes. The businessman's stock chart draws
// itself (a marker leaving green dots above its starting height, red below) and ends on the
// fail panel, while his hand waves and his pen bobs. The salesman's hand knocks on a door,
// swings, knocks again and goes to its last point, and the door opens.
#pragma once

#include <vector>

#include "engine/core/runtime.hpp"

namespace game {

class businessman_stock : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> points; ///< chart points in order
    engine::Ref<engine::SceneObject> stock_line;          ///< dot template with an Image
    engine::Ref<engine::SceneObject> a;                   ///< parent of the dots
    engine::Ref<engine::SceneObject> fail_panel;
    engine::Ref<engine::SceneObject> g; ///< hidden at the end
    int x = 0;                          ///< index of the point aimed at
    float speed = 0;                    ///< units per second
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool b = false;
    float yy = 0; ///< starting height
    engine::Ref<engine::SceneObject> p;
};

/// Rocks its z angle between z1 and z2 with the clock, keeping x and y.
class businessman_hand : public engine::Component {
public:
    float speed = 0;
    float z1 = -45;
    float z2 = -10;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class businessman_pen : public engine::Component {
public:
    float speed = 0;
    float yy = 0; ///< centre height, set at creation
    float y_change = 0;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class businessman_smile : public engine::Component {
public:
    engine::Ref<engine::SceneObject> smile;
    engine::Ref<engine::SceneObject> final_panel;
    void smile_face();
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class salesman_control : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hand, s, d, o, body1, body2;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class salesman_hand : public engine::Component {
public:
    float speed = 0;
    float lerp_speed = 0;
    float speed2 = 0;
    engine::Ref<engine::SceneObject> hand_point;
    engine::Ref<engine::SceneObject> knock_effect, knock_effect2;
    engine::Ref<engine::SceneObject> hand_lerp_point1, hand_lerp_point2;
    engine::Ref<engine::SceneObject> final_point;
    engine::Ref<engine::SceneObject> closed_door;
    int x = 0; ///< step counter
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool b = false; ///< first knock done
    bool c = false; ///< swing reached hand_lerp_point2
    bool d = false; ///< second knock done
    bool e = false; ///< swing over
    bool f = false; ///< door opened
};

/// The rocking of businessman_hand, once move_head has started it.
class salesman_head : public engine::Component {
public:
    float speed = 0;
    float z1 = -45;
    float z2 = -10;
    void move_head() { b = true; }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    bool b = false;
};

} // namespace game
