// SPDX-License-Identifier: MIT
// Scene objects and components: the scene graph, transforms and the component moments.
// Objects are owned by their Runtime; components by their object. Both are reached from game
// code through plain pointers within a moment and through Ref handles across frames.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class Runtime;
class Component;
class ClassInfo;
// Defined by the physics modules; components receive them in their contact moments.
struct Collision;
struct Collision2D;
class Collider;
class Collider2D;

enum class Space { self, world };

/// Layer of objects that the default ray-cast mask skips.
constexpr int k_ignore_raycast_layer = 2;

class alignas(64) SceneObject : public Living {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;

    Runtime& runtime() const { return *m_runtime; }
    /// Unique for the run, never reused.
    std::uint64_t id() const { return m_id; }

    const std::string& name() const { return m_name; }
    void set_name(std::string name);
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag);
    bool compare_tag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void set_layer(int layer) {
        m_layer = layer;
        placement_changed();
    }

    /// The object's own flag.
    bool active_self() const { return m_active_self; }
    /// Active in the scene: it and all its ancestors are active.
    bool active_in_hierarchy() const { return m_active_in_hierarchy; }
    /// Activating runs the creation moment of components not yet created and the "when
    /// enabled" moment of enabled ones, in order; deactivating runs "when disabled".
    void set_active(bool active);
    /// A template is a model kept outside the scene; it gets no moments.
    bool is_template() const { return m_template; }
    /// Destruction requested; the object is still there until the end of the frame.
    bool destroying() const { return m_destroying; }

    // Transform. Local values are relative to the parent; world values derived.
    Vec3 local_position() const { return m_local_position; }
    void set_local_position(Vec3 p);
    Quat local_rotation() const { return m_local_rotation; }
    void set_local_rotation(Quat q);
    Vec3 local_scale() const { return m_local_scale; }
    void set_local_scale(Vec3 s);
    /// Local Euler angles, read back in [0, 360).
    Vec3 local_euler_angles() const { return m_local_rotation.euler_angles(); }
    void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::euler(e)); }

    Vec3 position() const;
    void set_position(Vec3 p);
    Quat rotation() const;
    void set_rotation(Quat q);
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    void set_euler_angles(Vec3 e) { set_rotation(Quat::euler(e)); }
    /// World scale ignoring any skew from rotated, non-uniformly scaled parents.
    Vec3 lossy_scale() const;

    /// Bumped by every change of this object's own local placement or parent.
    std::uint64_t transform_version() const { return m_transform_version; }
    /// Changes whenever this object's world placement may have changed (its own or an
    /// ancestor's local placement, or a parent): a cheap "did it move" test for modules.
    std::uint64_t world_transform_version() const;

    /// A module's component that keeps something of this object's placement (a 3D body, a
    /// collider) watches it, which lists the object for its first look, and lets go when it
    /// leaves. While any watches it or an object below it, a change of its placement, parent
    /// or layer puts it once in the runtime's list of moved objects (Runtime::take_moved), so
    /// that the module looks only at what moved. `kind` is the module's own tag for the
    /// watcher, handed back with it.
    struct Watcher {
        Component* component;
        int kind;
    };
    void watch_placement(Component& watcher, int kind);
    void unwatch_placement(Component& watcher);
    /// The components watching this object itself.
    const std::vector<Watcher>& placement_watchers_here() const { return m_watchers; }
    /// How many watch this object and its descendants.
    int placement_watchers() const { return m_placement_watchers; }
    /// Puts it in the list of moved objects as if it had moved, when watched: a watcher that
    /// wants another look at it at its next visit.
    void note_moved() { placement_changed(); }
    /// Sets the world position and rotation for the watcher that mirrors them (a 3D body
    /// writing back its step): that one knows already, so the object is listed as moved only
    /// when something below it is watched.
    void set_watched_pose(Vec3 position, Quat rotation);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }

    /// Moves by `d`, read along the object's own axes (self) or the world axes.
    void translate(Vec3 d, Space space = Space::self);
    /// Rotates by Euler angles about the object's own axes (self) or the world axes.
    void rotate(Vec3 euler, Space space = Space::self);
    void rotate(Vec3 axis, float degrees, Space space = Space::self);
    void rotate_around(Vec3 point, Vec3 axis, float degrees);
    /// Turns the forward axis towards a world point.
    void look_at(Vec3 target, Vec3 up = Vec3::up());

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

    SceneObject* parent() const { return m_parent; }
    /// Re-parents; with `keep_world` the world placement stays, else the local values do.
    /// Refuses (with an engine error) to make an object its own ancestor.
    void set_parent(SceneObject* parent, bool keep_world = true);
    const std::vector<SceneObject*>& children() const { return m_children; }
    int child_count() const { return static_cast<int>(m_children.size()); }
    /// Objects in this one's subtree (itself among them) and its height in levels (1: no
    /// children), walked without recursion.
    struct Extent {
        std::size_t count = 0, height = 0;
    };
    Extent subtree_extent() const;
    /// Levels from its root down to this object (a root: 1).
    std::size_t level() const;
    SceneObject* child(int index) const;
    /// A descendant by a `/`-separated path of names relative to this object.
    SceneObject* find(std::string_view path) const;
    /// `/`-separated names from the root object.
    std::string path() const;
    bool is_ancestor_of(const SceneObject& other) const;

    // Components.
    template <class T> T* get_component() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        if (auto* t = get_component<T>()) return t;
        for (auto* ch : m_children) {
            if (!include_inactive && !ch->active_in_hierarchy()) continue;
            if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    template <class T> T* get_component_in_parent() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (auto* t = o->get_component<T>()) return t;
        return nullptr;
    }
    /// Adds a component of a registered class; its creation runs at once when the object is
    /// active. Returns null (with an engine error) for an unknown class.
    Component* add_component(std::string_view class_name);
    template <class T> T* add_component();
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

