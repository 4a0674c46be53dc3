// SPDX-License-Identifier: MIT
#include "engine/render/render_module.hpp"

#include "engine/core/platform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/scene_order.hpp"
#include "engine/render/text_label.hpp"
#include "engine/render/window.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <span>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::render {

// Turns the scene into a draw list and has a GL renderer draw it, into an attached window or an
// offscreen context. on_render and write_screenshot both go through render_frame, which sets up
// graphics on first use, makes the right context current, builds the list and renders it.
// build_draw_list walks the active objects once, then fills one pass per drawing camera and lets
// the overlay builder add the interface. Cameras are known from the component callbacks, not by
// searching the scene. Attaching or detaching a window drops the renderer, and the next frame
// creates a new one.
ONESCREEN_MODULE(RenderModule);

// What draws this frame, kept by the module so its arrays are reused from frame to frame.
struct Gathered {
    struct Item {
        Component* component;
        Mat4 matrix;
    };
    std::vector<Item> meshes, sprites, lines, labels, particles, trails;
    void clear() {
        for (auto* v : {&meshes, &sprites, &lines, &labels, &particles, &trails}) v->clear();
    }
};

// The values double as indices into the list table in Gatherer::walk, so a new kind needs its slot
// there at the same position. nothing must stay 0, the null entry.
enum class Drawn : std::uint8_t { nothing, mesh, sprite, line, label, particles, trail };

namespace {

// A local static is created on first call, so a builder can be installed from another file's
// static initialiser, whatever order those run in.
OverlayBuilder& overlay_builder() {
    static OverlayBuilder b;
    return b;
}

std::function<bool(const SceneObject&)>& interface_membership() {
    static std::function<bool(const SceneObject&)> f;
    return f;
}

// Round a letterboxed picture in the window.
constexpr Color k_window_bars{0.05f, 0.05f, 0.06f, 1};

// Text at world scale: layout units are pixels at 100 per world unit.
constexpr float k_world_text_scale = 0.01f;

// The first cast that fits decides, so a component ends up in one list at most. build_draw_list
// relies on this when it casts back statically.
Drawn drawn_by(const Component& c) {
    if (dynamic_cast<const MeshRenderer*>(&c)) return Drawn::mesh;
    if (dynamic_cast<const SpriteRenderer*>(&c)) return Drawn::sprite;
    if (dynamic_cast<const LineRenderer*>(&c)) return Drawn::line;
    if (dynamic_cast<const TextLabel*>(&c)) return Drawn::label;
    if (dynamic_cast<const ParticleEffect*>(&c)) return Drawn::particles;
    if (dynamic_cast<const TrailRenderer*>(&c)) return Drawn::trail;
    return Drawn::nothing;
}

// by_class belongs to the module and outlives the walk, so after the first frame a known class
// costs a look-up and no casts.
struct Gatherer {
    Gathered& g;
    std::unordered_map<const ClassInfo*, Drawn>& by_class;

    // A registered component is made by its class's factory, so its class answers for every
    // component of it: one look-up in place of a chain of casts for each component, which
    // was most of the walk over objects that draw nothing.
    Drawn drawn(const Component& c) {
        const ClassInfo* info = c.class_info();
        // Without class info there is no key to remember the answer under, so the casts run each
        // time.
        if (!info) return drawn_by(c);
        // The placeholder is inserted and then corrected in place, which needs one hash look-up
        // instead of a find followed by an insert.
        auto [it, added] = by_class.try_emplace(info, Drawn::nothing);
        if (added) it->second = drawn_by(c);
        return it->second;
    }

