// SPDX-License-Identifier: MIT
#include "engine/ui/ui_module.hpp"

#include "engine/core/platform.hpp"
#include "engine/render/scene_order.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Lays out the interface, draws it into the overlay and turns pointer input into presses, clicks,
// drags and drops. Painting and hit testing walk the same canvases in the same order, so the last
// element hit is the one drawn on top. Frame start, hit testing and drawing run the layout first,
// because game code may have moved elements in between. A Press record per pointer carries what
// was pressed from the down to the release. Hooks installed during static initialisation look the
// module up in the runtime they are given.
ONESCREEN_MODULE(UiModule);

namespace {

// A function-local static is built on first use, so add_scene_picker works from another source
// file's static initialiser, whichever file is initialised first.
std::vector<ScenePicker>& pickers() {
    static std::vector<ScenePicker> p;
    return p;
}

Color tinted(Color c, const Color& tint, float alpha) {
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

// Adds triangles whose corners are given in the element's own coordinates.
struct ElementPainter {
    render::TriangleBuffer& out;
    render::Mat4 matrix;

    // The returned index counts from the start of the shared buffer, not from this element, so
    // index lists from different elements can sit side by side.
    unsigned vertex(Vec2 local, Vec2 uv, std::uint32_t color, render::TexelMode mode) {
        out.vertices.push_back(
            {matrix.transform_point({local.x, local.y, 0}), uv, color, float(mode)});
        return unsigned(out.vertices.size() - 1);
    }
    void quad(Vec2 lo, Vec2 hi, Vec2 uv0, Vec2 uv1, std::uint32_t color,
              render::TexelMode mode = render::TexelMode::picture) {
        // uv0 is the top-left texel corner, uv1 the bottom-right.
        unsigned a = vertex(lo, {uv0.x, uv1.y}, color, mode);
        // Local y grows upwards while v grows down the picture, so the low corners take uv1.y and
        // the high ones uv0.y.
        unsigned b = vertex({hi.x, lo.y}, {uv1.x, uv1.y}, color, mode);
        unsigned c = vertex(hi, {uv1.x, uv0.y}, color, mode);
        unsigned d = vertex({lo.x, hi.y}, {uv0.x, uv0.y}, color, mode);
        out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
    }
};

void paint_image(ElementPainter& p, render::RenderResources& res, const Image& img,
                 const LayoutRect& rect, const Color& tint, float alpha) {
    Vec2 lo = rect.rect_min(), s = rect.rect_size();
    // Also keeps the divisions by s.x and s.y below away from zero.
    if (s.x <= 0 || s.y <= 0) return;
    // With both corners on the white texel, the uv arithmetic below stays on that point, so a
    // plain rectangle can share the fill code.
    Vec2 uv0 = res.white_uv(), uv1 = uv0;
    if (!img.sprite.empty()) {
        const render::Picture& pic = res.picture(img.sprite);
        uv0 = pic.region.uv0;
        uv1 = pic.region.uv1;
        if (img.preserve_aspect && pic.pixel_size.x > 0 && pic.pixel_size.y > 0) {
            // The smaller ratio fits both ways: a 50x50 picture in a 200x100 rectangle gets k =
            // min(4, 2) = 2, becomes 100x100 and moves 50 in from the left. Fill amounts then
            // apply to this fitted area, not the whole rectangle.
            float k = std::min(s.x / pic.pixel_size.x, s.y / pic.pixel_size.y);
            Vec2 fit = pic.pixel_size * k;
            lo = lo + (s - fit) * 0.5f;
            s = fit;
        }
    }
    std::uint32_t col = render::pack_color(tinted(img.color, tint, alpha));
    float f = img.fill_amount();
    if (f <= 0) return;
    if (f >= 1 && img.border > 0 && !img.sprite.empty()) {
        // Nine pieces: corners keep their size, edges stretch one way, the middle both.
        const render::Picture& pic = res.picture(img.sprite);
        // At most half of each side, so opposite borders meet but never overlap: a border of 20 on
        // a width of 30 becomes 15 and leaves the middle column empty.
        float b = std::min({img.border, s.x * 0.5f, s.y * 0.5f});
        // Uses the full border, not the limited b, so on a small rectangle the corner art is
        // squeezed rather than cropped. Example: border 10 on a picture 100 pixels wide spanning
        // 0.5 in u gives 0.05.
        Vec2 ub{img.border * (uv1.x - uv0.x) / pic.pixel_size.x,
                img.border * (uv1.y - uv0.y) / pic.pixel_size.y};
        float xs[4] = {lo.x, lo.x + b, lo.x + s.x - b, lo.x + s.x};
        float ys[4] = {lo.y, lo.y + b, lo.y + s.y - b, lo.y + s.y};
        float us[4] = {uv0.x, uv0.x + ub.x, uv1.x - ub.x, uv1.x};
        float vs[4] = {uv1.y, uv1.y - ub.y, uv0.y + ub.y, uv0.y}; // v runs down the picture
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                p.quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                       {us[i + 1], vs[j]}, col);
        return;
    }
    if (f >= 1) {
        p.quad(lo, lo + s, uv0, uv1, col);
        return;
    }
    if (img.fill_method == "vertical") {
        // Crops instead of squeezing: with v from 0 to 1 and f = 0.25 the top edge gets v = 1 -
        // 0.25 = 0.75, the lowest quarter of the picture.
        p.quad(lo, {lo.x + s.x, lo.y + s.y * f}, {uv0.x, uv1.y + (uv0.y - uv1.y) * f}, uv1, col);
        return;
    }
    // Any name other than "vertical" and "radial" fills horizontally.
    if (img.fill_method != "radial") {
        p.quad(lo, {lo.x + s.x * f, lo.y + s.y}, uv0, {uv0.x + (uv1.x - uv0.x) * f, uv1.y}, col);
        return;
    }
    // Radial: a fan from the centre, clockwise from straight up, out to the rectangle's edge.
    Vec2 c = lo + s * 0.5f, h = s * 0.5f;
    auto uv_at = [&](Vec2 q) {
        return Vec2{uv0.x + (q.x - lo.x) / s.x * (uv1.x - uv0.x),
                    uv1.y + (q.y - lo.y) / s.y * (uv0.y - uv1.y)};
    };
    // Goes from the centre to whichever side it meets first. Sine for x and cosine for y make 0
    // point up and angles grow clockwise. On a 100x100 rectangle, 45 degrees gives tx = ty = 70.7,
    // which lands on the corner. The huge fallback lets the other axis decide when the direction
    // runs parallel to a side.
    auto edge = [&](float deg) {
        Vec2 d{std::sin(deg * k_deg2rad), std::cos(deg * k_deg2rad)};
        float tx = std::fabs(d.x) > 1e-6f ? h.x / std::fabs(d.x) : 1e30f;
        float ty = std::fabs(d.y) > 1e-6f ? h.y / std::fabs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    float end = f * 360;
    std::vector<float> angles;
    // Steps of 5.625 degrees: f = 0.25 ends at 90 and gives 16 angles, 0 to 84.375, before the
    // corners and the end are added.
    for (float a = 0; a < end; a += 360.0f / 64) angles.push_back(a);
    // The corners keep the fan's outline on the rectangle.
    for (Vec2 corner : {Vec2{1, 1}, Vec2{1, -1}, Vec2{-1, -1}, Vec2{-1, 1}}) {
        // Passing x before y measures clockwise from up, as edge() does. On a square the top-left
        // corner gives -45, which becomes 315.
        float a = std::atan2(corner.x * h.x, corner.y * h.y) * k_rad2deg;
        if (a < 0) a += 360;
        if (a < end) angles.push_back(a);
    }
    angles.push_back(end);
    // Triangles join neighbouring angles, and the corners were added after the steps, so the order
    // must be restored. A corner that coincides with a step only adds a triangle without area.
    std::sort(angles.begin(), angles.end());
    unsigned centre = p.vertex(c, uv_at(c), col, render::TexelMode::picture);
    unsigned prev = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        Vec2 q = edge(angles[i]);
        unsigned v = p.vertex(q, uv_at(q), col, render::TexelMode::picture);
        // The first angle has no predecessor and only sets prev.
        if (i > 0) p.out.indices.insert(p.out.indices.end(), {centre, prev, v});
        prev = v;
    }
}

void paint_text(ElementPainter& p, render::Font& font, const TextLabel& t, const LayoutRect* rect,
                float alpha) {
    if (t.text.empty()) return;
    render::TextLayoutDef def;
    def.size = t.size;
    def.align = t.horizontal_alignment();
    def.valign = t.vertical_alignment();
    def.wrap = t.wrap;
    // Without a layout rectangle the text is placed from the object's own origin, with the box
    // size left at its default.
    Vec2 lo{};
    if (rect) {
        lo = rect->rect_min();
        Vec2 s = rect->rect_size();
        def.box_width = std::max(0.0f, s.x);
        def.box_height = std::max(0.0f, s.y);
    }
    render::TextLayout layout = font.layout(t.text, def);
    Color c = t.color;
    // Only the group alpha reaches text; a button's tint is applied to images alone.
    c.a *= alpha;
    std::uint32_t col = render::pack_color(c);
    for (const render::GlyphQuad& g : layout.glyphs)
        p.quad(lo + g.min, lo + g.max, g.uv0, g.uv1, col, render::TexelMode::text);
}

float own_alpha(const SceneObject& o) {
    float a = 1;
    for (auto* g : o.get_components<GroupOpacity>())
        if (g->enabled()) a *= g->alpha();
    return a;
}

// Depth first: an object is drawn before its children, and later siblings cover earlier ones.
// Alpha accumulates on the way down, while the button tint is worked out afresh per object and
// does not reach children.
void paint(const SceneObject& o, float parent_alpha, render::OverlayContext& ctx) {
    if (!o.active_in_hierarchy()) return;
    float alpha = parent_alpha * own_alpha(o);
    const LayoutRect* rect = layout_rect_of(o);
    ElementPainter painter{ctx.triangles, render::object_matrix(o)};
    Color tint = Color::white();
    // Unusable wins over pressed.
    if (auto* b = o.get_component<Button>(); b && b->enabled())
        tint = !b->usable() ? b->disabled_tint : b->pressed() ? b->pressed_tint : Color::white();
    for (const auto& up : o.components()) {
        if (!up->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(up.get())) {
            // An image needs a layout rectangle to be drawn; a label does not.
            if (rect) paint_image(painter, ctx.resources, *img, *rect, tint, alpha);
        } else if (auto* t = dynamic_cast<const TextLabel*>(up.get())) {
            if (render::Font* f = ctx.resources.font()) paint_text(painter, *f, *t, rect, alpha);
        }
    }
    for (const SceneObject* ch : o.children()) paint(*ch, alpha, ctx);
}

bool takes_hits(const SceneObject& o, bool drop) {
    for (const auto& up : o.components()) {
        if (!up->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(up.get());
            img && (img->raycast_target || (drop && img->drop_target)))
            return true;
        if (auto* t = dynamic_cast<const TextLabel*>(up.get()); t && t->raycast_target) return true;
        // An enabled button counts even while unusable, so it still keeps presses from what lies
        // behind it.
        if (dynamic_cast<const Button*>(up.get())) return true;
    }
    return false;
}

// Overwrites r_top at each match in paint order, leaving the topmost element. Skipping an object,
// as with `ignore`, skips its whole subtree.
void hit(const SceneObject& o, Vec2 p, const SceneObject* ignore, bool drop,
         const SceneObject*& r_top) {
    if (!o.active_in_hierarchy() || &o == ignore) return;
    if (!GroupOpacity::blocks_pointer_at(o)) return;
    if (takes_hits(o, drop))
        if (auto* rect = layout_rect_of(o); rect && rect->contains_screen_point(p)) r_top = &o;
    // Children are tested even when the point misses their parent, since they may extend beyond
    // its rectangle.
    for (const SceneObject* ch : o.children()) hit(*ch, p, ignore, drop, r_top);
}

} // namespace

