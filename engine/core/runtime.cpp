// SPDX-License-Identifier: MIT
#include "engine/core/runtime.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/core/files.hpp"
#include "engine/core/limits.hpp"
#include "engine/core/round_state.hpp"
#include "engine/core/scene_loader.hpp"

namespace engine {

namespace {

// Runs the engine's world: it owns the scene objects, takes each frame through input, time,
// physics, component moments, routines and rendering, and swaps scenes. Module factories and scene
// sections gather in function-local lists; the constructor turns the factories registered by then
// into ordered modules, which are called at fixed places in the frame. Components join the moment
// lists when their object enters the scene. Destruction is only queued while moments run and is
// carried out at the end of the frame or during an unload, so the raw pointers in those lists stay
// valid until they are compacted. A load asked for with load_scene also waits for the end of the
// frame.
std::vector<ModuleFactory>& module_factories() {
    static std::vector<ModuleFactory> f;
    return f;
}

// Longest real time one frame may add: after a stall of 5 seconds the world moves on by a third of
// a second, times the time scale.
constexpr float k_max_real_frame = 1.0f / 3.0f;
// Marks a target with no delayed destruction pending. Every finite due time is smaller, so
// schedule_destroy accepts the next request.
constexpr double k_never = std::numeric_limits<double>::infinity();
// The cap can be reached: at a fixed step of 0.001 and time scale 1, the longest frame asks for
// about 333 steps, of which 200 run.
constexpr int k_max_steps_per_frame = 200;

} // namespace

bool register_module(ModuleFactory factory) {
    module_factories().push_back(std::move(factory));
    return true;
}

std::vector<SceneSection>& scene_sections() {
    static std::vector<SceneSection> s;
    return s;
}

bool register_scene_section(SceneSection section) {
    scene_sections().push_back(std::move(section));
    return true;
}

namespace {
// The scene file's engine settings: "physics": {"gravity": [x, y, z], "gravity_2d": [x, y],
// "fixed_step": s}. A load starts from the defaults; these replace them for the scene.
std::string check_vector(const Json& v, size_t n) {
    // An empty result means the value is accepted; anything else is the message to show. The
    // limits themselves pass, so 10000 is allowed.
    const std::string want = n == 3 ? "[x, y, z]" : "[x, y]";
    if (!v.is_array() || v.size() != n) return "expected " + want;
    for (auto& e : v)
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > 1e4)
            return "expected " + want + " of numbers from -10000 to 10000";
    return "";
}
// The constant exists only so that its initialiser registers the sections at program start. All
// three share the name "physics" and differ in the key given last.
[[maybe_unused]] const bool k_settings_sections = [] {
    register_scene_section(
        SceneSection{"physics", [](const Json& v) { return check_vector(v, 3); },
                     [](Runtime& rt, const Json& v) {
                         rt.set_gravity({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
                     },
                     "gravity"});
    register_scene_section(
        SceneSection{"physics", [](const Json& v) { return check_vector(v, 2); },
                     [](Runtime& rt, const Json& v) {
                         rt.set_gravity_2d({v[0].get<float>(), v[1].get<float>()});
                     },
                     "gravity_2d"});
    register_scene_section(SceneSection{
        "physics",
        [](const Json& v) -> std::string {
            // Written as a negated range test so that NaN, for which every comparison is false, is
            // refused as well.
            if (!v.is_number() || !(v.get<double>() >= 0.001 && v.get<double>() <= 0.1))
                return "expected seconds from 0.001 to 0.1";
            return "";
        },
        [](Runtime& rt, const Json& v) { rt.set_fixed_step(v.get<float>()); }, "fixed_step"});
    return true;
}();
} // namespace

// Random ---------------------------------------------------------------------------------------

int Random::range(int min, int max) {
    // `max` is exclusive. An empty or reversed range gives `min` without drawing, so the sequence
    // of later numbers does not advance.
    if (max <= min) return min;
    // Subtracting in 64 bits keeps a range such as INT_MIN to INT_MAX from overflowing int.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps the distribution even and the sequence the same on every platform.
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // `limit` is a multiple of `span`. With a span of 10, UINT64_MAX ends in 5, so the limit ends
    // in 0 and the few draws from there upwards are drawn again; each remainder then comes from
    // equally many draws.
    std::uint64_t r;
    do {
        r = m_engine();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<std::int64_t>(r % span));
}

float Random::range(float min, float max) {
    // The shift keeps 53 bits, as many as a double holds exactly. Dividing by 2^53 - 1 lets u
    // reach 1, so unlike the int version `max` is included; a reversed pair simply runs downwards
    // from `min`.
    double u = static_cast<double>(m_engine() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

// Runtime --------------------------------------------------------------------------------------

Runtime::Runtime(RuntimeDef def) : m_def(std::move(def)), m_random(m_def.seed) {
    Log::set_main_thread();
    // Factories run while the list is still growing and the type index is empty, so a module
    // cannot count on finding another one from its factory.
    for (auto& f : module_factories()) m_modules.push_back(f(*this));
    // Every later loop over the modules follows this order. Modules with an equal order() stay in
    // the order they were registered, because the sort is stable.
    std::stable_sort(m_modules.begin(), m_modules.end(),
                     [](auto& a, auto& b) { return a->order() < b->order(); });
    for (auto& m : m_modules) {
        Module& module = *m;
        // typeid on the reference gives the concrete class, so a module is found by its own type
        // and not as a plain Module. A second module of the same class would take over the entry.
        m_module_index[std::type_index(typeid(module))] = m.get();
    }
}

Runtime::~Runtime() {
    // Everything goes with its destruction moments, so modules can let go of their handles.
    std::vector<SceneObject*> all;
    for (auto* r : m_roots) all.push_back(r);
    for (auto* t : m_templates) all.push_back(t);
    for (auto* o : all) destroy(*o);
    clear_delayed_destroys();
    // Must come before the modules are cleared, because each component that goes is reported to
    // them through on_component_destroyed.
    finish_frame_destructions();
    m_routines.clear();
    m_calls.clear();
    m_modules.clear();
    m_objects.clear();
}

// Hands over the objects listed as moved since the last call. The two vectors swap, so their
// memory is reused and the returned reference holds only until the next call. Clearing each flag
// lets an object that moves again be listed again; null slots are passed over.
const std::vector<SceneObject*>& Runtime::take_moved() {
    m_moved_taken.clear();
    m_moved_taken.swap(m_moved);
    for (SceneObject* o : m_moved_taken)
        if (o) o->m_moved_listed = false;
    return m_moved_taken;
}

void Runtime::emit(Json event) const {
    if (m_event_sink) m_event_sink(event);
}

void Runtime::set_paused(bool paused) {
    // Setting the same state again does nothing, so modules and the event sink hear only of real
    // changes.
    if (paused == m_paused) return;
    m_paused = paused;
    emit({{"type", "pause"}, {"paused", paused}});
    for (auto& m : m_modules) m->on_pause_changed();
}

void Runtime::set_time_scale(float s) {
    // Zero is accepted and stops game time while frames go on. A refused value leaves the current
    // scale in force and emits no event.
    if (!std::isfinite(s) || s < 0) {
        log_error("engine error: time scale " + std::to_string(s) + " refused");
        return;
    }
    m_clock.time_scale = s;
    emit({{"type", "time_scale"}, {"value", s}});
}

void Runtime::set_fixed_step(float s) {
    // A step of zero would never drain the accumulator in step_frame's physics loop. The narrower
    // range of 0.001 to 0.1 holds only for scene files, not for calls made here.
    if (!std::isfinite(s) || s <= 0) {
        log_error("engine error: fixed step " + std::to_string(s) + " refused");
        return;
    }
    m_clock.fixed_step = s;
    emit({{"type", "fixed_step"}, {"value", s}});
}

void Runtime::set_gravity(Vec3 g) {
    // Only finiteness is tested here; the limit of 10000 belongs to the scene file's check. On
    // refusal the earlier gravity stays.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        log_error("engine error: gravity " + to_string(g) + " refused");
        return;
    }
    m_gravity = g;
    emit({{"type", "gravity"}, {"value", {g.x, g.y, g.z}}});
}

void Runtime::set_gravity_2d(Vec2 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        log_error("engine error: 2D gravity " + to_string(g) + " refused");
        return;
    }
    m_gravity_2d = g;
    emit({{"type", "gravity_2d"}, {"value", {g.x, g.y}}});
}

// Objects ----------------------------------------------------------------------------------------

SceneObject* Runtime::new_object(const std::string& name) {
    // The map owns the object and is keyed by its address, so `m_objects.count(p)` can later tell
    // whether an object still exists without reading through the pointer. The new object is in no
    // list or tree yet; the caller has to make it a root or a child.
    auto o = std::make_unique<SceneObject>(*this, name);
    SceneObject* raw = o.get();
    m_objects.emplace(raw, std::move(o));
    return raw;
}

void Runtime::add_root(SceneObject* o) {
    // The flag makes a repeated call harmless and must agree with both m_roots and the name index,
    // since unlist_destroyed removes entries by looking at the flag alone.
    if (o->m_root_listed) return;
    o->m_root_listed = true;
    m_roots.push_back(o);
    m_roots_by_name[o->m_name].push_back(o);
}

void Runtime::remove_root(SceneObject* o) {
    if (!o->m_root_listed) return;
    o->m_root_listed = false;
    std::erase(m_roots, o);
    // The lookup uses the current name, so every rename of a listed root has to go through
    // object_renamed, or the entry would be missed here. Names left without objects are erased,
    // which keeps the index from growing with every name ever used.
    auto it = m_roots_by_name.find(o->m_name);
    if (it == m_roots_by_name.end()) return;
    std::erase(it->second, o);
    if (it->second.empty()) m_roots_by_name.erase(it);
}

namespace {
void move_in_index(Runtime::ObjectIndex& index, SceneObject& o, const std::string& from,
                   const std::string& to) {
    // The entry sits under the old key, so that key must be passed in. The object joins the end of
    // the new key's list and therefore comes after objects that already had that name or tag when
    // a search walks it.
    if (auto it = index.find(from); it != index.end()) {
        std::erase(it->second, &o);
        if (it->second.empty()) index.erase(it);
    }
    index[to].push_back(&o);
}
} // namespace

void Runtime::object_renamed(SceneObject& o, const std::string& old_name) {
    // Expects the object to hold its new name already. Objects that are not roots are not in this
    // index and need no update.
    if (o.m_root_listed) move_in_index(m_roots_by_name, o, old_name, o.m_name);
}

void Runtime::object_retagged(SceneObject& o, const std::string& old_tag) {
    if (o.m_tag_listed) move_in_index(m_by_tag, o, old_tag, o.m_tag);
}

void Runtime::check_spawn(const SceneObject* model, const SceneObject* parent,
                          const std::string& name) {
    // A plain object counts as one object one level high. For a model the whole copy is measured:
    // under a parent at level 3, a model 4 levels high is tested as 3 + 4 - 1 = 6 against the
    // depth limit.
    const auto [count, height] = model ? model->subtree_extent() : SceneObject::Extent{1, 1};
    const size_t depth = parent ? parent->level() : 0;
    // Counts bound what scenes' components make; a program building a world (a benchmark, a
    // test) makes what it likes. Depth bounds every walk of the tree, so it holds for all.
    const bool game_code = m_guard_depth > 0;
    std::string why;
    if (game_code && m_objects.size() + count > limits::objects_alive)
        why = std::to_string(limits::objects_alive) + " objects alive at most";
    else if (game_code && m_spawned_this_frame + count > limits::objects_per_frame)
        why = std::to_string(limits::objects_per_frame) + " objects made in one frame at most";
    else if (depth + height - 1 > limits::object_depth)
        why = "objects nest " + std::to_string(limits::object_depth) + " levels deep at most";
    // Throwing before anything is made means a refused spawn leaves no half-built tree, and the
    // frame's count grows only for spawns that go ahead.
    if (!why.empty()) throw SpawnRefused("spawn of '" + name + "' refused: " + why);
    m_spawned_this_frame += count;
}

SceneObject* Runtime::create_object(const std::string& name, SceneObject* parent) {
    // A template is not accepted as a parent; the new object then becomes a root, and its depth is
    // measured as one.
    check_spawn(nullptr, parent && !parent->m_template ? parent : nullptr, name);
    SceneObject* o = new_object(name);
    if (parent && !parent->m_template) {
        o->m_parent = parent;
        parent->m_children.push_back(o);
    } else {
        add_root(o);
    }
    // Comes after the object is linked, so whatever entering the scene sets off finds the parent
    // already in place.
    enter_scene(*o);
    return o;
}

void Runtime::enter_scene(SceneObject& o) {
    // Mark the whole subtree first, so every object exists before any moment runs.
    std::vector<SceneObject*> stack{&o}, order;
    // Children are pushed in reverse so that they pop in their own order, parent first. For A with
    // children B and C, where B has child D, the order is A, B, D, C.
    while (!stack.empty()) {
        SceneObject* s = stack.back();
        stack.pop_back();
        s->m_in_scene = true;
        // The flag keeps an object from appearing twice under its tag if it enters the scene
        // again.
        if (!s->m_tag_listed) {
            s->m_tag_listed = true;
            m_by_tag[s->m_tag].push_back(s);
        }
        order.push_back(s);
        for (auto it = s->m_children.rbegin(); it != s->m_children.rend(); ++it)
            stack.push_back(*it);
    }
    // Listing in tree order sets the order in which moments run. Components added later, for
    // instance by a creation moment, are appended behind these.
    for (SceneObject* s : order)
        for (auto& c : s->m_components) list_moments(*c);
    o.refresh_active(true);
}

void Runtime::list_moments(Component& c) {
    // The flag is not reset here, so a component joins the three lists once; a list that later
    // drops it does not get it back through this method.
    if (c.m_listed) return;
    c.m_listed = true;
    m_physics_list.push_back(&c);
    m_frame_list.push_back(&c);
    m_late_list.push_back(&c);
}

void Runtime::compact_moment_lists(bool drop_destroying) {
    // Null entries come from the frame loops, which blank a slot instead of erasing it. Passing
    // true also removes components about to be freed. Erasing shifts the entries, so this must not
    // run while one of the lists is being walked by index.
    auto dead = [drop_destroying](Component* c) {
        return c == nullptr || (drop_destroying && c->m_destroying);
    };
    std::erase_if(m_physics_list, dead);
    std::erase_if(m_frame_list, dead);
    std::erase_if(m_late_list, dead);
    if (drop_destroying) std::erase_if(m_start_queue, dead);
    m_dead_entries = false;
}

void Runtime::component_entered(Component& c) {
    SceneObject& o = c.object();
    // Components added to an object already in the scene join the moment lists here.
    if (o.m_in_scene) list_moments(c);
    // On an inactive object the component is listed but not created; m_created stays false so that
    // creation can still happen later.
    if (!o.active_in_hierarchy() || c.m_destroying) return;
    if (!c.m_created) {
        // Set before the call, so that entering again from within on_create does not create the
        // component twice.
        c.m_created = true;
        guarded(c, [&c] { c.on_create(); });
    }
    // Asked again because on_create may have disabled the component, deactivated its object or
    // destroyed the component.
    if (c.m_enabled && o.active_in_hierarchy() && !c.m_destroying) {
        guarded(c, [&c] { c.on_enable(); });
        queue_start(c);
    }
    c.refresh_live();
}

void Runtime::component_live_changed(Component& c) {
    for (auto& m : m_modules) m->on_component_live_changed(c);
}

void Runtime::queue_start(Component& c) {
    // m_started is never cleared here, so disabling and enabling a component does not bring a
    // second on_start; m_start_queued prevents a double entry while the first one waits.
    if (c.m_started || c.m_start_queued) return;
    c.m_start_queued = true;
    m_start_queue.push_back(&c);
}

void Runtime::run_pending_starts() {
    // The size is read anew on each turn: an on_start that spawns objects appends their starts,
    // and these run in the same pass. Indexing also survives the vector being reallocated by that.
    for (size_t i = 0; i < m_start_queue.size(); ++i) {
        Component* c = m_start_queue[i];
        if (!c) continue;
        // Cleared before the tests below, so a component skipped for being disabled can be queued
        // again once it is enabled.
        c->m_start_queued = false;
        if (c->m_started || c->m_destroying || !c->m_enabled || !c->object().active_in_hierarchy())
            continue;
        c->m_started = true;
        guarded(*c, [c] { c->on_start(); });
        c->refresh_live();
    }
    m_start_queue.clear();
}

SceneObject* Runtime::instantiate(const SceneObject& model, SceneObject* parent) {
    // The model's own world placement is used for the copy, even when a parent is given.
    return instantiate(model, model.position(), model.rotation(), parent);
}

SceneObject* Runtime::instantiate(const SceneObject& model, Vec3 position, Quat rotation,
                                  SceneObject* parent) {
    check_spawn(&model, parent && !parent->m_template ? parent : nullptr, model.name());
    // Maps each original object and component to its copy, so that references within the model end
    // up pointing into the copy.
    CopyMap map;
    // Copy the tree: objects first, then components, so references inside can be remapped.
    struct Pending {
        const SceneObject* from;
        SceneObject* to;
    };
    std::vector<Pending> made;
    auto copy_tree = [&](auto&& self, const SceneObject& src,
                         SceneObject* dst_parent) -> SceneObject* {
        SceneObject* o = new_object(src.name());
        o->m_tag = src.m_tag;
        o->m_layer = src.m_layer;
        o->m_active_self = src.m_active_self;
        o->m_local_position = src.m_local_position;
        o->m_local_rotation = src.m_local_rotation;
        o->m_local_scale = src.m_local_scale;
        if (dst_parent) {
            o->m_parent = dst_parent;
            dst_parent->m_children.push_back(o);
        }
        map.objects[&src] = o;
        made.push_back({&src, o});
        for (SceneObject* ch : src.m_children) self(self, *ch, o);
        return o;
    };
    // The copy's root gets its parent only at the end. Linking it first would, when the parent
    // lies inside the model, add to a child list that this walk is still reading.
    SceneObject* root = copy_tree(copy_tree, model, nullptr);
    for (auto& p : made)
        for (auto& c : p.from->m_components) {
            const ClassInfo* info = c->class_info();
            // A component without class information cannot be made through the registry, so the
            // copy goes without it. The next pass skips the same ones, as they have no entry in
            // the map.
            if (!info) continue;
            auto copy = Registry::get().create(*info);
            copy->m_object = p.to;
            copy->m_info = info;
            copy->m_enabled = c->m_enabled;
            map.components[c.get()] = copy.get();
            p.to->m_components.push_back(std::move(copy));
        }
    // Runs as a second pass because a field may refer to any component of the tree, including one
    // that the first pass reaches late.
    for (auto& p : made)
        for (size_t i = 0; i < p.from->m_components.size(); ++i) {
            const Component& src = *p.from->m_components[i];
            if (!src.class_info()) continue;
            Component* dst = map.map(const_cast<Component*>(&src));
            for (auto& f : src.class_info()->fields) {
                // Private fields keep what construction gave them, but every field is bound,
                // private or not.
                if (!f.is_private) f.copy(src, *dst, map);
                f.bind(*dst);
            }
        }
    // The copy takes the given world placement, under `parent` if any.
    if (parent && !parent->m_template) {
        root->m_parent = parent;
        parent->m_children.push_back(root);
    } else {
        add_root(root);
    }
    // World placement can be turned into local values only once the parent is known, so it follows
    // the linking. It comes before enter_scene so that creation moments see the final position.
    root->set_position(position);
    root->set_rotation(rotation);
    enter_scene(*root);
    return root;
}

void Runtime::destroy(SceneObject& object, float delay) {
    // Once marked, an object ignores further requests, which keeps it from being queued twice.
    if (object.m_destroying) return;
    // Only a positive, finite delay waits. Zero, negative, NaN and infinite delays all queue the
    // object at once; even then it stays alive until finish_frame_destructions runs.
    if (delay > 0 && std::isfinite(delay)) {
        schedule_destroy(m_clock.game_time + delay, &object, nullptr);
        return;
    }
    object.m_destroying = true;
    m_destroy_queue.push_back(&object);
}

void Runtime::destroy(Component& component, float delay) {
    if (component.m_destroying) return;
    if (delay > 0 && std::isfinite(delay)) {
        schedule_destroy(m_clock.game_time + delay, nullptr, &component);
        return;
    }
    m_component_destroy_queue.push_back(&component);
    component.m_destroying = true;
    // Recomputed after the flag is set, since the frame loops look only at m_live and not at
    // m_destroying.
    component.refresh_live();
}

void Runtime::schedule_destroy(double due, SceneObject* object, Component* component) {
    // Exactly one of the two pointers is set. The target itself remembers its earliest due time:
    // after a request for 5, one for 8 is dropped, while one for 3 is added and makes the entry
    // for 5 stale.
    double& pending = object ? object->m_destroy_due : component->m_destroy_due;
    if (due >= pending) return; // the request already there comes first
    pending = due;
    m_delayed_destroys.push_back(
        {due, m_destroy_seq++, Ref<SceneObject>(object), Ref<Component>(component)});
    // With std::greater the heap keeps the earliest entry at the front, which is what
    // run_due_destroys relies on to stop at the first one not yet due.
    std::push_heap(m_delayed_destroys.begin(), m_delayed_destroys.end(), std::greater<>{});
}

void Runtime::run_due_destroys() {
    // Game time is a sum of many small frame times, so it may fall a hair short of a due time; the
    // tolerance keeps that from costing a frame.
    const double now = m_clock.game_time + 1e-9;
    while (!m_delayed_destroys.empty() && m_delayed_destroys.front().due <= now) {
        std::pop_heap(m_delayed_destroys.begin(), m_delayed_destroys.end(), std::greater<>{});
        DelayedDestroy d = std::move(m_delayed_destroys.back());
        m_delayed_destroys.pop_back();
        // Entries left behind by an earlier time asked since, or by a target gone, are skipped.
        if (SceneObject* o = d.object.raw(); o && o->m_destroy_due == d.due) {
            // The exact comparison of doubles above works because both sides are copies of one
            // value. Resetting the time first leaves stale entries for the same object with
            // nothing to match.
            o->m_destroy_due = k_never;
            destroy(*o);
        } else if (Component* c = d.component.raw(); c && c->m_destroy_due == d.due) {
            c->m_destroy_due = k_never;
            destroy(*c);
        }
    }
}

std::size_t Runtime::pending_destroys() const {
    // The heap's size would be too large, as it can still hold superseded entries and ones whose
    // target is gone. The same test as in run_due_destroys leaves those out.
    std::size_t n = 0;
    for (const DelayedDestroy& d : m_delayed_destroys) {
        const SceneObject* o = d.object.raw();
        const Component* c = d.component.raw();
        n += (o && o->m_destroy_due == d.due) || (c && c->m_destroy_due == d.due);
    }
    return n;
}

void Runtime::clear_delayed_destroys() {
    for (DelayedDestroy& d : m_delayed_destroys) {
        // Without the reset, a survivor would keep the dropped time and refuse later ones: with 3
        // left behind, a new request for 8 would be taken as already covered.
        if (SceneObject* o = d.object.raw()) o->m_destroy_due = k_never;
        if (Component* c = d.component.raw()) c->m_destroy_due = k_never;
    }
    m_delayed_destroys.clear();
}

void Runtime::keep_across_loads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->m_parent) root = root->m_parent;
    // unload_scene looks at this mark on roots only, so keeping a child means keeping its whole
    // tree.
    root->m_keep = true;
}

