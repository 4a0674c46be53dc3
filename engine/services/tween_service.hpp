// SPDX-License-Identifier: MIT
// The tween service of a Runtime: tweens tied to scene objects and components, advanced by the
// frame loop after the late-frame moments, on game time or real time per tween. A tween whose
// owner (object or component) is destroyed ends silently, without its completion.
//
//     auto& tweens = *runtime().module<engine::TweenService>();
//     tween_id = tweens.scale(object(), {1, 1, 1}, 0.4f)
//                    .set_real_time().set_ease(engine::Ease::out_back)
//                    .set_on_complete([this] { shown(); }).id();
//     tweens.cancel(tween_id);
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/services/tweening.hpp"

namespace engine {

class TweenService : public Module {
public:
    explicit TweenService(Runtime& runtime) : Module(runtime) {}

    /// Tweens the object's local scale from its current value to `target`.
    TweenHandle scale(SceneObject& object, Vec3 target, float duration);
    /// A float tween; `owner` (a component or object, may be null) ends it when destroyed.
    TweenHandle value(float from, float to, float duration, std::function<void(float)> on_update,
                      const Living* owner = nullptr);
    /// A 2D vector tween, otherwise as the float one.
    TweenHandle value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> on_update,
                      const Living* owner = nullptr);
    /// Ends a tween; its completion never runs. False when it was not running.
    bool cancel(TweenId id) { return m_tweens.cancel(id); }
    bool running(TweenId id) const { return m_tweens.running(id); }

    Tweening& tweening() { return m_tweens; }

    void on_late_frame() override;
    void on_component_destroyed(Component& component) override;

private:
    Tweening m_tweens;
};

} // namespace engine