    // Depth first, with the parent's finished matrix handed down, so each matrix is composed once.
    // An inactive object ends the walk for its whole subtree. An object with several drawing
    // components is listed once for each.
    void walk(const SceneObject& o, const Mat4& parent) {
        if (!o.active_in_hierarchy()) return;
        bool draws = false;
        for (const auto& up : o.components())
            if (up->enabled() && drawn(*up) != Drawn::nothing) {
                draws = true;
                break;
            }
        // Leaves that draw nothing need no matrix.
        if (!draws && o.children().empty()) return;
        // The parent goes on the left, so its scale also affects the child's offset: a parent at x
        // = 10 with scale 2 puts a child with local x = 1 at x = 12.
        Mat4 m = parent * Mat4::trs(o.local_position(), o.local_rotation(), o.local_scale());
        if (draws) {
            // In the order of Drawn.
            std::vector<Gathered::Item>* const lists[] = {
                nullptr, &g.meshes, &g.sprites, &g.lines, &g.labels, &g.particles, &g.trails};
            for (const auto& up : o.components())
                if (up->enabled())
                    if (auto* list = lists[static_cast<int>(drawn(*up))])
                        list->push_back({up.get(), m});
        }
        for (const SceneObject* ch : o.children()) walk(*ch, m);
    }
};

// Mask 5 (binary 101) shows layers 0 and 2 and hides layer 1. A layer outside 0..31 has no bit and
// counts as visible; testing the range first also avoids a shift by 32 or more, which is
// undefined.
bool on_layer(int mask, int layer) {
    return layer < 0 || layer > 31 || ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

Vec3 translation_of(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

// The six planes of a view-projection's frustum, pointing inwards (not normalised).
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Mat4& vp) {
        // A point is inside when -w <= x <= w, and likewise for y and z, after the transform. Each
        // half of that is the w row plus or minus one axis row: i = 3 gives axis 1 and sign -1, so
        // w - y >= 0, the top plane.
        auto row = [&](int r, int c) { return vp.m[c * 4 + r]; };
        for (int i = 0; i < 6; ++i) {
            int axis = i / 2;
            float sign = i % 2 ? -1.0f : 1.0f;
            for (int c = 0; c < 4; ++c) planes[i][c] = row(3, c) + sign * row(axis, c);
        }
    }
    bool sphere_outside(Vec3 c, float r) const {
        for (const auto& p : planes) {
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            // The planes are not unit length, so the radius is scaled by the normal's length
            // instead of dividing the distance. Only a sphere wholly behind one plane is rejected;
            // one near a corner may pass although nothing of it shows, which costs time but drops
            // no visible mesh.
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r * len) return true;
        }
        return false;
    }
};

// How much `m` lengthens its most stretched axis.
float largest_stretch(const Mat4& m) {
    float sx = Vec3{m.m[0], m.m[1], m.m[2]}.length(), sy = Vec3{m.m[4], m.m[5], m.m[6]}.length(),
          sz = Vec3{m.m[8], m.m[9], m.m[10]}.length();
    return std::max({sx, sy, sz});
}

// Radius of a sphere around `local` bounds after `m`.
float bounding_radius(const Bounds& local, const Mat4& m) {
    return local.extents().length() * largest_stretch(m);
}

// Camera-facing ribbon through `pts`; each point gets one pair of vertices so the segments
// join without gaps. `widths` and `colors` hold one value for all points or one per point.
void add_ribbon(TriangleBuffer& t, const std::vector<Vec3>& pts, bool loop,
                std::span<const float> widths, std::span<const std::uint32_t> colors, Vec2 uv,
                const ScenePass& pass, bool ortho) {
    size_t n = pts.size();
    if (n < 2) return;
    // The buffer is shared by the items of a pass, so indices must be offset by the vertices
    // already in it.
    unsigned base = unsigned(t.vertices.size());
    for (size_t i = 0; i < n; ++i) {
        // The tangent spans both neighbours, which makes the bend at a joint even. The ends of an
        // open line have one neighbour and use the point itself for the other; a loop wraps round
        // instead.
        Vec3 prev = i > 0 ? pts[i - 1] : (loop ? pts[n - 1] : pts[i]);
        Vec3 next = i + 1 < n ? pts[i + 1] : (loop ? pts[0] : pts[i]);
        Vec3 tangent = (next - prev).normalized();
        // An orthographic camera sees all points along the same direction; in perspective the
        // direction differs from point to point.
        Vec3 to_cam = ortho ? -pass.camera_forward : (pass.camera_position - pts[i]).normalized();
        // A span whose size is not n is read at index 0, so neither span may be empty.
        const float width = widths[widths.size() == n ? i : 0];
        const std::uint32_t color = colors[colors.size() == n ? i : 0];
        Vec3 side = cross(tangent, to_cam).normalized() * (width * 0.5f);
        t.vertices.push_back({pts[i] - side, uv, color, 0});
        t.vertices.push_back({pts[i] + side, uv, color, 0});
    }
    // Four points make three segments when open and four in a loop, where the modulo ties point 3
    // back to point 0.
    size_t segments = loop ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        unsigned a = base + unsigned(2 * s), b = base + unsigned(2 * ((s + 1) % n));
        t.indices.insert(t.indices.end(), {a, a + 1, b + 1, a, b + 1, b});
    }
}

