// SPDX-License-Identifier: MIT
// Camera conversions: world to screen, screen to world, screen-point rays. No graphics.
#include "engine/render/projection.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::render;

namespace {

// Compares each component on its own, so a failure names the axis that is off. The tolerance is in
// the units of the vectors passed, pixels or world units.
void expect_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Angles are in degrees. The field of view spans the screen's height, and on this 720 by 1280
// screen the centre is (360, 640).
CameraView perspective_at(Vec3 pos, Vec3 euler) {
    CameraView c;
    c.position = pos;
    c.rotation = Quat::euler(euler);
    c.field_of_view = 60;
    c.screen = {720, 1280};
    return c;
}

} // namespace

TEST(CameraProjection, HelloCentreOfScreen) {
    // A camera at (0, 1, -10) looking along +z sees a point straight ahead at the screen's
    // centre, at a depth of its distance.
    CameraView c = perspective_at({0, 1, -10}, {0, 0, 0});
    expect_near(world_to_screen(c, {0, 1, 0}), {360, 640, 10});
}

TEST(CameraProjection, PerspectiveEdgesFollowFieldOfView) {
    CameraView c = perspective_at({0, 0, 0}, {0, 0, 0});
    // Half of the 60 degree view is 30 degrees, so at depth 10 the top edge lies tan(30°) * 10,
    // about 5.77 units, above the axis. The aspect ratio brings the half width to about 3.25.
    float half_h = std::tan(30 * k_deg2rad) * 10; // at depth 10
    float half_w = half_h * 720.0f / 1280.0f;
    struct Case {
        const char* name;
        Vec3 world, screen;
    };
    // The last case checks the division by depth: at depth 20 the same offset covers half of the
    // half width, so x is 360 + 180 = 540.
    const Case cases[] = {
        {"top edge", {0, half_h, 10}, {360, 1280, 10}},
        {"bottom edge", {0, -half_h, 10}, {360, 0, 10}},
        {"right edge", {half_w, 0, 10}, {720, 640, 10}},
        {"left-bottom corner", {-half_w, -half_h, 10}, {0, 0, 10}},
        {"twice as far, half the offset", {half_w, 0, 20}, {540, 640, 20}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The two tolerances differ because the units do: at depth 10 one world unit spans about
        // 111 pixels.
        expect_near(world_to_screen(c, k.world), k.screen, 0.05f);
        expect_near(screen_to_world(c, k.screen), k.world, 1e-3f);
    }
}

TEST(CameraProjection, RoundTripsThroughTurnedCameras) {
    // Conversions must agree with each other for any pose, including a camera looking down.
    const Vec3 poses[] = {{0, 0, 0}, {30, 0, 0}, {0, 90, 0}, {45, -120, 10}, {90, 0, 0}};
    // Both projections go through the same poses, because depth divides the offsets in one and not
    // in the other.
    for (bool ortho : {false, true}) {
        for (Vec3 e : poses) {
            SCOPED_TRACE(to_string(e) + (ortho ? " ortho" : " persp"));
            CameraView c = perspective_at({3, 5, -7}, e);
            c.orthographic = ortho;
            c.orthographic_size = 4;
            // The point is given in the camera's own axes and then turned with it, so for every
            // pose it lies in front, at depth 9, and off centre on both axes.
            Vec3 world = c.position + c.rotation * Vec3{1.5f, -2, 9};
            Vec3 s = world_to_screen(c, world);
            expect_near(screen_to_world(c, s), world, 2e-3f);
            // A ray through the point's screen position passes through the point.
            Ray r = screen_point_to_ray(c, s.xy());
            // The length must be 1 for the projection below: dot(to, direction) is a distance
            // along the ray only for a unit direction.
            EXPECT_NEAR(r.direction.length(), 1, 1e-5f);
            Vec3 to = world - r.origin;
            float along = dot(to, r.direction);
            EXPECT_GT(along, 0);
            // Taking away the part along the ray leaves the perpendicular offset, whose length is
            // the distance from the point to the ray.
            EXPECT_LT((to - r.direction * along).length(), 2e-3f);
        }
    }
}

TEST(CameraProjection, OrthographicSizeIsHalfHeight) {
    CameraView c;
    c.orthographic = true;
    c.orthographic_size = 5;
    c.position = {0, 0, -10};
    c.screen = {720, 1280};
    // A size of 5 puts y = 5 on the top edge, and the camera at z = -10 sees the point at depth
    // 10.
    expect_near(world_to_screen(c, {0, 5, 0}), {360, 1280, 10});
    // Three units deeper, the half width of 2.8125 still lands exactly on the right edge: without
    // perspective, depth changes only the third component.
    expect_near(world_to_screen(c, {5 * 720.0f / 1280.0f, -5, 3}), {720, 0, 13});
    // Depth 0 lands in the camera's own plane; rays all run along the camera's forward.
    expect_near(screen_to_world(c, {0, 1280, 0}), {-5 * 720.0f / 1280.0f, 5, -10});
    // Two points far apart on the screen must give parallel rays; only their origins differ.
    Ray a = screen_point_to_ray(c, {0, 0}), b = screen_point_to_ray(c, {700, 1000});
    expect_near(a.direction, {0, 0, 1}, 1e-6f);
    expect_near(b.direction, {0, 0, 1}, 1e-6f);
    EXPECT_NEAR(a.origin.z, -10 + c.near_clip, 1e-5f);
}

TEST(CameraProjection, PerspectiveDepthZeroIsTheCameraAndRaysStartOnNearPlane) {
    CameraView c = perspective_at({2, 3, 4}, {10, 20, 0});
    // Offsets from the view axis shrink with depth, so at depth 0 every screen point falls
    // together at the camera's position.
    expect_near(screen_to_world(c, {100, 200, 0}), c.position);
    // The middle of the screen, so the ray must follow the camera's forward axis.
    Ray r = screen_point_to_ray(c, {360, 640});
    expect_near(r.direction, c.rotation.forward(), 1e-4f);
    expect_near(r.origin, c.position + c.rotation.forward() * c.near_clip, 1e-4f);
}

TEST(CameraProjection, BehindTheCameraHasNegativeDepthAndStaysFinite) {
    CameraView c = perspective_at({0, 0, 0}, {0, 0, 0});
    Vec3 s = world_to_screen(c, {1, 1, -5});
    EXPECT_LT(s.z, 0);
    // This point has depth 0, where a plain perspective divide would divide by zero; the result
    // must still be a finite number.
    Vec3 in_plane = world_to_screen(c, {1, 0, 0});
    EXPECT_TRUE(std::isfinite(in_plane.x) && std::isfinite(in_plane.y));
}

TEST(CameraProjection, MatricesAgreeWithTheConversions) {
    // The renderer's view-projection must put points where world_to_screen says.
    CameraView c = perspective_at({1, 2, -6}, {15, -25, 5});
    for (bool ortho : {false, true}) {
        c.orthographic = ortho;
        Mat4 vp = c.view_projection();
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-2, 1, 5}}) {
            // The result is in normalized device coordinates, where the view spans -1 to 1 on each
            // axis. Mapping x = 0 gives (0 + 1) * 0.5 * 720 = 360, the screen's centre.
            Vec3 ndc = vp.transform_point(p);
            Vec3 s = world_to_screen(c, p);
            EXPECT_NEAR((ndc.x + 1) * 0.5f * c.screen.x, s.x, 0.05f);
            EXPECT_NEAR((ndc.y + 1) * 0.5f * c.screen.y, s.y, 0.05f);
            // Depth strictly between -1 and 1 means that the point lies between the near and far
            // planes and is not clipped.
            EXPECT_GT(ndc.z, -1);
            EXPECT_LT(ndc.z, 1);
        }
        // The inverse has to undo the perspective divide too, so the trip back is checked for both
        // projections.
        Mat4 inv = inverse(vp);
        Vec3 back = inv.transform_point(vp.transform_point({1, 2, 3}));
        expect_near(back, {1, 2, 3}, 2e-3f);
    }
}
