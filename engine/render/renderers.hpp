// SPDX-License-Identifier: MIT
// The components that put geometry in the world: primitive meshes with a material colour,
// sprites (pictures by name), line renderers (point lists drawn as camera-facing ribbons) and
// trail renderers (a fading ribbon behind a moving object). Renderer is their common base:
// enable it, set its material colour, ask its bounds.
#pragma once

#include "engine/core/registry.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/primitives.hpp"

#include <string>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    /// The material colour; alpha below 1 draws blended, sorted far to near.
    Color color = Color::white();
    /// Blended items (sprites, lines, transparent meshes) draw in ascending order, then far
    /// to near within one order.
    int sorting_order = 0;

    Color material() const { return color; }
    void set_material(const Color& c) { color = c; }
    /// World-space box around what this renderer draws.
    virtual Bounds bounds() const = 0;

protected:
    static void describe_base(ClassInfo& c);
};

/// One of the primitive meshes: "box", "sphere", "capsule", "cylinder", "plane", "quad"
/// (sizes in engine/render/primitives.hpp), scaled by the object's transform.
class MeshRenderer : public Renderer {
public:
    std::string mesh = "box";

    /// The parsed mesh name; an unknown name draws a box (and was reported at creation).
    render::PrimitiveMesh primitive() const;
    Bounds local_bounds() const { return render::primitive_bounds(primitive()); }
    Bounds bounds() const override;

    static void describe(ClassInfo& c);
    void on_create() override;
};

/// A picture drawn on a quad in the object's xy plane, facing -z, centred on the object.
/// Its size is the picture's pixel size at 100 pixels per unit (built-in pictures are one
/// unit square), times the object's scale.
class SpriteRenderer : public Renderer {
public:
    /// Picture name: a built-in ("circle", "square", ...) or scenes/pictures/NAME.png.
    /// Empty draws nothing.
    std::string sprite;
    bool flip_x = false;
    bool flip_y = false;

    /// Size in world units before the object's scale.
    Vec2 size() const;
    Bounds bounds() const override;

    static void describe(ClassInfo& c);
};

/// A polyline through `points`, `width` world units wide, always turned to face the camera.
class LineRenderer : public Renderer {
public:
    std::vector<Vec3> points;
    float width = 0.1f;
    /// Points are world positions; when false they are local to the object.
    bool world_space = true;
    /// Joins the last point back to the first.
    bool loop = false;

    int point_count() const { return static_cast<int>(points.size()); }
    /// Grows with copies of the last point (or the origin), or drops points from the end.
    void set_point_count(int count);
    /// Out-of-range indices are reported as engine errors and ignored.
    void set_point(int index, Vec3 p);
    Vec3 point(int index) const;
    void set_points(std::vector<Vec3> p) { points = std::move(p); }
    /// The points in world space.
    std::vector<Vec3> world_points() const;
    Bounds bounds() const override;

    static void describe(ClassInfo& c);
};

/// A fading ribbon behind its moving object: the object's world positions of the last
/// `lifetime` seconds of game time, `start_width` wide and `start_color` at the object,
/// going to `end_width` and `end_color` at the oldest point. Turned to face the camera. The
/// material colour (`color`) tints the whole trail. Scene data: {"class": "TrailRenderer",
/// "lifetime": 0.5, "start_width": 0.3, "end_width": 0, "start_color": [1, 0.5, 0, 1],
/// "end_color": [1, 0, 0, 0]}.
class TrailRenderer : public Renderer {
public:
    float lifetime = 1; ///< seconds a point stays
    float start_width = 0.2f;
    float end_width = 0;
    Color start_color = Color::white();
    Color end_color{1, 1, 1, 0};
    /// A new point is kept once the object has moved this far from the last one.
    float min_distance = 0.05f;
    /// While false no points are added; those there fade out as usual.
    bool emitting = true;

    struct Point {
        Vec3 position;
        double time; ///< game time it was laid
    };
    /// The points, oldest first (the object's current position is drawn after them).
    const std::vector<Point>& points() const { return m_points; }
    /// Drops every point (e.g. after a teleport).
    void clear() { m_points.clear(); }
    /// The ribbon's points, widths and colours, oldest first, ending at the object now.
    void ribbon(std::vector<Vec3>& r_points, std::vector<float>& r_widths,
                std::vector<Color>& r_colors) const;
    Bounds bounds() const override;

    static void describe(ClassInfo& c);
    void on_enable() override;
    void on_late_frame() override;

private:
    void drop_old();
    std::vector<Point> m_points;
};

} // namespace engine
