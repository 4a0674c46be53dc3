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

// The values and layer states are built in the asset's order, so a parameter index or layer number
// from the asset addresses m_values and m_layers directly. The loops read m_asset because the
// constructor argument has been moved from. The asset must not be null.
ControllerPlayback::ControllerPlayback(std::shared_ptr<const ControllerAsset> asset)
    : m_asset(std::move(asset)) {
    for (const Parameter& p : m_asset->parameters) m_values.push_back(p.initial);
    for (const Layer& layer : m_asset->layers) {
        LayerState ls;
        ls.state = layer.default_state;
        m_layers.push_back(ls);
    }
}

// Shared lookup behind the setters and getters: the name must exist and have the asked type. Only
// a read relaxes this, letting a bool read see a trigger; set_bool on a trigger is refused. The -1
// result makes setters return false and getters return false or 0.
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
    // Values are stored as double, which holds each 32-bit int exactly; a float would start
    // rounding above 16777216.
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

// The stored value and the condition's float are compared as doubles. Widening a float is exact,
// so a float parameter set to 0.1f equals a condition value of 0.1f.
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

// Makes `state` current and clears what is left of a blend. A finished blend passes the target's
// elapsed time and fresh = false, because its start events were already reported while blending;
// an instant switch passes 0 and true.
void ControllerPlayback::enter(LayerState& ls, int state, float time, bool fresh) {
    ls.state = state;
    ls.time = time;
    ls.fresh = fresh;
    ls.transition = -1;
    ls.transition_time = 0;
    ls.next_time = 0;
    ls.next_fresh = true;
}

float clip_time(const State& s, float time) {
    if (!s.loop) return std::fmin(time, s.length);
    // With a length of 0.8, a time of 2.0 wraps to 0.4. A time of -0.1 leaves a negative
    // remainder, which the next line lifts to 0.7.
    const float t = std::fmod(time, s.length);
    return t < 0 ? t + s.length : t;
}

namespace {

// A state that does not loop stops moving the object once it has played through.
Vec3 state_motion(const State& s, float time_in_state) {
    // The caller passes the time at the start of the step, so the update that crosses the end
    // still moves for its full dt and the next one stops.
    if (!s.loop && time_in_state >= s.length) return {};
    return s.motion * s.speed;
}

using RootMotion = ControllerPlayback::RootMotion;

// The move of a clip's root between two clip times of one play, in the root's axes at `a`.
void root_segment(const Clip& clip, int pos, int rot, float a, float b, RootMotion& r_total) {
    // A negative index means the clip has no such root curve; both ends then use the same Quat{}
    // and the segment adds no turn of its own.
    const Quat qa = rot >= 0 ? clip.curves[rot].sample_rotation(a) : Quat{};
    const Quat qb = rot >= 0 ? clip.curves[rot].sample_rotation(b) : Quat{};
    const Quat back = qa.inverse();
    if (pos >= 0) {
        // The difference is in the clip's axes. `back` brings it into the root's axes at `a`, and
        // the rotation gathered so far brings it into the axes at the start of the whole move. The
        // translation must therefore be added before the rotation is updated below.
        const Vec3 d = clip.curves[pos].sample_vector(b) - clip.curves[pos].sample_vector(a);
        r_total.translation = r_total.translation + r_total.rotation * (back * d);
    }
    // Normalizing after each product keeps rounding errors from building up over many segments.
    r_total.rotation = (r_total.rotation * (back * qb)).normalized();
}

// Loops are counted up to this many per update: a huge step of a tiny clip must not hang.
constexpr int k_max_loops = 64;

// Root motion of a state's clip from state time t0 to t1.
RootMotion clip_root(const State& s, float t0, float t1) {
    RootMotion total;
    // A step that stands still or runs backwards yields no root motion; the negated comparison
    // also catches NaN.
    if (!s.clip || !(t1 > t0)) return total;
    const Clip& clip = *s.clip;
    const int pos = clip.root_curve(Channel::position);
    const int rot = clip.root_curve(Channel::rotation);
    if (pos < 0 && rot < 0) return total;
    if (!s.loop) {
        // Both ends are clamped to the length, so once the state has played through they coincide
        // and the segment adds nothing.
        root_segment(clip, pos, rot, std::fmin(t0, s.length), std::fmin(t1, s.length), total);
        return total;
    }
    const float L = s.length;
    float start = std::floor(t0 / L);
    const float last = std::floor(t1 / L);
    // Each pass is measured separately, so the jump from the clip's end back to its start never
    // counts as movement. With L = 0.8, going from 0.6 to 1.8 gives the segments 0.6 to 0.8, 0 to
    // 0.8 and 0 to 0.2. Passes beyond k_max_loops are dropped.
    for (int n = 0; start <= last && n < k_max_loops; start += 1, ++n) {
        const float a = std::fmax(t0 - start * L, 0.0f);
        const float b = std::fmin(t1 - start * L, L);
        // When t1 falls exactly on a loop boundary the last pass is empty and is skipped.
        if (b > a) root_segment(clip, pos, rot, a, b, total);
    }
    return total;
}

// Appends the events of a state's clip that lie in (t0, t1] of state time, or [t0, t1] when
// `from_start`: once per pass, on every loop.
void passed_events(const State& s, float t0, float t1, bool from_start, int layer,
                   std::vector<PassedEvent>& out) {
    // Equal times are let through, so a first update with dt = 0 still reports an event at time 0.
    if (!s.clip || s.clip->events.empty() || t1 < t0) return;
    const float L = s.length;
    // The open start keeps an event that lies exactly on the border of two updates from firing
    // twice: it belongs to the update that ends on it.
    auto within = [&](float x) { return (x > t0 || (from_start && x == t0)) && x <= t1; };
    const float first = s.loop ? std::floor(t0 / L) : 0;
    const float last = s.loop ? std::floor(t1 / L) : 0;
    int n = 0;
    // k counts passes, and an event's state time is k * L plus its clip time. With L = 0.8, an
    // event at 0.2 and a step from 0.9 to 1.9, passes 1 and 2 place it at 1.0 and 1.8, and both
    // fire. A state that does not loop has pass 0 only.
    for (float k = first; k <= last && n < k_max_loops; k += 1, ++n) {
        for (const ClipEvent& e : s.clip->events) {
            // A state may be shorter than its clip, and events past its end do not play. Stopping
            // at the first such event relies on parse_clip having sorted them by time.
            if (e.time > L) break;
            if (within(k * L + e.time)) out.push_back({&e, layer});
        }
    }
}

} // namespace