// A software rasteriser takes the memory for its bins and vertices anew each frame and frees
// it at the end. The C library gave the top of its heap back to the system past 128 KB free
// (and larger blocks each time), so every frame faulted those pages in again: 2.5-3 ms of the
// main thread's frame in scene "ants". Freed memory is kept for the next frame instead.
void keep_freed_memory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

} // namespace

// Replaces the previous builder. The constant result lets a static initialiser make the call.
bool set_overlay_builder(OverlayBuilder b) {
    overlay_builder() = std::move(b);
    return true;
}

bool set_interface_membership(std::function<bool(const SceneObject&)> f) {
    interface_membership() = std::move(f);
    return true;
}

// Gives the same matrix as Gatherer::walk, but by climbing from the object to its root, so it
// suits single objects; it ignores whether they are active.
Mat4 object_matrix(const SceneObject& o) {
    Mat4 m = Mat4::trs(o.local_position(), o.local_rotation(), o.local_scale());
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        m = Mat4::trs(p->local_position(), p->local_rotation(), p->local_scale()) * m;
    return m;
}

RenderModule::RenderModule(Runtime& runtime) : Module(runtime) {}

RenderModule::~RenderModule() {
    // GL objects go while their context is still current.
    if (m_renderer && m_offscreen) m_offscreen->make_current();
    m_renderer.reset();
    m_offscreen.reset();
}

RenderResources& RenderModule::resources() {
    if (!m_resources) {
        // The same folders, in the same order, as the runtime's other resources.
        std::vector<std::string> dirs = runtime().def().resource_dirs;
        if (dirs.empty()) dirs.push_back(runtime().def().scenes_dir);
        for (std::string& d : dirs) d = (std::filesystem::path(d) / "pictures").string();
        m_resources = std::make_unique<RenderResources>(std::move(dirs));
    }
    return *m_resources;
}

// The cached camera serves until a camera changes state or is destroyed, or the cached one is no
// longer active and enabled. Otherwise the search prefers the tagged camera that comes first in
// scene order, then the first usable camera. When there is none, the next call searches again.
Camera* RenderModule::main_camera() {
    Camera* cached = m_main.raw();
    if (!m_cameras_dirty && cached && cached->active_and_enabled()) return cached;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    for (Camera* c : m_cameras) {
        const SceneObject& o = c->object();
        if (!o.active_in_hierarchy() || !c->enabled() || o.destroying()) continue;
        if (!first || scene_order_less(*c, *first)) first = c;
        if (o.compare_tag("MainCamera") && (!tagged || scene_order_less(*c, *tagged))) tagged = c;
    }
    Camera* m = tagged ? tagged : first;
    m_main.reset(m);
    m_cameras_dirty = false;
    return m;
}

