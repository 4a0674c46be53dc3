// SPDX-License-Identifier: MIT
// Window mode under SDL's offscreen driver: events pushed into SDL's queue reach the game's
// input, and the loop ends on Escape, on a quit, or when minimised time runs out.
#include "engine/core/platform.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/window.hpp"
#include "support/test_support.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>

using namespace engine;
using testing_support::Game;

// Counts frames and quits the game once it has seen the A key go down.
class window_probe : public Component {
public:
    static inline int frames = 0;
    static inline bool saw_a = false;
    void on_frame() override {
        ++frames;
        if (runtime().input().key_down(Key::a)) {
            saw_a = true;
            runtime().quit();
        }
    }
};
ONESCREEN_COMPONENT(window_probe);

namespace {

class WindowMode : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        game.load(
            R"({ "objects": [ { "name": "p", "components": [ { "class": "window_probe" } ] } ] })");
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
    static void push_key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    double run(double seconds) {
        WindowOptions o;
        o.seconds = seconds;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Game game;
};

} // namespace

TEST_F(WindowMode, KeysReachTheGameWhichCanQuit) {
    push_key(SDLK_a, true);
    double took = run(5);
    EXPECT_TRUE(window_probe::saw_a);
    EXPECT_LT(took, 2);
    EXPECT_TRUE(game.rt.quit_requested());
}

// Escape leaves the scene for the start screen "0", and a second Escape there quits; closing
// the window quits from anywhere.
TEST_F(WindowMode, EscapeGoesToTheStartScreenThenQuitsAndClosingQuits) {
    game.rt.set_time_scale(0.5f);
    push_key(SDLK_ESCAPE, true);
    bool pushed = false;
    WindowOptions o;
    o.seconds = 5;
    o.after_frame = [&](long long) {
        if (game.rt.active_scene_name() == "0" && !pushed) {
            pushed = true;
            EXPECT_EQ(game.rt.time_scale(), 1.0f) << "the start screen plays at normal speed";
            push_key(SDLK_ESCAPE, true);
        }
    };
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 4);
    EXPECT_TRUE(pushed) << "Escape in a scene loads \"0\"";
    EXPECT_FALSE(game.rt.quit_requested());

    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_LT(run(5), 2);
}

// The window comes back at the size it was closed at, kept in the data directory; a file that
// is not ours, or a window off every display, is ignored.
TEST_F(WindowMode, TheWindowKeepsItsSizeBetweenRuns) {
    std::string file = game.rt.data_dir() + "/window.json";
    std::filesystem::remove(file);
    WindowOptions o;
    o.seconds = 0.3;
    o.after_frame = [](long long frame) {
        if (frame == 0) SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 500);
    };
    EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
    auto saved = Json::parse(testing_support::read_file(file));
    EXPECT_EQ(saved["w"], 300);
    EXPECT_EQ(saved["h"], 500);

    int w = 0, h = 0;
    o.after_frame = [&](long long frame) {
        if (frame == 0) SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &w, &h);
    };
    EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 500);

    testing_support::write_file(file, "{\"x\": 0, \"y\": 0, \"w\": \"big\"}");
    EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
    EXPECT_NE(w, 300) << "a bad file is ignored";

    // Larger than its display (and past the limit): placed afresh. A link planted where the
    // new file used to be written is not followed.
    testing_support::write_file(file, R"({"x": 0, "y": 0, "w": 16384, "h": 16384})");
    const std::string outside = game.rt.data_dir() + "/outside.txt";
    testing_support::write_file(outside, "precious");
    std::filesystem::create_symlink(outside, file + ".new");
    EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
    EXPECT_LT(w, 16384);
    EXPECT_LT(h, 16384);
    EXPECT_EQ(testing_support::read_file(outside), "precious");
    EXPECT_LT(Json::parse(testing_support::read_file(file))["w"].get<int>(), 16384);
}

// P in the window is the same pause as in a script: frames go on drawing, the game stands still.
TEST_F(WindowMode, PPausesTheGameWhileTheWindowDraws) {
    push_key(SDLK_p, true);
    push_key(SDLK_p, false);
    run(0.3);
    EXPECT_TRUE(game.rt.paused());
    EXPECT_GE(game.rt.frame_count(), 1);
    EXPECT_EQ(window_probe::frames, 0) << "P came with the first frame";
    EXPECT_EQ(game.rt.game_time(), 0);
}

TEST_F(WindowMode, FramesRunPacedAndStopWhileMinimised) {
    run(0.25);
    // Paced at 60 Hz: at most about 15 frames (fewer when setting up graphics is slow), not the
    // hundreds an unpaced loop would run.
    EXPECT_GE(window_probe::frames, 1);
    EXPECT_LE(window_probe::frames, 20);
    std::int64_t before = game.rt.frame_count();
    double clock_before = game.rt.real_time();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    run(0.25);
    // The window reopens (a new one each run), but once minimised no frame runs.
    EXPECT_LE(game.rt.frame_count() - before, 1);
    EXPECT_LT(game.rt.real_time() - clock_before, 0.05);
}

