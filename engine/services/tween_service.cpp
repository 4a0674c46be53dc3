// SPDX-License-Identifier: MIT
#include "engine/services/tween_service.hpp"

namespace engine {

namespace {
// Ties tweens to scene objects and components and advances them once per late frame. An owner
// serves twice: as the key by which its tweens are cancelled, and as the source of a guard that
// checks its life record before each update. The guard holds that record and not the owner, so it
// can still be asked after the owner is gone.
std::function<bool()> life_of(const Living* owner) {
    if (!owner) return {};
    return [life = owner->life()] { return life->alive; };
}
} // namespace

TweenHandle TweenService::scale(SceneObject& object, Vec3 target, float duration) {
    Ref<SceneObject> ref(&object);
    return m_tweens
        .value(
            object.local_scale(), target, duration,
            [ref](Vec3 s) {
                // raw() is tested on each update, so a null reference skips the write.
                if (SceneObject* o = ref.raw()) o->set_local_scale(s);
            },
            &object)
        .set_guard(life_of(&object));
}

TweenHandle TweenService::value(float from, float to, float duration,
                                std::function<void(float)> on_update, const Living* owner) {
    return m_tweens.value(from, to, duration, std::move(on_update), owner)
        .set_guard(life_of(owner));
}

TweenHandle TweenService::value(Vec2 from, Vec2 to, float duration,
                                std::function<void(Vec2)> on_update, const Living* owner) {
    return m_tweens.value(from, to, duration, std::move(on_update), owner)
        .set_guard(life_of(owner));
}

void TweenService::on_late_frame() {
    // Both times are passed because each tween picks its own clock.
    m_tweens.advance(runtime().frame_time(), runtime().clock().real_frame_time);
}

void TweenService::on_component_destroyed(Component& component) {
    // A removed component's callbacks point at it; its object may live on.
    m_tweens.cancel_owner(static_cast<const Living*>(&component));
}

ONESCREEN_MODULE(TweenService);

} // namespace engine
