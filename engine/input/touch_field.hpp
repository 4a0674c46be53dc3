// SPDX-License-Identifier: MIT
// Scene-data codec for components that keep the last touch they read in a field: made at run
// time only (the scene gives null), dumped as {"id", "phase", "position", "delta"}.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"

namespace engine {

template <> struct FieldCodec<Touch> {
    static constexpr const char* type_name = "touch";
    static std::string check(const Json& j, const FieldContext&) {
        return j.is_null() ? "" : "expected null: a touch is read at run time";
    }
    static void load(Touch& v, const Json&, const FieldContext&) { v = {}; }
    static Json dump(const Touch& v) {
        static constexpr const char* phases[] = {"began", "moved", "stationary", "ended",
                                                 "cancelled"};
        return {{"id", v.id},
                {"phase", phases[static_cast<int>(v.phase)]},
                {"position", FieldCodec<Vec2>::dump(v.position)},
                {"delta", FieldCodec<Vec2>::dump(v.delta)}};
    }
    /// A copy has read no touch yet.
    static void copy(const Touch&, Touch& to, const CopyMap&) { to = {}; }
};

} // namespace engine