// Returns true so that a namespace-scope constant can be initialised with the call, registering
// the picker at load time.
bool add_scene_picker(ScenePicker picker) {
    pickers().push_back(std::move(picker));
    return true;
}

UiModule::UiModule(Runtime& runtime) : Module(runtime) {
    runtime.input().over_interface_test = [this](Vec2 p) { return over_interface(p); };
}

// The test captures `this`, so it must not outlive the module.
UiModule::~UiModule() { runtime().input().over_interface_test = nullptr; }

// Filters and sorts afresh on each call: m_canvases also holds nested, disabled and inactive
// canvases, and the sorting order may change at run time.
std::vector<Canvas*> UiModule::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_canvases)
        if (c->object().active_in_hierarchy() && c->enabled() && c->is_root()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sorting_order != b->sorting_order) return a->sorting_order < b->sorting_order;
        return render::scene_order_less(*a, *b);
    });
    return out;
}

void UiModule::on_component_live_changed(Component& c) {
    if (auto* canvas = dynamic_cast<Canvas*>(&c))
        if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
            m_canvases.push_back(canvas);
}

void UiModule::on_component_destroyed(Component& c) {
    if (auto* canvas = dynamic_cast<Canvas*>(&c)) std::erase(m_canvases, canvas);
}

void UiModule::layout() {
    for (Canvas* c : canvases()) {
        // The canvas goes first, because the rectangles below it are resolved against its place
        // and size.
        c->place_on_screen();
        LayoutRect::sync_below(*c);
    }
}

