// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/core/math.hpp"

using namespace engine;

namespace {

// Pins down the engine's rotation conventions, interpolation, tolerances and angle helpers with
// small cases that have known answers. Rotations are mostly checked by turning a vector or reading
// angles back, since one rotation can be written as two different quaternions. This helper
// compares vectors one component at a time, so a failure shows which axis is off, and its
// tolerance can be widened for values in degrees.
void expect_vec(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace

TEST(Math, EulerConventions) {
    struct Case {
        const char* name;
        Vec3 euler, in, out;
    };
    // Single-axis rows fix the sign of each turn. The row with three turns depends on their order
    // as well.
    const Case cases[] = {
        {"pitch sends forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {"yaw turns +z to +x", {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"roll turns +x to +y", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first, then x, then y: +x rolls to +y, pitch leaves +y... turned to +z, yaw to +x.
        {"order z then x then y", {90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {"yaw of 180 reverses forward", {0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_vec(Quat::euler(c.euler) * c.in, c.out);
    }
}

TEST(Math, EulerReadBackIsNormalised) {
    struct Case {
        const char* name;
        Vec3 in, out;
    };
    const Case cases[] = {
        {"negative wraps", {0, -90, 0}, {0, 270, 0}},
        {"over 360 wraps", {0, 370, 0}, {0, 10, 0}},
        {"mixed", {30, 45, 60}, {30, 45, 60}},
        {"negative pitch", {-30, 0, 0}, {330, 0, 0}},
        {"zero is not minus zero", {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes from angles to a quaternion and back, so the result is the engine's own choice of
        // range and not the input returned: -30 has to come back as 330.
        Vec3 e = Quat::euler(c.in).euler_angles();
        expect_vec(e, c.out, 1e-3f);
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
            // -0.0f passes the comparison with 0 above, so the sign bit has to be tested
            // separately.
            EXPECT_FALSE(std::signbit(v));
        }
    }
}

TEST(Math, LookRotation) {
    expect_vec(Quat::look_rotation({1, 0, 0}) * Vec3::forward(), {1, 0, 0});
    expect_vec(Quat::look_rotation({0, 0, 1}).euler_angles(), {0, 0, 0});
    // Up stays up when looking along the ground.
    expect_vec(Quat::look_rotation({3, 0, 3}) * Vec3::up(), {0, 1, 0});
    // A zero vector has no direction to normalise, so the result is defined as no rotation.
    EXPECT_TRUE(Quat::look_rotation({0, 0, 0}) == Quat::identity());
    // Straight up still gives a valid rotation that looks up.
    expect_vec(Quat::look_rotation({0, 5, 0}) * Vec3::forward(), {0, 1, 0});
}

TEST(Math, InterpolationClampsItsFactor) {
    // Factors outside 0 to 1 act as the nearer end: 2.0 gives the end value 4, and -1.0 the start
    // value 2.
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 0.5f), 3.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, 2.0f), 4.0f);
    EXPECT_FLOAT_EQ(lerp(2.0f, 4.0f, -1.0f), 2.0f);
    expect_vec(lerp(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 1.5f), {10, 0, 0});
    Quat a = Quat::identity(), b = Quat::euler(0, 90, 0);
    EXPECT_TRUE(slerp(a, b, 3.0f) == b);
    EXPECT_TRUE(slerp(a, b, -1.0f) == a);
    EXPECT_NEAR(slerp(a, b, 0.5f).euler_angles().y, 45.0f, 1e-3f);
    // Vector slerp keeps the arc: halfway between +x and +z at unit length.
    expect_vec(slerp(Vec3{1, 0, 0}, Vec3{0, 0, 1}, 0.5f), {0.70711f, 0, 0.70711f});
    // Length is interpolated along with direction, so at factor 1 the result has the target's
    // length 4 and not the start's 2.
    expect_vec(slerp(Vec3{2, 0, 0}, Vec3{0, 0, 4}, 1.0f), {0, 0, 4});
}

TEST(Math, MoveTowardsReachesTheTargetExactly) {
    Vec3 t{1, 2, 3};
    // Compared exactly on purpose: code that waits to arrive can test for equality only if the
    // last step lands on the target without rounding.
    EXPECT_EQ(move_towards(Vec3{1, 2, 2.5f}, t, 0.5f).z, 3.0f); // exactly at the step
    EXPECT_EQ(move_towards(Vec3{1, 2, 2.9f}, t, 0.5f).z, 3.0f); // within the step
    expect_vec(move_towards(Vec3{0, 0, 0}, Vec3{10, 0, 0}, 2), {2, 0, 0});
    // With no distance left there is no direction to divide out, and the point must stay put.
    EXPECT_EQ(move_towards(t, t, 0.0f).x, 1.0f); // zero distance
    EXPECT_FLOAT_EQ(move_towards(5.0f, 0.0f, 2.0f), 3.0f);
    // The target is 0.5 away and the step is 2, so it stops at 0 instead of running on to -1.5.
    EXPECT_FLOAT_EQ(move_towards(0.5f, 0.0f, 2.0f), 0.0f);
}

TEST(Math, EngineEqualityTolerances) {
    // A difference of 0.000005 still counts as equal, and one of 0.0001 does not.
    EXPECT_TRUE((Vec3{1, 1, 1} == Vec3{1, 1, 1.000005f}));
    EXPECT_FALSE((Vec3{1, 1, 1} == Vec3{1, 1, 1.0001f}));
    Quat q = Quat::euler(10, 20, 30);
    EXPECT_TRUE((q == Quat{-q.x, -q.y, -q.z, -q.w})); // the same rotation
    EXPECT_FALSE(q == Quat::euler(10, 20, 31));
    // A vector this short is treated as zero, which avoids blowing rounding noise up into a
    // direction.
    EXPECT_EQ(Vec3(0, 0, 0.000001f).normalized(), Vec3{});
    EXPECT_NEAR(Vec3(0, 3, 4).normalized().length(), 1.0f, 1e-6f);
}

TEST(Math, Angles) {
    // The result is the signed shorter way round: from 350 up to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(delta_angle(350, 10), 20);
    EXPECT_FLOAT_EQ(delta_angle(10, 350), -20);
    EXPECT_FLOAT_EQ(wrap_degrees(-10), 350);
    EXPECT_NEAR(angle_between(Vec3{1, 0, 0}, Vec3{0, 1, 0}), 90, 1e-4f);
    EXPECT_NEAR(angle_between(Quat::identity(), Quat::euler(0, 30, 0)), 30, 1e-3f);
    // The last argument is the largest turn in degrees, so 30 of the 90 are covered.
    Quat r = rotate_towards(Quat::identity(), Quat::euler(0, 90, 0), 30);
    EXPECT_NEAR(r.euler_angles().y, 30, 1e-3f);
}
