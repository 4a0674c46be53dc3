// SPDX-License-Identifier: MIT
#include "engine/services/ease.hpp"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Turns tween progress into an eased factor and converts curves to and from their names and
// indices. ease() settles both ends itself and hands evaluate() only values strictly between 0 and
// 1; there, most curves are built from their in form by mirroring. The enum value doubles as the
// index into the name table, and the scene-data codec at the end goes through the same
// conversions.
constexpr double k_pi_d = 3.14159265358979323846;

// Overshoot of the back curves: about 10 % past the end.
constexpr double k_back = 1.70158;
// Period of the elastic curves (in-out stretches it by 1.5).
constexpr double k_elastic_period = 0.3;

// Four parabolas of the same steepness that join at height 1. Since n is d squared, the first arc
// reaches 1 at t = 1/d. The second is centred at 1.5/d and is 0.5/d wide on each side, so it
// starts at 0.25 + 0.75 = 1 as well.
double out_bounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The shift s is a quarter period, which puts the sine at its peak when t = 1, so the curve ends
// at exactly -1 * sin(-pi/2) = 1.
double in_elastic(double t, double period) {
    const double s = period / 4;
    return -std::pow(2.0, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * k_pi_d / period);
}

// At t = 0 the quarter-period shift gives sin(-pi/2) + 1 = 0, so the curve starts without a jump.
double out_elastic(double t, double period) {
    const double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * k_pi_d / period) + 1;
}

// In-out curves from an in curve: the first half runs it, the second half mirrors it.
template <class F> double in_out(double t, F in) {
    // With the quadratic curve, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 =
    // 0.875. The halves meet at 0.5 because an in curve is 1 at 1.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double evaluate(Ease curve, double t) {
    auto pow_in = [](int n) { return [n](double x) { return std::pow(x, n); }; };
    auto sine_in = [](double x) { return 1 - std::cos(x * k_pi_d / 2); };
    // The power alone would give 2^-10, about 0.001, at 0 instead of 0.
    auto expo_in = [](double x) { return x == 0 ? 0.0 : std::pow(2.0, 10 * (x - 1)); };
    auto circ_in = [](double x) { return 1 - std::sqrt(1 - x * x); };
    auto bounce_in = [](double x) { return 1 - out_bounce(1 - x); };
    auto back_in = [](double s) { return [s](double x) { return x * x * ((s + 1) * x - s); }; };
    // Runs an in curve backwards from the end: quadratic at 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    auto out = [](auto in, double x) { return 1 - in(1 - x); };

    switch (curve) {
    case Ease::linear:
        return t;
    case Ease::in_quad:
        return pow_in(2)(t);
    case Ease::out_quad:
        return out(pow_in(2), t);
    case Ease::in_out_quad:
        return in_out(t, pow_in(2));
    case Ease::in_cubic:
        return pow_in(3)(t);
    case Ease::out_cubic:
        return out(pow_in(3), t);
    case Ease::in_out_cubic:
        return in_out(t, pow_in(3));
    case Ease::in_quart:
        return pow_in(4)(t);
    case Ease::out_quart:
        return out(pow_in(4), t);
    case Ease::in_out_quart:
        return in_out(t, pow_in(4));
    case Ease::in_quint:
        return pow_in(5)(t);
    case Ease::out_quint:
        return out(pow_in(5), t);
    case Ease::in_out_quint:
        return in_out(t, pow_in(5));
    case Ease::in_sine:
        return sine_in(t);
    case Ease::out_sine:
        return std::sin(t * k_pi_d / 2);
    case Ease::in_out_sine:
        return -(std::cos(k_pi_d * t) - 1) / 2;
    case Ease::in_expo:
        return expo_in(t);
    case Ease::out_expo:
        return t == 1 ? 1.0 : 1 - std::pow(2.0, -10 * t);
    case Ease::in_out_expo:
        return in_out(t, expo_in);
    case Ease::in_circ:
        return circ_in(t);
    case Ease::out_circ:
        return out(circ_in, t);
    case Ease::in_out_circ:
        return in_out(t, circ_in);
    case Ease::in_bounce:
        return bounce_in(t);
    case Ease::out_bounce:
        return out_bounce(t);
    case Ease::in_out_bounce:
        return in_out(t, bounce_in);
    case Ease::in_back:
        return back_in(k_back)(t);
    case Ease::out_back:
        return out(back_in(k_back), t);
    case Ease::in_out_back:
        // in_out halves the overshoot of the curve it is given, so a larger constant (about 2.59)
        // brings it back to about 10 %.
        return in_out(t, back_in(k_back * 1.525));
    case Ease::in_elastic:
        return in_elastic(t, k_elastic_period);
    case Ease::out_elastic:
        return out_elastic(t, k_elastic_period);
    case Ease::in_out_elastic:
        return in_out(t, [](double x) { return in_elastic(x, k_elastic_period * 1.5); });
    // The power of 1 - t fades the sine out and the last factor falls from 2.2 to 1, so only t
    // itself is left at the end. Progress above 1 would raise a negative number to a fractional
    // power and give NaN.
    case Ease::spring:
        // A damped wobble that overshoots the end a few times before settling.
        return (std::sin(t * k_pi_d * (0.2 + 2.5 * t * t * t)) * std::pow(1 - t, 2.2) + t) *
               (1 + 1.2 * (1 - t));
    }
    // A value outside the enum matches no case and runs as linear.
    return t;
}

