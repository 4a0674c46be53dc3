// SPDX-License-Identifier: MIT
// Planet defender, the feedback: score and best-score labels (the best score kept under
// "highscore" in the key-value store), the level number with its rising, fading new-level
// panel, the "+1" pop-ups, and the two shakes that every hit starts.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"

namespace game {

/// Key of the best score in the key-value store.
inline constexpr const char* k_highscore_key = "highscore";

/// The score label; gives a level-up at each multiple of 5 and keeps the best score stored.
class planet_score : public engine::Component {
public:
    /// Points of the current game; +1 per defender hit, 0 on restart.
    static int scorevalue;
    engine::Ref<engine::SceneObject> p; ///< the new-level panel
    engine::Ref<engine::TextLabel> t;   ///< its own label, fetched at start
    bool b = false;                     ///< the level-up of this multiple of 5 was given

    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Shows the stored best score.
class planet_hi_score : public engine::Component {
public:
    engine::Ref<engine::TextLabel> t;
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Shows the level number.
class planet_new_level_text : public engine::Component {
public:
    /// Current level; +1 per level-up, 1 on restart.
    static int level_number;
    engine::Ref<engine::TextLabel> t;
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Shown at each level-up: rises to a mark and fades for 5 s, then goes back and switches
/// itself off.
class planet_new_level_panel : public engine::Component {
public:
    /// Final opacity of the panel (an alpha).
    float targetColor = 0;
    float up_speed = 0;                 ///< units per second
    engine::Ref<engine::SceneObject> p; ///< height mark the panel rises to
    float y = 0;                        ///< world y at start, where the panel returns

    /// Length of the fade, seconds, and the opacity it starts from (far above the clamp
    /// at 1, so the panel stays fully visible for most of it).
    static constexpr float k_fade_seconds = 5;
    static constexpr float k_fade_from = 6;

    void on_enable() override;
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Routine fade(float end);
};

/// The "+1" of a defender hit: floats up and fades out in its first second.
class planet_point_up : public engine::Component {
public:
    float speed = 2; ///< units per second upwards
    engine::Color targetColor{1, 1, 1, 0};
    engine::Ref<engine::TextLabel> t;

    /// Colour the fade starts from: an alpha of 4 keeps it opaque for three quarters of it.
    static constexpr engine::Color k_fade_from{1, 1, 1, 4};
    static constexpr float k_fade_seconds = 1;

    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Routine fade();
};

/// Tilts the background back and forth after each hit.
class planet_background_shake : public engine::Component {
public:
    float speed = 0; ///< radians per second
    static bool b;   ///< the shake runs
    static int x;    ///< swings counted since the last hit
    static bool a;   ///< the current negative swing has been counted
    /// Tilt range, degrees, and the counted swing at which the shake stops.
    static constexpr float k_tilt = 1.5f;
    static constexpr int k_swings = 4;

    /// What a hit does: restarts the count and sets the shake going.
    static void trigger() {
        x = 0;
        b = true;
    }
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

/// Bobs the score label after each defender hit.
class planet_score_shake : public engine::Component {
public:
    float speed = 0; ///< radians per second
    float y = 0;     ///< world y at start, the resting height
    static bool b;
    static int x;
    static bool a;
    /// The bob runs from 1 below to 3 above the resting height.
    static constexpr float k_below = 1, k_above = 3;
    static constexpr int k_swings = 2;

    static void trigger() {
        x = 0;
        b = true;
    }
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
