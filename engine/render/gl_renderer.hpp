// SPDX-License-Identifier: MIT
// The OpenGL 3.3 backend: draws a DrawList into an offscreen target of the list's screen
// size (multisampled, then resolved), from which a screenshot reads pixels and a window
// shows a letterboxed copy. Meshes are instanced per primitive; atlas triangles are merged
// into one draw per run of the sorted pass. Needs a current context (GlContext).
#pragma once

#include "engine/render/atlas.hpp"
#include "engine/render/bitmap.hpp"
#include "engine/render/draw_list.hpp"

#include <memory>
#include <string>

namespace engine::render {

struct RendererDef {
    int msaa_samples = 4; ///< 0 draws straight into the resolved target
};

class GlRenderer {
public:
    explicit GlRenderer(const RendererDef& def = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles shaders and uploads the primitive meshes; returns an error, or empty.
    std::string init();
    /// Makes the target for a `screen` of that size and draws one small frame in every state a
    /// frame uses (opaque and blended meshes, culled or not, mirrored, pictures and text,
    /// the interface), then waits for it: a software rasteriser compiles its code for each
    /// state the first time it draws in it, which otherwise fell in a scene's first frame.
    void prepare(Vec2 screen, const Atlas& atlas);
    /// Draws a frame into the offscreen target (resized to the list's screen as needed).
    void render(const DrawList& list, const Atlas& atlas);
    /// The last frame, top row first, alpha forced opaque. Waits for the GPU to finish.
    Bitmap read_pixels();
    /// Copies the last frame into the window's framebuffer, scaled to fit and centred, with
    /// `bars` around it. Returns the rectangle used (x, y, w, h, GL's bottom-left origin).
    void present(int window_width, int window_height, const Color& bars, int r_rect[4]);
    /// Blocks until every command has run: for timing.
    void finish();

    const RenderStats& stats() const { return m_stats; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    RenderStats m_stats;
};

/// Whether the current context is a software rasteriser (Mesa's llvmpipe, softpipe, swrast),
/// where multisampling costs several times the frame.
bool software_renderer();

/// The rectangle a `w`×`h` picture takes when scaled to fit a `W`×`H` area and centred.
void fit_rect(int w, int h, int W, int H, int r_rect[4]);

} // namespace engine::render
