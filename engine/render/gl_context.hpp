// SPDX-License-Identifier: MIT
// An SDL2 window with an OpenGL 3.3 core context. Hidden windows serve headless rendering:
// with SDL's offscreen video driver (EGL) they need no display at all. The frame itself is
// always drawn into an offscreen target by GlRenderer; the window only shows it.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::render {

struct ContextDef {
    bool visible = false; ///< a real window (window mode) or a hidden one (headless)
    int width = 720;      ///< window size in pixels (visible windows)
    int height = 1280;
    std::string title = "onescreen";
};

class GlContext {
public:
    /// Initialises SDL video if needed and creates the window and context. When hidden and
    /// SDL_VIDEODRIVER is unset, the offscreen driver is chosen, so no display is required.
    /// Nullptr with `r_error` set on failure.
    static std::unique_ptr<GlContext> create(const ContextDef& def, std::string& r_error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* window() const { return m_window; }
    void make_current();
    void swap();
    /// Size of the window's drawable area in pixels.
    void drawable_size(int& r_width, int& r_height) const;

private:
    GlContext() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
};

} // namespace engine::render