// Must follow the order of Ease. The array size is fixed by k_ease_count, so a forgotten entry
// would compile and leave an empty name at the end.
constexpr std::array<std::string_view, k_ease_count> k_names = {
    "linear",         "in_quad",  "out_quad",  "in_out_quad",  "in_cubic",   "out_cubic",
    "in_out_cubic",   "in_quart", "out_quart", "in_out_quart", "in_quint",   "out_quint",
    "in_out_quint",   "in_sine",  "out_sine",  "in_out_sine",  "in_expo",    "out_expo",
    "in_out_expo",    "in_circ",  "out_circ",  "in_out_circ",  "in_bounce",  "out_bounce",
    "in_out_bounce",  "in_back",  "out_back",  "in_out_back",  "in_elastic", "out_elastic",
    "in_out_elastic", "spring",
};

} // namespace

// NaN fails the first comparison too, so it yields 0 and does not reach the curves.
float ease(Ease curve, float t) {
    // The ends are exact for every curve, so a finished tween lands on its target.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return static_cast<float>(evaluate(curve, t));
}

std::string_view to_string(Ease curve) {
    const int i = static_cast<int>(curve);
    return i >= 0 && i < k_ease_count ? k_names[i] : "linear";
}

std::optional<Ease> ease_from_string(std::string_view name) {
    for (int i = 0; i < k_ease_count; ++i) {
        if (k_names[i] == name) return static_cast<Ease>(i);
    }
    return std::nullopt;
}

std::optional<Ease> ease_from_index(int index) {
    if (index < 0 || index >= k_ease_count) return std::nullopt;
    return static_cast<Ease>(index);
}

namespace {
// Strings go by name only; "26" in quotes is not taken as an index.
std::optional<Ease> ease_from_json(const Json& j) {
    if (j.is_string()) return ease_from_string(j.get<std::string>());
    if (!detail::check_number(j, true).empty()) return std::nullopt;
    return ease_from_index(static_cast<int>(j.get<double>()));
}
} // namespace

// Uses the same conversion as load, so whatever passes here loads as the curve it names.
std::string FieldCodec<Ease>::check(const Json& j, const FieldContext&) {
    if (ease_from_json(j)) return "";
    if (j.is_string()) return "unknown ease curve \"" + j.get<std::string>() + "\"";
    return "expected an ease curve name (\"linear\", \"out_back\", ...) or its index 0.." +
           std::to_string(k_ease_count - 1);
}

void FieldCodec<Ease>::load(Ease& v, const Json& j, const FieldContext&) {
    v = ease_from_json(j).value_or(Ease::linear);
}

} // namespace engine
