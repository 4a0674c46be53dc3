// SPDX-License-Identifier: MIT
#include "engine/ui/canvas.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/render_module.hpp"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

namespace engine {

// Turns anchors, pivots and sizes into object transforms. A root canvas scales its reference size
// to fit the screen and centres itself; the walk below it then hands each rectangle its parent's
// size and pivot, so a parent's size is settled before its children are placed. Each rectangle
// remembers the position it last wrote and the reference it used, which lets the next sync tell an
// outside move from its own write. Corner and hit queries work from the object's matrix.
ONESCREEN_ENGINE_COMPONENT(Canvas);
ONESCREEN_ENGINE_COMPONENT(LayoutRect);

// Canvas -------------------------------------------------------------------------------------

void Canvas::describe(ClassInfo& c) {
    c.field("sorting_order", &Canvas::sorting_order)
        .field("reference_size", &Canvas::reference_size);
}

// The smaller ratio wins, so the whole reference fits. With a 720x1280 reference, a 1440x1280
// screen gives min(2, 1) = 1 and a canvas 1440 units wide. A non-positive dimension gives 1, which
// keeps size() from dividing by zero.
float Canvas::scale_factor() const {
    Vec2 s = runtime().screen_size();
    if (reference_size.x <= 0 || reference_size.y <= 0 || s.x <= 0 || s.y <= 0) return 1;
    return std::min(s.x / reference_size.x, s.y / reference_size.y);
}

Vec2 Canvas::size() const { return runtime().screen_size() / scale_factor(); }

namespace {

// The exact typeid match is what makes the static_cast valid, and the assertion rules out derived
// classes, which the comparison would miss.
template <class T> T* exact_component(const SceneObject& o) {
    static_assert(std::is_final_v<T>);
    for (const auto& up : o.components()) {
        const Component& c = *up;
        if (typeid(c) == typeid(T)) return static_cast<T*>(up.get());
    }
    return nullptr;
}

} // namespace

Canvas* canvas_of(const SceneObject& o) { return exact_component<Canvas>(o); }
LayoutRect* layout_rect_of(const SceneObject& o) { return exact_component<LayoutRect>(o); }

bool Canvas::is_root() const {
    for (const SceneObject* p = object().parent(); p; p = p->parent())
        if (canvas_of(*p)) return false;
    return true;
}

void Canvas::place_on_screen() {
    SceneObject& o = object();
    Vec2 screen = runtime().screen_size();
    float s = scale_factor();
    Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (o.position() != centre) o.set_position(centre);
    if (o.rotation() != Quat::identity()) o.set_rotation(Quat::identity());
    if (o.local_scale() != Vec3{s, s, 1}) o.set_local_scale({s, s, 1});
}

// Keeps overwriting the result while climbing, so the topmost canvas wins and a nested one is
// passed over.
Canvas* root_canvas_of(const SceneObject& o) {
    Canvas* top = nullptr;
    for (const SceneObject* p = &o; p; p = p->parent())
        if (auto* c = canvas_of(*p)) top = c;
    return top;
}

// LayoutRect ---------------------------------------------------------------------------------

void LayoutRect::describe(ClassInfo& c) {
    c.field("anchored_position", &LayoutRect::anchored_position)
        .field("size", &LayoutRect::size)
        .field("anchor_min", &LayoutRect::anchor_min)
        .field("anchor_max", &LayoutRect::anchor_max)
        .field("pivot", &LayoutRect::pivot);
}

// Looks one level up only. A root canvas reports a centred pivot because its transform stands at
// the screen centre. A parent with neither component yields a zero rectangle, so anchors add
// nothing and positions count from the parent's origin.
LayoutRect::ParentRect LayoutRect::parent_rect() const {
    const SceneObject* p = object().parent();
    if (!p) return {};
    if (auto* c = canvas_of(*p); c && c->is_root()) return {c->size(), {0.5f, 0.5f}};
    if (auto* r = layout_rect_of(*p)) return {r->rect_size(), r->pivot};
    return {};
}

// Measured from the parent's pivot, the origin of the child's local position. For a parent 200
// wide with pivot 0.5 the left edge is -100, so both anchors at 1 give 100, while anchors 0 and 1
// with a child pivot of 0.5 give 0.
Vec2 LayoutRect::anchor_reference(const ParentRect& p) const {
    Vec2 parent_min{-p.pivot.x * p.size.x, -p.pivot.y * p.size.y};
    Vec2 a{anchor_min.x + (anchor_max.x - anchor_min.x) * pivot.x,
           anchor_min.y + (anchor_max.y - anchor_min.y) * pivot.y};
    return {parent_min.x + p.size.x * a.x, parent_min.y + p.size.y * a.y};
}

Vec2 LayoutRect::rect_size() const {
    if (auto* c = canvas_of(object()); c && c->is_root()) return c->size();
    return rect_size(parent_rect());
}

// Size is added to the anchor span, so it may be negative: in a parent 400 wide, anchors 0 to 1
// and size -20 give 380.
Vec2 LayoutRect::rect_size(const ParentRect& p) const {
    return {p.size.x * (anchor_max.x - anchor_min.x) + size.x,
            p.size.y * (anchor_max.y - anchor_min.y) + size.y};
}

// Solves rect_size for size: with a parent 400 wide and anchors 0.25 to 0.75, a width of 300
// stores 100.
void LayoutRect::set_width(float w) {
    size.x = w - parent_rect().size.x * (anchor_max.x - anchor_min.x);
}

void LayoutRect::set_height(float h) {
    size.y = h - parent_rect().size.y * (anchor_max.y - anchor_min.y);
}

Vec2 LayoutRect::rect_min() const {
    Vec2 s = rect_size();
    Vec2 pv = pivot;
    // A root canvas is centred whatever pivot its own LayoutRect holds, matching parent_rect().
    if (auto* c = canvas_of(object()); c && c->is_root()) pv = {0.5f, 0.5f};
    return {-pv.x * s.x, -pv.y * s.y};
}

void LayoutRect::sync() {
    // place_on_screen owns a root canvas's transform, so a LayoutRect on the same object must not
    // write to it.
    if (auto* c = canvas_of(object()); c && c->is_root()) return;
    sync(parent_rect());
}

void LayoutRect::sync(const ParentRect& parent) {
    Vec2 ref = anchor_reference(parent);
    Vec3 lp = object().local_position();
    // A move made through the transform since the last write: the anchored position follows,
    // measured against the reference the transform was written for.
    if (m_synced && (lp.x != m_written_local.x || lp.y != m_written_local.y))
        anchored_position = lp.xy() - m_reference;
    // Say 120 was written from reference 100 and anchored position 20, and game code then moved
    // the object to 150: the anchored position becomes 50, and if the reference is now 130 the
    // object lands at 180. On the first sync nothing has been written yet, so the fields override
    // the transform.
    Vec2 want = ref + anchored_position;
    if (want.x != lp.x || want.y != lp.y) object().set_local_position({want.x, want.y, lp.z});
    m_synced = true;
    m_written_local = want;
    m_reference = ref;
}

void LayoutRect::sync_below(const Canvas& root) {
    sync_children(root.object(), {root.size(), {0.5f, 0.5f}});
}

void LayoutRect::sync_children(const SceneObject& o, const ParentRect& p) {
    // Below a root canvas every canvas is nested, a plain element: only rectangles count.
    for (const SceneObject* ch : o.children()) {
        if (!ch->active_in_hierarchy()) continue;
        // Stays zero for a child without a LayoutRect, the same answer parent_rect() gives the
        // elements under it.
        ParentRect own;
        if (LayoutRect* r = layout_rect_of(*ch)) {
            r->sync(p);
            own = {r->rect_size(p), r->pivot};
        }
        sync_children(*ch, own);
    }
}

Vec2 LayoutRect::get_anchored_position() {
    sync();
    return anchored_position;
}

void LayoutRect::set_anchored_position(Vec2 p) {
    // Absorbs any pending transform move first; otherwise the second sync would take that move for
    // the newer value and overwrite p.
    sync();
    anchored_position = p;
    sync();
}

std::array<Vec2, 4> LayoutRect::screen_corners() const {
    render::Mat4 m = render::object_matrix(object());
    Vec2 lo = rect_min(), s = rect_size();
    Vec2 local[4] = {lo, {lo.x + s.x, lo.y}, {lo.x + s.x, lo.y + s.y}, {lo.x, lo.y + s.y}};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = m.transform_point({local[i].x, local[i].y, 0}).xy();
    return out;
}

Vec2 LayoutRect::screen_center() const {
    auto c = screen_corners();
    // Opposite corners average to the middle of the rectangle, wherever the pivot is.
    return (c[0] + c[2]) * 0.5f;
}

bool LayoutRect::contains_screen_point(Vec2 p) const {
    render::Mat4 m = render::object_matrix(object());
    // The element's plane is its local xy: invert the 2D part of its matrix.
    float a = m.m[0], b = m.m[4], c = m.m[1], d = m.m[5];
    float det = a * d - b * c;
    // An element scaled to nothing or seen edge-on has no inverse and contains no point.
    if (std::fabs(det) < 1e-12f) return false;
    float px = p.x - m.m[12], py = p.y - m.m[13];
    // The translation is already removed, so this is the plain 2x2 inverse: at scale 2, det is 4
    // and an offset of 10 pixels becomes 2 * 10 / 4 = 5 local units.
    Vec2 local{(d * px - b * py) / det, (-c * px + a * py) / det};
    Vec2 lo = rect_min(), s = rect_size();
    return local.x >= lo.x && local.x <= lo.x + s.x && local.y >= lo.y && local.y <= lo.y + s.y;
}

} // namespace engine
