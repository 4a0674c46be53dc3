// SPDX-License-Identifier: MIT
#include "engine/render/window.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/render_module.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace engine::render {

// Runs a game in a desktop window: SDL events become engine input, and frames are stepped at a
// steady rate. run_window creates the GL context, attaches it to the render module and loops; each
// pass drains the event queue, steps the runtime once and sleeps until a deadline. First presses
// of Escape and F11 go to window_key, while other queued events go through feed_event, which
// places pointers with a mapping rebuilt each pass. Both return false to end the loop, and
// feed_event also sets the minimised flag that suspends stepping. Window geometry is read before
// the context exists and saved before it is destroyed.
std::optional<Key> key_from_sdl(int k) {
    // The range cases keep the offset from the first key, so SDLK_c gives Key::a + 2. They rely on
    // Key's letters, digits and function keys each being contiguous and in SDL's order.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::a) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::d0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::f1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE:
        return Key::space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::enter;
    case SDLK_ESCAPE:
        return Key::escape;
    case SDLK_LSHIFT:
        return Key::left_shift;
    case SDLK_LCTRL:
        return Key::left_ctrl;
    case SDLK_LEFT:
        return Key::left;
    case SDLK_RIGHT:
        return Key::right;
    case SDLK_UP:
        return Key::up;
    case SDLK_DOWN:
        return Key::down;
    default:
        return std::nullopt;
    }
}

bool feed_event(const SDL_Event& e, Input& in, const WindowMapping& m, bool& minimised) {
    auto to_screen = [&](float x, float y) { return m.to_screen({x, y}); };
    // Screen pixels per window point, for relative motion.
    const Vec2 per_point = m.screen_per_point();
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.keysym.sym == SDLK_ESCAPE && e.type == SDL_KEYDOWN) return false;
        // Auto-repeat is dropped, so a held key reports one press until its release.
        if (e.key.repeat) break;
        if (auto k = key_from_sdl(e.key.keysym.sym)) in.key_event(*k, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        // Touches arrive as touch events; SDL's mouse copies of them would press twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        in.pointer_move(to_screen(float(e.motion.x), float(e.motion.y)));
        // SDL's yrel grows downwards; the sign is flipped so that upward motion is positive. At 2
        // screen pixels per point, a yrel of 3 becomes -6.
        in.pointer_delta({float(e.motion.xrel) * per_point.x, -float(e.motion.yrel) * per_point.y});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // The engine's numbering is left 0, right 1, middle 2, unlike SDL's, where middle comes
        // before right. Other buttons become -1 and are ignored.
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        if (b < 0) break;
        // Moves the pointer first, so the press or release happens at this event's own position
        // and not at that of the last motion.
        in.pointer_move(to_screen(float(e.button.x), float(e.button.y)));
        in.pointer_button(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, so 0.5 across an 800-point window
        // is 400 before the mapping to screen pixels.
        Vec2 p =
            to_screen(e.tfinger.x * float(m.window_width), e.tfinger.y * float(m.window_height));
        TouchPhase ph = e.type == SDL_FINGERDOWN ? TouchPhase::began
                        : e.type == SDL_FINGERUP ? TouchPhase::ended
                                                 : TouchPhase::moved;
        // SDL's finger id is 64 bits wide; the mask keeps the low 31, so the int is never
        // negative.
        in.touch_event(int(e.tfinger.fingerId & 0x7fffffff), ph, p);
        break;
    }
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        // Only these two: window managers also send shown / exposed events while iconic.
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys let go while another window has the focus may not be reported here, so held
            // input is dropped now and cannot stay stuck.
            in.release_all();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return true;
}

namespace {

constexpr const char* k_geometry_file = "window.json";

/// The window's size and place from the last run, when it still lies on a display.
std::optional<SDL_Rect> saved_geometry(const std::string& data_dir) {
    if (data_dir.empty()) return std::nullopt;
    std::string text, why;
    if (read_regular_file(std::filesystem::path(data_dir) / k_geometry_file,
                          limits::store_file_bytes, text, why) != ReadStatus::ok ||
        json_too_deep(text) != std::string::npos)
        return std::nullopt;
    // With exceptions off, malformed text yields a discarded value, which is not an object, so a
    // damaged file counts as no saved geometry.
    Json j = Json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    auto num = [&](const char* k) { return j.contains(k) && j[k].is_number_integer(); };
    if (!num("x") || !num("y") || !num("w") || !num("h")) return std::nullopt;
    SDL_Rect r{j["x"].get<int>(), j["y"].get<int>(), j["w"].get<int>(), j["h"].get<int>()};
    if (r.w < 64 || r.h < 64 || r.w > limits::window_side || r.h > limits::window_side)
        return std::nullopt;
    // No larger than the display it lies on: a window past it only costs memory.
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        // At least 64 by 64 of the window must show on one display that can also hold its full
        // size. On a 1920-wide display at x 0, an 800-wide window at x 1900 shows only 20 columns
        // and is refused.
        SDL_Rect b, overlap;
        if (SDL_GetDisplayBounds(d, &b) == 0 && SDL_IntersectRect(&r, &b, &overlap) &&
            overlap.w >= 64 && overlap.h >= 64 && r.w <= b.w && r.h <= b.h)
            return r;
    }
    return std::nullopt;
}

