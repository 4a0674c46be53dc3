// SPDX-License-Identifier: MIT
// The start screen's gallery: one button for every other scene in the scenes folder, laid out
// in a grid under the gallery's object; pressing one loads that scene.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class scene_gallery : public engine::Component {
public:
    /// Template of one button: a LayoutRect with a Button, and a TextLabel on it or a child.
    engine::Ref<engine::SceneObject> button_template;
    int columns = 4;
    engine::Vec2 first{-270, 150};  ///< anchored position of the first button
    engine::Vec2 spacing{180, -70}; ///< step to the next column and the next row
    /// Scene names left out besides the active one.
    std::vector<std::string> skip;

    void on_start() override;
    /// The buttons made, in the order of their scenes.
    const std::vector<engine::Ref<engine::SceneObject>>& buttons() const { return m_buttons; }
    static void describe(engine::ClassInfo& c);

private:
    std::vector<engine::Ref<engine::SceneObject>> m_buttons;
};

} // namespace game
