// SPDX-License-Identifier: MIT
#include "engine/core/math.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {

// Implements the vector, quaternion, angle and colour maths behind math.hpp as functions without
// shared state. Angles are degrees at the interface and radians only around the trigonometric
// calls. Larger operations build on smaller ones: euler() composes angle_axis() turns,
// look_rotation() goes through from_basis(), and rotate_towards() measures with angle_between()
// and moves with slerp(). Degenerate input, such as a near-zero axis, gets a fixed fallback
// instead of a division by zero.
bool Vec2::operator==(Vec2 o) const { return (*this - o).sqr_length() < 1e-10f; }
bool Vec3::operator==(Vec3 o) const { return (*this - o).sqr_length() < 1e-10f; }

Vec2 Vec2::normalized() const {
    float l = length();
    return l > 1e-5f ? *this / l : Vec2{};
}

Vec3 Vec3::normalized() const {
    float l = length();
    return l > 1e-5f ? *this / l : Vec3{};
}

float angle_between(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.sqr_length() * b.sqr_length());
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos would give NaN; hence the clamp.
    return std::acos(clamp(dot(a, b) / d, -1, 1)) * k_rad2deg;
}

float signed_angle(Vec2 a, Vec2 b) {
    // Cross over dot needs no unit vectors, as both scale alike. From (1, 0) to (0, 1) this is
    // atan2(1, 0), or +90.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * k_rad2deg;
}

Vec3 project_on_plane(Vec3 v, Vec3 n) {
    float nn = n.sqr_length();
    if (nn < 1e-15f) return v;
    // Dividing by the squared length lets n have any length: v = (1, 2, 3) and n = (0, 2, 0) give
    // (1, 0, 3).
    return v - n * (dot(v, n) / nn);
}

