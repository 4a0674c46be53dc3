// SPDX-License-Identifier: MIT
#include "frame/gallery.hpp"

#include <algorithm>

#include "engine/render/text_label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace game {

// Builds the cards once at start from a template and afterwards only switches them on and off.
// on_start walks the runtime's scene list, fills m_buttons in that order and ends with
// show_page(0), which hides the cards of later pages. next_page and previous_page go through
// show_page too, the one place where m_page changes and where the page buttons and label are
// brought in line with it.
void scene_gallery::on_start() {
    engine::Runtime& rt = runtime();
    // Both values are divisors below and in the page arithmetic, so a zero from scene data must
    // not get through.
    per_page = std::max(1, per_page);
    columns = std::max(1, columns);
    int i = 0;
    for (const std::string& name : rt.scene_names()) {
        if (name == rt.active_scene_name()) continue;
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        engine::SceneObject* b = rt.instantiate(*button_template, &object());
        b->set_name("scene_" + name);
        // The place within the page. With 12 per page and 4 columns, card 17 has slot 5: column 1,
        // row 1, so it sits at first + (180, -70) = (-90, 80) with the default values.
        int slot = i % per_page;
        if (auto* r = b->get_component<engine::LayoutRect>())
            r->set_anchored_position(first +
                                     engine::Vec2{spacing.x * static_cast<float>(slot % columns),
                                                  spacing.y * static_cast<float>(slot / columns)});
        if (auto* label = b->get_component_in_children<engine::TextLabel>()) label->set_text(name);
        if (engine::SceneObject* picture = b->find("picture")) {
            // A scene without a thumbnail keeps the card's own look: the picture is hidden.
            std::string sprite = picture_folder + "/" + name;
            bool found = !rt.resource_path("pictures", sprite, {".png"}).empty();
            if (auto* image = picture->get_component<engine::Image>(); image && found)
                image->set_sprite(sprite);
            picture->set_active(found);
        }
        if (auto* button = b->get_component<engine::Button>()) {
            engine::Runtime* rtp = &rt;
            // The name is captured by value, so the listener does not depend on the loop's
            // reference when it is pressed later.
            button->add_listener([rtp, name] {
                rtp->load_scene(name);
                rtp->set_time_scale(1);
            });
        }
        m_buttons.emplace_back(b);
        // Counts only the cards made, so skipped scenes leave no gap in the grid.
        ++i;
    }
    show_page(0);
}

int scene_gallery::page_count() const {
    int n = static_cast<int>(m_buttons.size());
    // Rounds up: 25 cards at 12 per page give 36 / 12 = 3. No cards still count as one page, which
    // keeps the clamp in show_page valid.
    return std::max(1, (n + per_page - 1) / per_page);
}

void scene_gallery::show_page(int page) {
    // Stepping past either end just shows the end page again.
    m_page = std::clamp(page, 0, page_count() - 1);
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (engine::SceneObject* b = m_buttons[i].raw())
            b->set_active(static_cast<int>(i) / per_page == m_page);
    auto enable = [](engine::SceneObject* o, bool on) {
        if (!o) return;
        if (auto* button = o->get_component<engine::Button>()) button->interactable = on;
    };
    enable(previous_button.raw(), m_page > 0);
    enable(next_button.raw(), m_page + 1 < page_count());
    if (engine::TextLabel* label = page_label.raw())
        label->set_text(std::to_string(m_page + 1) + " / " + std::to_string(page_count()));
}

void scene_gallery::describe(engine::ClassInfo& c) {
    c.field("button_template", &scene_gallery::button_template)
        .field("columns", &scene_gallery::columns)
        .range(1, 64)
        .field("per_page", &scene_gallery::per_page)
        .range(1, 256)
        .field("first", &scene_gallery::first)
        .field("spacing", &scene_gallery::spacing)
        .field("skip", &scene_gallery::skip)
        .field("picture_folder", &scene_gallery::picture_folder)
        .field("previous_button", &scene_gallery::previous_button)
        .field("next_button", &scene_gallery::next_button)
        .field("page_label", &scene_gallery::page_label)
        .operation("next_page", &scene_gallery::next_page)
        .operation("previous_page", &scene_gallery::previous_page);
}

ONESCREEN_COMPONENT(scene_gallery);

} // namespace game
