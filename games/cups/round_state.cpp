// SPDX-License-Identifier: MIT
// The cup games' class-wide counters and flags: stages, landings, balls counted, of one round.
#include "engine/core/round_state.hpp"
#include "games/cups/ball_sort.hpp"
#include "games/cups/cup_stack.hpp"
#include "games/cups/cup_toys.hpp"

namespace game {
// Defined with the templates (their .cpp instantiates them).
extern template class ball_counter<detector1>;
extern template class ball_counter<d1>;
extern template class colour_check<blue_check>;
extern template class colour_check<green_check>;
extern template class colour_check<red_check>;
extern template class colour_check<yellow_check>;
// The arguments must match each stage's base class exactly, including the last stage naming
// itself; another pair would be a different class with its own x.
extern template class later_stage<move_cup_towards_red1, move_cup_towards_red2>;
extern template class later_stage<move_cup_towards_red2, move_cup_towards_blue2>;
extern template class later_stage<move_cup_towards_blue2, move_cup_towards_yellow1>;
extern template class later_stage<move_cup_towards_yellow1, move_cup_towards_yellow2>;
extern template class later_stage<move_cup_towards_yellow2, move_cup_towards_yellow3>;
extern template class later_stage<move_cup_towards_yellow3, move_cup_towards_yellow3>;

// These values belong to classes, not to objects, so destroying a scene's components does not
// reset them. Each template instantiation has its own copy, which is why detector1 and d1, and the
// four colours, are listed separately. A new counter class or colour needs its own lines here.
ONESCREEN_ROUND_STATE(cups) {
    state.round(ball_counter<detector1>::a);
    state.round(ball_counter<detector1>::i);
    state.round(ball_counter<detector1>::f);
    state.round(ball_counter<d1>::a);
    state.round(ball_counter<d1>::i);
    state.round(ball_counter<d1>::f);
    state.round(colour_check<blue_check>::z);
    state.round(colour_check<green_check>::z);
    state.round(colour_check<red_check>::z);
    state.round(colour_check<yellow_check>::z);
    state.round(move_cup_towards::x);
    // Only the first stage has a class-wide limit; in the later stages x_limit is a field of each
    // object, so just their x is listed.
    state.round(move_cup_towards::x_limit);
    state.round(move_cup_towards_red1::x);
    state.round(move_cup_towards_red2::x);
    state.round(move_cup_towards_blue2::x);
    state.round(move_cup_towards_yellow1::x);
    state.round(move_cup_towards_yellow2::x);
    state.round(move_cup_towards_yellow3::x);
    state.round(cup_bottom_touch::t_count);
    // Set by make_fall_bottom_touch, and read by both make_fall_cup and cup_catch.
    state.round(make_fall_cup::b);
}

} // namespace game