SceneObject* UiModule::hit_test(Vec2 screen, const SceneObject* ignore, bool drop) {
    layout();
    const SceneObject* top = nullptr;
    for (Canvas* c : canvases()) hit(c->object(), screen, ignore, drop, top);
    return const_cast<SceneObject*>(top);
}

std::optional<Vec2> UiModule::screen_point_of(const SceneObject& o) {
    // An interface object without a layout rectangle falls through to the world projection.
    if (root_canvas_of(o))
        if (auto* r = layout_rect_of(o)) {
            layout();
            return r->screen_center();
        }
    return render::world_screen_point_of(runtime(), o);
}

SceneObject* UiModule::pick_scene_object(Vec2 screen) {
    // Pickers are asked in order of registration and the first object found wins.
    for (auto& p : pickers())
        if (SceneObject* o = p(runtime(), screen)) return o;
    return nullptr;
}

namespace {

/// The runner's pause over everything: the view dimmed and "Paused" across its middle.
void paint_paused(render::OverlayContext& ctx) {
    // The identity matrix makes local coordinates screen pixels.
    ElementPainter p{ctx.triangles, render::Mat4{}};
    Vec2 uv = ctx.resources.white_uv();
    p.quad({0, 0}, ctx.screen, uv, uv, render::pack_color({0, 0, 0, 0.55f}));
    render::Font* font = ctx.resources.font();
    if (!font) return;
    render::TextLayoutDef def;
    // A screen 720 pixels wide gives a text size of 120.
    def.size = ctx.screen.x / 6;
    def.align = render::TextAlign::center;
    def.valign = render::TextVAlign::middle;
    def.box_width = ctx.screen.x;
    def.box_height = ctx.screen.y;
    std::uint32_t col = render::pack_color(Color::white());
    for (const render::GlyphQuad& g : font->layout("Paused", def).glyphs)
        p.quad(g.min, g.max, g.uv0, g.uv1, col, render::TexelMode::text);
}

} // namespace

