// SPDX-License-Identifier: MIT
#include "engine/render/gl_context.hpp"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace engine::render {

std::unique_ptr<GlContext> GlContext::create(const ContextDef& def, std::string& r_error) {
    // Left to itself SDL tries wayland and X first and prints noise when neither is there.
    if (!def.visible && !std::getenv("SDL_VIDEODRIVER") && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        r_error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // With no display SDL falls back to its offscreen driver: a "window" nobody can see would
    // play on for ever. Only a driver asked for by name may be one without a screen.
    if (def.visible && !std::getenv("SDL_VIDEODRIVER")) {
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string name = driver ? driver : "";
        if (name == "offscreen" || name == "dummy" || name.empty()) {
            r_error = "no display to open a window on (run with --headless)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return nullptr;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= def.visible ? (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI) : SDL_WINDOW_HIDDEN;
    int w = def.visible ? def.width : 16, h = def.visible ? def.height : 16;
    std::unique_ptr<GlContext> c(new GlContext());
    c->m_window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!c->m_window) {
        r_error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    c->m_context = SDL_GL_CreateContext(c->m_window);
    if (!c->m_context) {
        r_error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
        SDL_DestroyWindow(c->m_window);
        c->m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(c->m_window, c->m_context);
    // Frames are paced by the frame loop; a swap must never block on a missing vsync.
    SDL_GL_SetSwapInterval(0);
    return c;
}

GlContext::~GlContext() {
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_window || m_context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::make_current() {
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
}

void GlContext::swap() { SDL_GL_SwapWindow(m_window); }

void GlContext::drawable_size(int& r_width, int& r_height) const {
    SDL_GL_GetDrawableSize(m_window, &r_width, &r_height);
}

} // namespace engine::render
