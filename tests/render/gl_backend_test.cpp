// SPDX-License-Identifier: MIT
// The OpenGL backend on hand-built draw lists, through a hidden offscreen context.
#include "engine/render/font.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/projection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace engine;
using namespace engine::render;

namespace {

struct Rgb {
    int r, g, b;
};

class GlBackend : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        context = GlContext::create({}, err);
        ASSERT_TRUE(context) << err;
        renderer = std::make_unique<GlRenderer>();
        ASSERT_EQ(renderer->init(), "");
        list.screen = {72, 128};
    }

    // A camera at z = -5 looking along +z; the scene pass it draws.
    ScenePass& camera_pass(Color background = {0, 0, 0, 1}) {
        CameraView c;
        c.position = {0, 0, -5};
        c.screen = list.screen;
        ScenePass p;
        p.view_projection = c.view_projection();
        p.camera_position = c.position;
        p.background = background;
        list.passes.push_back(p);
        return list.passes.back();
    }

    Rgb at(const Bitmap& b, int x, int y) {
        const std::uint8_t* p = b.pixel(x, y);
        return {p[0], p[1], p[2]};
    }

    Bitmap draw() {
        renderer->render(list, atlas);
        return renderer->read_pixels();
    }

    std::unique_ptr<GlContext> context;
    std::unique_ptr<GlRenderer> renderer;
    Atlas atlas{512};
    DrawList list;
};

} // namespace

TEST_F(GlBackend, HelloRedBoxAtTheCentre) {
    ScenePass& p = camera_pass({0, 0, 1, 1});
    p.opaque.push_back(
        {PrimitiveMesh::box, Mat4::trs({}, Quat::euler(0, 0, 0), {2, 2, 2}), Color::red()});
    Bitmap b = draw();
    ASSERT_EQ(b.width, 72);
    ASSERT_EQ(b.height, 128);
    Rgb c = at(b, 36, 64);
    EXPECT_GT(c.r, 150); // lit, so not full red, but clearly red
    EXPECT_LT(c.g, 20);
    EXPECT_LT(c.b, 20);
    Rgb corner = at(b, 1, 1);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(renderer->stats().draw_calls, 1);
}

TEST_F(GlBackend, NearerMeshWinsAndFacesAreNotInsideOut) {
    ScenePass& p = camera_pass();
    // Drawn far-to-near and near-to-far: depth testing, not order, decides.
    p.opaque.push_back(
        {PrimitiveMesh::sphere, Mat4::trs({0, 0, -2}, {}, {1, 1, 1}), Color::green()});
    p.opaque.push_back({PrimitiveMesh::box, Mat4::trs({0, 0, 3}, {}, {6, 6, 1}), Color::red()});
    // A mirrored box (negative scale) must still show its outside.
    p.opaque.push_back(
        {PrimitiveMesh::box, Mat4::trs({0, 1.2f, -2}, {}, {-1, 1, 1}), Color::blue()});
    Bitmap b = draw();
    Rgb c = at(b, 36, 64);
    EXPECT_GT(c.g, 100);
    EXPECT_LT(c.r, 20);
    // The lit top face of the sphere is brighter than its lower side.
    EXPECT_GT(at(b, 36, 58).g, at(b, 36, 70).g);
    Rgb m = at(b, 36, 64 - 40); // projection of the mirrored box, above the sphere
    EXPECT_GT(m.b, 100);
    EXPECT_LT(m.r, 20);
}

TEST_F(GlBackend, BlendedItemsSortFarToNear) {
    ScenePass& p = camera_pass({1, 1, 1, 1});
    Vec3 corners[4] = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};
    Vec3 near_corners[4] = {{-3, -3, -1}, {3, -3, -1}, {3, 3, -1}, {-3, 3, -1}};
    Vec2 w = atlas.white_uv();
    // The near half-transparent red quad is added first; sorting must still draw it last.
    unsigned first = unsigned(p.triangles.indices.size());
    p.triangles.add_quad(near_corners, w, w, pack_color({1, 0, 0, 0.5f}));
    p.add_triangles_item(first, 0, 4);
    first = unsigned(p.triangles.indices.size());
    p.triangles.add_quad(corners, w, w, pack_color({0, 0, 1, 1}));
    p.add_triangles_item(first, 0, 5);
    Bitmap b = draw();
    Rgb c = at(b, 36, 64);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 127, 3);
    // Both quads went out in one draw: they are neighbours after sorting.
    EXPECT_EQ(renderer->stats().draw_calls, 1);
}

TEST_F(GlBackend, OverlayCoversTheSceneAndRowsReadTopFirst) {
    ScenePass& p = camera_pass();
    p.opaque.push_back({PrimitiveMesh::box, Mat4::trs({}, {}, {9, 9, 1}), Color::red()});
    Vec2 w = atlas.white_uv();
    // Screen pixels, origin bottom-left: a green square over the top-left corner.
    Vec3 corners[4] = {{0, 96, 0}, {32, 96, 0}, {32, 128, 0}, {0, 128, 0}};
    list.overlay.triangles.add_quad(corners, w, w, pack_color(Color::green()));
    Bitmap b = draw();
    Rgb top_left = at(b, 4, 4), bottom_left = at(b, 4, 124);
    EXPECT_GT(top_left.g, 250);
    EXPECT_EQ(top_left.r, 0);
    EXPECT_GT(bottom_left.r, 100);
    EXPECT_EQ(bottom_left.g, 0);
}

