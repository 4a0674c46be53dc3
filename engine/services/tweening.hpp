// SPDX-License-Identifier: MIT
// Tweens: a value (float, 2D or 3D vector) moved from a start to an end over a duration along
// an ease curve, after an optional delay, on game time (scaled) or real time. Each update hands
// the new value to a callback; the completion callback runs once at the end, never for a
// cancelled tween. Ids are unique for the life of the Tweening object.
//
// Tweening knows nothing of scene objects: the frame loop's tween service (tween_service.hpp)
// ties tweens to objects and advances them after the late-frame moments.
#pragma once

#include "engine/core/math.hpp"
#include "engine/services/ease.hpp"

#include <cstddef>
#include <functional>
#include <map>

namespace engine {

/// Id of a tween; 0 is never used.
using TweenId = int;

class Tweening;

/// Configures a tween after it was started. Calls on a finished or cancelled tween do nothing,
/// so a caller may keep the handle past the tween's end.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweening* owner, TweenId id) : m_owner(owner), m_id(id) {}

    /// Seconds to wait before the value starts to move (default 0).
    TweenHandle& set_delay(float seconds);
    /// Real time ignores the time scale, so the tween also runs while the game is paused
    /// (default: game time).
    TweenHandle& set_real_time(bool on = true);
    /// Ease curve (default linear).
    TweenHandle& set_ease(Ease curve);
    /// Runs once after the last update; replaced by a later call; never runs if cancelled.
    TweenHandle& set_on_complete(std::function<void()> on_complete);
    /// Checked before every update: once it returns false the tween ends silently, without
    /// update or completion (used to tie a tween to the life of a scene object).
    TweenHandle& set_guard(std::function<bool()> alive);
    /// The tween's id (0 for an empty handle).
    TweenId id() const { return m_id; }
    /// False once it finished or was cancelled.
    bool running() const;

private:
    Tweening* m_owner = nullptr;
    TweenId m_id = 0;
};

class Tweening {
public:
    /// Starts a float tween from `from` to `to` over `duration` seconds (0: one update with the
    /// end value). `owner` (any key, may be null) lets cancel_owner end all of an owner's tweens.
    TweenHandle value(float from, float to, float duration, std::function<void(float)> on_update,
                      const void* owner = nullptr);
    /// A 2D vector tween, otherwise as the float one.
    TweenHandle value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> on_update,
                      const void* owner = nullptr);
    /// A 3D vector tween, otherwise as the float one.
    TweenHandle value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> on_update,
                      const void* owner = nullptr);

    /// Ends a tween without its completion; false if it was not running.
    bool cancel(TweenId id);
    /// Cancels every tween of `owner` (for example when the owner is destroyed).
    void cancel_owner(const void* owner);
    void cancel_all();
    bool running(TweenId id) const;
    /// Running tweens.
    std::size_t size() const;

    /// Moves every running tween on by `game_dt` or `real_dt` seconds, in the order they were
    /// started. Tweens started during this call first move at the next call.
    void advance(float game_dt, float real_dt);

private:
    friend class TweenHandle;
    struct Tween {
        int dims = 1;
        Vec3 from{}, to{};
        float duration = 0, delay = 0, elapsed = 0;
        bool real_time = false, cancelled = false;
        Ease curve = Ease::linear;
        std::function<void(Vec3)> on_update;
        std::function<void()> on_complete;
        std::function<bool()> guard;
        const void* owner = nullptr;
    };
    TweenHandle start(Tween tween);
    Tween* find(TweenId id);
    const Tween* find(TweenId id) const;

    // Ordered by id, which is the order of starting.
    std::map<TweenId, Tween> m_tweens;
    TweenId m_next_id = 1;
    bool m_advancing = false;
};

} // namespace engine