void UiModule::build_overlay(render::OverlayContext& ctx) {
    layout();
    for (Canvas* c : canvases()) paint(c->object(), 1, ctx);
    // Painted last so that it covers the canvases.
    if (runtime().paused()) paint_paused(ctx);
}

void UiModule::on_frame_begin() {
    layout();
    pointer_events();
}

void UiModule::send(SceneObject* o, void (Component::*moment)(), const PointerEvent& e) {
    if (!o || o->destroying()) return;
    // Handlers may read it, and nothing they call can send another pointer moment meanwhile.
    m_current = &e;
    // Clears the pointer on any way out, exceptions included; the event is often a temporary that
    // dies with the call.
    struct Clear {
        const PointerEvent*& p;
        ~Clear() { p = nullptr; }
    } clear{m_current};
    // A handler may add or remove components, so the loop runs over a copy.
    std::vector<Component*> list;
    for (const auto& up : o->components()) list.push_back(up.get());
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (Component* c : list) lives.push_back(c->life());
    for (size_t i = 0; i < list.size(); ++i) {
        // The token outlives its component, so it must be checked before list[i] is touched. The
        // enabled state is read just before the call, because an earlier handler may have changed
        // it.
        if (!lives[i]->alive || !list[i]->active_and_enabled()) continue;
        Component* c = list[i];
        runtime().guarded(*c, [&] { (c->*moment)(); });
    }
}

