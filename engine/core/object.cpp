// SPDX-License-Identifier: MIT
#include "engine/core/object.hpp"

#include <utility>
#include <vector>

#include <algorithm>

#include "engine/core/limits.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

namespace {
// Shared by the objects of all runtimes. It starts at 1, so no object gets id 0.
std::uint64_t g_next_object_id = 1;

// Divides axis by axis and gives 0 where the divisor is closer to zero than 1e-12, so a flattened
// axis yields no infinity or NaN: (6, 4, 5) by (2, 0, 1) gives (3, 0, 5).
Vec3 safe_divide(Vec3 a, Vec3 b) {
    auto d = [](float x, float y) { return std::fabs(y) < 1e-12f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
} // namespace

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : m_runtime(&runtime), m_id(g_next_object_id++), m_name(std::move(name)) {}

// The object leaves the moved list first, by its stored slot, so the runtime keeps no pointer to
// it. All components are marked dead before the vector frees the first of them.
SceneObject::~SceneObject() {
    if (m_moved_listed) m_runtime->unlist_moved(m_moved_at);
    mark_dead();
    for (auto& c : m_components) c->mark_dead();
}

void SceneObject::set_active(bool active) {
    if (m_active_self == active) return;
    m_active_self = active;
    if (m_in_scene && !m_template)
        m_runtime->emit({{"type", "set_active"}, {"object", path()}, {"value", active}});
    refresh_active(true);
}

// Works out the activity from the parent's cached flag, so a parent must be refreshed before its
// children; the recursion below keeps that order. Moments run only when the result changes here:
// clearing the own flag under an inactive parent runs none.
void SceneObject::refresh_active(bool notify) {
    bool now = m_active_self && m_in_scene && !m_template &&
               (!m_parent || m_parent->m_active_in_hierarchy);
    if (now != m_active_in_hierarchy) {
        m_active_in_hierarchy = now;
        if (notify) {
            // Walk a copy: a moment may add components.
            std::vector<Component*> comps;
            for (auto& c : m_components) comps.push_back(c.get());
            for (Component* c : comps) {
                // A moment may flip the object again: stop once the state has moved on.
                if (m_active_in_hierarchy != now) break;
                if (now) {
                    m_runtime->component_entered(*c);
                } else {
                    // A component that was never created or is disabled gets no "when disabled"
                    // moment, but its live flag is still refreshed, since that depends on the
                    // object's activity.
                    if (c->m_created && c->m_enabled && !c->m_destroying)
                        m_runtime->guarded(*c, [c] { c->on_disable(); });
                    c->refresh_live();
                }
            }
        }
    }
    // A copy again, since the moments run below may add or re-parent children and so change
    // m_children during the walk.
    auto kids = m_children;
    for (SceneObject* ch : kids) ch->refresh_active(notify);
}

void SceneObject::set_local_position(Vec3 p) {
    m_local_position = p;
    ++m_transform_version;
    placement_changed();
}
void SceneObject::set_local_rotation(Quat q) {
    // Kept at unit length because Quat::inverse only negates x, y and z, which is the inverse of a
    // unit quaternion alone.
    m_local_rotation = q.normalized();
    ++m_transform_version;
    placement_changed();
}
void SceneObject::set_local_scale(Vec3 s) {
    m_local_scale = s;
    ++m_transform_version;
    placement_changed();
}

// The count goes up on this object and on each ancestor, so a single test in placement_changed
// tells whether anything at or below an object is watched.
void SceneObject::watch_placement(Component& watcher, int kind) {
    m_watchers.push_back({&watcher, kind});
    for (SceneObject* o = this; o; o = o->m_parent) ++o->m_placement_watchers;
    // Must follow the counting: with a count of 0 the object would not be listed for the watcher's
    // first look.
    placement_changed();
}

void SceneObject::unwatch_placement(Component& watcher) {
    auto it = std::find_if(m_watchers.begin(), m_watchers.end(),
                           [&](const Watcher& w) { return w.component == &watcher; });
    // An unknown watcher must leave the counts alone, or the ancestors' totals would no longer
    // match the entries below them.
    if (it == m_watchers.end()) return;
    m_watchers.erase(it);
    for (SceneObject* o = this; o; o = o->m_parent) --o->m_placement_watchers;
}

// The epoch moves on for every change, watched or not. The list takes the object only once, for as
// long as m_moved_listed stays set.
void SceneObject::placement_changed() {
    ++m_runtime->m_placement_epoch;
    if (m_placement_watchers > 0 && !m_moved_listed) list_moved();
}

void SceneObject::list_moved() {
    m_moved_listed = true;
    m_moved_at = m_runtime->list_moved(*this);
}

std::uint64_t SceneObject::world_transform_version() const {
    std::uint64_t v = 0;
    for (const SceneObject* o = this; o; o = o->m_parent) v += o->m_transform_version;
    return v;
}

// World values are not cached. Each level up asks its parent for position, rotation and scale
// again, so reads get dearer with depth; keep the result in a local when it is needed twice.
Vec3 SceneObject::position() const {
    return m_parent ? m_parent->transform_point(m_local_position) : m_local_position;
}

void SceneObject::put_world_position(Vec3 p) {
    m_local_position = m_parent ? m_parent->inverse_transform_point(p) : p;
}

void SceneObject::put_world_rotation(Quat q) {
    q = q.normalized();
    // World rotation is parent * local, so local is the parent's inverse * world. The second
    // normalizing removes the rounding error of the product.
    m_local_rotation = m_parent ? (m_parent->rotation().inverse() * q).normalized() : q;
}

void SceneObject::set_position(Vec3 p) {
    put_world_position(p);
    ++m_transform_version;
    placement_changed();
}

void SceneObject::set_watched_pose(Vec3 p, Quat q) {
    put_world_position(p);
    put_world_rotation(q);
    ++m_transform_version;
    // Raised by hand instead of through placement_changed, which would also list the object for
    // its own watcher.
    ++m_runtime->m_placement_epoch;
    if (m_moved_listed) return;
    // The children's counts are tested because this object's own count includes the watcher that
    // is writing the pose.
    for (const SceneObject* child : m_children)
        if (child->m_placement_watchers > 0) {
            list_moved();
            return;
        }
}

Quat SceneObject::rotation() const {
    return m_parent ? m_parent->rotation() * m_local_rotation : m_local_rotation;
}

void SceneObject::set_rotation(Quat q) {
    put_world_rotation(q);
    ++m_transform_version;
    placement_changed();
}

Vec3 SceneObject::lossy_scale() const {
    return m_parent ? scale(m_parent->lossy_scale(), m_local_scale) : m_local_scale;
}

// Scales first, then rotates, then moves. With the object at (10, 0, 0), unrotated and scaled by
// 2, local (1, 0, 0) becomes (12, 0, 0).
Vec3 SceneObject::transform_point(Vec3 local) const {
    return position() + rotation() * scale(lossy_scale(), local);
}

// Undoes transform_point in reverse order: (12, 0, 0) minus (10, 0, 0), divided by 2, is (1, 0, 0)
// again. An axis with zero scale comes back as 0.
Vec3 SceneObject::inverse_transform_point(Vec3 world) const {
    return safe_divide(rotation().inverse() * (world - position()), lossy_scale());
}

void SceneObject::translate(Vec3 d, Space space) {
    set_position(position() + (space == Space::self ? rotation() * d : d));
}

void SceneObject::rotate(Vec3 euler, Space space) {
    Quat q = Quat::euler(euler);
    if (space == Space::self) {
        // On the right, q acts before the present rotation and so about the object's own axes; the
        // parent plays no part.
        set_local_rotation(m_local_rotation * q);
    } else {
        // On the left, q acts after the whole world rotation and so about the world axes.
        set_rotation(q * rotation());
    }
}

void SceneObject::rotate(Vec3 axis, float degrees, Space space) {
    Quat q = Quat::angle_axis(degrees, axis);
    if (space == Space::self) {
        set_local_rotation(m_local_rotation * q);
    } else {
        set_rotation(q * rotation());
    }
}

// Swings the offset from the point, then turns the object by the same q so that it keeps its side
// to the point. Half a turn about y around (0, 0, 2) takes an object at (0, 0, 3) to (0, 0, 1).
void SceneObject::rotate_around(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angle_axis(degrees, axis);
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void SceneObject::look_at(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    // Closer than 1e-6 units there is no usable direction; the present rotation stays instead of
    // the identity that look_rotation gives for zero.
    if (d.sqr_length() < 1e-12f) return;
    set_rotation(Quat::look_rotation(d, up));
}

// Starts at the parent, so an object is not its own ancestor; set_parent tests that case
// separately.
bool SceneObject::is_ancestor_of(const SceneObject& other) const {
    for (const SceneObject* o = other.m_parent; o; o = o->m_parent)
        if (o == this) return true;
    return false;
}

void SceneObject::set_name(std::string name) {
    std::string old = std::exchange(m_name, std::move(name));
    // Told after the swap and given the old name, which the object itself no longer holds.
    m_runtime->object_renamed(*this, old);
}

void SceneObject::set_tag(std::string tag) {
    std::string old = std::exchange(m_tag, std::move(tag));
    m_runtime->object_retagged(*this, old);
}

// An object with two children, one of which has a child of its own, gives count 4 and height 3.
SceneObject::Extent SceneObject::subtree_extent() const {
    Extent e;
    std::vector<std::pair<const SceneObject*, std::size_t>> stack{{this, 1}};
    while (!stack.empty()) {
        auto [o, level] = stack.back();
        stack.pop_back();
        ++e.count;
        e.height = std::max(e.height, level);
        for (const SceneObject* ch : o->m_children) stack.push_back({ch, level + 1});
    }
    return e;
}

std::size_t SceneObject::level() const {
    std::size_t n = 0;
    for (const SceneObject* o = this; o; o = o->m_parent) ++n;
    return n;
}

// All refusals come before the first change, so a refused call leaves the tree as it was. A null
// parent makes the object a root.
void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == m_parent) return;
    if (parent == this || (parent && is_ancestor_of(*parent))) {
        log_error("engine error: object '" + path() + "' cannot be parented under '" +
                  (parent ? parent->path() : std::string()) + "': that makes a cycle");
        return;
    }
    if (parent && parent->m_template != m_template) {
        log_error("engine error: object '" + path() + "' cannot move between a template and " +
                  "the scene");
        return;
    }
    if (parent) {
        // Walks of the tree (placement, activity) go one call per level: keep them bounded.
        if (parent->level() + subtree_extent().height - 1 > limits::object_depth) {
            log_error("engine error: object '" + path() + "' cannot be parented under '" +
                      parent->path() + "': objects nest " + std::to_string(limits::object_depth) +
                      " levels deep at most");
            return;
        }
    }
    // Read while the old parent is still linked; after the relinking these calls would give the
    // placement under the new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossy_scale();
    // The watchers here and below now count for the new ancestors.
    const int watchers = m_placement_watchers;
    // The old ancestors must be reached before m_parent changes. This object's own count stays, as
    // its subtree is the same.
    if (watchers)
        for (SceneObject* o = m_parent; o; o = o->m_parent) o->m_placement_watchers -= watchers;
    if (m_parent) {
        std::erase(m_parent->m_children, this);
    } else if (m_in_scene) {
        m_runtime->remove_root(this);
    }
    m_parent = parent;
    if (watchers)
        for (SceneObject* o = m_parent; o; o = o->m_parent) o->m_placement_watchers += watchers;
    if (parent) {
        parent->m_children.push_back(this);
    } else if (m_in_scene) {
        m_runtime->add_root(this);
    }
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
        // Written directly, as the version and placement steps below cover it. World scale 2 under
        // a parent scaled by 4 gives local 0.5.
        m_local_scale = parent ? safe_divide(ws, parent->lossy_scale()) : ws;
    }
    // Needed without keep_world too: the local values are unchanged, but under another parent they
    // mean another world placement.
    ++m_transform_version;
    placement_changed();
    // Last, because it can run moments, which must find the tree and the placement complete. A
    // move under an inactive parent disables the components here.
    refresh_active(true);
}

