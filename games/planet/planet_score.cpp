// SPDX-License-Identifier: MIT
#include "games/planet/planet_score.hpp"

#include <cmath>
#include <string>

#include "engine/services/data_services.hpp"
#include "engine/ui/image.hpp"
#include "frame/recurring_motion.hpp"
#include "games/planet/planet_common.hpp"

namespace game {

using engine::ClassInfo;
using planet::require;

namespace {

// Gives 0 both when nothing has been stored yet and when there is no key-value service, so callers
// need no separate check before comparing or showing it.
int stored_highscore(engine::Runtime& rt) {
    auto* kv = rt.module<engine::KeyValueStoreService>();
    return kv ? kv->get_int(k_highscore_key, 0) : 0;
}

} // namespace

// planet_score ------------------------------------------------------------------------------

int planet_score::scorevalue = 0;

void planet_score::on_start() { t = get_component<engine::TextLabel>(); }

// Works by polling: planet_defender just raises the static score, and this frame step brings the
// label, the level and the stored best into line with it.
void planet_score::on_frame() {
    auto& rt = runtime();
    t->set_text("SCORE : " + std::to_string(scorevalue));

    // The score stays at a multiple of 5 for many frames, so b lets the level-up through once. At
    // 5 the level becomes 2 and b is set; at 6 b is cleared; at 10 the level becomes 3. The first
    // test keeps a score of 0, also a multiple of 5, from counting.
    if (scorevalue > 0 && scorevalue % 5 == 0 && !b) {
        planet_new_level_text::level_number += 1;
        // Enabling the panel runs its on_enable, which starts the fade; the fade disables the
        // panel again when done, so the next level-up can repeat this. The alpha is put back to 1
        // because the previous fade left it at targetColor.
        require<planet_new_level_panel>(*p, "p").set_enabled(true);
        require<engine::GroupOpacity>(*p, "p").set_alpha(1);
        b = true;
    } else if (scorevalue % 5 != 0) {
        b = false;
    }

    // Saved as soon as the best is beaten, without waiting for game over. After the write the test
    // fails until the next point, so a record run saves once per point and not once per frame.
    if (stored_highscore(rt) < scorevalue) {
        if (auto* kv = rt.module<engine::KeyValueStoreService>()) {
            kv->set_int(k_highscore_key, scorevalue);
            kv->save();
        }
    }
}

void planet_score::describe(ClassInfo& c) {
    c.field("p", &planet_score::p)
        .private_field("t", &planet_score::t)
        .private_field("b", &planet_score::b)
        .static_field("scorevalue", &planet_score::scorevalue);
}

// planet_hi_score, planet_new_level_text ----------------------------------------------------

void planet_hi_score::on_start() { t = get_component<engine::TextLabel>(); }
void planet_hi_score::on_frame() {
    // Read from the store each frame, so a best that planet_score saves during play appears here
    // with no link between the two components.
    t->set_text("BEST SCORE: " + std::to_string(stored_highscore(runtime())));
}
void planet_hi_score::describe(ClassInfo& c) { c.private_field("t", &planet_hi_score::t); }

int planet_new_level_text::level_number = 1;

void planet_new_level_text::on_start() { t = get_component<engine::TextLabel>(); }
void planet_new_level_text::on_frame() {
    t->set_text("New Level : " + std::to_string(level_number));
}
void planet_new_level_text::describe(ClassInfo& c) {
    c.private_field("t", &planet_new_level_text::t)
        .static_field("level_number", &planet_new_level_text::level_number);
}

// planet_new_level_panel --------------------------------------------------------------------

void planet_new_level_panel::on_enable() { start_routine(fade(targetColor)); }

// The home height is recorded before on_frame starts lifting the panel; fade needs it to put the
// panel back for the next level-up.
void planet_new_level_panel::on_start() { y = object().position().y; }

// Runs one pass per frame as a coroutine. With an end of 0 the alpha is 6 × (1 - e / 5), which
// drops to 1 at about 4.17 s, so the visible fading takes roughly the last 0.83 s.
engine::Routine planet_new_level_panel::fade(float end) {
    float e = 0;
    while (e < k_fade_seconds) {
        require<engine::GroupOpacity>(object(), "GroupOpacity")
            .set_alpha(engine::lerp(k_fade_from, end, e / k_fade_seconds));
        e += runtime().frame_time();
        co_await engine::next_frame();
    }
    // The loop leaves once e reaches 5 without having applied the end value, so it is set exactly
    // here.
    require<engine::GroupOpacity>(object(), "GroupOpacity").set_alpha(end);
    engine::Vec3 pos = object().position();
    // Just the height is restored; x and z keep their current values. Disabling comes last, as it
    // ends the climb in on_frame and readies the panel for the next enable.
    object().set_position({pos.x, y, pos.z});
    set_enabled(false);
}

// Two separate pushes. The first lifts the panel until it reaches the mark p; the second acts once
// the alpha is below 1, whatever the height, so the panel drifts past the mark as it vanishes. If
// both hold, it moves at twice up_speed.
void planet_new_level_panel::on_frame() {
    engine::SceneObject& o = object();
    float step = up_speed * runtime().frame_time();
    if (o.position().y < p->position().y) o.translate({0, step, 0});
    auto* group = o.get_component<engine::GroupOpacity>();
    if (group && group->alpha() < 1) o.translate({0, step, 0});
}

void planet_new_level_panel::describe(ClassInfo& c) {
    c.field("targetColor", &planet_new_level_panel::targetColor)
        .field("up_speed", &planet_new_level_panel::up_speed)
        .field("p", &planet_new_level_panel::p)
        .private_field("y", &planet_new_level_panel::y);
}

// planet_point_up ---------------------------------------------------------------------------

void planet_point_up::on_start() {
    t = get_component<engine::TextLabel>();
    start_routine(fade());
}

engine::Routine planet_point_up::fade() {
    float elapsed = 0;
    while (elapsed < k_fade_seconds) {
        // All four colour channels are blended, so a targetColor that is not white also tints the
        // text on its way out.
        t->set_color(engine::lerp(k_fade_from, targetColor, elapsed / k_fade_seconds));
        elapsed += runtime().frame_time();
        co_await engine::next_frame();
    }
    t->set_color(targetColor);
}

void planet_point_up::on_frame() { object().translate({0, speed * runtime().frame_time(), 0}); }

void planet_point_up::describe(ClassInfo& c) {
    c.field("speed", &planet_point_up::speed)
        .field("targetColor", &planet_point_up::targetColor)
        .private_field("t", &planet_point_up::t);
}

// The shakes --------------------------------------------------------------------------------

bool planet_background_shake::b = false;
int planet_background_shake::x = 0;
bool planet_background_shake::a = false;

// The state is static, so a hit can start the shake without a reference to the background. The
// angle follows scene time, so a shake begins at whatever phase the clock is in. A hit during a
// shake sets the count back to 0 and prolongs it.
void planet_background_shake::on_frame() {
    if (x == k_swings) b = false;
    if (!b) return;
    engine::SceneObject& o = object();
    engine::Vec3 e = o.euler_angles();
    float z = engine::lerp(-k_tilt, k_tilt, oscillation(speed, runtime().scene_time()));
    o.set_euler_angles({e.x, e.y, z});
    // For a turn about z alone, this quaternion component is the sine of half the angle, so its
    // sign tells the side of the tilt: at -1.5 degrees it is negative.
    float lean = o.rotation().z;
    // Counts each negative swing once, on its first frame; a blocks further counts until the tilt
    // has been positive. The fourth count makes x equal k_swings, and the next frame stops the
    // shake. Since a is then still set and trigger leaves it so, the next shake must tilt to the
    // positive side before it counts.
    if (lean < 0 && x <= k_swings - 1 && !a) {
        x += 1;
        a = true;
    } else if (lean > 0) {
        a = false;
    }
}

void planet_background_shake::describe(ClassInfo& c) {
    c.field("speed", &planet_background_shake::speed)
        .static_field("b", &planet_background_shake::b)
        .static_field("x", &planet_background_shake::x)
        .static_field("a", &planet_background_shake::a);
}

bool planet_score_shake::b = false;
int planet_score_shake::x = 0;
bool planet_score_shake::a = false;

void planet_score_shake::on_start() { y = object().position().y; }

void planet_score_shake::on_frame() {
    if (x == k_swings) b = false;
    if (!b) return;
    engine::SceneObject& o = object();
    engine::Vec3 pos = o.position();
    // The resting height is not the middle of the travel: with y = 10 the label moves between 9
    // and 13, and is below rest for blend factors under 0.25.
    float yy = engine::lerp(y - k_below, y + k_above, oscillation(speed, runtime().scene_time()));
    o.set_position({pos.x, yy, pos.z});
    // A dip below the resting height counts once, as in the background shake, and the second dip
    // ends the bob.
    if (yy < y && x <= k_swings - 1 && !a) {
        x += 1;
        a = true;
    } else if (yy > y) {
        a = false;
    }
}

void planet_score_shake::describe(ClassInfo& c) {
    c.field("speed", &planet_score_shake::speed)
        .private_field("y", &planet_score_shake::y)
        .static_field("b", &planet_score_shake::b)
        .static_field("x", &planet_score_shake::x)
        .static_field("a", &planet_score_shake::a);
}

ONESCREEN_COMPONENT(planet_score);
ONESCREEN_COMPONENT(planet_hi_score);
ONESCREEN_COMPONENT(planet_new_level_text);
ONESCREEN_COMPONENT(planet_new_level_panel);
ONESCREEN_COMPONENT(planet_point_up);
ONESCREEN_COMPONENT(planet_background_shake);
ONESCREEN_COMPONENT(planet_score_shake);

} // namespace game
