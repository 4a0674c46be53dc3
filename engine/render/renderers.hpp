// SPDX-License-Identifier: MIT
// The components that put geometry in the world: primitive meshes with a material colour,
// sprites (pictures by name), and line renderers (point lists drawn as camera-facing
// ribbons). Renderer is their common base: enable it, set its material colour, ask its bounds.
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

} // namespace engine
