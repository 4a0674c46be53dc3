// SPDX-License-Identifier: MIT
// The web side of GlContext: a WebGL 2 context on the page's canvas ("#canvas"). The page
// shows the canvas, so a hidden context and a visible one are the same; the browser presents
// each frame when the frame callback returns, so swap has nothing to do.
#include "engine/render/gl_context.hpp"

#include <emscripten/html5.h>

#include <cstdint>

namespace engine::render {

namespace {
constexpr const char* k_canvas = "#canvas";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle_of(void* context) {
    return static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context));
}
} // namespace

std::unique_ptr<GlContext> GlContext::create(const ContextDef& def, std::string& r_error) {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    // The frame is drawn offscreen and blitted to the canvas: a multisampled or depth-buffered
    // canvas would only cost memory, and a blit into a multisampled one is refused.
    a.antialias = false;
    a.depth = false;
    a.stencil = false;
    a.alpha = false;
    a.preserveDrawingBuffer = true; // screenshots read the canvas after the frame
    if (def.visible) emscripten_set_canvas_element_size(k_canvas, def.width, def.height);
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE h = emscripten_webgl_create_context(k_canvas, &a);
    if (h <= 0) {
        r_error = "cannot create a WebGL 2 context on the page's canvas";
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext());
    c->m_context = reinterpret_cast<void*>(static_cast<std::intptr_t>(h));
    emscripten_webgl_make_context_current(h);
    return c;
}

GlContext::~GlContext() {
    if (m_context) emscripten_webgl_destroy_context(handle_of(m_context));
}

void GlContext::make_current() { emscripten_webgl_make_context_current(handle_of(m_context)); }

void GlContext::swap() {}

void GlContext::drawable_size(int& r_width, int& r_height) const {
    emscripten_get_canvas_element_size(k_canvas, &r_width, &r_height);
}

} // namespace engine::render
