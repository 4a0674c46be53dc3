// SPDX-License-Identifier: MIT
#include "frame/gallery.hpp"

#include <algorithm>

#include "engine/render/text_label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"

namespace game {

void scene_gallery::on_start() {
    engine::Runtime& rt = runtime();
    int i = 0;
    for (const std::string& name : rt.scene_names()) {
        if (name == rt.active_scene_name()) continue;
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        engine::SceneObject* b = rt.instantiate(*button_template, &object());
        b->set_name("scene_" + name);
        if (auto* r = b->get_component<engine::LayoutRect>())
            r->set_anchored_position(first +
                                     engine::Vec2{spacing.x * static_cast<float>(i % columns),
                                                  spacing.y * static_cast<float>(i / columns)});
        if (auto* label = b->get_component_in_children<engine::TextLabel>()) label->set_text(name);
        if (auto* button = b->get_component<engine::Button>()) {
            engine::Runtime* rtp = &rt;
            button->add_listener([rtp, name] {
                rtp->load_scene(name);
                rtp->set_time_scale(1);
            });
        }
        m_buttons.emplace_back(b);
        ++i;
    }
}

void scene_gallery::describe(engine::ClassInfo& c) {
    c.field("button_template", &scene_gallery::button_template)
        .field("columns", &scene_gallery::columns)
        .range(1, 64)
        .field("first", &scene_gallery::first)
        .field("spacing", &scene_gallery::spacing)
        .field("skip", &scene_gallery::skip);
}

ONESCREEN_COMPONENT(scene_gallery);

} // namespace game