// Like send, but for handler interfaces that are not Components, hence the cast across to H. The
// event travels in `fn`, so m_current is not set. `even_inactive` lets the end of a drag reach a
// hidden object.
template <class H, class F> void UiModule::send_to(SceneObject* o, F&& fn, bool even_inactive) {
    if (!o) return;
    std::vector<Component*> list;
    std::vector<std::shared_ptr<LifeToken>> lives;
    for (const auto& up : o->components())
        if (dynamic_cast<H*>(up.get())) {
            list.push_back(up.get());
            lives.push_back(up->life());
        }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!lives[i]->alive || (!even_inactive && !list[i]->active_and_enabled())) continue;
        Component* c = list[i];
        runtime().guarded(*c, [&] { fn(*dynamic_cast<H*>(c)); });
    }
}

namespace {

// Climbs from `o` up to and including its root canvas, so a press on a button's label finds the
// button.
template <class H> SceneObject* nearest_with(SceneObject* o) {
    for (SceneObject* p = o; p; p = p->parent()) {
        for (const auto& up : p->components())
            if (up->active_and_enabled() && dynamic_cast<H*>(up.get())) return p;
        if (Canvas* c = canvas_of(*p); c && c->is_root()) break;
    }
    return nullptr;
}

} // namespace

UiModule::Press& UiModule::press_of(int pointer) {
    for (Press& p : m_presses)
        if (p.pointer == pointer) return p;
    Press& p = m_presses.emplace_back();
    p.pointer = pointer;
    return p;
}

void UiModule::pointer_events() {
    // A copy: a handler may feed the input, and each pointer acts on its own.
    std::vector<Pointer> pointers = runtime().input().pointers();
    for (const Pointer& p : pointers) pointer_events(p);
    // Drops records of pointers that are no longer held or listed, so touch ids do not pile up.
    std::erase_if(m_presses, [&](const Press& p) {
        return std::none_of(pointers.begin(), pointers.end(),
                            [&](const Pointer& q) { return q.id == p.pointer && q.held; });
    });
}

