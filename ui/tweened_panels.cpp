// SPDX-License-Identifier: MIT
#include "ui/tweened_panels.hpp"

#include <utility>

namespace game {

using engine::Vec2;
using engine::Vec3;

// TweenMe ------------------------------------------------------------------------------------

engine::TweenService& TweenMe::tweens() const { return *runtime().module<engine::TweenService>(); }

// Reached from on_create, Show or Close, whichever comes first, and isInited keeps each of them
// from running it again. The resting position is therefore read before any slide has moved the
// panel.
void TweenMe::Init() {
    isInited = true;
    rt = get_component<engine::LayoutRect>();
    cg = get_component<engine::GroupOpacity>();
    // None has no case of its own in Show or Close, so it goes through their default branch. The
    // zero durations replace whatever times were configured in the fields.
    if (showEffect == ShowEffect::None) {
        showTime = 0;
        closeTime = 0;
    }
    if (rt) origLocalPos = rt->get_anchored_position();
}

void TweenMe::on_create() {
    if (!isInited) Init();
}

void TweenMe::on_enable() {
    if (showOnEnable) Show();
}

void TweenMe::Show() { Show(nullptr); }

void TweenMe::Show(std::function<void()> onComplete) {
    // This return comes before set_active, so the object's active state is left as it was and
    // onComplete is not run. The next Show does the animation.
    if (!isInited) {
        Init();
        return;
    }
    object().set_active(true);
    engine::TweenService& tw = tweens();
    // Activating may have run a nested automatic show: its tween is the one cancelled here.
    if (tweenId) tw.cancel(*tweenId);
    engine::TweenHandle h;
    switch (showEffect) {
    case ShowEffect::Scale0to1:
        // Applied at once and not left to the tween, so the panel is already at its small scale
        // while showDelay runs. With ScaleDimension::X it goes from (0, 1, 1) to (1, 1, 1).
        object().set_local_scale(GetScale());
        h = tw.scale(object(), Vec3::one(), showTime);
        break;
    case ShowEffect::Alpha:
        if (cg) cg->set_alpha(0);
        h = tw.value(
            0.0f, 1.0f, showTime,
            [group = cg](float a) {
                // The reference is resolved again on each step, so a step that finds the group
                // gone does nothing.
                if (auto* g = group.raw()) g->set_alpha(a);
            },
            this);
        break;
    default: {
        // The slide effects need a LayoutRect on the object, unlike Scale0to1 and Alpha, which
        // never touch rt.
        engine::LayoutRect& r = *rt;
        // The position held at this moment becomes the end of the slide, so a panel has to be
        // moved to its new resting place before Show is called.
        if (startPositionCanChange) origLocalPos = r.get_anchored_position();
        const float w = r.width(), ht = r.height();
        switch (showEffect) {
        case ShowEffect::FromLeft:
            // The offset is one full panel size along one axis. A panel 200 wide resting at x = 30
            // starts at x = -170 and keeps its y.
            startingPos = {origLocalPos.x - w, origLocalPos.y};
            break;
        case ShowEffect::FromRight:
            startingPos = {origLocalPos.x + w, origLocalPos.y};
            break;
        case ShowEffect::FromUp:
            startingPos = {origLocalPos.x, origLocalPos.y + ht};
            break;
        case ShowEffect::FromBottom:
            startingPos = {origLocalPos.x, origLocalPos.y - ht};
            break;
        default:
            break;
        }
        r.set_anchored_position(startingPos);
        h = tw.value(
            startingPos, origLocalPos, showTime,
            [rect = rt](Vec2 p) {
                if (auto* x = rect.raw()) x->set_anchored_position(p);
            },
            this);
        break;
    }
    }
    // The delay applies to appearing only; Close sets none.
    h.set_delay(showDelay).set_real_time(timeIndependent).set_ease(enableTweenType);
    if (onComplete) h.set_on_complete(std::move(onComplete));
    // Kept so that the next Show or Close can cancel this tween. It is not cleared when the tween
    // ends, so cancel may also be given the id of a finished one.
    tweenId = h.id();
}

void TweenMe::Close() { Close(nullptr); }

void TweenMe::Close(std::function<void()> onClose) {
    if (!isInited) Init();
    engine::TweenService& tw = tweens();
    // Cancelled first, so that an unfinished show does not keep writing the same scale, opacity or
    // position as the closing tween.
    if (tweenId) tw.cancel(*tweenId);
    engine::TweenHandle h;
    switch (showEffect) {
    case ShowEffect::Scale0to1:
        // Closing starts from the fully shown state. A panel caught at half size jumps to full
        // size, then shrinks over the whole closeTime.
        object().set_local_scale(Vec3::one());
        h = tw.scale(object(), GetScale(), closeTime);
        break;
    case ShowEffect::Alpha:
        h = tw.value(
            1.0f, 0.0f, closeTime,
            [group = cg](float a) {
                if (auto* g = group.raw()) g->set_alpha(a);
            },
            this);
        break;
    default:
        // The slide runs back to the startingPos worked out by the last Show, so it leaves on the
        // side it came from.
        rt->set_anchored_position(origLocalPos);
        h = tw.value(
            origLocalPos, startingPos, closeTime,
            [rect = rt](Vec2 p) {
                if (auto* x = rect.raw()) x->set_anchored_position(p);
            },
            this);
        break;
    }
    h.set_real_time(timeIndependent).set_ease(disableTweenType);
    if (onClose) h.set_on_complete(std::move(onClose));
    tweenId = h.id();
}

void TweenMe::CloseDisable() {
    // A scale tween belongs to the object, so it can outlive this component.
    TweenMe::Close([self = engine::Ref<TweenMe>(this)] {
        if (auto* t = self.raw()) t->object().set_active(false);
    });
}

// Zeroes just the chosen axis, so Y gives (1, 0, 1) and the panel flattens vertically. Show starts
// from this value and Close ends on it.
Vec3 TweenMe::GetScale() const {
    switch (scaleDimension) {
    case ScaleDimension::ALL:
        return {0, 0, 0};
    case ScaleDimension::X:
        return {0, 1, 1};
    case ScaleDimension::Y:
        return {1, 0, 1};
    case ScaleDimension::Z:
        return {1, 1, 0};
    }
    // Reached when the stored number matches no enumerator. Full scale means the tween then
    // changes nothing visible.
    return Vec3::one();
}

// Kept apart from describe so that PlaneTweener can register the same fields and then bind its own
// Show and Close.
void TweenMe::describe_fields(engine::ClassInfo& c) {
    c.field("showEffect", &TweenMe::showEffect)
        .field("scaleDimension", &TweenMe::scaleDimension)
        .field("timeIndependent", &TweenMe::timeIndependent)
        .field("showTime", &TweenMe::showTime)
        .field("closeTime", &TweenMe::closeTime)
        .field("startPositionCanChange", &TweenMe::startPositionCanChange)
        .field("showOnEnable", &TweenMe::showOnEnable)
        .field("showDelay", &TweenMe::showDelay)
        .field("enableTweenType", &TweenMe::enableTweenType)
        .field("disableTweenType", &TweenMe::disableTweenType)
        .private_field("rt", &TweenMe::rt)
        .private_field("origLocalPos", &TweenMe::origLocalPos)
        .private_field("startingPos", &TweenMe::startingPos)
        .private_field("cg", &TweenMe::cg)
        .private_field("isInited", &TweenMe::isInited)
        .private_field("tweenId", &TweenMe::tweenId);
}

void TweenMe::describe(engine::ClassInfo& c) {
    describe_fields(c);
    // Show and Close are overloaded, so the cast picks the version without arguments.
    c.operation("Show", static_cast<void (TweenMe::*)()>(&TweenMe::Show))
        .operation("Close", static_cast<void (TweenMe::*)()>(&TweenMe::Close))
        .operation("CloseDisable", &TweenMe::CloseDisable);
}

// PlaneTweener -------------------------------------------------------------------------------

void PlaneTweener::ToggleBg(bool value) {
    if (auto* img = rotatingBg.raw()) img->object().set_active(value);
    if (auto* img = themeBg.raw()) img->object().set_active(value);
}

// Show is not virtual, so the inherited on_enable would call TweenMe's version and leave the
// backgrounds untouched.
void PlaneTweener::on_enable() {
    if (showOnEnable) Show();
}

void PlaneTweener::Show() { Show(nullptr); }

void PlaneTweener::Show(std::function<void()> onComplete) {
    ToggleBg(false);
    // The caller's callback is wrapped so that the backgrounds are back before it runs. If the
    // component is gone by then, the callback is skipped.
    TweenMe::Show([self = engine::Ref<PlaneTweener>(this), done = std::move(onComplete)] {
        auto* p = self.raw();
        if (!p) return;
        p->ToggleBg(true);
        if (done) done();
    });
}

void PlaneTweener::Close() { Close(nullptr); }

void PlaneTweener::Close(std::function<void()> onClose) {
    ToggleBg(false);
    // The panel is deactivated before the caller's callback runs. Unlike in Show, that callback
    // runs even if the component no longer exists.
    TweenMe::Close([self = engine::Ref<PlaneTweener>(this), done = std::move(onClose)] {
        if (auto* p = self.raw()) p->object().set_active(false);
        if (done) done();
    });
}

void PlaneTweener::describe(engine::ClassInfo& c) {
    describe_fields(c);
    c.field("themeBg", &PlaneTweener::themeBg)
        .field("rotatingBg", &PlaneTweener::rotatingBg)
        .operation("Show", static_cast<void (PlaneTweener::*)()>(&PlaneTweener::Show))
        .operation("Close", static_cast<void (PlaneTweener::*)()>(&PlaneTweener::Close))
        .operation("CloseDisable", &TweenMe::CloseDisable);
}

ONESCREEN_COMPONENT(TweenMe);
ONESCREEN_COMPONENT(PlaneTweener);

} // namespace game
