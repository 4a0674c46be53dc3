// SPDX-License-Identifier: MIT
// Tweened panels: menu, won and lost panels that slide in from a side, grow from nothing or
// fade in, and go back the same way when closed, over the frame loop's tween service.
// PlaneTweener also hides two background images of its panel while it moves.
//
// Depends on engine/services (tweens), engine/ui (LayoutRect, GroupOpacity, Image).
#pragma once

#include <functional>
#include <optional>

#include "engine/core/runtime.hpp"
#include "engine/services/ease.hpp"
#include "engine/services/tween_service.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace game {

/// Animates one panel in and out. Scene data stores the enumerations as ints and names the ease
/// curves ("out_back"; an index in engine::Ease also works).
class TweenMe : public engine::Component {
public:
    /// How the panel comes in and goes out.
    enum class ShowEffect {
        None = 0,
        FromLeft = 1,
        FromRight = 2,
        FromUp = 3,
        FromBottom = 4,
        Scale0to1 = 5,
        Alpha = 6
    };
    /// For Scale0to1: which axes start at 0.
    enum class ScaleDimension { ALL = 0, X = 1, Y = 2, Z = 3 };

    ShowEffect showEffect = ShowEffect::None;            ///< = None
    ScaleDimension scaleDimension = ScaleDimension::ALL; ///< = ALL
    /// Tweens run on real time, so they also run while the game is paused. = true
    bool timeIndependent = true;
    float showTime = 0.4f;  ///< seconds of the appearing tween; None sets it to 0 at Init
    float closeTime = 0.3f; ///< seconds of the closing tween; None sets it to 0 at Init
    /// Re-read the resting position at every show (else the one read at Init). = false
    bool startPositionCanChange = false;
    /// Show whenever the component becomes enabled or its object active. = false
    bool showOnEnable = false;
    float showDelay = 0; ///< seconds before the appearing tween starts
    engine::Ease enableTweenType = engine::Ease::linear;
    engine::Ease disableTweenType = engine::Ease::linear;

    /// Activates the panel and starts its appearing tween; `onComplete` runs at its end. On a
    /// panel not initialised yet (its object was never active) it only initialises.
    void Show();
    void Show(std::function<void()> onComplete);
    /// Starts the closing tween; the panel stays active at its hidden position.
    void Close();
    void Close(std::function<void()> onClose);
    /// Close, then deactivate the panel's object at the end.
    void CloseDisable();
    /// The scale at which a Scale0to1 panel is hidden.
    engine::Vec3 GetScale() const;

    void on_create() override;
    void on_enable() override;

    static void describe(engine::ClassInfo& c);

protected:
    /// Fetches the layout rectangle and group opacity and reads the resting position.
    virtual void Init();
    static void describe_fields(engine::ClassInfo& c);
    engine::TweenService& tweens() const;

private:
    engine::Ref<engine::LayoutRect> rt;
    engine::Vec2 origLocalPos{};
    engine::Vec2 startingPos{};
    engine::Ref<engine::GroupOpacity> cg; ///< may be absent
    bool isInited = false;
    std::optional<engine::TweenId> tweenId;
};

/// A TweenMe that hides its two background images while it appears and shows them once it has
/// arrived; its Close hides them at once and deactivates the panel at the end. Its Show and
/// Close stand in for TweenMe's (TweenMe's CloseDisable still calls TweenMe's Close).
class PlaneTweener : public TweenMe {
public:
    engine::Ref<engine::Image> themeBg;    ///< may be absent
    engine::Ref<engine::Image> rotatingBg; ///< may be absent

    void Show();
    void Show(std::function<void()> onComplete);
    void Close();
    void Close(std::function<void()> onClose);

    void on_enable() override;

    static void describe(engine::ClassInfo& c);

private:
    void ToggleBg(bool value);
};

} // namespace game
