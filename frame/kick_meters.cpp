// SPDX-License-Identifier: MIT
#include "frame/kick_meters.hpp"

#include <string>

namespace game {

using engine::ClassInfo;

namespace {
constexpr float k_full = 99;
constexpr int k_zero_metres = 677;
} // namespace

float kick_fill::greenz = 0;

void kick_fill::on_create() {
    green_fill = get_component<engine::Image>();
    // The value is class-wide and would outlive a scene load, so each new bar starts it from
    // empty.
    greenz = 0;
}

void kick_fill::on_frame() {
    // The image takes a fraction: greenz 50 with max_green 100 fills half. max_green must not be
    // 0.
    green_fill->set_fill_amount(greenz / max_green);
    // Strictly above 99, so exactly 99 is not yet full. The test uses greenz itself, whatever
    // max_green is.
    if (greenz > k_full) {
        s->set_active(true);
        score_top->set_active(false);
    }
}

void kick_fill::describe(ClassInfo& c) {
    c.private_field("green_fill", &kick_fill::green_fill)
        .field("max_green", &kick_fill::max_green)
        .field("s", &kick_fill::s)
        .field("score_top", &kick_fill::score_top)
        .static_field("greenz", &kick_fill::greenz);
}

int kick_meters::tttt = 0;

void kick_meters::on_frame() {
    if (b) return;
    // The start line is taken off for display: tttt 700 reads "23m".
    t->set_text(std::to_string(tttt - k_zero_metres) + "m");
    // Checked after the text is set, so the label freezes on the value of the frame that saw the
    // full bar.
    if (kick_fill::greenz > k_full) b = true;
}

void kick_meters::describe(ClassInfo& c) {
    c.private_field("t", &kick_meters::t)
        .field("b", &kick_meters::b)
        .static_field("tttt", &kick_meters::tttt);
}

ONESCREEN_COMPONENT(kick_fill);
ONESCREEN_COMPONENT(kick_meters);

} // namespace game
