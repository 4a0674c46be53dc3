// SPDX-License-Identifier: MIT
#include "engine/render/renderers.hpp"

#include "engine/core/runtime.hpp"

#include "engine/render/render_module.hpp"
#include <algorithm>

namespace engine {

// Gives the four drawable components their scene fields, their geometry queries and their
// world-space bounds. Mesh and sprite boxes start in local space and go through object_matrix,
// while lines and trails take the extent of their points and widen it by half their width. Only
// the trail gathers data from frame to frame: on_late_frame ages and extends its point list, which
// ribbon turns into points, widths and colours without changing it.
ONESCREEN_ENGINE_COMPONENT(MeshRenderer);
ONESCREEN_ENGINE_COMPONENT(SpriteRenderer);
ONESCREEN_ENGINE_COMPONENT(LineRenderer);
ONESCREEN_ENGINE_COMPONENT(TrailRenderer);

void Renderer::describe_base(ClassInfo& c) {
    c.field("color", &Renderer::color).field("sorting_order", &Renderer::sorting_order);
}

// MeshRenderer -------------------------------------------------------------------------------

void MeshRenderer::describe(ClassInfo& c) {
    describe_base(c);
    c.field("mesh", &MeshRenderer::mesh);
}

void MeshRenderer::on_create() {
    // Only reports: mesh keeps the unknown text, and primitive() substitutes the box at each call.
    // A name assigned after creation is not checked here.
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
    // The first request for a name loads the picture, so this can read a file, fill the atlas and
    // log.
    auto* m = runtime().module<render::RenderModule>();
    if (!m) return {1, 1};
    const render::Picture& p = m->resources().picture(sprite);
    // A 200 x 50 picture at 100 pixels per unit measures 2 x 0.5 units.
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
    // Growing from two points to five repeats the second one three times, so the new segments have
    // no length until set_point moves them.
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
    // Unlike set_point, a bad index is not logged; it reads as the origin.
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
    // The ribbon turns with the camera, so its half width may reach out along any axis: a width of
    // 0.1 pads 0.05 on each side.
    Vec3 pad = Vec3::one() * (width * 0.5f);
    return Bounds::from_min_max(lo - pad, hi + pad);
}

// TrailRenderer ------------------------------------------------------------------------------

void TrailRenderer::describe(ClassInfo& c) {
    describe_base(c);
    c.field("lifetime", &TrailRenderer::lifetime)
        .field("start_width", &TrailRenderer::start_width)
        .field("end_width", &TrailRenderer::end_width)
        .field("start_color", &TrailRenderer::start_color)
        .field("end_color", &TrailRenderer::end_color)
        .field("min_distance", &TrailRenderer::min_distance)
        .field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::on_enable() {
    // What was left behind while off is not joined to where the object is now.
    m_points.clear();
}

void TrailRenderer::drop_old() {
    const double oldest = runtime().game_time() - std::max(lifetime, 0.0f);
    // Points are appended as game time advances, so everything before the first young enough point
    // has expired. With a lifetime of 0.5 at time 10, points laid at 9.5 or earlier go.
    auto keep = std::find_if(m_points.begin(), m_points.end(),
                             [&](const Point& p) { return p.time > oldest; });
    m_points.erase(m_points.begin(), keep);
}

void TrailRenderer::on_late_frame() {
    // Runs before the emitting test so that a trail that has stopped emitting still fades out.
    drop_old();
    if (!emitting) return;
    const Vec3 at = object().position();
    // Measured from the last kept point, not the last frame, so slow movement adds up: at 0.05,
    // steps of 0.02 lay a point on the third.
    if (!m_points.empty() && distance(m_points.back().position, at) < min_distance) return;
    m_points.push_back({at, runtime().game_time()});
}

void TrailRenderer::ribbon(std::vector<Vec3>& r_points, std::vector<float>& r_widths,
                           std::vector<Color>& r_colors) const {
    r_points.clear();
    r_widths.clear();
    r_colors.clear();
    const double now = runtime().game_time();
    // Keeps the division below defined when lifetime is zero or negative.
    const float life = std::max(lifetime, 1e-6f);
    auto add = [&](Vec3 p, double time) {
        // 0 at the object, 1 where a point is about to go.
        float t = clamp(float((now - time) / life), 0.0f, 1.0f);
        r_points.push_back(p);
        r_widths.push_back(start_width + (end_width - start_width) * t);
        Color c = lerp(start_color, end_color, t);
        r_colors.push_back({c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
    };
    // Points may have expired since the last on_late_frame; this method is const, so it skips them
    // instead of erasing.
    for (const Point& p : m_points)
        if (now - p.time < life) add(p.position, p.time);
    const Vec3 at = object().position();
    // Joins the ribbon to the object even when it has moved less than min_distance. A coincident
    // point is left out, as it would add a segment without length. When not emitting, the
    // remaining ribbon stays where it was laid.
    if (emitting && (r_points.empty() || distance(r_points.back(), at) > 1e-6f)) add(at, now);
}

Bounds TrailRenderer::bounds() const {
    if (m_points.empty()) return {object().position(), {}};
    Vec3 lo = object().position(), hi = lo;
    for (const Point& q : m_points) {
        Vec3 p = q.position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Vec3 pad = Vec3::one() * (std::max(start_width, end_width) * 0.5f);
    return Bounds::from_min_max(lo - pad, hi + pad);
}

} // namespace engine