SceneObject* Runtime::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "a/b/c" splits into the root name "a" and the rest "b/c", which the root then searches below
    // itself. Without a slash the whole path is the root's name.
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    auto named = m_roots_by_name.find(head);
    if (named == m_roots_by_name.end()) return nullptr;
    SceneObject* fallback = nullptr;
    // Several roots may share a name, and one being destroyed stays listed until the end of the
    // frame. A match that stays is preferred; a doomed one is returned only if there is nothing
    // else.
    for (SceneObject* r : named->second) {
        SceneObject* hit = rest.empty() ? r : r->find(rest);
        if (hit && !hit->m_destroying) return hit;
        if (hit && !fallback) fallback = hit;
    }
    return fallback;
}

SceneObject* Runtime::find_template(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // The first template with the right name decides: if the rest of the path is not found below
    // it, later templates of the same name are not tried.
    for (SceneObject* t : m_templates)
        if (t->name() == head)
            return slash == std::string_view::npos ? t : t->find(path.substr(slash + 1));
    return nullptr;
}

std::vector<SceneObject*> Runtime::all_objects() const {
    // Roots come in list order, each parent before its children. Inactive objects and those
    // waiting for destruction are included; templates are not.
    std::vector<SceneObject*> out;
    auto walk = [&](auto&& self, SceneObject* o) -> void {
        out.push_back(o);
        for (SceneObject* ch : o->m_children) self(self, ch);
    };
    for (SceneObject* r : m_roots) walk(walk, r);
    return out;
}