// The down, held and up parts are separate tests, so a tap with both down and up in one frame is
// pressed and then released in the same call.
void UiModule::pointer_events(const Pointer& pointer) {
    const Vec2 pos = pointer.position;
    Press& st = press_of(pointer.id);
    auto event = [&] {
        PointerEvent e;
        e.position = pos;
        e.press_position = st.press_position;
        // Measured from last_position, so events must be built before the held part updates it.
        e.delta = pos - st.last_position;
        e.pressed = st.ui.raw();
        e.dragged = st.drag_object.raw();
        e.pointer = pointer.id;
        return e;
    };

    if (pointer.down) {
        st.press_position = st.last_position = pos;
        st.dragging = false;
        st.ui.reset();
        st.scene.reset();
        st.button.reset();
        st.drag_object.reset();
        // The scene is asked only when no interface element was hit, so the interface shields what
        // is behind it.
        if (SceneObject* h = hit_test(pos)) {
            st.ui.reset(h);
            if (SceneObject* b = nearest_with<Button>(h)) {
                Button* button = b->get_component<Button>();
                // An unusable button is not recorded, so becoming usable before the release does
                // not earn it a click.
                if (button->usable()) {
                    st.button.reset(button);
                    button->m_pressed = true;
                }
            }
            st.drag_object.reset(nearest_with<DragHandler>(h));
            // Sent after the record is filled in, so the event names the drag object and the
            // handler runs against complete state. It goes to the element hit, not to its
            // ancestors.
            send(h, &Component::on_pointer_down, event());
        } else if (SceneObject* o = pick_scene_object(pos)) {
            st.scene.reset(o);
            send(o, &Component::on_pointer_down, event());
        }
    }

    if (pointer.held) {
        if (SceneObject* d = st.drag_object.raw()) {
            // Distance counts from the press, not per frame: moving 4 pixels a frame gives 4, 8,
            // 12 and starts the drag on the third. Without a drag handler no drag starts, and
            // travel alone does not cancel the click.
            if (!st.dragging && distance(pos, st.press_position) >= k_drag_threshold) {
                st.dragging = true;
                // A drag is not a click.
                if (Button* b = st.button.raw()) b->m_pressed = false;
                st.button.reset();
                PointerEvent e = event();
                send_to<DragHandler>(d, [&](DragHandler& h) { h.on_begin_drag(e); });
            }
            // Also runs in the frame the drag begins, straight after on_begin_drag. Its delta
            // covers only the last step; press_position gives the whole travel.
            if (st.dragging && (pos.x != st.last_position.x || pos.y != st.last_position.y)) {
                PointerEvent e = event();
                send_to<DragHandler>(d, [&](DragHandler& h) { h.on_drag(e); });
            }
        }
        if (Button* b = st.button.raw()) {
            // Pressed look only while the pointer stays over the button.
            SceneObject* h = hit_test(pos);
            b->m_pressed = h && nearest_with<Button>(h) == &b->object();
        }
        // Like a drag handler, the pressed object hears about the hold from the next frame on.
        if (SceneObject* o = st.scene.raw(); o && !pointer.down)
            send(o, &Component::on_pointer_drag, event());
        st.last_position = pos;
    }

    if (pointer.up) {
        if (st.dragging) {
            if (SceneObject* d = st.drag_object.raw()) {
                PointerEvent e = event();
                // The dragged object usually lies under the pointer, so it is ignored to find what
                // is beneath. The drop then goes to handlers on the target and on its ancestors,
                // not just the nearest.
                if (SceneObject* target = hit_test(pos, d, true))
                    for (SceneObject* t = target; t; t = t->parent())
                        send_to<DropHandler>(t, [&](DropHandler& h) { h.on_drop(e); });
                // A drop handler may have hidden the dragged object: its drag still ends, so
                // that it can put itself back.
                send_to<DragHandler>(
                    d, [&](DragHandler& h) { h.on_end_drag(e); }, true);
            }
        }
        if (Button* b = st.button.raw()) {
            // Cleared before click(), so the bindings and listeners see the button already let go.
            b->m_pressed = false;
            SceneObject* h = hit_test(pos);
            // Usability is checked again because it may have changed since the press, and the
            // release must land on the same button.
            if (h && nearest_with<Button>(h) == &b->object() && b->usable()) b->click();
        }
        // The release goes to the object that was pressed, wherever the pointer is now, and after
        // any click.
        send(st.ui.raw(), &Component::on_pointer_up, event());
        send(st.scene.raw(), &Component::on_pointer_up, event());
        // The reset wipes the id too, so it is put back to keep the record matched to its pointer.
        st = Press{};
        st.pointer = pointer.id;
    }
}

namespace {

// The initialiser runs once at load, before a module need exist. The hooks capture nothing and
// find the module through the runtime at call time, so they also cope with a runtime that has
// none.
[[maybe_unused]] const bool installed = [] {
    render::set_overlay_builder([](render::OverlayContext& ctx) {
        if (auto* m = ctx.runtime.module<UiModule>()) m->build_overlay(ctx);
    });
    render::set_interface_membership(
        [](const SceneObject& o) { return root_canvas_of(o) != nullptr; });
    platform_hooks().screen_point_of = [](Runtime& rt, const SceneObject& o) {
        if (auto* m = rt.module<UiModule>()) return m->screen_point_of(o);
        return render::world_screen_point_of(rt, o);
    };
    return true;
}();

} // namespace

} // namespace engine
