// SPDX-License-Identifier: MIT
#include "engine/anim/animation_controller.hpp"

#include "engine/physics3d/physics3d.hpp"

#include <algorithm>

namespace engine {

void AnimationController::describe(ClassInfo& c) {
    c.field("controller", &AnimationController::controller)
        .field("speed", &AnimationController::speed)
        .field("apply_root_motion", &AnimationController::apply_root_motion);
}

// The member is passed to its own setter, which is the case the copy in set_controller() is for.
// Binding is not done here: it waits for the first advance().
void AnimationController::on_create() {
    if (auto* module = runtime().module<AnimationModule>()) module->add(*this);
    set_controller(controller);
}

// Drops the binding only: m_play keeps its parameters and current state. The next advance() binds
// again and takes the transforms the parts have by then as their new rest pose.
void AnimationController::on_disable() { unbind(); }
void AnimationController::on_destroy() { unbind(); }

void AnimationController::set_controller(std::string_view wanted) {
    // `wanted` may view `controller` itself: copy it before the member is reassigned.
    std::string name(wanted);
    controller = name;
    // The slot tables are indexed by the old asset's layers and states, so they must go together
    // with it. The new asset is bound at the next advance().
    unbind();
    m_play.reset();
    // An empty name is the ordinary way to stop, so it leaves before the lookup and logs nothing.
    if (name.empty()) return;
    auto* module = runtime().module<AnimationModule>();
    auto asset = module ? module->find(name) : nullptr;
    if (!asset) {
        log_error("engine error: " + object().path() +
                  ": AnimationController: controller: no "
                  "controller \"" +
                  name + "\" in this scene");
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

// Does the range check for the layer queries below, which turn null into their neutral value. The
// pointer is not owning and must not be kept across a change of asset.
const anim::State* AnimationController::state(int layer) const {
    if (!m_play || layer < 0 || layer >= m_play->layer_count()) return nullptr;
    return &m_play->current_state(layer);
}

bool AnimationController::is_state(std::string_view name, int layer) const {
    const anim::State* s = state(layer);
    return s && s->name == name;
}

// The view refers to the state's own string, so copy it if it has to outlast the asset.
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

// Here state() serves only as the check that there is an asset and that it has this layer.
float AnimationController::normalized_time(int layer) const {
    return state(layer) ? m_play->normalized_time(layer) : 0.0f;
}

// Posing -------------------------------------------------------------------------------------

void AnimationController::bind() {
    // Resolves every curve of every layer and state up front, so that sample() needs no path
    // lookups during a frame: m_curve_slots[layer][state][curve] is an index into m_slots. Needs a
    // non-null m_play.
    m_bound = true;
    m_slots.clear();
    m_curve_slots.clear();
    SceneObject& self = object();
    // Finds or makes the slot for one part and channel. Clips that drive the same channel of the
    // same part share a slot, so its rest value is read once, before this binding poses anything.
    // It returns an index because push_back may move the slots in memory.
    auto slot_of = [&](SceneObject& part, anim::Channel channel, bool root) {
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].object.raw() == &part && m_slots[i].channel == channel)
                return static_cast<int>(i);
        Slot s;
        s.object = &part;
        s.channel = channel;
        s.root = root;
        // A rotation slot gets the scale here but never uses it: its rest value is rest_rotation.
        s.rest = channel == anim::Channel::position ? part.local_position() : part.local_scale();
        s.rest_rotation = part.local_rotation();
        m_slots.push_back(s);
        // The controller's own object is left out, so its body keeps the kinematic setting it has.
        if (!root) bind_part_body(part);
        return static_cast<int>(m_slots.size() - 1);
    };
    const anim::ControllerAsset& asset = m_play->asset();
    for (const anim::Layer& layer : asset.layers) {
        auto& per_state = m_curve_slots.emplace_back();
        for (const anim::State& st : layer.states) {
            // A state without a clip still gets its empty entry; otherwise the entries after it
            // would no longer match the state indices.
            auto& slots = per_state.emplace_back();
            if (!st.clip) continue;
            for (const anim::Curve& c : st.clip->curves) {
                SceneObject* part = c.path.empty() ? &self : self.find(c.path);
                if (!part) {
                    log_warning("engine warning: " + self.path() +
                                ": AnimationController: clip \"" + st.clip->name +
                                "\" names no part \"" + c.path + "\"");
                }
                // The -1 keeps this list parallel to the clip's curves, and sample() skips it.
                slots.push_back(part ? slot_of(*part, c.channel, c.path.empty()) : -1);
            }
        }
    }
}

void AnimationController::bind_part_body(SceneObject& part) {
    // Colliders on the part or below it move with it: as a kinematic body they sweep through
    // what they meet instead of jumping there.
    if (!part.get_component_in_children<Collider>(true)) return;
    // A part posed in both position and rotation arrives here twice, once per slot. Without this
    // check the second pass would record was_kinematic as true, because the first had just set it,
    // and unbind() would never give the body back to the simulation.
    for (const PartBody& pb : m_part_bodies)
        if (pb.body.raw() && &pb.body.raw()->object() == &part) return;
    RigidBody* body = nullptr;
    // Disabled bodies do not count, and of several enabled ones the last is taken.
    for (RigidBody* b : part.get_components<RigidBody>())
        if (b->enabled()) body = b;
    PartBody pb;
    if (body) {
        pb.was_kinematic = body->kinematic;
    } else {
        // Under a body the simulation moves, the colliders stay part of it: a kinematic part of
        // its own would push the character that carries it.
        SceneObject* up = part.parent();
        // The search starts at the parent. A carrier that is disabled or kinematic does not stop
        // the part from getting a body of its own.
        RigidBody* carrier = up ? up->get_component_in_parent<RigidBody>() : nullptr;
        if (carrier && carrier->enabled() && !carrier->kinematic) return;
        body = part.add_component<RigidBody>();
        if (!body) return;
        body->use_gravity = false;
        pb.added = true;
    }
    // Must come after was_kinematic has been read above.
    body->set_kinematic(true);
    pb.body = body;
    m_part_bodies.push_back(pb);
}

// May run twice, as when on_destroy() follows on_disable(): the second call finds the lists empty.
// The parts' transforms are not touched.
void AnimationController::unbind() {
    m_bound = false;
    m_slots.clear();
    m_curve_slots.clear();
    for (const PartBody& pb : m_part_bodies) {
        auto* body = static_cast<RigidBody*>(pb.body.raw());
        if (!body || body->object().destroying()) continue;
        if (pb.added) {
            // Disabled first, as bind_part_body() passes over disabled bodies and so cannot adopt
            // this one if the controller binds again while it is still on the part.
            body->set_enabled(false);
            runtime().destroy(*body);
        } else {
            body->set_kinematic(pb.was_kinematic);
            // A sleeping body would otherwise hang where the clip left it instead of falling.
            if (!pb.was_kinematic) body->wake_up();
        }
    }
    m_part_bodies.clear();
}

// Writes the clip's values at `time` into side a or b of the slots. A state without a clip sets no
// flags, so apply_pose() uses the rest pose or an earlier layer's result for it.
void AnimationController::sample(const anim::State& s, float time, bool into_b, int layer,
                                 int state) {
    if (!s.clip) return;
    const float t = anim::clip_time(s, time);
    const std::vector<int>& slots = m_curve_slots[layer][state];
    const auto& curves = s.clip->curves;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        if (slots[i] < 0) continue;
        Slot& slot = m_slots[slots[i]];
        const anim::Curve& c = curves[i];
        if (into_b) {
            slot.has_b = true;
            if (c.channel == anim::Channel::rotation)
                slot.b_rotation = c.sample_rotation(t);
            else
                slot.b = c.sample_vector(t);
        } else {
            slot.has_a = true;
            if (c.channel == anim::Channel::rotation)
                slot.a_rotation = c.sample_rotation(t);
            else
                slot.a = c.sample_vector(t);
        }
    }
}

