// SPDX-License-Identifier: MIT
#include "engine/render/text_label.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

// Lists the label's scene fields and splits its alignment name into a horizontal and a vertical
// part. The name stays a string: both getters parse it afresh on each call, so a change made by
// game code shows at the next one. An unknown name draws a warning at creation but is not
// replaced; the getters then fall back to center and middle.
ONESCREEN_ENGINE_COMPONENT(TextLabel);

void TextLabel::describe(ClassInfo& c) {
    c.field("text", &TextLabel::text)
        .field("size", &TextLabel::size)
        .field("color", &TextLabel::color)
        .field("alignment", &TextLabel::alignment)
        .field("wrap", &TextLabel::wrap)
        .field("raycast_target", &TextLabel::raycast_target)
        .field("sorting_order", &TextLabel::sorting_order);
}

// Leaves h and v untouched for an unknown name; the getters rely on this to keep their defaults.
bool parse_text_alignment(std::string_view n, render::TextAlign& h, render::TextVAlign& v) {
    using A = render::TextAlign;
    using V = render::TextVAlign;
    struct Entry {
        std::string_view name;
        A h;
        V v;
    };
    // A bare side is centred on the other axis: "left" gives left and middle.
    static constexpr Entry table[] = {
        {"top_left", A::left, V::top},         {"top", A::center, V::top},
        {"top_right", A::right, V::top},       {"left", A::left, V::middle},
        {"center", A::center, V::middle},      {"right", A::right, V::middle},
        {"bottom_left", A::left, V::bottom},   {"bottom", A::center, V::bottom},
        {"bottom_right", A::right, V::bottom},
    };
    for (const Entry& e : table)
        if (e.name == n) {
            h = e.h;
            v = e.v;
            return true;
        }
    return false;
}

render::TextAlign TextLabel::horizontal_alignment() const {
    render::TextAlign h = render::TextAlign::center;
    render::TextVAlign v = render::TextVAlign::middle;
    parse_text_alignment(alignment, h, v);
    return h;
}

render::TextVAlign TextLabel::vertical_alignment() const {
    render::TextAlign h = render::TextAlign::center;
    render::TextVAlign v = render::TextVAlign::middle;
    parse_text_alignment(alignment, h, v);
    return v;
}

void TextLabel::on_create() {
    // Left unset, since only the parse result matters here.
    render::TextAlign h;
    render::TextVAlign v;
    if (!parse_text_alignment(alignment, h, v))
        log_warning("object '" + object().path() + "', TextLabel: unknown alignment '" + alignment +
                    "'; using center");
}

} // namespace engine
