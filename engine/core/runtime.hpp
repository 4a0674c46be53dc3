// SPDX-License-Identifier: MIT
// The Runtime owns one running game: its scene objects, clock, scheduled calls, routines,
// random source, input state, engine modules, and the frame loop that drives them. It never
// touches a window, a physics library or an audio device itself: modules do.
//
// Frame order (step_frame):
//   input sampled -> time advances -> pending starts -> physics steps (components' physics
//   moment, modules step, contacts) -> each-frame moments -> routines and due calls ->
//   late-frame moments, then modules' late hook (tweens) -> render hook -> end of frame
//   (destructions, then a requested scene load).
// While the runner's pause is set, a frame samples input, renders and ends: no time passes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"

namespace engine {

/// Game-wide clock. Frame time is the real frame time (capped at 1/3 s) times the time scale.
struct Clock {
    float frame_time = 0;      ///< scaled seconds since the last frame
    float real_frame_time = 0; ///< unscaled seconds since the last frame
    double game_time = 0;      ///< scaled seconds since start
    double real_time = 0;      ///< unscaled seconds since start
    float time_scale = 1;
    float fixed_step = 0.02f;
    double accumulator = 0; ///< scaled time not yet consumed by physics steps
    std::int64_t frame = 0; ///< frames completed
    bool in_physics_step = false;
};

/// The one seedable random source. Integer ranges include min and exclude max; float
/// ranges include both ends.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) : m_engine(seed) {}
    void seed(std::uint64_t s) { m_engine.seed(s); }
    int range(int min, int max);
    float range(float min, float max);
    /// Uniform in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 m_engine;
};

/// Wall time of one frame's parts in seconds, kept while profiling is on. Physics is the
/// modules' fixed steps; scripts are the components' moments, starts, routines and due calls;
/// render is the modules' rendering. The rest of `step` (input, tweens, destructions, scene
/// loads) is the engine's own.
struct FrameProfile {
    double step = 0;
    double physics = 0;
    double scripts = 0;
    double render = 0;
};

class Runtime;

/// An engine subsystem (3D physics, 2D physics, rendering, audio, tweens, ...): one instance
/// per Runtime, created by the factories registered with ONESCREEN_MODULE, called from the
/// frame loop in ascending `order()`.
class Module {
public:
    explicit Module(Runtime& runtime) : m_runtime(runtime) {}
    virtual ~Module() = default;
    Runtime& runtime() const { return m_runtime; }
    virtual int order() const { return 0; }

    /// Right after input is sampled, in every frame, also while the runner's pause is set.
    virtual void on_input() {}
    /// The runner's pause was set or cleared (Runtime::paused()).
    virtual void on_pause_changed() {}
    /// After time advanced, before the pending starts.
    virtual void on_frame_begin() {}
    /// One fixed step, after the components' physics-step moments.
    virtual void on_physics_step(float /*dt*/) {}
    /// After the late-frame moments (tweens advance here).
    virtual void on_late_frame() {}
    /// Rendering (window frames, requested screenshots).
    virtual void on_render() {}
    /// After deferred destructions, before a scene load.
    virtual void on_end_of_frame() {}
    /// A component is about to be removed (its on_destroy has run).
    virtual void on_component_destroyed(Component&) {}
    /// A component's live state changed (enabled, activated, deactivated, disabled).
    virtual void on_component_live_changed(Component&) {}
    /// Every non-kept object of the old scene is gone.
    virtual void on_scene_unloaded() {}
    /// A scene's objects are created and enabled (starts not yet run).
    virtual void on_scene_loaded() {}

private:
    Runtime& m_runtime;
};

using ModuleFactory = std::function<std::unique_ptr<Module>(Runtime&)>;
bool register_module(ModuleFactory factory);

#define ONESCREEN_MODULE(Class)                                                                    \
    [[maybe_unused]] static const bool onescreen_module_##Class = ::engine::register_module(       \
        [](::engine::Runtime& rt) { return std::unique_ptr<::engine::Module>(new Class(rt)); })

/// Hooks a module can add to the scene loader for top-level sections of a scene file (the
/// animation controllers' "controllers"). Several modules can share one section by each taking
/// a key inside it (`sub`): "physics" holds the 3D module's "ignore_layers" and the 2D
/// module's "ignore_layers_2d"; a key inside it that no module takes is an error.
struct SceneSection {
    using Check = std::function<std::string(const Json& value)>;
    using Load = std::function<void(Runtime&, const Json& value)>;
    SceneSection(std::string key_, Check check_, Load load_, std::string sub_ = {})
        : key(std::move(key_)), check(std::move(check_)), load(std::move(load_)),
          sub(std::move(sub_)) {}
    std::string key;
    /// Returns an error naming what is wrong, or empty.
    std::function<std::string(const Json& value)> check;
    std::function<void(Runtime&, const Json& value)> load;
    std::string sub; ///< empty: the whole section
};
bool register_scene_section(SceneSection section);