namespace {
// Exact comparison, with no tolerance: apply_pose() skips only writes that would change nothing,
// so even very slow motion gets through. A quaternion and its negation count as different.
bool same(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool same(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

void AnimationController::apply_pose(const anim::ControllerPlayback::RootMotion& root) {
    // has_out gathers over all layers, while has_a and has_b are cleared for each layer.
    for (Slot& s : m_slots) s.has_out = false;
    // Each layer resolves its own cross-fade; a later layer overrides the parts it poses.
    for (int li = 0; li < m_play->layer_count(); ++li) {
        for (Slot& s : m_slots) s.has_a = s.has_b = false;
        const anim::LayerPose pose = m_play->pose(li);
        const anim::State* states = m_play->asset().layers[li].states.data();
        // The subtraction gives the state's index, which holds only while pose.state points into
        // this layer's own states array.
        sample(*pose.state, pose.time, false, li, static_cast<int>(pose.state - states));
        const float w = pose.next ? pose.blend : 0.0f;
        if (pose.next)
            sample(*pose.next, pose.next_time, true, li, static_cast<int>(pose.next - states));
        for (Slot& s : m_slots) {
            // A slot this layer does not pose keeps what an earlier layer put in `out`.
            if (!s.has_a && !s.has_b) continue;
            s.has_out = true;
            if (s.channel == anim::Channel::rotation) {
                const Quat qa = s.has_a ? s.a_rotation : s.rest_rotation;
                s.out_rotation =
                    w > 0 ? slerp(qa, s.has_b ? s.b_rotation : s.rest_rotation, w) : qa;
            } else {
                // A side without a curve blends from or to the rest value. With a at y = 2, rest
                // at y = 0, no curve in the target and w = 0.25, the result is y = 1.5.
                const Vec3 va = s.has_a ? s.a : s.rest;
                s.out = w > 0 ? lerp(va, s.has_b ? s.b : s.rest, w) : va;
            }
        }
    }
    for (const Slot& s : m_slots) {
        // The reference is null once the part is gone. With root motion on, the object's own
        // position and rotation slots are skipped, but a clip may still set its scale.
        SceneObject* o = s.object.raw();
        // The object itself is posed only while a clip drives it: game code turns and moves it
        // too (a view turned round, a character steered).
        if (!o ||
            (s.root && (!s.has_out || (apply_root_motion && s.channel != anim::Channel::scale))))
            continue;
        switch (s.channel) {
        case anim::Channel::rotation: {
            const Quat q = s.has_out ? s.out_rotation : s.rest_rotation;
            if (!same(q, o->local_rotation())) o->set_local_rotation(q);
            break;
        }
        case anim::Channel::position: {
            const Vec3 v = s.has_out ? s.out : s.rest;
            if (!same(v, o->local_position())) o->set_local_position(v);
            break;
        }
        case anim::Channel::scale: {
            const Vec3 v = s.has_out ? s.out : s.rest;
            if (!same(v, o->local_scale())) o->set_local_scale(v);
            break;
        }
        }
    }
    if (!apply_root_motion) return;
    SceneObject& self = object();
    // The translation is along the object's own axes, so it comes before this frame's turn; the
    // other way round, the step would follow the new heading.
    if (root.translation.sqr_length() > 0) self.translate(root.translation, Space::self);
    if (!same(root.rotation, Quat{})) self.set_rotation(self.rotation() * root.rotation);
}

void AnimationController::call_events() {
    // Handlers may swap the asset or destroy the object: the list is copied first.
    std::vector<const anim::ClipEvent*> events;
    events.reserve(m_events.size());
    for (const anim::PassedEvent& e : m_events) events.push_back(e.event);
    // Cleared before any handler runs, so no event is delivered again in the next frame.
    m_events.clear();
    // A handler that calls set_controller() resets m_play; this reference keeps the asset, and the
    // events pointed to, alive until the loop ends.
    const std::shared_ptr<const anim::ControllerAsset> keep = m_play->shared_asset();
    SceneObject& self = object();
    for (const anim::ClipEvent* e : events) {
        bool called = false;
        const auto& list = self.components();
        // The size is read again each time round because a handler may add or remove components.
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i].get();
            if (!c->enabled() || !self.active_in_hierarchy()) continue;
            // The call stands left of the ||, so each enabled component gets the event even after
            // another has handled it.
            called =
                runtime().call_operation_with(*c, e->operation, e->argument.value_or("")) || called;
        }
        if (!called && std::find(m_missing_operations.begin(), m_missing_operations.end(),
                                 e->operation) == m_missing_operations.end()) {
            m_missing_operations.push_back(e->operation);
            log_error("engine error: " + self.path() + ": AnimationController: event \"" +
                      e->operation + "\": no component of the object has that operation");
        }
    }
}

// Events come last: handlers see the new pose, and since they may replace or remove m_play,
// nothing may use it after them. A speed of 0.5 turns a dt of 0.02 into 0.01; at speed 0 the pose
// is still applied.
void AnimationController::advance(float dt) {
    if (!m_play) return;
    if (!m_bound) bind();
    const auto root = m_play->update(dt * speed, &m_events);
    apply_pose(root);
    if (!m_events.empty()) call_events();
}

// Module --------------------------------------------------------------------------------------

std::shared_ptr<const anim::ControllerAsset> AnimationModule::find(std::string_view name) const {
    auto it = m_library.find(name);
    return it == m_library.end() ? nullptr : it->second;
}

void AnimationModule::add(AnimationController& controller) {
    // A controller listed twice would advance twice a frame.
    if (std::find(m_controllers.begin(), m_controllers.end(), &controller) == m_controllers.end()) {
        m_controllers.push_back(&controller);
    }
}

void AnimationModule::on_late_frame() {
    const float dt = runtime().frame_time();
    // Clip events run game code, which may add controllers (a copied template): walk by index,
    // and leave the new ones for the next frame.
    const std::size_t n = m_controllers.size();
    // `n` leaves out controllers added during the walk; the second test is for a list that has
    // become shorter than `n`.
    for (std::size_t i = 0; i < n && i < m_controllers.size(); ++i) {
        AnimationController* c = m_controllers[i];
        if (c->started() && c->active_and_enabled()) c->advance(dt);
    }
}

// The list holds plain pointers, so a destroyed controller has to be taken out here.
void AnimationModule::on_component_destroyed(Component& component) {
    if (auto* c = dynamic_cast<AnimationController*>(&component)) std::erase(m_controllers, c);
}

namespace {
// The initialiser is there for its side effect, registering the section at static initialisation;
// the value itself is not read. The first callback returns the first validation error, or an empty
// string if there is none.
[[maybe_unused]] const bool k_controllers_section = register_scene_section(
    SceneSection{"controllers",
                 [](const Json& value) {
                     const auto errors = anim::validate_controllers(value, "");
                     return errors.empty() ? std::string() : errors.front();
                 },
                 [](Runtime& runtime, const Json& value) {
                     if (auto* module = runtime.module<AnimationModule>()) {
                         // Replaces the whole library. A controller already playing keeps the
                         // asset it shares until set_controller() is called.
                         module->set_controllers(anim::build_controllers(value));
                     }
                 }});
} // namespace

ONESCREEN_ENGINE_COMPONENT(AnimationController);
ONESCREEN_MODULE(AnimationModule);

} // namespace engine
