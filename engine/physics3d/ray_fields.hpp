// SPDX-License-Identifier: MIT
// Scene-data codecs for components that keep a ray or a ray-cast hit in a field: a ray is
// written {"origin": [x, y, z], "direction": [x, y, z]}; a hit is made at run time only (the
// scene gives null) and is dumped as {"hit", "point", "normal", "distance"}, never through the
// pointers it holds, which may outlive what they name.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace engine {

template <> struct FieldCodec<Ray> {
    static constexpr const char* type_name = "ray";
    static std::string check(const Json& j, const FieldContext&) {
        if (!j.is_object() || !j.contains("origin") || !j.contains("direction") || j.size() != 2)
            return "expected {\"origin\": [x, y, z], \"direction\": [x, y, z]}";
        if (auto e = detail::check_floats(j["origin"], 3, 3, "origin [x, y, z]"); !e.empty())
            return e;
        return detail::check_floats(j["direction"], 3, 3, "direction [x, y, z]");
    }
    static void load(Ray& v, const Json& j, const FieldContext& ctx) {
        FieldCodec<Vec3>::load(v.origin, j["origin"], ctx);
        FieldCodec<Vec3>::load(v.direction, j["direction"], ctx);
    }
    static Json dump(const Ray& v) {
        return {{"origin", FieldCodec<Vec3>::dump(v.origin)},
                {"direction", FieldCodec<Vec3>::dump(v.direction)}};
    }
    static void copy(const Ray& from, Ray& to, const CopyMap&) { to = from; }
};

template <> struct FieldCodec<RayHit> {
    static constexpr const char* type_name = "ray hit";
    static std::string check(const Json& j, const FieldContext&) {
        return j.is_null() ? "" : "expected null: a hit is made at run time";
    }
    static void load(RayHit& v, const Json&, const FieldContext&) { v = {}; }
    static Json dump(const RayHit& v) {
        return {{"hit", v.collider != nullptr},
                {"point", FieldCodec<Vec3>::dump(v.point)},
                {"normal", FieldCodec<Vec3>::dump(v.normal)},
                {"distance", v.distance}};
    }
    /// A copy has hit nothing yet.
    static void copy(const RayHit&, RayHit& to, const CopyMap&) { to = {}; }
};

} // namespace engine