SceneObject* SceneObject::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Takes one name at a time: "arm/hand" looks for "arm" here, then "hand" in it. Empty parts are
// skipped, so "/arm" equals "arm", and an empty path gives this object itself.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const SceneObject* next = nullptr;
        for (SceneObject* ch : at->m_children)
            if (ch->m_name == part && !ch->m_destroying) {
                next = ch;
                break;
            }
        // Among children of the same name the first one not being destroyed wins; one being
        // destroyed is taken only when there is no other.
        if (!next)
            for (SceneObject* ch : at->m_children)
                if (ch->m_name == part) {
                    next = ch;
                    break;
                }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

// Sizes the string in one walk up, then fills the names in from the end over a string of slashes.
// For "bc" under root "a" the size is 5 and the string "////"; "bc" goes in at 2 and "a" at 0,
// giving "a/bc".
std::string SceneObject::path() const {
    std::size_t size = 0;
    for (const SceneObject* o = this; o; o = o->m_parent) size += o->m_name.size() + 1;
    std::string out(size - 1, '/');
    for (const SceneObject* o = this; o; o = o->m_parent) {
        size -= o->m_name.size() + 1;
        out.replace(size, o->m_name.size(), o->m_name);
    }
    return out;
}

Component* SceneObject::add_component(std::string_view class_name) {
    const ClassInfo* info = Registry::get().find(class_name);
    if (!info) {
        log_error("engine error: object '" + path() + "': no component class '" +
                  std::string(class_name) + "'");
        return nullptr;
    }
    return attach(Registry::get().create(*info), info);
}