// Layers run in index order and share m_values, so a trigger used up by one layer is already clear
// for the layers after it. Each layer first moves its times on, then either continues its blend or
// tests for a new transition, so a transition that fires here adds no target motion until the next
// update.
ControllerPlayback::RootMotion ControllerPlayback::update(float dt,
                                                          std::vector<PassedEvent>* r_events) {
    RootMotion root;
    for (std::size_t li = 0; li < m_layers.size(); ++li) {
        LayerState& ls = m_layers[li];
        const Layer& layer = m_asset->layers[li];
        const State& current = layer.states[ls.state];
        const int layer_index = static_cast<int>(li);

        if (ls.transition >= 0) {
            const Transition& t = layer.transitions[ls.transition];
            const State& next = layer.states[t.to];
            // The division is valid because a transition is stored in ls.transition only when its
            // duration is above 0. The share is taken before time advances: with a duration of 0.2
            // and a dt of 0.1, the root motion uses 0 and then 0.5.
            const float blend = std::fmin(ls.transition_time / t.duration, 1.0f);
            const float t0 = ls.time, n0 = ls.next_time;
            ls.time += dt * current.speed;
            ls.next_time += dt * next.speed;
            ls.transition_time += dt;
            // Only the base layer moves the object; other layers contribute poses and events.
            if (li == 0) {
                RootMotion a = clip_root(current, t0, ls.time);
                RootMotion b = clip_root(next, n0, ls.next_time);
                a.translation = a.translation + state_motion(current, t0) * dt;
                b.translation = b.translation + state_motion(next, n0) * dt;
                root.translation = lerp(a.translation, b.translation, blend);
                root.rotation = slerp(a.rotation, b.rotation, blend);
            }
            // The source is being left: only the target's events count now.
            if (r_events)
                passed_events(next, n0, ls.next_time, ls.next_fresh, layer_index, *r_events);
            ls.next_fresh = false;
            // The target keeps the time it played during the blend. The `continue` below means no
            // transition is tested while blending, nor in the update that ends the blend; triggers
            // set meanwhile stay set.
            if (ls.transition_time >= t.duration) enter(ls, t.to, ls.next_time, false);
            continue;
        }

        const float t0 = ls.time;
        ls.time += dt * current.speed;
        if (li == 0) {
            root = clip_root(current, t0, ls.time);
            root.translation = root.translation + state_motion(current, t0) * dt;
        }
        if (r_events) passed_events(current, t0, ls.time, ls.fresh, layer_index, *r_events);
        ls.fresh = false;

        // Transitions from any state are tested first, then the current state's, in order.
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
                const Transition& t = layer.transitions[ti];
                const bool any = t.from == Transition::k_any_state;
                // Pass 0 takes only any-state transitions whose target is not already current.
                // Pass 1 takes those leaving the current state; k_any_state is -1 and never
                // matches a state index.
                if (pass == 0 ? !any || t.to == ls.state : t.from != ls.state) continue;
                // The time here is already advanced and is not wrapped by loops, so an exit time
                // of 0.5 stays satisfied from the middle of the first play onwards.
                if (t.exit_time && normalized_time(static_cast<int>(li)) < *t.exit_time) continue;
                // A transition without conditions passes, leaving its exit time, if it has one, as
                // the only gate.
                bool ok = true;
                for (const Condition& c : t.conditions) ok = ok && holds(c);
                if (!ok) continue;
                // Triggers are cleared only once the whole transition fires; one tested by a
                // transition that fails another condition remains set. Bools and numbers are left
                // alone.
                for (const Condition& c : t.conditions) {
                    if (m_asset->parameters[c.parameter].type == ParameterType::trigger) {
                        m_values[c.parameter] = 0;
                    }
                }
                if (t.duration > 0) {
                    ls.transition = static_cast<int>(ti);
                    ls.transition_time = 0;
                    ls.next_time = 0;
                    ls.next_fresh = true;
                } else {
                    // An instant switch starts the target at 0, and its events at time 0 are
                    // reported by the next update.
                    enter(ls, t.to, 0, true);
                }
                // `break` leaves only the inner loop. Ending the outer one too keeps pass 1 from
                // firing a second transition out of the state just entered.
                pass = 2;
                break;
            }
        }
    }
    return root;
}

// The pointers refer into the shared asset, and the times are raw state times that clip_time still
// has to wrap or hold. Without a transition, `next` stays null and `blend` 0.
LayerPose ControllerPlayback::pose(int layer) const {
    const LayerState& ls = m_layers[layer];
    const Layer& l = m_asset->layers[layer];
    LayerPose p;
    p.state = &l.states[ls.state];
    p.time = ls.time;
    if (ls.transition >= 0) {
        const Transition& t = l.transitions[ls.transition];
        p.next = &l.states[t.to];
        p.next_time = ls.next_time;
        p.blend = std::fmin(ls.transition_time / t.duration, 1.0f);
    }
    return p;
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
