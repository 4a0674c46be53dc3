// SPDX-License-Identifier: MIT
#include "engine/render/renderers.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/render_module.hpp"

namespace engine {

ONESCREEN_ENGINE_COMPONENT(MeshRenderer);
ONESCREEN_ENGINE_COMPONENT(SpriteRenderer);
ONESCREEN_ENGINE_COMPONENT(LineRenderer);

void Renderer::describe_base(ClassInfo& c) {
    c.field("color", &Renderer::color).field("sorting_order", &Renderer::sorting_order);
}

// MeshRenderer -------------------------------------------------------------------------------

void MeshRenderer::describe(ClassInfo& c) {
    describe_base(c);
    c.field("mesh", &MeshRenderer::mesh);
}

void MeshRenderer::on_create() {
    if (!render::primitive_from_name(mesh))
        log_warning("object '" + object().path() + "', MeshRenderer: unknown mesh '" + mesh +
                    "' (box, sphere, capsule, cylinder, plane, quad); drawing a box");
}

render::PrimitiveMesh MeshRenderer::primitive() const {
    return render::primitive_from_name(mesh).value_or(render::PrimitiveMesh::box);
}

Bounds MeshRenderer::bounds() const {
    return local_bounds().transformed(render::object_matrix(object()));
}

// SpriteRenderer -----------------------------------------------------------------------------

void SpriteRenderer::describe(ClassInfo& c) {
    describe_base(c);
    c.field("sprite", &SpriteRenderer::sprite)
        .field("flip_x", &SpriteRenderer::flip_x)
        .field("flip_y", &SpriteRenderer::flip_y);
}

Vec2 SpriteRenderer::size() const {
    if (sprite.empty()) return {};
    auto* m = runtime().module<render::RenderModule>();
    if (!m) return {1, 1};
    const render::Picture& p = m->resources().picture(sprite);
    return p.pixel_size / p.pixels_per_unit;
}

Bounds SpriteRenderer::bounds() const {
    Vec2 s = size();
    return Bounds{{}, {s.x, s.y, 0}}.transformed(render::object_matrix(object()));
}

// LineRenderer -------------------------------------------------------------------------------

void LineRenderer::describe(ClassInfo& c) {
    describe_base(c);
    c.field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("world_space", &LineRenderer::world_space)
        .field("loop", &LineRenderer::loop);
}

void LineRenderer::set_point_count(int count) {
    if (count < 0) count = 0;
    Vec3 fill = points.empty() ? Vec3{} : points.back();
    points.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::set_point(int index, Vec3 p) {
    if (index < 0 || index >= point_count()) {
        log_error("engine error: object '" + object().path() + "', LineRenderer: point " +
                  std::to_string(index) + " is outside 0.." + std::to_string(point_count() - 1));
        return;
    }
    points[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::point(int index) const {
    if (index < 0 || index >= point_count()) return {};
    return points[static_cast<size_t>(index)];
}

std::vector<Vec3> LineRenderer::world_points() const {
    if (world_space) return points;
    render::Mat4 m = render::object_matrix(object());
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (Vec3 p : points) out.push_back(m.transform_point(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    std::vector<Vec3> w = world_points();
    if (w.empty()) return {object().position(), {}};
    Vec3 lo = w[0], hi = w[0];
    for (Vec3 p : w) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vec3 pad = Vec3::one() * (width * 0.5f);
    return Bounds::from_min_max(lo - pad, hi + pad);
}

} // namespace engine