SceneObject* Runtime::find_with_tag(std::string_view tag) const {
    auto it = m_by_tag.find(tag);
    if (it == m_by_tag.end()) return nullptr;
    // The index also holds inactive objects, so activity is tested at each search. The first
    // active one in list order wins.
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy()) return o;
    return nullptr;
}

std::vector<SceneObject*> Runtime::find_all_with_tag(std::string_view tag) const {
    // The result is a copy, so the caller may destroy or retag the objects while walking it.
    std::vector<SceneObject*> out;
    auto it = m_by_tag.find(tag);
    if (it == m_by_tag.end()) return out;
    for (SceneObject* o : it->second)
        if (o->active_in_hierarchy()) out.push_back(o);
    return out;
}

// Errors -----------------------------------------------------------------------------------------

void Runtime::report_missing(Component& c, const MissingReference& e) {
    std::string field = e.field().empty() ? std::string("(not a field)") : e.field();
    log_error("engine error: " + std::string(e.what()) + " in object '" + c.object().path() +
              "', component '" + std::string(c.class_name()) + "', field '" + field + "'");
}

void Runtime::report_refused(Component& c, const char* what) {
    // A spawner refused is likely to try again at once, and its copies with it.
    if (m_refused_this_frame++ == 0) report_failure(c, what);
}