// Takes ownership and returns a plain pointer. The object link must be set before
// component_entered, because the component's runtime() goes through it.
Component* SceneObject::attach(std::unique_ptr<Component> c, const ClassInfo* info) {
    Component* raw = c.get();
    raw->m_object = this;
    if (info) raw->m_info = info;
    m_components.push_back(std::move(c));
    if (m_in_scene && !m_template) m_runtime->component_entered(*raw);
    return raw;
}

// ---------------------------------------------------------------------------------------------

Component::~Component() { mark_dead(); }

// GCC says it is building with the address sanitizer by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define ONESCREEN_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONESCREEN_PLAIN_HEAP 1
#endif
#endif

namespace {

/// Size classes of 16 bytes up to 1 KiB, carved from 64 KiB blocks, recycled through free
/// lists. Only the main thread creates components. Sanitizer builds use the plain heap so that
/// use-after-free is still caught.
class ComponentPool {
public:
    void* get(std::size_t size) {
#if defined(ONESCREEN_PLAIN_HEAP)
        return ::operator new(size);
#else
        std::size_t k = (size + 15) / 16;
        // Size 40 falls in class 3, which is 48 bytes. Class 63 holds up to 1008 bytes; from 1009
        // on the plain heap serves, and put must decide the same way.
        if (k >= k_classes) return ::operator new(size);
        if (void* p = m_free[k]) {
            // A free chunk holds the pointer to the next free one in its own first bytes, so the
            // lists need no extra memory.
            m_free[k] = *static_cast<void**>(p);
            return p;
        }
        std::size_t bytes = k * 16;
        // What is left of the old block is given up when it is too small: with 32 bytes left, a
        // request for 48 starts a new block.
        if (m_left < bytes) {
            m_blocks.push_back(std::make_unique<std::byte[]>(k_block));
            m_next = m_blocks.back().get();
            m_left = k_block;
        }
        void* p = m_next;
        m_next += bytes;
        m_left -= bytes;
        return p;
#endif
    }
    // The size must be the one given to get, since it alone selects the free list or the plain
    // heap.
    void put(void* p, std::size_t size) {
#if defined(ONESCREEN_PLAIN_HEAP)
        ::operator delete(p, size);
#else
        std::size_t k = (size + 15) / 16;
        if (k >= k_classes) {
            ::operator delete(p, size);
            return;
        }
        *static_cast<void**>(p) = m_free[k];
        m_free[k] = p;
#endif
    }

private:
    // Size 1 already falls in class 1, so entry 0 stays unused.
    static constexpr std::size_t k_classes = 64;
    static constexpr std::size_t k_block = 64 * 1024;
    void* m_free[k_classes] = {};
    std::vector<std::unique_ptr<std::byte[]>> m_blocks;
    std::byte* m_next = nullptr;
    std::size_t m_left = 0;
};

ComponentPool& pool() {
    // Never destroyed: components of static lifetime may outlive any ordering of statics.
    static ComponentPool* p = new ComponentPool();
    return *p;
}

} // namespace