// Resized wide, tall and tiny, the window maps its letterbox's corners onto the screen's
// corners: the view keeps its proportions at each size, from the next frame on.
TEST_F(WindowMode, EveryWindowSizeMapsItsLetterboxOntoTheScreen) {
    const SDL_Point sizes[] = {{1200, 500}, {300, 1000}, {90, 60}, {720, 1280}};
    int checked = 0;
    WindowOptions o;
    o.seconds = 20;
    o.after_frame = [&](long long frame) {
        const long long step = frame % 3, i = frame / 3;
        SDL_Window* w = SDL_GL_GetCurrentWindow();
        if (i >= 4) {
            game.rt.quit();
            return;
        }
        if (step == 0) SDL_SetWindowSize(w, sizes[i].x, sizes[i].y);
        int ww = 0, wh = 0, dw = 0, dh = 0, r[4];
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_GL_GetDrawableSize(w, &dw, &dh);
        render::fit_rect(720, 1280, dw, dh, r);
        const float px = float(ww) / float(dw), py = float(wh) / float(dh);
        if (step == 1) {
            // The letterbox's top-left corner, in window points.
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = int(std::lround(float(r[0]) * px));
            e.motion.y = int(std::lround(float(dh - r[1] - r[3]) * py));
            SDL_PushEvent(&e);
        } else if (step == 2) {
            SCOPED_TRACE(std::to_string(ww) + "x" + std::to_string(wh));
            EXPECT_EQ(ww, sizes[i].x);
            EXPECT_EQ(wh, sizes[i].y);
            // Within a window point of the corner, in screen pixels.
            const Vec2 p = game.rt.input().pointer_position();
            EXPECT_NEAR(p.x, 0, 720.0f / float(r[2]) * px + 1e-3f);
            EXPECT_NEAR(p.y, 1280, 1280.0f / float(r[3]) * py + 1e-3f);
            ++checked;
        }
    };
    EXPECT_EQ(platform_hooks().run_window(game.rt, o), 0);
    EXPECT_EQ(checked, 4);
}

TEST(WindowEvents, PointerAndTouchMapIntoTheLetterboxedScreen) {
    Input in;
    render::WindowMapping m;
    m.screen = {720, 1280};
    m.window_width = 1000; // a landscape window: the screen sits in a centred 450x800 column
    m.window_height = 800;
    m.drawable_height = 800;
    render::fit_rect(720, 1280, 1000, 800, m.letterbox);
    EXPECT_EQ(m.letterbox[0], 275);
    EXPECT_EQ(m.letterbox[2], 450);
    bool minimised = false;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 275; // left edge of the column, top of the window
    e.button.y = 0;
    EXPECT_TRUE(render::feed_event(e, in, m, minimised));
    in.begin_frame(1.0f / 60);
    EXPECT_TRUE(in.mouse_button_down(0));
    EXPECT_NEAR(in.pointer_position().x, 0, 1e-3f);
    EXPECT_NEAR(in.pointer_position().y, 1280, 1e-3f);

    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.75f;
    render::feed_event(e, in, m, minimised);
    in.begin_frame(1.0f / 60);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_NEAR(in.touch(0).position.x, 360, 1e-2f);
    EXPECT_NEAR(in.touch(0).position.y, 320, 1e-2f);
    // SDL's mouse copy of a touch is ignored: the touch already drives the pointer.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    render::feed_event(e, in, m, minimised);
    in.begin_frame(1.0f / 60);
    EXPECT_FALSE(in.mouse_button_up(0));

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    render::feed_event(e, in, m, minimised);
    EXPECT_TRUE(minimised);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    render::feed_event(e, in, m, minimised);
    EXPECT_FALSE(minimised);
    EXPECT_EQ(render::key_from_sdl(SDLK_q), Key::q);
    EXPECT_EQ(render::key_from_sdl(SDLK_F12), Key::f12);
    EXPECT_EQ(render::key_from_sdl(SDLK_CAPSLOCK), std::nullopt);
}

// The 720x1280 view keeps its proportions in any window: as large as fits, centred, bars on
// two sides only, and a press on its corners lands on the screen's corners.
TEST(WindowEvents, TheLetterboxKeepsTheViewsAspectAtEveryWindowSize) {
    struct Case {
        const char* name;
        int w, h;
    };
    const Case cases[] = {{"exact", 720, 1280}, {"wide", 1920, 600}, {"tall", 300, 1600},
                          {"square", 800, 800}, {"tiny", 16, 16},    {"odd", 1001, 777},
                          {"4k", 3840, 2160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int r[4];
        render::fit_rect(720, 1280, c.w, c.h, r);
        ASSERT_GT(r[2], 0);
        ASSERT_GT(r[3], 0);
        EXPECT_TRUE(r[2] == c.w || r[3] == c.h) << "as large as fits";
        EXPECT_LE(r[2], c.w);
        EXPECT_LE(r[3], c.h);
        // One side is the window's; the other is the view's proportion of it, to the pixel.
        EXPECT_LE(std::abs(r[2] * 1280.0 - r[3] * 720.0), 0.5 * 1280 + 1e-9) << r[2] << "x" << r[3];
        EXPECT_LE(std::abs(2 * r[0] + r[2] - c.w), 1) << "centred across";
        EXPECT_LE(std::abs(2 * r[1] + r[3] - c.h), 1) << "centred down";

        render::WindowMapping m;
        m.window_width = c.w;
        m.window_height = m.drawable_height = c.h;
        std::copy(r, r + 4, m.letterbox);
        const Vec2 top_left = render::window_to_screen({float(r[0]), float(c.h - r[1] - r[3])},
                                                       m.letterbox, {1, 1}, c.h, m.screen);
        const Vec2 bottom_right = render::window_to_screen({float(r[0] + r[2]), float(c.h - r[1])},
                                                           m.letterbox, {1, 1}, c.h, m.screen);
        EXPECT_NEAR(top_left.x, 0, 1e-3f);
        EXPECT_NEAR(top_left.y, 1280, 1e-2f);
        EXPECT_NEAR(bottom_right.x, 720, 1e-2f);
        EXPECT_NEAR(bottom_right.y, 0, 1e-3f);
    }
}
