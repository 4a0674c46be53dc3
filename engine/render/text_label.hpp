// SPDX-License-Identifier: MIT
// TextLabel: text in DejaVu Sans. On an object inside an interface canvas it is interface
// text laid out in its layout rectangle (size in pixels); anywhere else it is world text in
// the object's xy plane, readable from -z, at 100 pixels per world unit (size 36 is 0.36
// units tall), aligned about the object's origin.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/render/font.hpp"

#include <string>

namespace engine {

class TextLabel : public Component {
public:
    std::string text;
    /// Font size in pixels (interface) or hundredths of a world unit (world).
    float size = 36;
    Color color = Color::white();
    /// "top_left", "top", "top_right", "left", "center", "right", "bottom_left", "bottom",
    /// "bottom_right".
    std::string alignment = "center";
    /// Interface text breaks lines at spaces to fit its rectangle's width.
    bool wrap = true;
    /// Interface text: counts for pointer hits (presses, "pointer over the interface").
    bool raycast_target = false;
    /// World text: draw order among blended items, as for sprites.
    int sorting_order = 0;

    const std::string& get_text() const { return text; }
    void set_text(std::string t) { text = std::move(t); }
    Color get_color() const { return color; }
    void set_color(const Color& c) { color = c; }

    render::TextAlign horizontal_alignment() const;
    render::TextVAlign vertical_alignment() const;

    static void describe(ClassInfo& c);
    void on_create() override;
};

/// Parses a TextLabel alignment name; false for an unknown one.
bool parse_text_alignment(std::string_view name, render::TextAlign& r_h, render::TextVAlign& r_v);

} // namespace engine