void* Component::operator new(std::size_t size) { return pool().get(size); }
// The destructor is virtual, so deleting through a base pointer still passes the size of the full
// derived class.
void Component::operator delete(void* p, std::size_t size) { pool().put(p, size); }

std::string_view Component::class_name() const {
    return m_info ? std::string_view(m_info->name) : std::string_view("component");
}

// The flag always changes, but moments run only for a component in the scene, on an active object
// and not being destroyed.
void Component::set_enabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object->m_in_scene || m_object->m_template || m_destroying) return;
    Runtime& rt = runtime();
    if (m_object->active_in_hierarchy()) {
        if (!m_created) {
            rt.component_entered(*this);
            // Returns so that the enable and disable steps below do not run on top of what
            // component_entered does.
            return;
        }
        if (enabled) {
            rt.guarded(*this, [this] { on_enable(); });
            rt.queue_start(*this);
        } else {
            rt.guarded(*this, [this] { on_disable(); });
        }
    }
    // After the moment, which may itself have changed the flags this reads.
    refresh_live();
}

// m_live is a stored result, so this must be called after a change to any of the flags it
// combines.
void Component::refresh_live() {
    m_live =
        m_created && m_started && m_enabled && !m_destroying && m_object->active_in_hierarchy();
    runtime().component_live_changed(*this);
}

