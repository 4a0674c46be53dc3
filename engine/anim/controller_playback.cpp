// SPDX-License-Identifier: MIT
#include "engine/anim/controller_playback.hpp"

#include "engine/core/log.hpp"

#include <cmath>

namespace engine::anim {

namespace {
const char* type_name(ParameterType t) {
    switch (t) {
    case ParameterType::trigger:
        return "trigger";
    case ParameterType::boolean:
        return "bool";
    case ParameterType::integer:
        return "int";
    case ParameterType::real:
        return "float";
    }
    return "?";
}
} // namespace

ControllerPlayback::ControllerPlayback(std::shared_ptr<const ControllerAsset> asset)
    : m_asset(std::move(asset)) {
    for (const Parameter& p : m_asset->parameters) m_values.push_back(p.initial);
    for (const Layer& layer : m_asset->layers) {
        LayerState ls;
        ls.state = layer.default_state;
        m_layers.push_back(ls);
    }
}

int ControllerPlayback::typed_index(std::string_view name, ParameterType type, bool reading) const {
    const int index = m_asset->parameter_index(name);
    const bool fits = index >= 0 && (m_asset->parameters[index].type == type ||
                                     (reading && type == ParameterType::boolean &&
                                      m_asset->parameters[index].type == ParameterType::trigger));
    if (fits) return index;
    // Games set parameters every frame: one warning per name is enough to find the typo.
    if (m_warned.insert(std::string(name)).second) {
        log_warning("animation controller \"" + m_asset->name + "\" has no " + type_name(type) +
                    " parameter \"" + std::string(name) + "\"");
    }
    return -1;
}

bool ControllerPlayback::set_trigger(std::string_view name) {
    const int i = typed_index(name, ParameterType::trigger, false);
    if (i >= 0) m_values[i] = 1;
    return i >= 0;
}

bool ControllerPlayback::reset_trigger(std::string_view name) {
    const int i = typed_index(name, ParameterType::trigger, false);
    if (i >= 0) m_values[i] = 0;
    return i >= 0;
}

bool ControllerPlayback::set_bool(std::string_view name, bool value) {
    const int i = typed_index(name, ParameterType::boolean, false);
    if (i >= 0) m_values[i] = value ? 1 : 0;
    return i >= 0;
}

bool ControllerPlayback::set_int(std::string_view name, int value) {
    const int i = typed_index(name, ParameterType::integer, false);
    if (i >= 0) m_values[i] = value;
    return i >= 0;
}

bool ControllerPlayback::set_float(std::string_view name, float value) {
    const int i = typed_index(name, ParameterType::real, false);
    if (i >= 0) m_values[i] = value;
    return i >= 0;
}

bool ControllerPlayback::get_bool(std::string_view name) const {
    const int i = typed_index(name, ParameterType::boolean, true);
    return i >= 0 && m_values[i] != 0;
}

int ControllerPlayback::get_int(std::string_view name) const {
    const int i = typed_index(name, ParameterType::integer, true);
    return i >= 0 ? static_cast<int>(m_values[i]) : 0;
}

float ControllerPlayback::get_float(std::string_view name) const {
    const int i = typed_index(name, ParameterType::real, true);
    return i >= 0 ? static_cast<float>(m_values[i]) : 0.0f;
}

bool ControllerPlayback::holds(const Condition& c) const {
    const double v = m_values[c.parameter];
    switch (c.op) {
    case ConditionOp::is_set:
        return v != 0;
    case ConditionOp::is_clear:
        return v == 0;
    case ConditionOp::equal:
        return v == c.value;
    case ConditionOp::not_equal:
        return v != c.value;
    case ConditionOp::greater:
        return v > c.value;
    case ConditionOp::less:
        return v < c.value;
    case ConditionOp::greater_equal:
        return v >= c.value;
    case ConditionOp::less_equal:
        return v <= c.value;
    }
    return false;
}

void ControllerPlayback::enter(LayerState& ls, int state, float time) {
    ls.state = state;
    ls.time = time;
    ls.transition = -1;
    ls.transition_time = 0;
    ls.next_time = 0;
}

namespace {
// A state that does not loop stops moving the object once it has played through.
Vec3 state_motion(const State& s, float time_in_state) {
    if (!s.loop && time_in_state >= s.length) return {};
    return s.motion * s.speed;
}
} // namespace

Vec3 ControllerPlayback::update(float dt) {
    Vec3 root{};
    for (std::size_t li = 0; li < m_layers.size(); ++li) {
        LayerState& ls = m_layers[li];
        const Layer& layer = m_asset->layers[li];
        const State& current = layer.states[ls.state];

        if (ls.transition >= 0) {
            const Transition& t = layer.transitions[ls.transition];
            const State& next = layer.states[t.to];
            const float blend = std::fmin(ls.transition_time / t.duration, 1.0f);
            if (li == 0) {
                root +=
                    lerp(state_motion(current, ls.time), state_motion(next, ls.next_time), blend) *
                    dt;
            }
            ls.time += dt * current.speed;
            ls.next_time += dt * next.speed;
            ls.transition_time += dt;
            if (ls.transition_time >= t.duration) enter(ls, t.to, ls.next_time);
            continue;
        }

        if (li == 0) root += state_motion(current, ls.time) * dt;
        ls.time += dt * current.speed;

        // Transitions from any state are tested first, then the current state's, in order.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                const Transition& t = layer.transitions[ti];
                const bool any = t.from == Transition::k_any_state;
                if (pass == 0 ? !any || t.to == ls.state : t.from != ls.state) continue;
                if (t.exit_time && normalized_time(static_cast<int>(li)) < *t.exit_time) continue;
                bool ok = true;
                for (const Condition& c : t.conditions) ok = ok && holds(c);
                if (!ok) continue;
                for (const Condition& c : t.conditions) {
                    if (m_asset->parameters[c.parameter].type == ParameterType::trigger) {
                        m_values[c.parameter] = 0;
                    }
                }
                if (t.duration > 0) {
                    ls.transition = static_cast<int>(ti);
                    ls.transition_time = 0;
                    ls.next_time = 0;
                } else {
                    enter(ls, t.to, 0);
                }
                pass = 2;
                break;
            }
        }
    }
    return root;
}

const State& ControllerPlayback::current_state(int layer) const {
    return m_asset->layers[layer].states[m_layers[layer].state];
}

const State* ControllerPlayback::next_state(int layer) const {
    const LayerState& ls = m_layers[layer];
    if (ls.transition < 0) return nullptr;
    const Layer& l = m_asset->layers[layer];
    return &l.states[l.transitions[ls.transition].to];
}

float ControllerPlayback::normalized_time(int layer) const {
    return m_layers[layer].time / current_state(layer).length;
}

} // namespace engine::anim