void Runtime::report_failure(Component& c, const char* what) {
    log_error("engine error: in object '" + c.object().path() + "', component '" +
              std::string(c.class_name()) + "': " + what);
}

bool Runtime::call_operation(Component& c, std::string_view operation) {
    const ClassInfo* info = c.class_info();
    const OperationInfo* op = info ? info->find_operation(operation) : nullptr;
    if (!op) {
        log_error("engine error: object '" + c.object().path() + "', component '" +
                  std::string(c.class_name()) + "' has no operation '" + std::string(operation) +
                  "'");
        return false;
    }
    // The result is that of guarded(), unlike call_operation_with, which answers only whether the
    // operation exists.
    return guarded(c, [&] { op->call(c); });
}

bool Runtime::call_operation_with(Component& c, std::string_view operation,
                                  const std::string& argument) {
    const ClassInfo* info = c.class_info();
    const OperationInfo* op = info ? info->find_operation(operation) : nullptr;
    // An unknown operation is not logged here, so the caller has to act on the false. Once the
    // operation is found the answer is true, whatever guarded() returns.
    if (!op) return false;
    guarded(c, [&] { op->call_with(c, argument); });
    return true;
}

// Frame loop -------------------------------------------------------------------------------------

namespace {

/// Splits a frame's wall time among its parts; reads no clock unless on.
class FrameTimer {
public:
    using Clock = std::chrono::steady_clock;
    FrameTimer(bool on, FrameProfile& out) : m_on(on), m_out(out) {
        // Cleared even when profiling is off, so the numbers of an earlier frame do not linger.
        m_out = {};
        if (m_on) m_start = m_last = Clock::now();
    }
    /// Adds the time since the last mark to `part`.
    void mark(double FrameProfile::*part) {
        if (!m_on) return;
        const Clock::time_point now = Clock::now();
        // Adds instead of assigning because a part is marked several times in a frame, for example
        // scripts and physics once per step.
        m_out.*part += std::chrono::duration<double>(now - m_last).count();
        m_last = now;
    }
    /// Time since the last mark belongs to no part.
    void skip() {
        if (m_on) m_last = Clock::now();
    }
    ~FrameTimer() {
        // The destructor takes the total, so the early return of a paused frame is covered as
        // well. The total can exceed the sum of the parts, since skipped stretches and
        // finish_frame belong to none.
        if (m_on) m_out.step = std::chrono::duration<double>(Clock::now() - m_start).count();
    }

private:
    bool m_on;
    FrameProfile& m_out;
    Clock::time_point m_start, m_last;
};

} // namespace