// Reaching this base version marks the moment as unneeded for this component. An override must
// therefore not call it; the same holds for the two below.
void Component::on_physics_step() { m_no_physics = true; }
void Component::on_frame() { m_no_frame = true; }
void Component::on_late_frame() { m_no_late = true; }

// A negative delay counts as 0. The interval of -1 marks a call that runs once.
void Component::call_later(std::string name, float delay, std::function<void()> fn) {
    Runtime& rt = runtime();
    rt.m_calls.push_back({this, life(), std::move(name), rt.game_time() + std::max(0.0f, delay),
                          -1.0f, std::move(fn), false, rt.m_call_seq++});
}

void Component::call_repeating(std::string name, float delay, float interval,
                               std::function<void()> fn) {
    Runtime& rt = runtime();
    // A negative interval is raised to 0, which keeps it distinct from the -1 of a single call.
    rt.m_calls.push_back({this, life(), std::move(name), rt.game_time() + std::max(0.0f, delay),
                          std::max(0.0f, interval), std::move(fn), false, rt.m_call_seq++});
}

void Component::cancel_calls() {
    for (auto& c : runtime().m_calls)
        if (c.owner == this) c.cancelled = true;
}

void Component::cancel_calls(std::string_view name) {
    for (auto& c : runtime().m_calls)
        if (c.owner == this && c.name == name) c.cancelled = true;
}

bool Component::call_pending(std::string_view name) const {
    for (auto& c : runtime().m_calls)
        if (c.owner == this && !c.cancelled && c.name == name && c.life->alive) return true;
    return false;
}

void Component::start_routine(Routine routine) {
    if (routine.done()) return;
    Runtime& rt = runtime();
    // Set before the first resume, because the waits below read the game time and frame count
    // through it.
    routine.handle().promise().runtime = &rt;
    auto slot = std::make_unique<Runtime::RoutineSlot>(
        Runtime::RoutineSlot{this, life(), std::move(routine)});
    // The slot lives on the heap, so this pointer stays valid when the routine starts another one
    // and m_routines grows.
    Runtime::RoutineSlot* s = slot.get();
    rt.m_routines.push_back(std::move(slot));
    rt.resume(*s);
}

void Component::stop_routines() {
    // Empties the slot but leaves it in the list, so the positions of the others do not shift.
    for (auto& s : runtime().m_routines)
        if (s && s->owner == this) s->routine = Routine{};
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.by_frame = false;
    // An absolute game time: 2 seconds asked for at 12.5 gives 14.5. by_frame tells which of the
    // two wake values counts.
    p.wake_time = p.runtime ? p.runtime->game_time() + seconds : 0;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.by_frame = true;
    // In frame 100 this gives 101, so the routine does not run twice in one frame.
    p.wake_frame = p.runtime ? p.runtime->frame_count() + 1 : 0;
}

} // namespace engine