/// Keeps the window's size and place (not while fullscreen) for the next run, written to a new
/// file renamed over the old so a crash never leaves half of one.
void save_geometry(SDL_Window* w, const std::string& data_dir) {
    // A fullscreen window has the display's size, so saving it would overwrite the windowed size
    // worth restoring.
    if (data_dir.empty() || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP)) return;
    SDL_Rect r;
    SDL_GetWindowPosition(w, &r.x, &r.y);
    SDL_GetWindowSize(w, &r.w, &r.h);
    std::string why;
    if (!replace_file(std::filesystem::path(data_dir) / k_geometry_file,
                      Json{{"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}}.dump() + "\n", why))
        log_warning("cannot keep the window's place in " + data_dir + ": " + why);
}

/// The player's window keys, which are not the game's: F11 toggles fullscreen; Escape leaves
/// a scene for the start screen "0", and quits from "0". Returns false to quit.
bool window_key(Runtime& rt, SDL_Window* w, SDL_Keycode k) {
    if (k == SDLK_F11) {
        bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return true;
    }
    if (k != SDLK_ESCAPE) return true;
    auto names = rt.scene_names();
    bool has_start = std::find(names.begin(), names.end(), "0") != names.end();
    // Without a scene "0" there is nowhere to go back to, so Escape quits from any scene.
    if (rt.active_scene_name() == "0" || !has_start) return false;
    rt.load_scene("0");
    // Keeps a time scale set by the scene being left, such as a pause at 0, from holding on the
    // start screen.
    rt.set_time_scale(1);
    return true;
}

// Takes both sizes because on high-density displays the drawable can have more pixels than the
// window has points, and events come in points.
WindowMapping mapping_for(GlContext& ctx, Vec2 screen) {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    ctx.drawable_size(dw, dh);
    SDL_GetWindowSize(ctx.window(), &ww, &wh);
    return window_mapping(screen, ww, wh, dw, dh);
}

} // namespace

// Returns 0 after a normal run, 1 without a render module and 2 when no context can be created.
int run_window(Runtime& rt, const WindowOptions& o) {
    auto* module = rt.module<RenderModule>();
    if (!module) {
        std::cerr << "onescreen: rendering is not part of this build\n";
        return 1;
    }
    Vec2 screen = rt.screen_size();
    // Start at the screen's own size, shrunk to fit 90 % of the display.
    int w = int(std::lround(screen.x)), h = int(std::lround(screen.y));
    // Video is started only to query the display, then released. If that fails, the unscaled
    // screen size stands.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The 1.0 caps the scale, so the window is never enlarged. A 1920x1080 screen on a
            // usable 1920x1040 gets min(1, 0.9, 0.867), giving 1664x936.
            double s = std::min({1.0, 0.9 * usable.w / screen.x, 0.9 * usable.h / screen.y});
            w = std::max(1, int(std::lround(screen.x * s)));
            h = std::max(1, int(std::lround(screen.y * s)));
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::optional<SDL_Rect> saved;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        saved = saved_geometry(rt.data_dir());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (saved) {
        w = saved->w;
        h = saved->h;
    }
    ContextDef def;
    def.visible = true;
    def.width = w;
    def.height = h;
    def.title = o.title;
    std::string err;
    std::unique_ptr<GlContext> ctx = GlContext::create(def, err);
    if (!ctx) {
        std::cerr << "onescreen: " << err << "\n";
        return 2;
    }
    module->attach_window(ctx.get());
    if (saved) SDL_SetWindowPosition(ctx->window(), saved->x, saved->y);

    using clock = std::chrono::steady_clock;
    // The floor of 1 keeps a zero or negative rate from breaking the period and the step computed
    // from it.
    const float fps = std::max(1.0f, o.fps);
    const auto period =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto begin = clock::now();
    auto deadline = begin;
    bool minimised = false, running = true;
    Input& input = rt.input();
    auto out_of_time = [&] {
        return o.seconds > 0 &&
               std::chrono::duration<double>(clock::now() - begin).count() >= o.seconds;
    };
    long long frame = 0;
    while (running && !rt.quit_requested() && !out_of_time()) {
        // Stopping here leaves `running` true, so on_close is not called. While minimised, `frame`
        // does not advance and this hook gets the same number again.
        if (o.before_frame && !o.before_frame(frame)) break;
        WindowMapping mapping = mapping_for(*ctx, screen);
        SDL_Event e;
        while (running && SDL_PollEvent(&e)) {
            if (e.type == SDL_KEYDOWN && !e.key.repeat &&
                (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_F11)) {
                running = window_key(rt, ctx->window(), e.key.keysym.sym);
                continue;
            }
            running = feed_event(e, input, mapping, minimised);
        }
        if (!running) break;
        // Waiting up to 100 ms for an event keeps the loop nearly idle, yet it still notices quit
        // requests and the time limit, which runs on wall time.
        if (minimised) {
            // No frames: the game's clock stands still until the window comes back.
            if (SDL_WaitEventTimeout(&e, 100)) running = feed_event(e, input, mapping, minimised);
            deadline = clock::now();
            continue;
        }
        // A fixed step, as headless: the same script gives the same frames.
        if (o.before_step) o.before_step(frame);
        rt.step_frame(1.0f / fps); // draws and presents through the render hook
        if (o.after_frame) o.after_frame(frame);
        ++frame;
        // Adding to the previous deadline, not to the current time, keeps small oversleeps from
        // accumulating.
        deadline += period;
        auto now = clock::now();
        // With a 100 ms period, being 60 ms late keeps the deadline, so the next frame makes up
        // the time; being 150 ms late resets it to now.
        if (deadline < now - period) deadline = now; // fell behind: do not race to catch up
        std::this_thread::sleep_until(deadline);
    }
    // Only an event that ended the loop gets here with `running` false; a quit request or the time
    // limit does not trigger on_close.
    if (!running && o.on_close) o.on_close();
    if (o.before_close) o.before_close();
    // The order matters: saving needs the live window, and the module holds a plain pointer to the
    // context, so it must detach before the context is destroyed.
    save_geometry(ctx->window(), rt.data_dir());
    module->detach_window();
    ctx.reset();
    return 0;
}

} // namespace engine::render