void Runtime::step_frame(float real_dt) {
    FrameTimer timer(m_profiling, m_profile);
    // A bad or negative time counts as zero, so the frame still runs but the clock never goes
    // backwards.
    if (!std::isfinite(real_dt) || real_dt < 0) real_dt = 0;
    real_dt = std::min(real_dt, k_max_real_frame);

    // Lines the audio thread logged since the last frame reach the sinks here.
    Log::deliver_waiting();

    // 1. Input.
    m_input.begin_frame(m_paused ? 0 : real_dt);
    for (auto& m : m_modules) m->on_input();
    if (m_paused) {
        m_input.end_step(); // no step takes a press made while the game stands still
        // Game time stands still while paused, yet modules still get input and rendering, and
        // finish_frame still carries out destructions and a requested scene load.
        m_clock.real_frame_time = m_clock.frame_time = 0;
        timer.skip();
        for (auto& m : m_modules) m->on_render();
        timer.mark(&FrameProfile::render);
        finish_frame();
        return;
    }

    // 2. Time.
    m_clock.real_frame_time = real_dt;
    // Only game time is scaled: with real_dt 0.016 and scale 0.5, game time and the accumulator
    // gain 0.008 and real time gains 0.016.
    m_clock.frame_time = real_dt * m_clock.time_scale;
    m_clock.game_time += m_clock.frame_time;
    m_clock.real_time += real_dt;
    m_clock.accumulator += m_clock.frame_time;
    for (auto& m : m_modules) m->on_frame_begin();
    timer.skip();

    // 3. Starts.
    run_pending_starts();
    timer.mark(&FrameProfile::scripts);

    // 4. Physics steps.
    int steps = 0;
    // Kept aside because each physics step sets frame_time to the fixed step, so that code running
    // inside the step reads the step's length. It is put back after the loop.
    float frame_time = m_clock.frame_time;
    // Whole steps are taken and the rest is carried over: 0.05 gathered at a step of 0.02 gives
    // two steps and leaves 0.01 for the next frame.
    while (m_clock.accumulator >= m_clock.fixed_step - 1e-9) {
        m_clock.accumulator -= m_clock.fixed_step;
        if (++steps > k_max_steps_per_frame) {
            m_clock.accumulator = 0; // too far behind: drop time rather than spiral
            break;
        }
        m_clock.frame_time = m_clock.fixed_step;
        m_clock.in_physics_step = true;
        m_input.begin_step();
        // Whatever an earlier step created gets its on_start before this step's moments.
        // Components run before the modules' own step, so changes they make now count in the same
        // step.
        run_pending_starts();
        run_physics_moments();
        timer.mark(&FrameProfile::scripts);
        for (auto& m : m_modules) m->on_physics_step(m_clock.fixed_step);
        timer.mark(&FrameProfile::physics);
        m_input.end_step();
        m_clock.in_physics_step = false;
    }
    m_clock.frame_time = frame_time;
    // The tolerance in the loop condition may take a step that is a hair too early and leave a
    // tiny negative rest.
    if (m_clock.accumulator < 0) m_clock.accumulator = 0;

    // 5. Each-frame moments.
    run_pending_starts();
    // The length is fixed at the start, so components added during the loop wait for the next
    // frame. Access is by index because such additions may reallocate the list.
    for (size_t i = 0, n = m_frame_list.size(); i < n; ++i) {
        // Components lie scattered on the heap; fetching ahead hides most of the misses. A
        // component's base is 64 bytes, mostly across two lines (the pool packs them at 16-byte
        // steps).
        if (i + 24 < n) {
            // The entry may be null. A prefetch of an invalid address does not fault, so no test
            // is needed here, whereas the object prefetch further down reads through the pointer
            // and has to test it.
            __builtin_prefetch(m_frame_list[i + 24]);
            __builtin_prefetch(reinterpret_cast<const char*>(m_frame_list[i + 24]) + 63);
        }
        // And the objects of those fetched before: most moments read their object.
        if (i + 12 < n && m_frame_list[i + 12]) __builtin_prefetch(m_frame_list[i + 12]->m_object);
        Component* c = m_frame_list[i];
        if (!c || !c->m_live) continue;
        guarded(*c, [c] { c->on_frame(); });
        if (c->m_no_frame) {
            // The slot is blanked and not erased, because erasing would shift entries under the
            // running index. finish_frame compacts the list when m_dead_entries is set.
            m_frame_list[i] = nullptr;
            m_dead_entries = true;
        }
    }

    // 6. Routines and due calls.
    run_calls_and_routines();

    // 7. Late moments, then tweens.
    for (size_t i = 0, n = m_late_list.size(); i < n; ++i) {
        Component* c = m_late_list[i];
        if (!c || !c->m_live) continue;
        guarded(*c, [c] { c->on_late_frame(); });
        if (c->m_no_late) {
            m_late_list[i] = nullptr;
            m_dead_entries = true;
        }
    }
    timer.mark(&FrameProfile::scripts);
    for (auto& m : m_modules) m->on_late_frame();
    timer.skip();

    // 8. Rendering.
    for (auto& m : m_modules) m->on_render();
    timer.mark(&FrameProfile::render);

    // 9. End of frame.
    finish_frame();
}

