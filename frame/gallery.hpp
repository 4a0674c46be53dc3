// SPDX-License-Identifier: MIT
// The start screen's gallery: one card for every other scene in the scenes folder, its
// thumbnail above its name, laid out page by page in a grid under the gallery's object;
// pressing a card loads that scene.
#pragma once

#include "engine/core/runtime.hpp"

namespace engine {
class TextLabel;
}

namespace game {

class scene_gallery : public engine::Component {
public:
    /// Template of one card: a LayoutRect with a Button, a TextLabel on it or a child for the
    /// name, and an Image on a child named "picture" for the thumbnail.
    engine::Ref<engine::SceneObject> button_template;
    int columns = 4;
    /// Cards shown at a time; the rest wait on later pages.
    int per_page = 12;
    engine::Vec2 first{-270, 150};  ///< anchored position of a page's first card
    engine::Vec2 spacing{180, -70}; ///< step to the next column and the next row
    /// Scene names left out besides the active one.
    std::vector<std::string> skip;
    /// Thumbnails are the pictures `<picture_folder>/<scene>` (pictures/gallery/1.png).
    std::string picture_folder = "gallery";
    /// Optional: the page buttons (turned off at the ends) and a "2 / 3" label.
    engine::Ref<engine::SceneObject> previous_button;
    engine::Ref<engine::SceneObject> next_button;
    engine::Ref<engine::TextLabel> page_label;

    void on_start() override;
    void next_page() { show_page(m_page + 1); }
    void previous_page() { show_page(m_page - 1); }
    /// Shows page `page` (from 0), kept within the pages there are.
    void show_page(int page);
    int page() const { return m_page; }
    int page_count() const;
    /// The cards made, in the order of their scenes.
    const std::vector<engine::Ref<engine::SceneObject>>& buttons() const { return m_buttons; }
    static void describe(engine::ClassInfo& c);

private:
    std::vector<engine::Ref<engine::SceneObject>> m_buttons;
    int m_page = 0;
};

} // namespace game
