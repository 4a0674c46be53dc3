// SPDX-License-Identifier: MIT
// Window mode in a web page: the page's canvas is the window. The browser's frame callback
// drives the loop, stepping the same fixed 1/fps s frames as the desktop, as many as the real
// time that passed asks for; the page's touch, mouse and keyboard events go into the runtime's
// input as they arrive, each finger its own pointer. The canvas's drawing buffer follows its
// size on the page (times the device's pixel ratio) and the frame is letterboxed into it.
// Escape leaves a scene for "0" (a page is not quit). Saved data is the page's business
// (web/index.html keeps the data folder in the browser's storage).
#include "engine/render/window.hpp"

#include "engine/core/runtime.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_module.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>

// The page learns that the run is over (a script's quit, the game's own quit).
EM_JS(void, page_run_ended, (int status), {
    if (Module.onescreenEnded) Module.onescreenEnded(status);
});

namespace engine::render {

namespace {

constexpr const char* k_canvas = "#canvas";

std::optional<Key> key_from_code(std::string_view c) {
    if (c.size() == 4 && c.starts_with("Key") && c[3] >= 'A' && c[3] <= 'Z')
        return Key(int(Key::a) + (c[3] - 'A'));
    if (c.size() == 6 && c.starts_with("Digit") && c[5] >= '0' && c[5] <= '9')
        return Key(int(Key::d0) + (c[5] - '0'));
    if (c.size() >= 2 && c.size() <= 3 && c[0] == 'F') {
        int n = 0;
        for (char ch : c.substr(1)) n = ch >= '0' && ch <= '9' ? n * 10 + (ch - '0') : 99;
        if (n >= 1 && n <= 12) return Key(int(Key::f1) + n - 1);
    }
    static constexpr std::pair<std::string_view, Key> k_named[] = {
        {"Space", Key::space},    {"Enter", Key::enter},          {"NumpadEnter", Key::enter},
        {"Escape", Key::escape},  {"ShiftLeft", Key::left_shift}, {"ControlLeft", Key::left_ctrl},
        {"ArrowLeft", Key::left}, {"ArrowRight", Key::right},     {"ArrowUp", Key::up},
        {"ArrowDown", Key::down}};
    for (auto& [name, key] : k_named)
        if (c == name) return key;
    return std::nullopt;
}

struct WebWindow {
    Runtime& rt;
    WindowOptions options;
    std::unique_ptr<GlContext> context;
    WindowMapping mapping;
    double last_ms = 0;
    double owed = 0; // real time not yet stepped, in seconds
    long long frame = 0;
    bool ended = false;

    WebWindow(Runtime& r, const WindowOptions& o) : rt(r), options(o) {}

    /// Keeps the drawing buffer at the canvas's size on the page, in device pixels.
    void follow_page_size() {
        double css_w = 0, css_h = 0;
        emscripten_get_element_css_size(k_canvas, &css_w, &css_h);
        const double ratio = emscripten_get_device_pixel_ratio();
        int w = std::max(1, int(std::lround(css_w * ratio)));
        int h = std::max(1, int(std::lround(css_h * ratio)));
        int cw = 0, ch = 0;
        emscripten_get_canvas_element_size(k_canvas, &cw, &ch);
        if (cw != w || ch != h) emscripten_set_canvas_element_size(k_canvas, w, h);
        mapping = window_mapping(rt.screen_size(), std::max(1, int(std::lround(css_w))),
                                 std::max(1, int(std::lround(css_h))), w, h);
    }

    Vec2 to_screen(double x, double y) const { return mapping.to_screen({float(x), float(y)}); }

    void end() {
        if (ended) return;
        ended = true;
        emscripten_cancel_main_loop();
        if (options.before_close) options.before_close();
        if (auto* m = rt.module<RenderModule>()) m->detach_window();
        context.reset();
        const int status = options.finished ? options.finished(0) : 0;
        page_run_ended(status);
    }

