// SPDX-License-Identifier: MIT
// Ease curves for tweens: linear, the standard easing equations (quadratic, cubic, quartic,
// quintic, sine, exponential, circular, bounce, back, elastic; each in, out and in-out) and
// spring. Each maps progress t in [0, 1] to a factor that is 0 at t = 0 and 1 at t = 1; back,
// elastic and spring overshoot in between.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/registry.hpp"

namespace engine {

/// Ease curve of a tween. The order is fixed: older scene files store the index.
enum class Ease {
    linear,
    in_quad,
    out_quad,
    in_out_quad,
    in_cubic,
    out_cubic,
    in_out_cubic,
    in_quart,
    out_quart,
    in_out_quart,
    in_quint,
    out_quint,
    in_out_quint,
    in_sine,
    out_sine,
    in_out_sine,
    in_expo,
    out_expo,
    in_out_expo,
    in_circ,
    out_circ,
    in_out_circ,
    in_bounce,
    out_bounce,
    in_out_bounce,
    in_back,
    out_back,
    in_out_back,
    in_elastic,
    out_elastic,
    in_out_elastic,
    spring,
};

/// Number of curves in Ease.
constexpr int k_ease_count = static_cast<int>(Ease::spring) + 1;

/// The curve's factor at progress `t` (clamped to [0, 1]): exactly 0 at 0 and 1 at 1.
float ease(Ease curve, float t);

/// Name of a curve as scene files write it ("linear", "in_out_quad", "spring", ...).
std::string_view to_string(Ease curve);

/// Curve of a name written as to_string gives it; empty for an unknown name.
std::optional<Ease> ease_from_string(std::string_view name);

/// Curve of a stored index; empty when out of range.
std::optional<Ease> ease_from_index(int index);

/// Scene data: the curve's name ("out_back") or its index (26); dumped as the name. Declared
/// beside Ease so that every class with an Ease field reads it this way, never as a bare int.
template <> struct FieldCodec<Ease> {
    static constexpr const char* type_name = "ease curve";
    static std::string check(const Json& j, const FieldContext&);
    static void load(Ease& v, const Json& j, const FieldContext&);
    static Json dump(const Ease& v) { return std::string(to_string(v)); }
    static void copy(const Ease& from, Ease& to, const CopyMap&) { to = from; }
};

} // namespace engine