void Runtime::run_physics_moments() {
    for (size_t i = 0, n = m_physics_list.size(); i < n; ++i) {
        Component* c = m_physics_list[i];
        if (!c || !c->m_live) continue;
        guarded(*c, [c] { c->on_physics_step(); });
        if (c->m_no_physics) {
            // There may be many steps in one frame; the blank slot is simply passed over in the
            // remaining ones until finish_frame removes it.
            m_physics_list[i] = nullptr;
            m_dead_entries = true;
        }
    }
}

void Runtime::resume(RoutineSlot& slot) {
    // The life record is asked before the owner is touched, as the owner may be gone by now.
    if (slot.routine.done() || !slot.life->alive) return;
    Routine::Handle h = slot.routine.handle();
    Component& owner = *slot.owner;
    guarded(owner, [&] {
        h.resume();
        // The promise stores an exception that leaves the coroutine. Throwing it again inside
        // guarded() has it handled like one thrown by a moment of the owner.
        if (h.promise().error) {
            auto err = h.promise().error;
            h.promise().error = nullptr;
            std::rethrow_exception(err);
        }
    });
    // A finished coroutine stays suspended at its end, so its promise could still be read above.
    // Assigning an empty Routine destroys the coroutine's frame.
    if (h.done()) slot.routine = Routine{};
}

void Runtime::run_calls_and_routines() {
    double now = m_clock.game_time;
    // Calls: those due now, in due order; calls added meanwhile wait for the next frame.
    std::vector<size_t> due;
    // Positions are collected, not references, because the calls run below may append to m_calls
    // and move it.
    for (size_t i = 0; i < m_calls.size(); ++i) {
        Call& c = m_calls[i];
        if (!c.cancelled && c.life->alive && c.due <= now + 1e-9) due.push_back(i);
    }
    // Calls with the same due time run in the order of their sequence numbers.
    std::stable_sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        return m_calls[a].due != m_calls[b].due ? m_calls[a].due < m_calls[b].due
                                                : m_calls[a].seq < m_calls[b].seq;
    });
    for (size_t i : due) {
        Call& c = m_calls[i];
        // Tested a second time, since a call earlier in this batch may have cancelled this one or
        // ended its owner.
        if (c.cancelled || !c.life->alive) continue;
        auto fn = c.fn; // the call may add calls and move the vector
        Component* owner = c.owner;
        // A negative interval means the call runs once. Both branches update the entry before the
        // function runs, as `c` may no longer be valid afterwards.
        if (c.interval < 0) {
            c.cancelled = true;
        } else {
            c.due += std::max(c.interval, 1e-6f);
            // Missed repeats are not made up one by one. With due 1.0, interval 0.5 and now 2.2,
            // the next time would be 1.5, so it becomes 2.7 and the call runs once. The minimum of
            // 1e-6 keeps an interval of zero moving forward.
            if (c.due <= now) c.due = now + std::max(c.interval, 1e-6f);
        }
        guarded(*owner, fn);
    }
    std::erase_if(m_calls, [](const Call& c) { return c.cancelled || !c.life->alive; });

    // Routines: resume those whose wait is over; routines of inactive objects hold.
    for (size_t i = 0, n = m_routines.size(); i < n; ++i) {
        // Each slot has its own allocation, so the pointer stays good when a resumed routine
        // starts another and the vector grows. Those added meanwhile are not reached, as `n` was
        // read first.
        RoutineSlot* s = m_routines[i].get();
        if (!s || s->routine.done() || !s->life->alive) continue;
        // Holding does not stop the clock: a wait that ran out while the object was inactive is
        // over at the first pass that finds it active.
        if (!s->owner->object().active_in_hierarchy()) continue;
        auto& p = s->routine.handle().promise();
        bool ready = p.by_frame ? m_clock.frame >= p.wake_frame : now >= p.wake_time - 1e-9;
        if (ready) resume(*s);
    }
    std::erase_if(m_routines, [](const std::unique_ptr<RoutineSlot>& s) {
        return !s || s->routine.done() || !s->life->alive;
    });
}