Vec3 clamp_length(Vec3 v, float max_length) {
    float l = v.length();
    return l > max_length && l > 0 ? v * (max_length / l) : v;
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    if (n.sqr_length() == 0) return identity();
    // A quaternion stores the half angle: 90 degrees about y gives about (0, 0.707, 0, 0.707).
    float h = degrees * k_deg2rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::euler(Vec3 d) {
    // z first, then x, then y, about the world axes: q = qy * qx * qz.
    return angle_axis(d.y, Vec3::up()) * angle_axis(d.x, Vec3::right()) *
           angle_axis(d.z, Vec3::forward());
}

namespace {

Quat from_basis(Vec3 c0, Vec3 c1, Vec3 c2) {
    // Columns are the images of +x, +y, +z.
    float m00 = c0.x, m10 = c0.y, m20 = c0.z;
    float m01 = c1.x, m11 = c1.y, m21 = c1.z;
    float m02 = c2.x, m12 = c2.y, m22 = c2.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by a component known to be large. A half turn about x has trace -1,
    // which would make the first divisor zero; the second branch gets s = 4 and x = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
    Vec3 z = forward.normalized();
    if (z.sqr_length() == 0) return identity();
    Vec3 x = cross(up, z).normalized();
    if (x.sqr_length() == 0) {
        // Looking along up: any right-angle axis will do, keep it stable.
        x = cross(std::fabs(z.y) < 0.99f ? Vec3::up() : Vec3::forward(), z).normalized();
        if (x.sqr_length() == 0) x = Vec3::right();
    }
    // Recomputed from z and x, so the basis is orthonormal even if the given up isn't
    // perpendicular to forward.
    Vec3 y = cross(z, x);
    return from_basis(x, y, z);
}

Quat Quat::from_to(Vec3 from, Vec3 to) {
    Vec3 a = from.normalized(), b = to.normalized();
    if (a.sqr_length() == 0 || b.sqr_length() == 0) return identity();
    float d = dot(a, b);
    if (d > 1 - 1e-7f) return identity();
    // Opposite directions have no cross product to turn about, so a half turn about any
    // perpendicular axis is used; up replaces right when a lies along x.
    if (d < -1 + 1e-7f) {
        Vec3 axis = cross(Vec3::right(), a);
        if (axis.sqr_length() < 1e-6f) axis = cross(Vec3::up(), a);
        return angle_axis(180, axis);
    }
    Vec3 c = cross(a, b);
    // Since 1 + cos = 2cos² of the half angle, normalising gives the half-angle quaternion without
    // trigonometry.
    return Quat{c.x, c.y, c.z, 1 + d}.normalized();
}

// The product applies o first, then this rotation.
Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    // This shortcut for q * v * inverse(q) holds only for unit quaternions.
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// The absolute value is needed because q and -q are the same rotation.
bool Quat::operator==(Quat o) const { return std::fabs(dot(*this, o)) > 1 - 1e-6f; }

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return identity();
    return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::euler_angles() const {
    float m12 = 2 * (y * z - x * w);
    float sx = clamp(-m12, -1, 1);
    float ex = std::asin(sx), ey, ez;
    // Near ±90 degrees of x, the y and z turns share an axis, so z is set to 0 and y carries both:
    // euler(90, 30, 10) reads back as about (90, 20, 0).
    if (std::fabs(sx) < 0.9999f) {
        float m02 = 2 * (x * z + y * w), m22 = 1 - 2 * (x * x + y * y);
        float m10 = 2 * (x * y + z * w), m11 = 1 - 2 * (x * x + z * z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        float m20 = 2 * (x * z - y * w), m00 = 1 - 2 * (y * y + z * z);
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    return {wrap_degrees(ex * k_rad2deg), wrap_degrees(ey * k_rad2deg),
            wrap_degrees(ez * k_rad2deg)};
}

float angle_between(Quat a, Quat b) {
    float d = std::fabs(dot(a, b));
    if (d > 1 - 1e-6f) return 0;
    return 2 * std::acos(clamp(d, 0, 1)) * k_rad2deg;
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // Negating b keeps its rotation but takes the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 3.6 degrees of rotation sin(th) gets too small to divide by, so a normalised
    // linear blend is used.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quat rotate_towards(Quat a, Quat b, float max_degrees) {
    float angle = angle_between(a, b);
    if (angle == 0) return b;
    // The step becomes a fraction of the arc: 30 of 90 degrees gives t = 1/3. Equal rotations
    // returned above, so angle isn't zero.
    return slerp(a, b, std::min(1.0f, max_degrees / angle));
}

float inverse_lerp(float a, float b, float v) {
    if (a == b) return 0;
    return clamp01((v - a) / (b - a));
}

float move_towards(float current, float target, float max_delta) {
    if (std::fabs(target - current) <= max_delta) return target;
    return current + sign(target - current) * max_delta;
}

float wrap_degrees(float d) {
    float r = std::fmod(d, 360.0f);
    // fmod keeps the sign, so -90 becomes 270. A tiny negative value plus 360 can round to 360
    // itself, which the next line folds to 0.
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r == 0 ? 0.0f : r; // no -0 in read-backs
}

float delta_angle(float a, float b) {
    float d = wrap_degrees(b - a);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, returned as -20.
    // Exactly 180 becomes -180.
    return d >= 180 ? d - 360 : d;
}

// The result isn't wrapped: halfway from 350 to 10 is 360.
float lerp_angle(float a, float b, float t) { return a + delta_angle(a, b) * clamp01(t); }

float move_towards_angle(float current, float target, float max_delta) {
    float d = delta_angle(current, target);
    if (-max_delta < d && d < max_delta) return target;
    // Aims at the target's equivalent nearest to current, so a step of 15 from 350 towards 10
    // gives 365, not a long way back.
    return move_towards(current, current + d, max_delta);
}

float ping_pong(float t, float length) {
    if (length <= 0) return 0;
    // One full cycle is twice the length: t = 4 with length 3 gives 3 - |4 - 3| = 2. Negative t
    // mirrors positive t.
    float r = std::fmod(std::fabs(t), length * 2);
    return length - std::fabs(r - length);
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Color lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    float la = a.length(), lb = b.length();
    // A near-zero vector has no direction to turn, so the blend is linear.
    if (la < 1e-6f || lb < 1e-6f) return lerp(a, b, t);
    Vec3 na = a / la, nb = b / lb;
    float d = clamp(dot(na, nb), -1, 1);
    float th = std::acos(d);
    float len = la + (lb - la) * t;
    if (th < 1e-4f) return lerp(a, b, t);
    Vec3 dir;
    // sin(th) nears zero here too, so the weights below can't be used.
    if (d < -1 + 1e-6f) {
        // Opposite: turn about any perpendicular axis.
        Vec3 axis = cross(na, Vec3::up());
        if (axis.sqr_length() < 1e-6f) axis = cross(na, Vec3::right());
        dir = Quat::angle_axis(180 * t, axis) * na;
    } else {
        float s = std::sin(th);
        dir = na * (std::sin((1 - t) * th) / s) + nb * (std::sin(t * th) / s);
    }
    return dir * len;
}

Vec2 move_towards(Vec2 current, Vec2 target, float max_distance) {
    Vec2 d = target - current;
    float l = d.length();
    // The zero test also covers a negative max_distance, where d / l would be 0 / 0.
    if (l <= max_distance || l == 0) return target;
    return current + d / l * max_distance;
}

Vec3 move_towards(Vec3 current, Vec3 target, float max_distance) {
    Vec3 d = target - current;
    float l = d.length();
    if (l <= max_distance || l == 0) return target;
    return current + d / l * max_distance;
}

std::string to_string(Vec2 v) {
    char b[64];
    // snprintf cuts off text that doesn't fit; a component near the float limit alone takes over
    // 40 characters.
    std::snprintf(b, sizeof b, "(%.2f, %.2f)", v.x, v.y);
    return b;
}
std::string to_string(Vec3 v) {
    char b[96];
    std::snprintf(b, sizeof b, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return b;
}
std::string to_string(Quat q) {
    char b[128];
    std::snprintf(b, sizeof b, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return b;
}

} // namespace engine