std::vector<Camera*> RenderModule::drawing_cameras() const {
    std::vector<Camera*> out;
    for (Camera* c : m_cameras)
        if (c->object().active_in_hierarchy() && c->enabled()) out.push_back(c);
    // Scene order first, then a stable sort by depth: ties keep the scene order, and a depth
    // that is not a number cannot upset the sort.
    std::sort(out.begin(), out.end(),
              [](const Camera* a, const Camera* b) { return scene_order_less(*a, *b); });
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// A camera is added once and stays listed while disabled, which is why main_camera and
// drawing_cameras test its state themselves.
void RenderModule::on_component_live_changed(Component& c) {
    auto* cam = dynamic_cast<Camera*>(&c);
    if (!cam) return;
    m_cameras_dirty = true;
    if (std::find(m_cameras.begin(), m_cameras.end(), cam) == m_cameras.end())
        m_cameras.push_back(cam);
}

// Has to be called while the component is still a complete Camera, because the cast depends on its
// dynamic type. Without the erase, m_cameras would keep a dangling pointer.
void RenderModule::on_component_destroyed(Component& c) {
    auto* cam = dynamic_cast<Camera*>(&c);
    if (!cam) return;
    m_cameras_dirty = true;
    std::erase(m_cameras, cam);
}

void RenderModule::build_draw_list(DrawList& out) {
    // The list is refilled in place: its arrays keep their storage from frame to frame.
    std::vector<ScenePass> spare = std::move(out.passes);
    TriangleBuffer overlay = std::move(out.overlay.triangles);
    overlay.clear();
    out = DrawList{};
    out.overlay.triangles = std::move(overlay);
    out.screen = runtime().screen_size();
    RenderResources& res = resources();
    if (!m_gathered) m_gathered = std::make_unique<Gathered>();
    Gathered& g = *m_gathered;
    g.clear();
    std::vector<Vec3> trail_points;
    std::vector<float> trail_widths;
    std::vector<Color> trail_colors;
    std::vector<std::uint32_t> trail_packed;
    Gatherer gatherer{g, m_drawn_by_class};
    for (const SceneObject* root : runtime().roots()) gatherer.walk(*root, Mat4{});
    const auto& in_interface = interface_membership();
    Vec2 white = res.white_uv();
    double now = runtime().game_time();

    for (Camera* cam : drawing_cameras()) {
        CameraView view = cam->view();
        ScenePass p;
        if (out.passes.size() < spare.size()) p.reuse_storage(spare[out.passes.size()]);
        p.view_projection = view.view_projection();
        p.camera_position = view.position;
        p.camera_forward = view.rotation.forward();
        p.clear_color = cam->clear_color;
        p.background = cam->background;
        Vec3 cam_right = view.rotation.right(), cam_up = view.rotation.up();
        auto depth_of = [&](Vec3 w) { return dot(w - p.camera_position, p.camera_forward); };
        auto visible = [&](const Gathered::Item& it) {
            return on_layer(cam->culling_mask, it.component->object().layer());
        };

        Frustum frustum(p.view_projection);
        // Screen pixels a world unit spans at a view depth.
        const float half_height_px = out.screen.y * p.viewport[3] * 0.5f;
        const float view_half_height = view.orthographic
                                           ? view.orthographic_size
                                           : std::tan(view.field_of_view * k_deg2rad * 0.5f);
        auto pixels_per_unit_at = [&](float depth) {
            return half_height_px / std::max(view_half_height * depth, 1e-6f);
        };
        for (const auto& it : g.meshes) {
            if (!visible(it)) continue;
            auto* r = static_cast<MeshRenderer*>(it.component);
            // Meshes wholly outside the view cost the rasteriser nothing, but their vertices
            // would still be transformed: skip them here.
            const Vec3 centre = translation_of(it.matrix);
            const float radius = bounding_radius(r->local_bounds(), it.matrix);
            if (frustum.sphere_outside(centre, radius)) continue;
            MeshInstance inst{r->primitive(), it.matrix, r->color};
            // A rounded mesh a few pixels across needs far fewer triangles for the same outline.
            const float depth = depth_of(centre);
            if (view.orthographic || depth > radius) {
                // The outline of a rounded mesh (a sphere of diameter 1, stretched) is half its
                // largest stretch across. Off the view's axis perspective widens it along the
                // line to the centre of the screen by the ratio of distance to depth.
                float px = 0.5f * largest_stretch(it.matrix) *
                           pixels_per_unit_at(view.orthographic ? 1 : depth);
                if (!view.orthographic) px *= (centre - p.camera_position).length() / depth;
                inst.detail = std::uint8_t(detail_for(inst.mesh, px));
            }
            if (r->color.a >= 0.999f) {
                p.opaque.push_back(inst);
            } else {
                DrawItem d;
                d.is_mesh = true;
                d.order = r->sorting_order;
                d.depth = depth_of(translation_of(it.matrix));
                d.mesh_instance = unsigned(p.blended_meshes.size());
                p.blended_meshes.push_back(inst);
                p.blended.push_back(d);
            }
        }
        for (const auto& it : g.sprites) {
            auto* s = static_cast<SpriteRenderer*>(it.component);
            if (!visible(it) || s->sprite.empty()) continue;
            const Picture& pic = res.picture(s->sprite);
            Vec2 half = pic.pixel_size / pic.pixels_per_unit * 0.5f;
            Vec3 c[4] = {it.matrix.transform_point({-half.x, -half.y, 0}),
                         it.matrix.transform_point({half.x, -half.y, 0}),
                         it.matrix.transform_point({half.x, half.y, 0}),
                         it.matrix.transform_point({-half.x, half.y, 0})};
            Vec2 uv0 = pic.region.uv0, uv1 = pic.region.uv1;
            if (s->flip_x) std::swap(uv0.x, uv1.x);
            if (s->flip_y) std::swap(uv0.y, uv1.y);
            unsigned first = unsigned(p.triangles.indices.size());
            p.triangles.add_quad(c, uv0, uv1, pack_color(s->color));
            p.add_triangles_item(first, s->sorting_order, depth_of(translation_of(it.matrix)));
        }
        for (const auto& it : g.lines) {
            auto* l = static_cast<LineRenderer*>(it.component);
            if (!visible(it) || l->points.size() < 2) continue;
            std::vector<Vec3> pts = l->points;
            if (!l->world_space)
                for (Vec3& q : pts) q = it.matrix.transform_point(q);
            Vec3 mid{};
            for (Vec3 q : pts) mid += q;
            mid /= float(pts.size());
            unsigned first = unsigned(p.triangles.indices.size());
            const std::uint32_t color = pack_color(l->color);
            add_ribbon(p.triangles, pts, l->loop, {&l->width, 1}, {&color, 1}, white, p,
                       view.orthographic);
            p.add_triangles_item(first, l->sorting_order, depth_of(mid));
        }
        for (const auto& it : g.trails) {
            auto* tr = static_cast<TrailRenderer*>(it.component);
            if (!visible(it)) continue;
            tr->ribbon(trail_points, trail_widths, trail_colors);
            if (trail_points.size() < 2) continue;
            trail_packed.clear();
            for (const Color& c : trail_colors) trail_packed.push_back(pack_color(c));
            unsigned first = unsigned(p.triangles.indices.size());
            add_ribbon(p.triangles, trail_points, false, trail_widths, trail_packed, white, p,
                       view.orthographic);
            p.add_triangles_item(first, tr->sorting_order, depth_of(tr->bounds().center));
        }
        Font* font = g.labels.empty() ? nullptr : res.font();
        for (const auto& it : g.labels) {
            auto* t = static_cast<TextLabel*>(it.component);
            if (!font || !visible(it) || t->text.empty()) continue;
            if (in_interface && in_interface(t->object())) continue;
            TextLayoutDef def;
            def.size = t->size;
            def.align = t->horizontal_alignment();
            def.valign = t->vertical_alignment();
            def.wrap = false;
            TextLayout layout = font->layout(t->text, def);
            unsigned first = unsigned(p.triangles.indices.size());
            std::uint32_t col = pack_color(t->color);
            for (const GlyphQuad& q : layout.glyphs) {
                Vec2 a = q.min * k_world_text_scale, b = q.max * k_world_text_scale;
                Vec3 c[4] = {it.matrix.transform_point({a.x, a.y, 0}),
                             it.matrix.transform_point({b.x, a.y, 0}),
                             it.matrix.transform_point({b.x, b.y, 0}),
                             it.matrix.transform_point({a.x, b.y, 0})};
                p.triangles.add_quad(c, q.uv0, q.uv1, col, TexelMode::text);
            }
            p.add_triangles_item(first, t->sorting_order, depth_of(translation_of(it.matrix)));
        }
        for (const auto& it : g.particles) {
            auto* e = static_cast<ParticleEffect*>(it.component);
            if (!visible(it)) continue;
            const Picture& pic = res.picture(e->sprite.empty() ? "particle" : e->sprite);
            unsigned first = unsigned(p.triangles.indices.size());
            e->for_each_particle(now, [&](const ParticleEffect::Particle& q) {
                if (q.size <= 0 || q.color.a <= 0) return;
                Vec3 r = cam_right * (q.size * 0.5f), u = cam_up * (q.size * 0.5f);
                Vec3 c[4] = {q.position - r - u, q.position + r - u, q.position + r + u,
                             q.position - r + u};
                p.triangles.add_quad(c, pic.region.uv0, pic.region.uv1, pack_color(q.color));
            });
            p.add_triangles_item(first, 0, depth_of(translation_of(it.matrix)));
        }
        out.passes.push_back(std::move(p));
    }

    if (const auto& b = overlay_builder()) {
        OverlayContext ctx{runtime(), res, out.overlay.triangles, out.screen};
        b(ctx);
    }
}

std::string RenderModule::ensure_graphics() {
    if (m_renderer) return {};
    if (m_graphics_tried) return m_graphics_error;
    m_graphics_tried = true;
    if (!m_window) {
        m_offscreen = GlContext::create({}, m_graphics_error);
        if (!m_offscreen) return m_graphics_error;
        m_offscreen->make_current();
    }
    RendererDef def = m_renderer_def;
    // A software rasteriser spends most of a drawn frame resolving samples (scene "2": 14.6 ms a
    // frame with 4x, 5.0 ms without), so it draws without them unless asked.
    if (software_renderer()) {
        if (!m_renderer_def_set) def.msaa_samples = 0;
        keep_freed_memory();
    }
    auto r = std::make_unique<GlRenderer>(def);
    m_graphics_error = r->init();
    if (!m_graphics_error.empty()) {
        m_offscreen.reset();
        return m_graphics_error;
    }
    // The printable ASCII glyphs are baked now too: each is a distance field worked out pixel
    // by pixel, a few milliseconds apiece, which a scene's first frame waited on.
    if (Font* font = resources().font()) {
        std::string printable;
        for (char c = ' '; c <= '~'; ++c) printable += c;
        font->layout(printable, {});
    }
    r->prepare(runtime().screen_size(), resources().atlas());
    m_renderer = std::move(r);
    return {};
}

std::string RenderModule::set_draw_headless(bool on) {
    m_draw_headless = on;
    return on && !m_window ? ensure_graphics() : std::string();
}

std::string RenderModule::render_frame(Bitmap* r_pixels) {
    if (std::string e = ensure_graphics(); !e.empty()) return e;
    // Done for each frame, as another context may have become current since the last one, and GL
    // calls act on whichever is current.
    if (m_window) {
        m_window->make_current();
    } else {
        m_offscreen->make_current();
    }
    build_draw_list(m_list);
    m_renderer->render(m_list, resources().atlas());
    m_stats = m_renderer->stats();
    if (r_pixels) *r_pixels = m_renderer->read_pixels();
    return {};
}

void RenderModule::wait_for_gpu() {
    if (m_renderer) m_renderer->finish();
}

// Draws a new frame instead of saving the last one, so it also works without a window and before
// anything was drawn.
std::string RenderModule::write_screenshot(const std::string& path) {
    Bitmap b;
    if (std::string e = render_frame(&b); !e.empty()) return e;
    return write_png(path, b);
}

void RenderModule::attach_window(GlContext* context) {
    if (m_renderer && m_offscreen) m_offscreen->make_current();
    m_renderer.reset();
    m_offscreen.reset();
    m_window = context;
    m_graphics_tried = false;
    m_graphics_error.clear();
    if (!m_window) return;
    m_window->make_current();
    // Shaders, meshes and the rasteriser's code for every state are made with the window,
    // once for the run, not in the first frame of a scene.
    if (std::string e = ensure_graphics(); !e.empty()) {
        log_error("cannot draw the window: " + e);
        return;
    }
    // The copy to the window is a draw of its own to the rasteriser; made once here too,
    // into the back buffer the first frame replaces.
    int w = 0, h = 0, rect[4];
    m_window->drawable_size(w, h);
    m_renderer->present(w, h, k_window_bars, rect);
    m_renderer->finish();
}

// Call this while the window's context still exists, because the renderer's GL objects are deleted
// in it. Later frames fall back to an offscreen context.
void RenderModule::detach_window() {
    if (m_window) m_window->make_current();
    m_renderer.reset();
    m_window = nullptr;
    m_graphics_tried = false;
}

void RenderModule::draw_frame() {
    if (std::string e = ensure_graphics(); !e.empty()) {
        log_error((m_window ? "cannot draw the window: " : "cannot draw offscreen: ") + e);
        if (!m_window) m_draw_headless = false;
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    (m_window ? m_window : m_offscreen.get())->make_current();
    const Clock::time_point start = Clock::now();
    build_draw_list(m_list);
    const Clock::time_point built = Clock::now();
    m_renderer->render(m_list, resources().atlas());
    const Clock::time_point sent = Clock::now();
    if (m_window) {
        int w = 0, h = 0, rect[4];
        m_window->drawable_size(w, h);
        m_renderer->present(w, h, k_window_bars, rect);
        m_window->swap();
    } else {
        m_renderer->finish();
    }
    const Clock::time_point done = Clock::now();
    m_stats = m_renderer->stats();
    m_draw_profile.draw_list.add(seconds(start, built));
    m_draw_profile.submit.add(seconds(built, sent));
    (m_window ? m_draw_profile.present : m_draw_profile.fill).add(seconds(sent, done));
    m_draw_profile.peak_triangles = std::max(m_draw_profile.peak_triangles, m_stats.triangles);
    m_draw_profile.peak_draw_calls = std::max(m_draw_profile.peak_draw_calls, m_stats.draw_calls);
}

void RenderModule::on_render() {
    if (m_window || m_draw_headless) draw_frame();
}

namespace {

// The runner reaches rendering through these hooks; the interface layer replaces
// screen_point_of with one that knows layout rectangles and falls back to this one.
[[maybe_unused]] const bool hooks_installed = [] {
    PlatformHooks& h = platform_hooks();
    h.write_screenshot = [](Runtime& rt, const std::string& path) -> std::string {
        auto* m = rt.module<RenderModule>();
        if (!m) return "rendering is not part of this runtime";
        return m->write_screenshot(path);
    };
    h.run_window = [](Runtime& rt, const WindowOptions& o) { return run_window(rt, o); };
#ifdef __EMSCRIPTEN__
    h.window_outlives_call = true;
#endif
    if (!h.screen_point_of) h.screen_point_of = world_screen_point_of;
    return true;
}();

} // namespace

std::optional<Vec2> world_screen_point_of(Runtime& rt, const SceneObject& o) {
    Camera* cam = Camera::main(rt);
    if (!cam) return std::nullopt;
    Vec3 target = o.position();
    // Aims at the middle of what is drawn, which can lie away from the object's position, as with
    // a line in world space.
    if (auto* r = o.get_component<Renderer>()) target = r->bounds().center;
    Vec3 s = cam->world_to_screen(target);
    // At or behind the camera the projection mirrors x and y, so the result would point at the
    // wrong place. A point in front but off the screen is still returned.
    if (s.z <= 0) return std::nullopt;
    return s.xy();
}

} // namespace engine::render