void Runtime::finish_frame_destructions() {
    // Moments first, for everything queued (on_destroy may queue more), then unlink and free.
    std::vector<SceneObject*> doomed;
    std::vector<Component*> doomed_components;
    // Repeats until both queues stay empty, because the moments called inside may ask for more
    // destructions.
    while (!m_destroy_queue.empty() || !m_component_destroy_queue.empty()) {
        // The batch is moved out first, so a moment that queues another object does not disturb
        // the vector being walked.
        auto objs = std::move(m_destroy_queue);
        m_destroy_queue.clear();
        for (SceneObject* o : objs) {
            // The subtree is gathered before any moment runs, as those may change the child lists.
            std::vector<SceneObject*> subtree;
            auto walk = [&](auto&& self, SceneObject* s) -> void {
                subtree.push_back(s);
                for (SceneObject* ch : s->m_children) self(self, ch);
            };
            walk(walk, o);
            for (SceneObject* s : subtree) {
                s->m_destroying = true;
                for (auto& c : s->m_components) {
                    Component* cp = c.get();
                    // An object queued together with its parent, or a component queued together
                    // with its object, is met twice; this flag lets its moments run once.
                    if (cp->m_destroy_done) continue;
                    // Read before the moments run, because on_disable is owed only to a component
                    // that was active at this point. on_destroy is owed to every one that was
                    // created, active or not.
                    bool was_active = cp->m_created && cp->m_enabled && s->active_in_hierarchy();
                    cp->m_destroying = true;
                    cp->m_destroy_done = true;
                    if (was_active) guarded(*cp, [cp] { cp->on_disable(); });
                    if (cp->m_created) guarded(*cp, [cp] { cp->on_destroy(); });
                    cp->refresh_live();
                    for (auto& m : m_modules) m->on_component_destroyed(*cp);
                }
            }
            doomed.push_back(o);
        }
        auto comps = std::move(m_component_destroy_queue);
        m_component_destroy_queue.clear();
        for (Component* c : comps) {
            // Skipped here if its object was handled in this batch: the component is then freed
            // along with the object and must not be listed separately.
            if (c->m_destroy_done) continue;
            c->m_destroy_done = true;
            bool was_active = c->m_created && c->m_enabled && c->object().active_in_hierarchy();
            if (was_active) guarded(*c, [c] { c->on_disable(); });
            if (c->m_created) guarded(*c, [c] { c->on_destroy(); });
            for (auto& m : m_modules) m->on_component_destroyed(*c);
            doomed_components.push_back(c);
        }
    }
    if (doomed.empty() && doomed_components.empty()) return;

    // Pointers have to leave the moment lists, the start queue and the indexes before the memory
    // behind them is freed.
    compact_moment_lists(true);
    unlist_destroyed(doomed);

    // Single components go before the objects, since finding their list needs c->object() to be
    // alive still.
    for (Component* c : doomed_components) {
        auto& v = c->object().m_components;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == c) {
                v.erase(it);
                break;
            }
    }
    for (SceneObject* o : doomed) {
        // A child queued along with its parent may already have been freed with it. Looking up the
        // address avoids reading through a dead pointer.
        if (!m_objects.count(o)) continue;
        // Roots need no step of their own, as unlist_destroyed has already taken them out of
        // m_roots.
        if (o->m_parent) {
            std::erase(o->m_parent->m_children, o);
        } else if (o->m_template) {
            std::erase(m_templates, o);
        }
        auto walk = [&](auto&& self, SceneObject* s) -> void {
            // Children are freed before their parent; erasing the map entry is what deletes the
            // object.
            for (SceneObject* ch : s->m_children) self(self, ch);
            s->m_children.clear();
            m_objects.erase(s);
        };
        walk(walk, o);
    }
}

void Runtime::unlist_destroyed(const std::vector<SceneObject*>& doomed) {
    // Thousands may go in one frame: each list is compacted once, not searched per object.
    std::unordered_set<std::string_view> names, tags;
    // The sets hold views into the objects' own strings, so this must run before any of them is
    // freed.
    for (SceneObject* o : doomed) {
        if (!m_objects.count(o)) continue;
        if (o->m_root_listed) {
            o->m_root_listed = false;
            names.insert(o->m_name);
        }
        // Tags are listed for every object in a tree but names only for roots, so the walk below
        // collects tags alone.
        auto walk = [&](auto&& self, SceneObject* s) -> void {
            if (s->m_tag_listed) {
                s->m_tag_listed = false;
                tags.insert(s->m_tag);
            }
            for (SceneObject* ch : s->m_children) self(self, ch);
        };
        walk(walk, o);
    }
    auto compact = [](ObjectIndex& index, const std::unordered_set<std::string_view>& keys,
                      bool SceneObject::*listed) {
        for (std::string_view k : keys) {
            auto it = index.find(k);
            if (it == index.end()) continue;
            // Relies on the flags having been cleared above: whatever is no longer marked as
            // listed goes, and the others keep their order. The key remains readable after the
            // index entry is erased, since it views an object's string.
            std::erase_if(it->second, [listed](SceneObject* x) { return !(x->*listed); });
            if (it->second.empty()) index.erase(it);
        }
    };
    // Tested because m_roots would otherwise be scanned in full for nothing; with no tags, the
    // last call has nothing to loop over.
    if (!names.empty()) {
        std::erase_if(m_roots, [](SceneObject* r) { return !r->m_root_listed; });
        compact(m_roots_by_name, names, &SceneObject::m_root_listed);
    }
    compact(m_by_tag, tags, &SceneObject::m_tag_listed);
}