    void tick() {
        if (ended) return;
        const double now = emscripten_get_now();
        const double dt = 1.0 / std::max(1.0f, options.fps);
        // A hidden page gets no callbacks: on return, play on from where it stood rather than
        // racing through the time it was away.
        owed = std::min(owed + (now - last_ms) / 1000.0, 4 * dt);
        last_ms = now;
        follow_page_size();
        for (int n = 0; owed >= dt - 1e-9 && n < 4; ++n) {
            owed -= dt;
            if (rt.quit_requested() || (options.before_frame && !options.before_frame(frame))) {
                end();
                return;
            }
            if (options.before_step) options.before_step(frame);
            rt.step_frame(float(dt)); // draws through the render hook
            if (options.after_frame) options.after_frame(frame);
            ++frame;
        }
    }
};

WebWindow* g_window = nullptr;

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::began
                           : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::moved
                           : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::ended
                                                                : TouchPhase::cancelled;
        w->rt.input().touch_event(int(t.identifier & 0x7fffffff), phase,
                                  w->to_screen(double(t.targetX), double(t.targetY)));
    }
    return EM_TRUE; // no scrolling, zooming or the mouse events a browser makes of a touch
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    Input& in = w->rt.input();
    in.pointer_move(w->to_screen(double(e->targetX), double(e->targetY)));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        const Vec2 scale = w->mapping.screen_per_point();
        in.pointer_delta({float(e->movementX) * scale.x, -float(e->movementY) * scale.y});
        return EM_TRUE;
    }
    // The page's buttons are 0 left, 1 middle, 2 right; ours 0 left, 1 right, 2 middle.
    const int b = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
    if (b >= 0) in.pointer_button(b, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    return EM_TRUE;
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* w = static_cast<WebWindow*>(user);
    auto key = key_from_code(e->code);
    if (!key) return EM_FALSE; // the browser's own keys (reload, zoom) stay the browser's
    if (e->repeat) return EM_TRUE;
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (*key == Key::escape) {
        if (down && w->rt.active_scene_name() != "0") {
            w->rt.load_scene("0");
            w->rt.set_time_scale(1);
        }
        return EM_TRUE;
    }
    w->rt.input().key_event(*key, down);
    return EM_TRUE;
}

EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebWindow*>(user)->rt.input().release_all();
    return EM_FALSE;
}

} // namespace

int run_window(Runtime& rt, const WindowOptions& o) {
    auto* module = rt.module<RenderModule>();
    if (!module) {
        std::cerr << "onescreen: rendering is not part of this build\n";
        return 1;
    }
    ContextDef def;
    def.visible = true;
    std::string err;
    auto w = std::make_unique<WebWindow>(rt, o);
    w->context = GlContext::create(def, err);
    if (!w->context) {
        std::cerr << "onescreen: " << err << "\n";
        return 2;
    }
    module->attach_window(w->context.get());
    w->follow_page_size();
    w->last_ms = emscripten_get_now();
    void* user = w.get();
    emscripten_set_touchstart_callback(k_canvas, user, EM_TRUE, on_touch);
    emscripten_set_touchmove_callback(k_canvas, user, EM_TRUE, on_touch);
    emscripten_set_touchend_callback(k_canvas, user, EM_TRUE, on_touch);
    emscripten_set_touchcancel_callback(k_canvas, user, EM_TRUE, on_touch);
    emscripten_set_mousedown_callback(k_canvas, user, EM_TRUE, on_mouse);
    emscripten_set_mouseup_callback(k_canvas, user, EM_TRUE, on_mouse);
    emscripten_set_mousemove_callback(k_canvas, user, EM_TRUE, on_mouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, on_key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, on_key);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, on_blur);
    // The page lives on after this returns: the window is kept for as long as it does.
    g_window = w.release();
    emscripten_set_main_loop_arg([](void* p) { static_cast<WebWindow*>(p)->tick(); }, g_window, 0,
                                 EM_TRUE);
    return 0; // not reached: the browser's loop has taken over
}

} // namespace engine::render
