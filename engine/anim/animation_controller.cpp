// SPDX-License-Identifier: MIT
#include "engine/anim/animation_controller.hpp"

#include <algorithm>

namespace engine {

void AnimationController::describe(ClassInfo& c) {
    c.field("controller", &AnimationController::controller)
        .field("speed", &AnimationController::speed)
        .field("apply_root_motion", &AnimationController::apply_root_motion);
}

void AnimationController::on_create() {
    if (auto* module = runtime().module<AnimationModule>()) module->add(*this);
    set_controller(controller);
}

void AnimationController::set_controller(std::string_view name) {
    controller = std::string(name);
    m_play.reset();
    if (name.empty()) return;
    auto* module = runtime().module<AnimationModule>();
    auto asset = module ? module->find(name) : nullptr;
    if (!asset) {
        log_error("engine error: " + object().path() +
                  ": AnimationController: controller: no "
                  "controller \"" +
                  std::string(name) + "\" in this scene");
        return;
    }
    m_play = std::make_unique<anim::ControllerPlayback>(std::move(asset));
}

void AnimationController::set_trigger(std::string_view name) {
    if (m_play) m_play->set_trigger(name);
}
void AnimationController::reset_trigger(std::string_view name) {
    if (m_play) m_play->reset_trigger(name);
}
void AnimationController::set_bool(std::string_view name, bool value) {
    if (m_play) m_play->set_bool(name, value);
}
void AnimationController::set_int(std::string_view name, int value) {
    if (m_play) m_play->set_int(name, value);
}
void AnimationController::set_float(std::string_view name, float value) {
    if (m_play) m_play->set_float(name, value);
}
bool AnimationController::get_bool(std::string_view name) const {
    return m_play && m_play->get_bool(name);
}
int AnimationController::get_int(std::string_view name) const {
    return m_play ? m_play->get_int(name) : 0;
}
float AnimationController::get_float(std::string_view name) const {
    return m_play ? m_play->get_float(name) : 0.0f;
}

int AnimationController::layer_index(std::string_view name) const {
    return m_play ? m_play->asset().layer_index(name) : -1;
}

const anim::State* AnimationController::state(int layer) const {
    if (!m_play || layer < 0 || layer >= m_play->layer_count()) return nullptr;
    return &m_play->current_state(layer);
}

bool AnimationController::is_state(std::string_view name, int layer) const {
    const anim::State* s = state(layer);
    return s && s->name == name;
}

std::string_view AnimationController::state_name(int layer) const {
    const anim::State* s = state(layer);
    return s ? std::string_view(s->name) : std::string_view();
}

int AnimationController::state_full_path_hash(int layer) const {
    const anim::State* s = state(layer);
    return s ? s->full_path_hash : 0;
}

int AnimationController::state_name_hash(int layer) const {
    const anim::State* s = state(layer);
    return s ? s->name_hash : 0;
}

float AnimationController::normalized_time(int layer) const {
    return state(layer) ? m_play->normalized_time(layer) : 0.0f;
}

void AnimationController::advance(float dt) {
    if (!m_play) return;
    const Vec3 motion = m_play->update(dt * speed);
    if (apply_root_motion && motion.sqr_length() > 0) object().translate(motion, Space::self);
}

// Module --------------------------------------------------------------------------------------

std::shared_ptr<const anim::ControllerAsset> AnimationModule::find(std::string_view name) const {
    auto it = m_library.find(name);
    return it == m_library.end() ? nullptr : it->second;
}

void AnimationModule::add(AnimationController& controller) {
    if (std::find(m_controllers.begin(), m_controllers.end(), &controller) == m_controllers.end()) {
        m_controllers.push_back(&controller);
    }
}

void AnimationModule::on_late_frame() {
    const float dt = runtime().frame_time();
    for (AnimationController* c : m_controllers) {
        if (c->started() && c->active_and_enabled()) c->advance(dt);
    }
}

void AnimationModule::on_component_destroyed(Component& component) {
    if (auto* c = dynamic_cast<AnimationController*>(&component)) std::erase(m_controllers, c);
}

namespace {
[[maybe_unused]] const bool k_controllers_section = register_scene_section(
    SceneSection{"controllers",
                 [](const Json& value) {
                     const auto errors = anim::validate_controllers(value, "");
                     return errors.empty() ? std::string() : errors.front();
                 },
                 [](Runtime& runtime, const Json& value) {
                     if (auto* module = runtime.module<AnimationModule>()) {
                         module->set_controllers(anim::build_controllers(value));
                     }
                 }});
} // namespace

ONESCREEN_ENGINE_COMPONENT(AnimationController);
ONESCREEN_MODULE(AnimationModule);

} // namespace engine