void Runtime::finish_frame() {
    if (m_refused_this_frame > 1)
        log_error("engine error: " + std::to_string(m_refused_this_frame - 1) +
                  " more spawns refused in this frame");
    // Reset before the destruction moments below, so objects spawned by those count towards the
    // next frame's limit.
    m_spawned_this_frame = m_refused_this_frame = 0;
    // Delayed requests that have come due join the queue first and are carried out by the next
    // call, in this same frame.
    run_due_destroys();
    finish_frame_destructions();
    if (m_dead_entries) compact_moment_lists(false);
    for (auto& m : m_modules) m->on_end_of_frame();

    // The load comes last, when no loop over components is running any more that the unload could
    // pull entries from.
    if (m_pending_load) {
        std::string name = *m_pending_load;
        // Cleared before the load, so a load requested by the new scene's creation moments is kept
        // and done at the end of the next frame.
        m_pending_load.reset();
        std::string error;
        if (!load_scene_now(name, &error)) log_error("engine error: scene load failed: " + error);
    }
    ++m_clock.frame;
}

// Scenes -----------------------------------------------------------------------------------------

void Runtime::load_scene(const std::string& name) { m_pending_load = name; }

std::string Runtime::scene_path(const std::string& name) const {
    return (std::filesystem::path(m_def.scenes_dir) / (name + ".json")).string();
}

std::string Runtime::resource_path(std::string_view folder, std::string_view name,
                                   const std::vector<std::string>& extensions) const {
    // Refuses an empty name, a leading slash and any "..", even within a word such as "a..b". An
    // empty result means refused or not found.
    if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') return {};
    std::vector<std::string> dirs = m_def.resource_dirs;
    if (dirs.empty()) dirs.push_back(m_def.scenes_dir);
    std::error_code ec;
    // Directories are the outer loop, so a file in an earlier directory wins with any of the
    // extensions over one in a later directory.
    for (auto& d : dirs)
        for (auto& ext : extensions) {
            auto p = std::filesystem::path(d) / folder / (std::string(name) + ext);
            // The overload with an error code treats a path that cannot be examined as not found,
            // where the other would throw.
            if (std::filesystem::is_regular_file(p, ec)) return p.string();
        }
    return {};
}

std::vector<std::string> Runtime::scene_names() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing scenes directory sets the error code and gives an empty range, so the result is an
    // empty list.
    for (auto& e : std::filesystem::directory_iterator(m_def.scenes_dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        names.push_back(e.path().stem().string());
    }
    auto numeric = [](const std::string& s) {
        // At most eight digits count as a number, which always fits the int that std::stoi returns
        // below.
        return !s.empty() && s.size() < 9 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Numbered scenes come first, by value, then the named ones in text order: "2", "10", "chop".
    // Plain text order would put "10" before "2".
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        bool na = numeric(a), nb = numeric(b);
        if (na != nb) return na;
        if (na) return std::stoi(a) < std::stoi(b);
        return a < b;
    });
    return names;
}

bool Runtime::load_scene_now(const std::string& name, std::string* r_error) {
    std::string path = scene_path(name);
    // The name is checked before anything is opened; only a regular file of bounded size is.
    bool safe = !name.empty() && name.size() <= 200 && name.find('/') == std::string::npos &&
                name.find('\\') == std::string::npos && name != "." && name != ".." &&
                std::none_of(name.begin(), name.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    std::string text, why;
    // A name that fails the test is reported like a scene that does not exist, without going to
    // the disk.
    ReadStatus read =
        safe ? read_regular_file(path, limits::scene_file_bytes, text, why) : ReadStatus::missing;
    if (read != ReadStatus::ok) {
        if (r_error)
            *r_error = read == ReadStatus::missing
                           ? path + ":0: no scene named '" + name + "'"
                           : path + ":0: cannot read the scene file: " + why;
        return false;
    }
    return apply_load(name, text, path, r_error);
}

bool Runtime::load_scene_text(const std::string& name, const std::string& text,
                              std::string* r_error, const std::string& file_label) {
    return apply_load(name, text, file_label.empty() ? name + ".json" : file_label, r_error);
}

bool Runtime::apply_load(const std::string& name, const std::string& text, const std::string& label,
                         std::string* r_error) {
    std::string error;
    // The text is checked in full before anything is unloaded, so a failed load leaves the current
    // scene running.
    auto plan = SceneLoader::check(text, label, error, m_def.scenes_dir);
    if (!plan) {
        if (r_error) *r_error = error;
        return false;
    }
    // The old scene's destruction moments run in here, before the settings and round values are
    // put back, so they still see the values their scene ended with.
    unload_scene();
    set_paused(false); // the paused world is gone
    // The scene starts as a first visit does: the engine's settings from its file (applied with
    // its sections below) or the defaults, and the class-wide values of one round as the
    // program started with them.
    start_scene_settings();
    // m_scene_name must still be the scene being left. Going from "3" to "4", the carried rules
    // see that pair; assigning the new name first would show them "4" to "4".
    RoundState::start_round({m_scene_name, name});
    m_scene_start = m_clock.game_time;
    m_input.end_step(); // a press that led here (AGAIN) is not the new scene's first move
    m_scene_name = name;
    // Announced before the objects' creation moments, whose own events follow it.
    emit({{"type", "scene_loaded"}, {"name", name}});
    // Building comes last, so that creation moments find the settings, the round values and the
    // scene name of the new scene.
    SceneLoader::build(*this, *plan);
    return true;
}

void Runtime::start_scene_settings() {
    // A freshly constructed clock supplies the default time scale and fixed step, so the defaults
    // are written in one place.
    const Clock start;
    // Changed values only, so the events name what a load changed.
    if (m_clock.time_scale != start.time_scale) set_time_scale(start.time_scale);
    if (m_clock.fixed_step != start.fixed_step) set_fixed_step(start.fixed_step);
    if (!(m_gravity == k_default_gravity)) set_gravity(k_default_gravity);
    if (!(m_gravity_2d == k_default_gravity_2d)) set_gravity_2d(k_default_gravity_2d);
    // The first physics step falls where a first visit's does, whatever time the scene before
    // left over.
    m_clock.accumulator = 0;
}

void Runtime::unload_scene() {
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : m_roots)
        if (!r->m_keep) doomed.push_back(r);
    // Templates go with every load; only roots marked by keep_across_loads stay.
    for (SceneObject* t : m_templates) doomed.push_back(t);
    for (SceneObject* o : doomed) destroy(*o);
    // This also drops delayed requests for kept objects, which then live on until asked to go
    // again.
    clear_delayed_destroys();
    // Carried out at once and not at the end of the frame, because the next scene is built right
    // after this.
    finish_frame_destructions();
    for (auto& m : m_modules) m->on_scene_unloaded();
}

} // namespace engine
