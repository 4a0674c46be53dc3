// SPDX-License-Identifier: MIT
// The one registry of component classes. Each class declares its fields, class-wide values
// and button-bindable operations once; the scene loader, template copies and the runner's
// dump all read that declaration.
//
//     class climb_control : public engine::Component {
//     public:
//         float speed = 1.5f;
//         engine::Ref<engine::SceneObject> left_cube;
//         void leftpress();
//         static void describe(engine::ClassInfo& c) {
//             c.field("speed", &climb_control::speed)
//                 .field("left_cube", &climb_control::left_cube)
//                 .private_field("a", &climb_control::a)
//                 .operation("leftpress", &climb_control::leftpress);
//         }
//     private:
//         bool a = false;   // the component's own state: dumped, never set by scene data
//     };
//     ONESCREEN_COMPONENT(climb_control);   // in the .cpp
#pragma once

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/tracked.hpp"

namespace engine {

using Json = nlohmann::json;

/// What the loader knows while it checks and sets fields.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// Resolves a reference value ({"object": path} or {"template": path}) to an object;
    /// sets r_error (and returns null) when it names nothing.
    virtual SceneObject* resolve(const Json& ref, std::string& r_error) const = 0;
    /// During checking no objects exist yet: answers whether the reference would resolve
    /// and whether the object it names will carry a component of `class_name`.
    virtual bool check_ref(const Json& ref, const char* class_name, std::string& r_error) const = 0;
};

/// Map from template parts to their copies, for references inside a copied template.
struct CopyMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    SceneObject* map(SceneObject* o) const {
        auto it = objects.find(o);
        return it == objects.end() ? o : it->second;
    }
    Component* map(Component* c) const {
        auto it = components.find(c);
        return it == components.end() ? c : it->second;
    }
};

/// How one field type is read from scene data, checked, dumped and copied.
template <class T, class = void> struct FieldCodec;

struct FieldInfo {
    std::string name;
    std::string type_name;
    /// Empty string when the value is acceptable, else what is wrong with it.
    std::function<std::string(const Json&, const FieldContext&)> check;
    std::function<void(Component&, const Json&, const FieldContext&)> load;
    std::function<Json(const Component&)> dump;
    std::function<void(const Component& from, Component& to, const CopyMap&)> copy;
    /// Gives reference fields their name for error messages.
    std::function<void(Component&)> bind;
    /// The component's own state: in the dump, but refused in scene data and not copied with
    /// a template (a copy starts from the class's defaults).
    bool is_private = false;
};

struct StaticInfo {
    std::string name;
    std::function<Json()> dump;
    const void* address = nullptr; ///< the value itself, for its round-state declaration
    bool constant = false;         ///< a constant: nothing to reset or keep
};

struct OperationInfo {
    std::string name;
    /// Calls it; an operation that takes an argument gets its default ("", 0).
    std::function<void(Component&)> call;
    /// Calls it with an argument written as text (animation events); an operation without
    /// parameters ignores it, a number parameter reads it (0 when it is not a number).
    std::function<void(Component&, const std::string&)> call_with;
};

class ClassInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    /// The class is one of the engine's own (a body, a renderer) rather than game script.
    bool engine_class = false;

    template <class C, class T> ClassInfo& field(const char* field_name, T C::*member);
    /// A field of the component's own state (see FieldInfo::is_private).
    template <class C, class T> ClassInfo& private_field(const char* field_name, T C::*member) {
        field(field_name, member);
        fields.back().is_private = true;
        return *this;
    }
    template <class T> ClassInfo& static_field(const char* field_name, T* value) {
        statics.push_back({field_name,
                           [value] { return FieldCodec<std::remove_const_t<T>>::dump(*value); },
                           value, std::is_const_v<T>});
        return *this;
    }
    /// Bounds every number of the field declared last (each component of a vector): a scene
    /// file with a value outside [lo, hi] is refused, so values that a physics library cannot
    /// take (a box 1e30 wide, a zero column count) never reach it.
    ClassInfo& range(double lo, double hi);
    template <class C> ClassInfo& operation(const char* op_name, void (C::*fn)()) {
        operations.push_back(
            {op_name, [fn](Component& c) { (static_cast<C&>(c).*fn)(); },
             [fn](Component& c, const std::string&) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }
    /// An operation with one argument (std::string, int or float), for animation events.
    template <class C, class A> ClassInfo& operation(const char* op_name, void (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        static_assert(std::is_same_v<Arg, std::string> || std::is_same_v<Arg, int> ||
                          std::is_same_v<Arg, float>,
                      "operation arguments are a string, an int or a float");
        auto with = [fn](Component& c, const std::string& text) {
            if constexpr (std::is_same_v<Arg, std::string>) {
                (static_cast<C&>(c).*fn)(text);
            } else {
                char* end = nullptr;
                const double v = std::strtod(text.c_str(), &end);
                const bool ok = end && end != text.c_str() && *end == 0;
                (static_cast<C&>(c).*fn)(static_cast<Arg>(ok ? v : 0));
            }
        };
        operations.push_back({op_name, [with](Component& c) { with(c, std::string()); }, with});
        return *this;
    }

    const FieldInfo* find_field(std::string_view n) const;
    const OperationInfo* find_operation(std::string_view n) const;

    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<OperationInfo> operations;
};

class Registry {
public:
    static Registry& get();

    template <class T> bool add(const char* class_name, bool engine_class = false) {
        ClassInfo info;
        info.name = class_name;
        info.engine_class = engine_class;
        info.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(ClassInfo & c) { T::describe(c); }) T::describe(info);
        add_info(std::move(info), typeid(T));
        return true;
    }
    const ClassInfo* find(std::string_view class_name) const;
    /// All classes, sorted by name.
    std::vector<const ClassInfo*> all() const;
    /// Creates a component of the class, with its fields bound; null for an unknown class.
    std::unique_ptr<Component> create(const ClassInfo& info) const;

private:
    void add_info(ClassInfo info, const std::type_info& type);
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> m_classes;
};

/// Registers a game component class (in its .cpp, inside the class's namespace).
#define ONESCREEN_COMPONENT(Class)                                                                 \
    [[maybe_unused]] static const bool onescreen_registered_##Class =                              \
        ::engine::Registry::get().add<Class>(#Class)
/// Registers one of the engine's own component classes.
#define ONESCREEN_ENGINE_COMPONENT(Class)                                                          \
    [[maybe_unused]] static const bool onescreen_registered_##Class =                              \
        ::engine::Registry::get().add<Class>(#Class, true)

// ---------------------------------------------------------------------------------------------
// Codecs

namespace detail {
inline std::string check_number(const Json& j, bool integer) {
    if (integer) {
        if (!j.is_number_integer()) {
            if (j.is_number_float()) {
                double d = j.get<double>();
                if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= INT_MAX) return "";
            }
            return "expected an integer";
        }
        if (j.is_number_unsigned()
                ? j.get<std::uint64_t>() > INT_MAX
                : (j.get<std::int64_t>() > INT_MAX || j.get<std::int64_t>() < INT_MIN))
            return "integer out of range";
        return "";
    }
    if (!j.is_number()) return "expected a number";
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return "number out of range";
    return "";
}
/// Empty when every number in `j` (a number or a list of them) lies within [lo, hi].
std::string check_range(const Json& j, double lo, double hi);
inline std::string check_floats(const Json& j, size_t lo, size_t hi, const char* what) {
    if (!j.is_array() || j.size() < lo || j.size() > hi) return std::string("expected ") + what;
    for (auto& e : j)
        if (auto err = check_number(e, false); !err.empty()) return err;
    return "";
}
} // namespace detail

template <> struct FieldCodec<bool> {
    static constexpr const char* type_name = "bool";
    static std::string check(const Json& j, const FieldContext&) {
        return j.is_boolean() ? "" : "expected true or false";
    }
    static void load(bool& v, const Json& j, const FieldContext&) { v = j.get<bool>(); }
    static Json dump(const bool& v) { return v; }
    static void copy(const bool& from, bool& to, const CopyMap&) { to = from; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* type_name = "int";
    static std::string check(const Json& j, const FieldContext&) {
        return detail::check_number(j, true);
    }
    static void load(T& v, const Json& j, const FieldContext&) {
        v = static_cast<T>(j.get<double>());
    }
    static Json dump(const T& v) { return v; }
    static void copy(const T& from, T& to, const CopyMap&) { to = from; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* type_name = "int";
    static std::string check(const Json& j, const FieldContext&) {
        return detail::check_number(j, true);
    }
    static void load(T& v, const Json& j, const FieldContext&) { v = static_cast<T>(j.get<int>()); }
    static Json dump(const T& v) { return static_cast<int>(v); }
    static void copy(const T& from, T& to, const CopyMap&) { to = from; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr const char* type_name = "float";
    static std::string check(const Json& j, const FieldContext&) {
        return detail::check_number(j, false);
    }
    static void load(T& v, const Json& j, const FieldContext&) { v = j.get<T>(); }
    static Json dump(const T& v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    static void copy(const T& from, T& to, const CopyMap&) { to = from; }
};

template <> struct FieldCodec<std::string> {
    static constexpr const char* type_name = "string";
    static std::string check(const Json& j, const FieldContext&) {
        return j.is_string() ? "" : "expected a string";
    }
    static void load(std::string& v, const Json& j, const FieldContext&) {
        v = j.get<std::string>();
    }
    static Json dump(const std::string& v) { return v; }
    static void copy(const std::string& from, std::string& to, const CopyMap&) { to = from; }
};

template <> struct FieldCodec<Vec2> {
    static constexpr const char* type_name = "vector2";
    static std::string check(const Json& j, const FieldContext&) {
        return detail::check_floats(j, 2, 2, "[x, y]");
    }
    static void load(Vec2& v, const Json& j, const FieldContext&) {
        v = {j[0].get<float>(), j[1].get<float>()};
    }
    static Json dump(const Vec2& v) { return Json::array({v.x, v.y}); }
    static void copy(const Vec2& from, Vec2& to, const CopyMap&) { to = from; }
};

template <> struct FieldCodec<Vec3> {
    static constexpr const char* type_name = "vector3";
    static std::string check(const Json& j, const FieldContext&) {
        return detail::check_floats(j, 3, 3, "[x, y, z]");
    }
    static void load(Vec3& v, const Json& j, const FieldContext&) {
        v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    static Json dump(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static void copy(const Vec3& from, Vec3& to, const CopyMap&) { to = from; }
};

/// A counted field reads, dumps and copies as its value; loading and copying count as writes.
template <class T, class Counter> struct FieldCodec<Tracked<T, Counter>> {
    static constexpr const char* type_name = FieldCodec<T>::type_name;
    static std::string check(const Json& j, const FieldContext& ctx) {
        return FieldCodec<T>::check(j, ctx);
    }
    static void load(Tracked<T, Counter>& v, const Json& j, const FieldContext& ctx) {
        T value = v;
        FieldCodec<T>::load(value, j, ctx);
        v = value;
    }
    static Json dump(const Tracked<T, Counter>& v) { return FieldCodec<T>::dump(v.get()); }
    static void copy(const Tracked<T, Counter>& from, Tracked<T, Counter>& to, const CopyMap& m) {
        T value = to;
        FieldCodec<T>::copy(from.get(), value, m);
        to = value;
    }
};

/// Rotations are written as Euler angles in degrees.
template <> struct FieldCodec<Quat> {
    static constexpr const char* type_name = "rotation";
    static std::string check(const Json& j, const FieldContext&) {
        return detail::check_floats(j, 3, 3, "Euler angles [x, y, z]");
    }
    static void load(Quat& v, const Json& j, const FieldContext&) {
        v = Quat::euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }
    static Json dump(const Quat& q) {
        Vec3 e = q.euler_angles();
        return Json::array({e.x, e.y, e.z});
    }
    static void copy(const Quat& from, Quat& to, const CopyMap&) { to = from; }
};

/// Colours: [r, g, b] or [r, g, b, a], each 0..1, or a "#rrggbb" / "#rrggbbaa" string.
template <> struct FieldCodec<Color> {
    static constexpr const char* type_name = "colour";
    static std::string check(const Json& j, const FieldContext&);
    static void load(Color& v, const Json& j, const FieldContext&);
    static Json dump(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static void copy(const Color& from, Color& to, const CopyMap&) { to = from; }
};

/// Object references: {"object": "path"}, {"template": "name/path"} or null.
template <> struct FieldCodec<Ref<SceneObject>> {
    static constexpr const char* type_name = "object reference";
    static std::string check(const Json& j, const FieldContext& ctx) {
        if (j.is_null()) return "";
        std::string err;
        ctx.check_ref(j, nullptr, err);
        return err;
    }
    static void load(Ref<SceneObject>& v, const Json& j, const FieldContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        std::string err;
        v.reset(ctx.resolve(j, err));
    }
    static Json dump(const Ref<SceneObject>& v);
    static void copy(const Ref<SceneObject>& from, Ref<SceneObject>& to, const CopyMap& m) {
        to.reset(from.raw() ? m.map(from.raw()) : nullptr);
    }
};

Json dump_component_ref(const Component* c, bool destroyed);
const char* registered_name_of(const std::type_info& t);

/// Component references: {"component": "Class", "object": "path"} (or "template"), or null.
template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr const char* type_name = "component reference";
    static std::string check(const Json& j, const FieldContext& ctx) {
        if (j.is_null()) return "";
        if (!j.is_object() || !j.contains("component") || !j["component"].is_string())
            return "expected {\"component\": class, \"object\": path}";
        std::string cls = j["component"].get<std::string>();
        std::string err;
        ctx.check_ref(j, cls.c_str(), err);
        if (!err.empty()) return err;
        if (!accepts(cls)) return "a " + cls + " is not a " + describe_target();
        return "";
    }
    static void load(Ref<T>& v, const Json& j, const FieldContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        std::string err;
        SceneObject* o = ctx.resolve(j, err);
        if (!o) return;
        std::string cls = j["component"].get<std::string>();
        for (auto& c : o->components())
            if (c->class_name() == cls)
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    v.reset(t);
                    return;
                }
    }
    static Json dump(const Ref<T>& v) {
        return dump_component_ref(v.raw_unchecked() && v.raw() ? v.raw() : nullptr, v.destroyed());
    }
    static void copy(const Ref<T>& from, Ref<T>& to, const CopyMap& m) {
        T* src = from.raw();
        to.reset(src ? dynamic_cast<T*>(m.map(static_cast<Component*>(src))) : nullptr);
    }

private:
    static bool accepts(const std::string& cls);
    static std::string describe_target() {
        if constexpr (std::is_same_v<T, Component>) {
            return "component";
        } else {
            const char* n = registered_name_of(typeid(T));
            return n ? n : "component of the expected class";
        }
    }
};

bool registry_class_is(const std::string& cls, const std::function<bool(Component*)>& test);

template <class T>
bool FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::accepts(
    const std::string& cls) {
    return registry_class_is(cls, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
}

template <class E> struct FieldCodec<std::vector<E>> {
    static constexpr const char* type_name = "list";
    static std::string check(const Json& j, const FieldContext& ctx) {
        if (!j.is_array()) return "expected a list";
        for (size_t i = 0; i < j.size(); ++i)
            if (auto err = FieldCodec<E>::check(j[i], ctx); !err.empty())
                return "item " + std::to_string(i) + ": " + err;
        return "";
    }
    static void load(std::vector<E>& v, const Json& j, const FieldContext& ctx) {
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<E>::load(v[i], j[i], ctx);
    }
    static Json dump(const std::vector<E>& v) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(FieldCodec<E>::dump(e));
        return out;
    }
    static void copy(const std::vector<E>& from, std::vector<E>& to, const CopyMap& m) {
        to.resize(from.size());
        for (size_t i = 0; i < from.size(); ++i) FieldCodec<E>::copy(from[i], to[i], m);
    }
};

/// Optional values: null when empty.
template <class T> struct FieldCodec<std::optional<T>> {
    static constexpr const char* type_name = FieldCodec<T>::type_name;
    static std::string check(const Json& j, const FieldContext& ctx) {
        return j.is_null() ? "" : FieldCodec<T>::check(j, ctx);
    }
    static void load(std::optional<T>& v, const Json& j, const FieldContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        FieldCodec<T>::load(v.emplace(), j, ctx);
    }
    static Json dump(const std::optional<T>& v) {
        return v ? FieldCodec<T>::dump(*v) : Json(nullptr);
    }
    static void copy(const std::optional<T>& from, std::optional<T>& to, const CopyMap& m) {
        to.reset();
        if (from) FieldCodec<T>::copy(*from, to.emplace(), m);
    }
};

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {};

template <class C, class T> ClassInfo& ClassInfo::field(const char* field_name, T C::*member) {
    FieldInfo f;
    f.name = field_name;
    f.type_name = FieldCodec<T>::type_name;
    f.check = [](const Json& j, const FieldContext& ctx) { return FieldCodec<T>::check(j, ctx); };
    f.load = [member](Component& c, const Json& j, const FieldContext& ctx) {
        FieldCodec<T>::load(static_cast<C&>(c).*member, j, ctx);
    };
    f.dump = [member](const Component& c) {
        return FieldCodec<T>::dump(static_cast<const C&>(c).*member);
    };
    f.copy = [member](const Component& from, Component& to, const CopyMap& m) {
        FieldCodec<T>::copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, m);
    };
    // The name string lives in the registry for the whole run.
    f.bind = [member, field_name](Component& c) {
        if constexpr (IsRef<T>::value) {
            (static_cast<C&>(c).*member).set_field(field_name);
        } else if constexpr (requires(T t) { t.begin()->set_field(field_name); }) {
            for (auto& r : static_cast<C&>(c).*member) r.set_field(field_name);
        }
    };
    fields.push_back(std::move(f));
    return *this;
}

template <class T> T* SceneObject::add_component() {
    // Registered classes go through the registry so their fields are bound and named.
    if (const char* n = registered_name_of(typeid(T))) {
        if (const ClassInfo* info = Registry::get().find(n))
            return static_cast<T*>(attach(Registry::get().create(*info), info));
    }
    return static_cast<T*>(attach(std::unique_ptr<Component>(new T()), nullptr));
}

} // namespace engine
