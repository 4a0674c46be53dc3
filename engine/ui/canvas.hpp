// SPDX-License-Identifier: MIT
// The interface's geometry. A Canvas is the root of an interface drawn over the 3D view: it
// maps its reference size (720x1280) onto the screen, scaled to fit, so its own rectangle
// covers the whole screen and is larger than the reference along one axis when the screen
// has another shape. Below it, LayoutRects place each element relative to its parent's
// rectangle: anchors (fractions of the parent), a pivot (a fraction of itself), an anchored
// position (pivot relative to the anchors) and a size.
//
// Layout drives the objects' transforms: an element's world position is its pivot in screen
// pixels (origin bottom-left), so game code may move interface objects through the transform
// too; the anchored position follows such moves, and anchors keep it when the parent's
// rectangle changes size.
#pragma once

#include "engine/core/registry.hpp"

#include <array>

namespace engine {

class Canvas final : public Component {
public:
    /// Canvases draw (and take pointer hits) in ascending order; ties in scene order.
    int sorting_order = 0;
    /// The design size in canvas units; it is scaled to fit the screen.
    Vec2 reference_size{720, 1280};

    /// Screen pixels per canvas unit.
    float scale_factor() const;
    /// The canvas rectangle in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
    /// True for a canvas with no canvas above it: it owns a screen overlay. A canvas nested
    /// inside another acts as a plain element.
    bool is_root() const;
    /// A root canvas covers the screen: centred on it, unturned, scaled by the scale factor.
    void place_on_screen();

    static void describe(ClassInfo& c);
    /// Placed at once, so the elements below stand in their screen places from their creation.
    void on_create() override {
        if (is_root()) place_on_screen();
    }
};

class LayoutRect final : public Component {
public:
    /// Position of the pivot relative to the anchor reference point, in parent units.
    /// Reading or writing this field directly skips synchronising with the transform: game
    /// code should use get_anchored_position / set_anchored_position.
    Vec2 anchored_position{};
    /// Width and height, added to the span between the anchors (equal anchors: the size).
    Vec2 size{100, 100};
    Vec2 anchor_min{0.5f, 0.5f};
    Vec2 anchor_max{0.5f, 0.5f};
    /// The point of this rectangle that its position names (0, 0 bottom-left; 1, 1 top-right).
    Vec2 pivot{0.5f, 0.5f};

    Vec2 get_anchored_position();
    void set_anchored_position(Vec2 p);
    /// The rectangle's actual size (anchor span of the parent plus `size`).
    Vec2 rect_size() const;
    float width() const { return rect_size().x; }
    float height() const { return rect_size().y; }
    /// Sets the actual width / height, keeping the anchors.
    void set_width(float w);
    void set_height(float h);
    /// Bottom-left corner in the object's own coordinates (the pivot is the origin).
    Vec2 rect_min() const;
    /// Corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> screen_corners() const;
    Vec2 screen_center() const;
    /// Whether a screen point lies inside the rectangle (edges included), whatever the
    /// element's rotation and scale.
    bool contains_screen_point(Vec2 screen) const;

    /// Writes the layout into the transform, first taking over any move made through the
    /// transform since the last time.
    void sync();
    /// Syncs every active rectangle below a root canvas, parents first, each against the
    /// rectangle its parent got in the same walk. The interface module calls it every frame.
    static void sync_below(const Canvas& root);

    static void describe(ClassInfo& c);
    void on_create() override { sync(); }
    void on_enable() override { sync(); }

private:
    struct ParentRect {
        Vec2 size{};
        Vec2 pivot{};
    };
    ParentRect parent_rect() const;
    Vec2 anchor_reference(const ParentRect& p) const;
    Vec2 rect_size(const ParentRect& p) const;
    void sync(const ParentRect& p);
    static void sync_children(const SceneObject& o, const ParentRect& p);

    bool m_synced = false;
    Vec2 m_written_local{};
    Vec2 m_reference{};
};

/// The nearest root canvas at or above `object`, or null.
Canvas* root_canvas_of(const SceneObject& object);

/// The object's Canvas or LayoutRect, or null. Both classes are final, so these compare the
/// exact type instead of paying get_component's dynamic cast for every component: the layout
/// looks them up on every element each frame.
Canvas* canvas_of(const SceneObject& object);
LayoutRect* layout_rect_of(const SceneObject& object);

} // namespace engine