TEST_F(GlBackend, TextDrawsInkInsideItsLayoutOnly) {
    std::string err;
    auto font = Font::load(k_default_font_path, atlas, err);
    ASSERT_TRUE(font) << err;
    TextLayoutDef def;
    def.size = 40;
    def.box_width = 72;
    def.box_height = 128;
    def.align = TextAlign::center;
    def.valign = TextVAlign::middle;
    TextLayout t = font->layout("H", def);
    ASSERT_EQ(t.glyphs.size(), 1u);
    const GlyphQuad& g = t.glyphs[0];
    Vec3 corners[4] = {
        {g.min.x, g.min.y, 0}, {g.max.x, g.min.y, 0}, {g.max.x, g.max.y, 0}, {g.min.x, g.max.y, 0}};
    list.overlay.triangles.add_quad(corners, g.uv0, g.uv1, pack_color(Color::white()),
                                    TexelMode::text);
    Bitmap b = draw();
    int ink = 0, stray = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            bool lit = at(b, x, y).r > 128;
            float sy = float(b.height - y); // screen y of this row
            bool inside =
                x >= g.min.x - 1 && x <= g.max.x + 1 && sy >= g.min.y - 1 && sy <= g.max.y + 1;
            ink += lit && inside;
            stray += lit && !inside;
        }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(stray, 0);
    // "H" has a hole between its stems: the centre column above the bar is dark.
    EXPECT_LT(at(b, 36, int(b.height - (g.max.y - 4))).r, 60);
}

TEST_F(GlBackend, CoarserSpheresKeepTheOutlineWithinAPixel) {
    // Spheres of several sizes on screen, each drawn at the full mesh and at the level chosen
    // for its size: the pictures differ only in a thin ring of edge pixels.
    list.screen = {256, 256};
    for (float radius_px : {3.0f, 5.0f, 8.0f, 20.0f, 60.0f}) {
        int level = detail_for(PrimitiveMesh::sphere, radius_px);
        Bitmap shots[2];
        for (int pass = 0; pass < 2; ++pass) {
            list.passes.clear();
            ScenePass& p = camera_pass();
            // At z = 0, 5 from the camera: a unit of the world is 128 / (5 tan 30°) pixels.
            float unit_px = 128.0f / (5 * std::tan(30 * k_deg2rad));
            float d = 2 * radius_px / unit_px;
            MeshInstance m{PrimitiveMesh::sphere, Mat4::trs({}, {}, {d, d, d}), Color::white()};
            m.detail = std::uint8_t(pass == 0 ? 0 : level);
            p.opaque.push_back(m);
            shots[pass] = draw();
        }
        // Differences stay on the outline: none inside or outside a ring round it (a few
        // per cent wider than the radius asked for, as the perspective widens the outline).
        int lit = 0, edge = 0, off_outline = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                Rgb a = at(shots[0], x, y), b = at(shots[1], x, y);
                lit += a.r > 0;
                if (std::abs(a.r - b.r) <= 16) continue;
                ++edge;
                float from_centre = std::hypot(float(x) + 0.5f - 128, float(y) + 0.5f - 128);
                off_outline += std::fabs(from_centre - radius_px) > 0.06f * radius_px + 1.5f;
            }
        EXPECT_GT(lit, 20) << radius_px;
        EXPECT_EQ(off_outline, 0) << radius_px << " px, level " << level;
        EXPECT_LE(edge, int(2 * k_pi * radius_px)) << "at most a ring one pixel wide";
    }
    EXPECT_EQ(detail_for(PrimitiveMesh::sphere, 200), 0) << "a large sphere keeps the full mesh";
    EXPECT_EQ(detail_for(PrimitiveMesh::sphere, 3), k_detail_levels - 1);
    EXPECT_EQ(detail_for(PrimitiveMesh::box, 3), 0) << "boxes have one level";
}

TEST(Primitives, LevelsHaveFewerTrianglesAndNoneWithoutArea) {
    std::size_t before = SIZE_MAX;
    for (PrimitiveMesh mesh : {PrimitiveMesh::sphere, PrimitiveMesh::capsule}) {
        before = SIZE_MAX;
        for (int level = 0; level < k_detail_levels; ++level) {
            MeshData d = build_primitive(mesh, level);
            EXPECT_LT(d.indices.size(), before) << level;
            before = d.indices.size();
            for (std::size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                Vec3 a = d.vertices[d.indices[i]].position,
                     b = d.vertices[d.indices[i + 1]].position,
                     c = d.vertices[d.indices[i + 2]].position;
                ASSERT_GT(cross(b - a, c - a).length(), 1e-6f)
                    << "level " << level << " tri " << i / 3;
            }
        }
    }
    EXPECT_EQ(build_primitive(PrimitiveMesh::sphere, 0).indices.size(), 3u * (24 * 16 * 2 - 48))
        << "the full sphere: 24 segments by 16 rings, less the 48 that collapse at the poles";
}