private:
    friend class Runtime;
    friend class Component;
    friend class SceneLoader;

    template <class T> void collect_in_children(std::vector<T*>& out, bool inactive) const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : m_children)
            if (inactive || ch->active_in_hierarchy()) ch->collect_in_children<T>(out, inactive);
    }
    Component* attach(std::unique_ptr<Component> c, const ClassInfo* info);
    void refresh_active(bool notify);
    void placement_changed();
    void list_moved();
    // The local values that give this world placement under the parent, without counting a move.
    void put_world_position(Vec3 p);
    void put_world_rotation(Quat q);

    // What every pose read and written back touches comes first: with the object aligned to a
    // cache line, a world position read is one line and a pose written back two.
    Runtime* m_runtime;
    SceneObject* m_parent = nullptr;
    Vec3 m_local_position{};
    int m_placement_watchers = 0;
    std::uint64_t m_transform_version = 0;
    Quat m_local_rotation{};
    Vec3 m_local_scale = Vec3::one();
    bool m_moved_listed = false; ///< in the runtime's list of moved objects, at m_moved_at
    bool m_active_self = true;
    bool m_active_in_hierarchy = false;
    bool m_template = false;
    int m_layer = 0;
    std::vector<SceneObject*> m_children;
    std::vector<Watcher> m_watchers;
    std::size_t m_moved_at = 0;
    std::vector<std::unique_ptr<Component>> m_components;
    std::uint64_t m_id;
    bool m_destroying = false;
    bool m_in_scene = false;    ///< its components have been handed to the frame loop
    bool m_keep = false;        ///< kept across scene loads
    bool m_root_listed = false; ///< in the runtime's roots and their index by name
    bool m_tag_listed = false;  ///< in the runtime's index by tag
    /// Game time of a requested delayed destruction (infinite: none).
    double m_destroy_due = std::numeric_limits<double>::infinity();
    std::string m_name;
    std::string m_tag = "Untagged";
};

/// Base of every component, engine and game alike.
class Component : public Living {
public:
    Component() = default;
    ~Component() override;
    // Components come from a pool, so the frame loop walks memory that lies close together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    SceneObject& object() const { return *m_object; }
    Runtime& runtime() const { return m_object->runtime(); }
    const ClassInfo* class_info() const { return m_info; }
    /// Registered class name ("climb_control", "RigidBody"), or "component" when unregistered.
    std::string_view class_name() const;

    bool enabled() const { return m_enabled; }
    /// Enabling runs "when enabled" (and the start later, once); disabling "when disabled".
    void set_enabled(bool enabled);
    bool active_and_enabled() const { return m_enabled && m_object->active_in_hierarchy(); }
    bool started() const { return m_started; }
    bool created() const { return m_created; }
    /// False once a continue moment reached the empty base version: senders may skip it.
    bool wants_collision_continue() const { return !m_no_continue; }
    bool wants_collision_continue_2d() const { return !m_no_continue_2d; }

    // Shortcuts for game code.
    template <class T> T* get_component() const { return m_object->get_component<T>(); }
    const std::string& tag() const { return m_object->tag(); }

    /// Calls `fn` after `delay` seconds of game time; `name` lets it be cancelled.
    void call_later(std::string name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `interval` seconds of game time.
    void call_repeating(std::string name, float delay, float interval, std::function<void()> fn);
    void cancel_calls();
    void cancel_calls(std::string_view name);
    bool call_pending(std::string_view name) const;
    /// Runs the routine now up to its first wait; it is resumed by the frame loop afterwards.
    void start_routine(Routine routine);
    void stop_routines();

    // Moments, in the order of one frame. Leave unneeded ones alone: the frame loop stops
    // calling a per-frame moment a class does not override.
    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_start() {}
    virtual void on_physics_step();
    virtual void on_frame();
    virtual void on_late_frame();
    virtual void on_disable() {}
    virtual void on_destroy() {}

    virtual void on_collision_begin(const Collision&) {}
    /// Sent every step while touching; a class that leaves it alone is not called again.
    virtual void on_collision_continue(const Collision&) { m_no_continue = true; }
    virtual void on_collision_end(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}
    virtual void on_collision_begin_2d(const Collision2D&) {}
    virtual void on_collision_continue_2d(const Collision2D&) { m_no_continue_2d = true; }
    virtual void on_collision_end_2d(const Collision2D&) {}
    virtual void on_trigger_enter_2d(Collider2D&) {}
    virtual void on_trigger_exit_2d(Collider2D&) {}
    /// The primary pointer went down on this object's collider (or interface element).
    virtual void on_pointer_down() {}
    /// The primary pointer moved while held after going down on this object.
    virtual void on_pointer_drag() {}
    virtual void on_pointer_up() {}

private:
    friend class SceneObject;
    friend class Runtime;
    friend class SceneLoader;
    void refresh_live();

    SceneObject* m_object = nullptr;
    const ClassInfo* m_info = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_destroying = false;
    bool m_live = false; ///< created, started, enabled, active, not being destroyed
    bool m_start_queued = false;
    bool m_destroy_done = false; ///< its disable/destroy moments have run
    /// Game time of a requested delayed removal (infinite: none).
    double m_destroy_due = std::numeric_limits<double>::infinity();
    bool m_listed = false; ///< in the runtime's per-moment lists
    bool m_no_physics = false, m_no_frame = false, m_no_late = false;
    bool m_no_continue = false, m_no_continue_2d = false;
};

} // namespace engine
