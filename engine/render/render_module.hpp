// SPDX-License-Identifier: MIT
// The rendering module: one per Runtime. It finds the main camera (headless too), turns the
// scene into a DrawList (cameras by depth, meshes, sprites, lines, world text, particles, and
// the interface through the overlay builder the interface layer registers), and draws it with
// the OpenGL backend: into a hidden offscreen context for screenshots, or into the window.
// Headless runs create no graphics context until a screenshot is asked for.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/core/time_summary.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/matrix.hpp"
#include "engine/render/resources.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
}

namespace engine::render {

class GlContext;
/// What a component draws (defined with the module).
enum class Drawn : std::uint8_t;
struct Gathered;

/// The object's local-to-world matrix (parents' full matrices composed, so skew from rotated,
/// non-uniformly scaled parents is kept).
Mat4 object_matrix(const SceneObject& object);

/// Where a press on `object` lands: the centre of its renderer's bounds (or its position)
/// projected through the main camera; nullopt without a main camera or behind it.
std::optional<Vec2> world_screen_point_of(Runtime& runtime, const SceneObject& object);

/// What an overlay builder draws with: triangles in screen pixels over the shared atlas.
struct OverlayContext {
    Runtime& runtime;
    RenderResources& resources;
    TriangleBuffer& triangles;
    Vec2 screen;
};
using OverlayBuilder = std::function<void(OverlayContext&)>;
/// Installed once by the interface layer (from a static initialiser).
bool set_overlay_builder(OverlayBuilder builder);
/// Installed by the interface layer: whether an object belongs to an interface canvas, whose
/// text labels are interface text rather than world text.
bool set_interface_membership(std::function<bool(const SceneObject&)> test);

class RenderModule : public Module {
public:
    explicit RenderModule(Runtime& runtime);
    ~RenderModule() override;
    int order() const override { return 1000; }

    /// See Camera::main.
    Camera* main_camera();
    /// Enabled cameras of active objects in drawing order (ascending depth, then scene order).
    std::vector<Camera*> drawing_cameras() const;
    RenderResources& resources();

    /// Fills `out` with what the current state of the scene draws.
    void build_draw_list(DrawList& out);
    /// Draws the current state offscreen and, when `r_pixels` is given, reads it back.
    /// Returns an error (no graphics available, ...) or empty.
    std::string render_frame(Bitmap* r_pixels);
    /// render_frame, then writes a PNG of the runtime's screen size.
    std::string write_screenshot(const std::string& path);
    /// What the last render_frame sent to the GPU.
    const RenderStats& stats() const { return m_stats; }
    /// Blocks until the GPU has finished the last frame (for timing).
    void wait_for_gpu();
    /// Backend settings (multisampling); takes effect when graphics are next created. Without
    /// it a software rasteriser (window, offscreen and screenshots alike) draws without
    /// multisampling, to keep its frame rate; a graphics card uses the default 4x.
    void set_renderer_def(const RendererDef& def) {
        m_renderer_def = def;
        m_renderer_def_set = true;
    }

    /// Headless: draw every frame offscreen as a window would (and wait for it), so that a
    /// profile times the drawing without a display. Graphics are made here, before any frame.
    std::string set_draw_headless(bool on);
    /// The drawing's parts, frame by frame: building the draw list, handing it to the
    /// graphics library (state changes, uploads, and on a software rasteriser the vertex
    /// work), and headless waiting for the fill to finish, in a window showing the frame
    /// (the fill, any copy into the window, and the swap).
    struct DrawProfile {
        TimeSummary draw_list, submit, fill, present;
        int peak_triangles = 0, peak_draw_calls = 0;
    };
    const DrawProfile& draw_profile() const { return m_draw_profile; }
    void clear_draw_profile() { m_draw_profile = {}; }

    /// Window mode: draw each frame into `context`'s window (see window.hpp).
    void attach_window(GlContext* context);
    void detach_window();

    void on_frame_begin() override { m_cameras_dirty = true; }
    void on_render() override;
    void on_component_live_changed(Component& c) override;
    void on_component_destroyed(Component& c) override;
    void on_scene_loaded() override { m_cameras_dirty = true; }

private:
    std::string ensure_graphics();
    /// Draws the frame into the window and shows it, or headless offscreen and waits for it;
    /// times its parts.
    void draw_frame();

    std::unique_ptr<RenderResources> m_resources;
    std::unique_ptr<GlContext> m_offscreen;
    std::unique_ptr<GlRenderer> m_renderer;
    GlContext* m_window = nullptr;
    std::string m_graphics_error;
    bool m_graphics_tried = false;
    // Every camera that has been live in the scene, until it is destroyed: the lookups filter
    // it rather than walking the scene.
    std::vector<Camera*> m_cameras;
    Ref<Camera> m_main;
    bool m_cameras_dirty = true;
    RenderStats m_stats;
    RendererDef m_renderer_def;
    bool m_renderer_def_set = false;
    bool m_draw_headless = false;
    DrawProfile m_draw_profile;
    DrawList m_list;
    std::unordered_map<const ClassInfo*, Drawn> m_drawn_by_class;
    std::unique_ptr<Gathered> m_gathered;
};

} // namespace engine::render
