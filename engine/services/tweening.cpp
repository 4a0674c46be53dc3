// SPDX-License-Identifier: MIT
#include "engine/services/tweening.hpp"

#include <utility>

namespace engine {

// Runs tweens stored in a map by id. The value() overloads widen their input to Vec3 and go
// through start(), and the returned handle looks its tween up again on each call instead of
// keeping a pointer. advance() moves the tweens and calls out to callbacks that may start or
// cancel others, so during a pass a cancel only marks the entry and the erasing waits until the
// loop is over.
TweenHandle& TweenHandle::set_delay(float seconds) {
    if (auto* t = m_owner ? m_owner->find(m_id) : nullptr) t->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::set_real_time(bool on) {
    if (auto* t = m_owner ? m_owner->find(m_id) : nullptr) t->real_time = on;
    return *this;
}

TweenHandle& TweenHandle::set_ease(Ease curve) {
    if (auto* t = m_owner ? m_owner->find(m_id) : nullptr) t->curve = curve;
    return *this;
}

TweenHandle& TweenHandle::set_on_complete(std::function<void()> on_complete) {
    if (auto* t = m_owner ? m_owner->find(m_id) : nullptr) t->on_complete = std::move(on_complete);
    return *this;
}

TweenHandle& TweenHandle::set_guard(std::function<bool()> alive) {
    if (auto* t = m_owner ? m_owner->find(m_id) : nullptr) t->guard = std::move(alive);
    return *this;
}

bool TweenHandle::running() const { return m_owner && m_owner->running(m_id); }

TweenHandle Tweening::value(float from, float to, float duration,
                            std::function<void(float)> on_update, const void* owner) {
    Tween t;
    t.dims = 1;
    t.from = {from, 0, 0};
    t.to = {to, 0, 0};
    t.duration = duration;
    t.owner = owner;
    // An empty callback must stay empty: wrapped in a lambda it would pass the test in advance()
    // and throw when called.
    if (on_update) t.on_update = [f = std::move(on_update)](Vec3 v) { f(v.x); };
    return start(std::move(t));
}

TweenHandle Tweening::value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> on_update,
                            const void* owner) {
    Tween t;
    t.dims = 2;
    t.from = {from.x, from.y, 0};
    t.to = {to.x, to.y, 0};
    t.duration = duration;
    t.owner = owner;
    if (on_update) t.on_update = [f = std::move(on_update)](Vec3 v) { f({v.x, v.y}); };
    return start(std::move(t));
}

TweenHandle Tweening::value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> on_update,
                            const void* owner) {
    Tween t;
    t.dims = 3;
    t.from = from;
    t.to = to;
    t.duration = duration;
    t.owner = owner;
    t.on_update = std::move(on_update);
    return start(std::move(t));
}

TweenHandle Tweening::start(Tween tween) {
    // Written as a negated comparison so that NaN becomes 0 as well as negative durations.
    if (!(tween.duration > 0)) tween.duration = 0;
    const TweenId id = m_next_id++;
    m_tweens.emplace(id, std::move(tween));
    return {this, id};
}

Tweening::Tween* Tweening::find(TweenId id) {
    auto it = m_tweens.find(id);
    // A marked entry counts as gone although it is still in the map, so handles and running()
    // agree with cancel() during a pass.
    return it == m_tweens.end() || it->second.cancelled ? nullptr : &it->second;
}

const Tweening::Tween* Tweening::find(TweenId id) const {
    auto it = m_tweens.find(id);
    return it == m_tweens.end() || it->second.cancelled ? nullptr : &it->second;
}

bool Tweening::cancel(TweenId id) {
    auto it = m_tweens.find(id);
    if (it == m_tweens.end() || it->second.cancelled) return false;
    // While advancing, a callback may cancel the tween it runs in: mark now, erase after.
    if (m_advancing) {
        it->second.cancelled = true;
    } else {
        m_tweens.erase(it);
    }
    return true;
}

void Tweening::cancel_owner(const void* owner) {
    // Tweens started without an owner store null, so a null key would cancel all of those.
    if (!owner) return;
    for (auto it = m_tweens.begin(); it != m_tweens.end();) {
        if (it->second.owner == owner) {
            if (m_advancing) {
                it->second.cancelled = true;
                ++it;
            } else {
                it = m_tweens.erase(it);
            }
        } else {
            ++it;
        }
    }
}

void Tweening::cancel_all() {
    if (m_advancing) {
        for (auto& [id, t] : m_tweens) t.cancelled = true;
    } else {
        m_tweens.clear();
    }
}

bool Tweening::running(TweenId id) const { return find(id) != nullptr; }

// Marked entries wait in the map until the pass ends, so the map's own size could be too high.
std::size_t Tweening::size() const {
    std::size_t n = 0;
    for (const auto& [id, t] : m_tweens) n += t.cancelled ? 0 : 1;
    return n;
}

void Tweening::advance(float game_dt, float real_dt) {
    if (m_tweens.empty()) return;
    m_advancing = true;
    // Only tweens that existed when the pass began move in it.
    const TweenId last = m_next_id - 1;
    // New ids are larger and sort to the end, so the loop can stop at the first one past the
    // limit.
    for (auto it = m_tweens.begin(); it != m_tweens.end() && it->first <= last; ++it) {
        Tween& t = it->second;
        if (t.cancelled) continue;
        // The guard runs before any other callback, since those may point into an owner that no
        // longer exists.
        if (t.guard && !t.guard()) {
            t.cancelled = true;
            continue;
        }
        // The delay counts on the same clock as the movement, because elapsed covers both.
        t.elapsed += t.real_time ? real_dt : game_dt;
        if (t.elapsed < t.delay) continue;
        // With a delay of 0.5, a duration of 2 and 1.5 seconds elapsed, progress is 1 / 2 = 0.5. A
        // zero duration is done as soon as the delay is over.
        const float progress = t.duration > 0 ? (t.elapsed - t.delay) / t.duration : 1.0f;
        const bool done = progress >= 1;
        // The last update passes the target itself, so no rounding from the interpolation remains.
        const Vec3 value = done ? t.to : lerp_unclamped(t.from, t.to, ease(t.curve, progress));
        // std::map keeps `t` valid while callbacks start tweens; a callback can only mark.
        if (t.on_update) t.on_update(value);
        // The update callback may have cancelled this very tween, and then its completion must not
        // run.
        if (!done || t.cancelled) continue;
        // Marked before the completion runs, so inside it running() is already false and a cancel
        // of this id returns false.
        t.cancelled = true;
        if (t.on_complete) {
            auto on_complete = std::move(t.on_complete);
            on_complete();
        }
    }
    m_advancing = false;
    // No callback runs in this loop, so erasing cannot upset an iterator in use.
    for (auto it = m_tweens.begin(); it != m_tweens.end();) {
        it = it->second.cancelled ? m_tweens.erase(it) : std::next(it);
    }
}

} // namespace engine
