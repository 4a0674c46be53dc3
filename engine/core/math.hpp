// SPDX-License-Identifier: MIT
// Vectors, rotations and colours, with the game's conventions: y up, +z forward, +x right,
// angles in degrees; Euler angles applied z, then x, then y about the fixed world axes.
#pragma once

#include <cmath>
#include <string>

namespace engine {

constexpr float k_pi = 3.14159265358979323846f;
constexpr float k_deg2rad = k_pi / 180.0f;
constexpr float k_rad2deg = 180.0f / k_pi;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    /// Engine equality: squared distance below 1e-10.
    bool operator==(Vec2 o) const;
    bool operator!=(Vec2 o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float sqr_length() const { return x * x + y * y; }
    /// Zero vector when shorter than 1e-5.
    Vec2 normalized() const;
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }
    Vec3& operator/=(float s) { return *this = *this / s; }
    /// Engine equality: squared distance below 1e-10.
    bool operator==(Vec3 o) const;
    bool operator!=(Vec3 o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqr_length() const { return x * x + y * y + z * z; }
    /// Zero vector when shorter than 1e-5.
    Vec3 normalized() const;
    constexpr Vec2 xy() const { return {x, y}; }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
inline float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
/// Unsigned angle in degrees between two directions (0 when either is near zero).
float angle_between(Vec3 a, Vec3 b);
/// Signed angle in degrees from a to b, counter-clockwise positive.
float signed_angle(Vec2 a, Vec2 b);
Vec3 project_on_plane(Vec3 v, Vec3 normal);
Vec3 clamp_length(Vec3 v, float max_length);

/// Unit quaternion rotation (x, y, z, w).
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    /// Rotation of `degrees` about `axis` (right-handed about the axis in our frame).
    static Quat angle_axis(float degrees, Vec3 axis);
    /// Euler angles in degrees, applied z first, then x, then y (world axes).
    static Quat euler(Vec3 degrees);
    static Quat euler(float x, float y, float z) { return euler({x, y, z}); }
    /// Rotation whose forward (+z) looks along `forward` with `up` as near up as possible.
    /// A zero direction gives the identity.
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
    /// Shortest rotation taking direction `from` to direction `to`.
    static Quat from_to(Vec3 from, Vec3 to);

    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    /// Engine equality: |dot| above 1 - 1e-6.
    bool operator==(Quat o) const;
    bool operator!=(Quat o) const { return !(*this == o); }

    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    /// Euler angles in degrees, each in [0, 360).
    Vec3 euler_angles() const;
    Vec3 forward() const { return *this * Vec3::forward(); }
    Vec3 up() const { return *this * Vec3::up(); }
    Vec3 right() const { return *this * Vec3::right(); }
};
constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
/// Angle in degrees between two rotations.
float angle_between(Quat a, Quat b);
/// Spherical interpolation; t clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
/// Step from a towards b by at most `max_degrees`.
Quat rotate_towards(Quat a, Quat b, float max_degrees);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color& o) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// A half-line from `origin` along the unit `direction`.
struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};
    Vec3 at(float distance) const { return origin + direction * distance; }
};

// Scalar helpers.
inline float clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float clamp01(float v) { return clamp(v, 0.0f, 1.0f); }
/// Linear interpolation with t clamped to [0, 1].
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverse_lerp(float a, float b, float v);
/// Exactly the target when within `max_delta` of it.
float move_towards(float current, float target, float max_delta);
/// Shortest signed difference from a to b in degrees, in [-180, 180).
float delta_angle(float a, float b);
float lerp_angle(float a, float b, float t);
float move_towards_angle(float current, float target, float max_delta);
/// Value wrapped into [0, 360).
float wrap_degrees(float degrees);
/// Ping-pong of t between 0 and length.
float ping_pong(float t, float length);
inline float sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1e-6f);
}

Vec2 lerp(Vec2 a, Vec2 b, float t);
Vec3 lerp(Vec3 a, Vec3 b, float t);
Vec3 lerp_unclamped(Vec3 a, Vec3 b, float t);
Color lerp(const Color& a, const Color& b, float t);
/// Spherical interpolation of directions (lengths interpolated linearly); t clamped.
Vec3 slerp(Vec3 a, Vec3 b, float t);
/// Exactly the target when within `max_distance` (or when the distance is zero).
Vec2 move_towards(Vec2 current, Vec2 target, float max_distance);
Vec3 move_towards(Vec3 current, Vec3 target, float max_distance);

std::string to_string(Vec2 v);
std::string to_string(Vec3 v);
std::string to_string(Quat q);

} // namespace engine
