// SPDX-License-Identifier: MIT
// The kick's ouch bar and metres label, which the prototypes' runner counts on too: the label
// shows the class-wide distance `tttt` less the start line until the bar is full.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/image.hpp"

namespace game {

class kick_fill : public engine::Component {
public:
    float max_green = 100;
    engine::Ref<engine::SceneObject> s, score_top;
    static float greenz;

    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Image> green_fill;
};

class kick_meters : public engine::Component {
public:
    bool b = false; ///< frozen
    static int tttt;

    void on_create() override { t = get_component<engine::TextLabel>(); }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::TextLabel> t;
};

} // namespace game