/// A spawn past one of engine::limits, thrown by Runtime::instantiate and create_object.
class SpawnRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RuntimeDef {
    std::string scenes_dir = "scenes"; ///< where scene files are read from
    std::string data_dir;              ///< key-value store and analytics queue
    /// Where resources (sounds/, pictures/) are looked up by name, in order; the scenes
    /// folder when empty.
    std::vector<std::string> resource_dirs;
    std::uint64_t seed = 0;
    Vec2 screen_size{720, 1280};
    bool headless = true;
};

class Runtime {
public:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    /// Objects by name or tag, looked up with any string type.
    using ObjectIndex =
        std::unordered_map<std::string, std::vector<SceneObject*>, NameHash, std::equal_to<>>;

    explicit Runtime(RuntimeDef def = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    const RuntimeDef& def() const { return m_def; }
    const std::string& data_dir() const { return m_def.data_dir; }
    Vec2 screen_size() const { return m_def.screen_size; }
    void set_screen_size(Vec2 s) { m_def.screen_size = s; }

    // Scenes ------------------------------------------------------------------------------
    /// Loads a scene file now (used by the runner for the first scene and by tests). On a bad
    /// file nothing changes and r_error says what and where.
    bool load_scene_now(const std::string& name, std::string* r_error = nullptr);
    /// Loads a scene from JSON text now, as if read from `file_label`.
    bool load_scene_text(const std::string& name, const std::string& text,
                         std::string* r_error = nullptr, const std::string& file_label = "");
    /// Requests a scene load at the end of this frame; the active name stays until then.
    void load_scene(const std::string& name);
    const std::string& active_scene_name() const { return m_scene_name; }
    bool scene_load_pending() const { return m_pending_load.has_value(); }
    /// The scene names found in the scenes folder (file stems), sorted numerically first.
    std::vector<std::string> scene_names() const;
    std::string scene_path(const std::string& name) const;

    /// The file of a resource by name: `<dir>/<folder>/<name><ext>` for the first resource
    /// folder and extension that has it (resource_path("sounds", "enemy_hit", {".wav"})).
    /// Empty when there is none or the name would leave the folder.
    std::string resource_path(std::string_view folder, std::string_view name,
                              const std::vector<std::string>& extensions) const;

    // Objects -----------------------------------------------------------------------------
    /// A new, empty, active object at the root (or under `parent`).
    SceneObject* create_object(const std::string& name, SceneObject* parent = nullptr);
    /// Copies a template (or any object) into the scene. The copy's creation runs at once.
    /// Both refuse, throwing SpawnRefused (so a component's moment ends there with an engine
    /// error and the game plays on), a spawn past engine::limits: from game code (a guarded
    /// call), objects alive and objects made in one frame; from anywhere, nesting depth.
    SceneObject* instantiate(const SceneObject& model, SceneObject* parent = nullptr);
    SceneObject* instantiate(const SceneObject& model, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    /// Destroys at the end of this frame, or at the end of the frame in which `delay`
    /// seconds of game time have passed. An object holds one request: asking again while one
    /// is pending keeps the earlier time, and an object already being destroyed is left be.
    void destroy(SceneObject& object, float delay = 0);
    /// Removes a component from its object at the end of this frame, or of the frame in which
    /// `delay` seconds of game time have passed; one request per component, as for objects.
    void destroy(Component& component, float delay = 0);
    /// Delayed destructions and removals requested and not yet due (one per target at most).
    std::size_t pending_destroys() const;
    void keep_across_loads(SceneObject& object);
    /// An object by `/`-separated path of names from a root object. Roots are looked up by
    /// name in an index: no walk over the scene.
    SceneObject* find(std::string_view path) const;
    SceneObject* find_template(std::string_view path) const;
    /// The first active object with `tag` (in the order objects entered the scene), through an
    /// index by tag.
    SceneObject* find_with_tag(std::string_view tag) const;
    /// Every active object with `tag`, in the order they entered the scene.
    std::vector<SceneObject*> find_all_with_tag(std::string_view tag) const;
    const std::vector<SceneObject*>& roots() const { return m_roots; }
    /// Every live object of the scene, in creation order.
    std::vector<SceneObject*> all_objects() const;
    template <class T> T* find_component() const {
        for (auto* o : all_objects())
            if (o->active_in_hierarchy())
                if (auto* c = o->get_component<T>()) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> find_components() const {
        std::vector<T*> out;
        for (auto* o : all_objects())
            if (o->active_in_hierarchy())
                for (auto* c : o->get_components<T>()) out.push_back(c);
        return out;
    }

    // Time --------------------------------------------------------------------------------
    const Clock& clock() const { return m_clock; }
    float frame_time() const { return m_clock.frame_time; }
    double game_time() const { return m_clock.game_time; }
    /// Game time since the active scene loaded: what a round's own timing reads, so every
    /// round of a scene runs as its first visit does, however the player came to it.
    double scene_time() const { return m_clock.game_time - m_scene_start; }
    double real_time() const { return m_clock.real_time; }
    float time_scale() const { return m_clock.time_scale; }
    void set_time_scale(float s);
    float fixed_step() const { return m_clock.fixed_step; }
    void set_fixed_step(float s);
    std::int64_t frame_count() const { return m_clock.frame; }

    // World settings kept across loads -----------------------------------------------------
    Vec3 gravity() const { return m_gravity; }
    void set_gravity(Vec3 g);
    Vec2 gravity_2d() const { return m_gravity_2d; }
    void set_gravity_2d(Vec2 g);

    Random& random() { return m_random; }
    Input& input() { return m_input; }
    const Input& input() const { return m_input; }

    // Frame loop --------------------------------------------------------------------------
    /// Runs one frame of `real_dt` seconds.
    void step_frame(float real_dt);
    void quit() { m_quit = true; }
    bool quit_requested() const { return m_quit; }
    /// Times each frame's parts (a few clock reads a frame); off by default.
    void set_profiling(bool on) { m_profiling = on; }
    /// The last frame's parts, all zero unless profiling was on for it.
    const FrameProfile& frame_profile() const { return m_profile; }
    /// Scene objects alive now, inactive ones and those waiting for destruction included.
    std::size_t object_count() const { return m_objects.size(); }
    /// The objects whose placement, parent or layer changed, while watched (see
    /// SceneObject::watch_placement), since the last take: each once, in the order they first
    /// changed. Entries of objects destroyed since are null. Taking empties the list.
    const std::vector<SceneObject*>& take_moved();
    /// Counts every change of any object's placement, parent or layer (watched or not, the
    /// poses a module writes back included): while it stands still nothing has moved, and a
    /// module that mirrors placements can skip its look at them.
    std::uint64_t placement_epoch() const { return m_placement_epoch; }
    /// The runner's pause (the P key), apart from the game's time scale: while set, frames
    /// sample input, render and end, and nothing else runs (no time, physics, moments, calls,
    /// routines or tweens), so clearing it resumes exactly where the game stood. A scene load
    /// clears it. Sends a "pause" event ({"paused": true/false}) when it changes.
    void set_paused(bool paused);
    bool paused() const { return m_paused; }

    // Modules -----------------------------------------------------------------------------
    template <class T> T* module() const {
        auto it = m_module_index.find(std::type_index(typeid(T)));
        return it == m_module_index.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<Module>>& modules() const { return m_modules; }

    // Events for the runner ---------------------------------------------------------------
    using EventSink = std::function<void(const Json&)>;
    void set_event_sink(EventSink sink) { m_event_sink = std::move(sink); }
    /// Sends an event ({"type": ...}); the runner adds frame and time.
    void emit(Json event) const;

    // Components and guarded calls ---------------------------------------------------------
    /// Calls `fn` for `c`; a missing or destroyed reference read inside becomes an engine
    /// error naming object, component and field, and the call ends there. Returns false then.
    template <class F> bool guarded(Component& c, F&& fn) {
        struct Depth {
            std::size_t& n;
            explicit Depth(std::size_t& d) : n(++d) {}
            ~Depth() { --n; }
        } in_game_code(m_guard_depth);
        try {
            fn();
            return true;
        } catch (const MissingReference& e) {
            report_missing(c, e);
        } catch (const SpawnRefused& e) {
            report_refused(c, e.what());
        } catch (const std::exception& e) {
            report_failure(c, e.what());
        }
        return false;
    }
    /// Calls a registered no-argument operation of `c` by name (button bindings).
    bool call_operation(Component& c, std::string_view operation);
    /// Calls a registered operation with an argument written as text (animation events);
    /// false, without an error, when the class has no such operation.
    bool call_operation_with(Component& c, std::string_view operation, const std::string& argument);
    /// Dump of the live scene (the runner's --dump).
    Json dump() const;

    /// Called by the frame loop and by module code that drives moments.
    void run_pending_starts();

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneLoader;
    struct Call {
        Component* owner;
        std::shared_ptr<LifeToken> life;
        std::string name;
        double due;
        float interval; ///< below zero: once
        std::function<void()> fn;
        bool cancelled = false;
        std::uint64_t seq;
    };
    struct RoutineSlot {
        Component* owner;
        std::shared_ptr<LifeToken> life;
        Routine routine;
    };
    // A requested delayed destruction, in a heap by time; stale when its target was destroyed
    // or asked for an earlier time since.
    struct DelayedDestroy {
        double due;
        std::uint64_t seq;
        Ref<SceneObject> object;
        Ref<Component> component;
        bool operator>(const DelayedDestroy& o) const {
            return due != o.due ? due > o.due : seq > o.seq;
        }
    };

    SceneObject* new_object(const std::string& name);
    /// Throws when copying `model` (one new object when null) under `parent` passes a limit.
    void check_spawn(const SceneObject* model, const SceneObject* parent, const std::string& name);
    /// Its place in the list, kept by the object so that leaving it costs no search.
    std::size_t list_moved(SceneObject& o) {
        m_moved.push_back(&o);
        return m_moved.size() - 1;
    }
    void unlist_moved(std::size_t at) { m_moved[at] = nullptr; }
    void add_root(SceneObject* o);
    void remove_root(SceneObject* o);
    void object_renamed(SceneObject& o, const std::string& old_name);
    void object_retagged(SceneObject& o, const std::string& old_tag);
    void schedule_destroy(double due, SceneObject* object, Component* component);
    void run_due_destroys();
    void clear_delayed_destroys();
    /// Drops the objects being destroyed from the roots and the indexes, in one pass each.
    void unlist_destroyed(const std::vector<SceneObject*>& doomed);
    void enter_scene(SceneObject& o);
    void component_entered(Component& c);
    /// Puts a component in the per-moment lists, once.
    void list_moments(Component& c);
    /// Drops the entries of components that leave (null, or being destroyed).
    void compact_moment_lists(bool drop_destroying);
    void component_live_changed(Component& c);
    void queue_start(Component& c);
    void report_missing(Component& c, const MissingReference& e);
    void report_failure(Component& c, const char* what);
    /// The first refused spawn of a frame is logged; the rest are counted at its end.
    void report_refused(Component& c, const char* what);
    void run_physics_moments();
    void run_calls_and_routines();
    void finish_frame();
    void finish_frame_destructions();
    void destroy_now(SceneObject& o);
    void destroy_component_now(Component& c);
    void unload_scene();
    void start_scene_settings();
    bool apply_load(const std::string& name, const std::string& text, const std::string& label,
                    std::string* r_error);
    void resume(RoutineSlot& slot);

    RuntimeDef m_def;
    Clock m_clock;
    Random m_random;
    Input m_input;
    static constexpr Vec3 k_default_gravity{0, -9.81f, 0};
    static constexpr Vec2 k_default_gravity_2d{0, -9.81f};
    Vec3 m_gravity = k_default_gravity;
    Vec2 m_gravity_2d = k_default_gravity_2d;
    std::string m_scene_name;
    double m_scene_start = 0; ///< game time at the active scene's load
    std::optional<std::string> m_pending_load;
    bool m_quit = false;
    bool m_profiling = false;
    FrameProfile m_profile;
    bool m_paused = false;

    std::unordered_map<const SceneObject*, std::unique_ptr<SceneObject>> m_objects;
    std::vector<SceneObject*> m_roots;
    std::vector<SceneObject*> m_templates;
    std::vector<SceneObject*> m_moved, m_moved_taken;
    std::uint64_t m_placement_epoch = 0;
    std::vector<SceneObject*> m_destroy_queue;
    std::vector<Component*> m_component_destroy_queue;
    std::vector<DelayedDestroy> m_delayed_destroys; // a min-heap by time
    std::uint64_t m_destroy_seq = 0;
    ObjectIndex m_roots_by_name; // roots in the scene, in root order
    ObjectIndex m_by_tag;        // objects in the scene, in the order they entered it

    // Components that take each moment, in creation order; entries are dropped lazily.
    std::vector<Component*> m_physics_list, m_frame_list, m_late_list;
    std::vector<Component*> m_start_queue;
    std::vector<Call> m_calls;
    std::uint64_t m_call_seq = 0;
    std::vector<std::unique_ptr<RoutineSlot>> m_routines;

    std::vector<std::unique_ptr<Module>> m_modules;
    std::unordered_map<std::type_index, Module*> m_module_index;
    EventSink m_event_sink;
    bool m_dead_entries = false;
    std::size_t m_guard_depth = 0; ///< game code running (a component's moment or call)
    std::size_t m_spawned_this_frame = 0;
    std::size_t m_refused_this_frame = 0;
};

} // namespace engine
