// SPDX-License-Identifier: MIT
// The onescreen runner: plays the game in a window, or steps it headless at a fixed frame
// time with scripted input, writing events, a dump of the scene and screenshots.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/files.hpp"
#include "engine/core/platform.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/time_summary.hpp"
#include "engine/input/script_player.hpp"
#include "engine/render/render_module.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/audio/audio_module.hpp"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// The page's window loop outlives run(): the runtime it plays is kept here for the page.
engine::Runtime* g_page_runtime = nullptr;
#endif

constexpr const char* k_usage =
    "usage: onescreen [--scene NAME] [--headless] [--fps N] [--seconds S | --frames N]\n"
    "                 [--size WxH] [--input FILE] [--record FILE] [--events FILE]\n"
    "                 [--dump FILE] [--screenshot FILE] [--screenshot-at T FILE]...\n"
    "                 [--seed N] [--scenes DIR] [--data-dir DIR] [--msaa N] [--profile]\n"
    "                 [--profile-from T] [--draw-headless] [--list-scenes] [--help]\n"
    "                 [--version]\n"
    "\n"
    "  --scene NAME          first scene (default \"0\", the start screen)\n"
    "  --headless            no window: step frames as fast as possible at 1/fps s each\n"
    "                        (a window steps them the same, paced in real time)\n"
    "  --fps N               frames per second of game clock (default 60)\n"
    "  --seconds S           stop after S seconds of run time (headless default: 10,\n"
    "                        or until the input script's quit)\n"
    "  --frames N            stop after N frames\n"
    "  --size WxH            screen size in pixels (default 720x1280)\n"
    "  --input FILE          scripted input: lines of '<t> <event> <args...>', points on\n"
    "                        the 720x1280 reference screen at any --size\n"
    "  --record FILE         write every input the run receives as such a script\n"
    "  --events FILE         write one JSON event per line\n"
    "  --dump FILE           write the live scene as JSON at the end\n"
    "  --screenshot FILE     render the last frame to a PNG\n"
    "  --screenshot-at T FILE  render the first frame at or after run time T (repeatable)\n"
    "  --seed N              seed of the game's random source (default 0)\n"
    "  --scenes DIR          read scene files from DIR (default: the shipped scenes/)\n"
    "  --data-dir DIR        key-value store and analytics queue (default:\n"
    "                        $XDG_DATA_HOME/onescreen)\n"
    "  --msaa N              samples a pixel (0 to 8): smooth edges at a cost; default 4,\n"
    "                        or 0 on a software rasteriser\n"
    "  --profile             at the end, print each frame's wall time in microseconds (mean,\n"
    "                        p50, p99, max): the engine step and its physics, scripts and\n"
    "                        rendering, and the peak number of scene objects; drawn\n"
    "                        frames add the drawing's parts\n"
    "  --profile-from T      --profile of the frames from run time T on only (the frames\n"
    "                        after an event of the input script, say)\n"
    "  --draw-headless       headless: draw every frame offscreen, as a window does, so\n"
    "                        --profile times the drawing without a display\n"
    "  --list-scenes         print the scene names and exit\n";

struct Options {
    std::string scene = "0";
    bool headless = false;
    double fps = 60;
    std::optional<double> seconds;
    std::optional<long long> frames;
    engine::Vec2 size{720, 1280};
    std::string input, record, events, dump, screenshot;
    std::vector<std::pair<double, std::string>> screenshots_at;
    std::uint64_t seed = 0;
    std::string scenes_dir, data_dir;
    bool list_scenes = false;
    bool profile = false;
    double profile_from = 0; ///< s of run time before which frames are left out of the profile
    bool draw_headless = false;
    std::optional<int> msaa;
};

// Not derived from std::exception, so the handler in main would not catch it; parse_args has to be
// called inside a handler for this type.
struct UsageError {
    std::string message;
};

// Accepts a finite number within lo and hi, both included, and throws UsageError otherwise.
// Scientific notation passes, so "1e3" is 1000.
double parse_number(const std::string& opt, const std::string& v, double lo, double hi) {
    // strtod sets errno on a range error but does not clear it on success, so a stale value would
    // reject good input.
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // The end pointer must reach the end of the text: "60fps" stops at the f and is refused. NaN
    // needs the isfinite test, because both range comparisons are false for it.
    if (v.empty() || errno != 0 || end != v.c_str() + v.size() || !std::isfinite(d) || d < lo ||
        d > hi)
        throw UsageError{opt + ": bad value '" + v + "'"};
    return d;
}

std::string default_scenes_dir(const char* argv0) {
    namespace fs = std::filesystem;
    // The shipped scenes sit in the source tree's scenes/; the binary knows where it was
    // built from, and an installed copy (share/onescreen/scenes under the binary's prefix, or
    // scenes/ beside it) wins.
    std::error_code ec;
    // Resolves the link to the running binary, so the search does not depend on the working
    // directory or on how the program was called; argv[0] is the fallback where that link cannot
    // be read.
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::path(argv0);
    fs::path prefix = exe.parent_path().parent_path();
    // The first match wins, and a directory counts only if it holds 0.json, the default first
    // scene. For /opt/x/bin/onescreen the candidates are /opt/x/bin/scenes,
    // /opt/x/share/onescreen/scenes and /opt/x/scenes.
    for (fs::path p : {exe.parent_path() / "scenes", prefix / "share" / "onescreen" / "scenes",
                       prefix / "scenes"})
        if (fs::is_directory(p / "", ec) && fs::exists(p / "0.json", ec)) return p.string();
#ifdef ONESCREEN_SOURCE_SCENES
    if (fs::is_directory(ONESCREEN_SOURCE_SCENES, ec)) return ONESCREEN_SOURCE_SCENES;
#endif
    // Last resort, relative to the working directory and returned without a check that it exists.
    return "scenes";
}

// A variable that is set but empty counts as unset, since joining onto an empty path would give a
// relative directory.
std::string default_data_dir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return (std::filesystem::path(x) / "onescreen").string();
    if (const char* h = std::getenv("HOME"); h && *h)
        return (std::filesystem::path(h) / ".local" / "share" / "onescreen").string();
    return (std::filesystem::temp_directory_path() / "onescreen").string();
}

Options parse_args(int argc, char** argv, bool& r_exit, int& r_status) {
    Options o;
    auto value = [&](int& i) -> std::string {
        if (i + 1 >= argc) throw UsageError{std::string(argv[i]) + " needs a value"};
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << k_usage;
            r_exit = true;
            r_status = 0;
            return o;
        }
        if (a == "--version") {
            std::cout << "onescreen " << ONESCREEN_VERSION << "\n";
            r_exit = true;
            r_status = 0;
            return o;
        }
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--list-scenes") {
            o.list_scenes = true;
        } else if (a == "--profile") {
            o.profile = true;
        } else if (a == "--profile-from") {
            o.profile = true;
            o.profile_from = parse_number(a, value(i), 0, 1e7);
        } else if (a == "--draw-headless") {
            o.draw_headless = true;
        } else if (a == "--scene") {
            o.scene = value(i);
        } else if (a == "--fps") {
            o.fps = parse_number(a, value(i), 1, 1000);
        } else if (a == "--seconds") {
            o.seconds = parse_number(a, value(i), 0, 1e7);
        } else if (a == "--frames") {
            double f = parse_number(a, value(i), 0, 1e9);
            if (f != std::floor(f)) throw UsageError{"--frames: a whole number of frames"};
            o.frames = static_cast<long long>(f);
        } else if (a == "--size") {
            std::string v = value(i);
            auto x = v.find('x');
            if (x == std::string::npos) throw UsageError{"--size: expected WxH, got '" + v + "'"};
            o.size = {static_cast<float>(parse_number(a, v.substr(0, x), 16, 8192)),
                      static_cast<float>(parse_number(a, v.substr(x + 1), 16, 8192))};
            if (o.size.x != std::floor(o.size.x) || o.size.y != std::floor(o.size.y))
                throw UsageError{"--size: whole pixels"};
        } else if (a == "--input") {
            o.input = value(i);
        } else if (a == "--record") {
            o.record = value(i);
        } else if (a == "--events") {
            o.events = value(i);
        } else if (a == "--dump") {
            o.dump = value(i);
        } else if (a == "--screenshot") {
            o.screenshot = value(i);
        } else if (a == "--screenshot-at") {
            double t = parse_number(a, value(i), 0, 1e7);
            o.screenshots_at.emplace_back(t, value(i));
        } else if (a == "--seed") {
            double s = parse_number(a, value(i), 0, 9007199254740992.0);
            if (s != std::floor(s)) throw UsageError{"--seed: a whole number"};
            o.seed = static_cast<std::uint64_t>(s);
        } else if (a == "--scenes") {
            o.scenes_dir = value(i);
        } else if (a == "--data-dir") {
            o.data_dir = value(i);
        } else if (a == "--msaa") {
            double n = parse_number(a, value(i), 0, 8);
            if (n != std::floor(n)) throw UsageError{"--msaa: a whole number"};
            o.msaa = static_cast<int>(n);
        } else {
            throw UsageError{"unknown argument '" + a + "'"};
        }
    }
    if (o.seconds && o.frames) throw UsageError{"give --seconds or --frames, not both"};
    return o;
}

/// Writes the runner's events file: one JSON object a line, with frame and run time.
class EventWriter {
public:
    bool open(const std::string& path) {
        m_out.open(path, std::ios::trunc);
        return static_cast<bool>(m_out);
    }
    void write(const engine::Runtime& rt, const engine::Json& event) {
        // Without an events file the stream was never opened; the first insertion then fails, and
        // its error state makes later calls return here.
        if (!m_out) return;
        engine::Json line = {{"frame", rt.frame_count()}, {"t", rt.real_time()}};
        // Copied after the two stamps, so an event with its own "frame" or "t" key replaces the
        // runner's value.
        for (auto& [k, v] : event.items()) line[k] = v;
        m_out << line.dump() << '\n';
        // Flushed line by line, so the events up to a crash are already in the file.
        m_out.flush();
    }

private:
    std::ofstream m_out;
};

/// Each frame's parts as the runtime timed them, summed up as the run goes: a fixed-size
/// summary per part, so a run of many hours holds no more than a run of one frame.
class FrameStats {
public:
    void add(const engine::Runtime& rt) {
        const engine::FrameProfile& p = rt.frame_profile();
        m_parts[0].add(p.step);
        m_parts[1].add(p.physics);
        m_parts[2].add(p.scripts);
        m_parts[3].add(p.render);
        m_peak_objects = std::max(m_peak_objects, rt.object_count());
    }
    /// With `drawer`, the drawing's own parts follow the table, and the most it drew.
    void print(std::ostream& out, const engine::render::RenderModule* drawer) const {
        static constexpr const char* k_names[] = {"step", "physics", "scripts", "render"};
        out << "profile: " << m_parts[0].count() << " frames, peak objects " << m_peak_objects
            << "\n"
            << std::left << std::setw(9) << "part" << std::right << std::setw(10) << "mean us"
            << std::setw(10) << "p50 us" << std::setw(10) << "p99 us" << std::setw(10) << "max us"
            << "\n";
        for (std::size_t i = 0; i < 4; ++i) {
            row(out, k_names[i], m_parts[i]);
        }
        if (!drawer) return;
        const auto& d = drawer->draw_profile();
        if (!d.draw_list.count()) return;
        // Headless the fill is waited for; a window's present waits for it, copies the frame
        // into the window when it is not drawn there straight, and swaps.
        const bool window = d.present.count() > 0;
        out << "drawing: draw list, submit (state changes, uploads, vertices), "
            << (window ? "present (fill, copy, swap)" : "fill") << "\n";
        row(out, "list", d.draw_list);
        row(out, "submit", d.submit);
        row(out, window ? "present" : "fill", window ? d.present : d.fill);
        out << "peak triangles " << d.peak_triangles << ", peak draw calls " << d.peak_draw_calls
            << "\n";
    }

private:
    static void row(std::ostream& out, const char* name, const engine::TimeSummary& s) {
        out << std::left << std::setw(9) << name << std::right << std::fixed
            << std::setprecision(1);
        for (double t : {s.mean(), s.quantile(0.5), s.quantile(0.99), s.max()})
            out << std::setw(10) << t * 1e6;
        out << "\n";
    }

    engine::TimeSummary m_parts[4];
    std::size_t m_peak_objects = 0;
};

/// What a run's frame loop reaches. It lives on the heap: a web page's loop outlives run(),
/// which the browser leaves without unwinding, so nothing the loop uses may be on its stack.
struct RunState {
    Options o;
    EventWriter events;
    std::optional<engine::Runtime> rt;
    std::optional<engine::ScriptPlayer> player;
    engine::ScriptRecorder recorder;
    std::vector<std::pair<double, std::string>> shots;
    std::size_t next_shot = 0;
    long long frames = -1;
    double dt = 1.0 / 60;
    bool quit = false;
    bool screenshot_failed = false;
    FrameStats stats;
};

int run(int argc, char** argv) {
    bool exit_now = false;
    int status = 0;
    auto state = std::make_unique<RunState>();
    Options& o = state->o;
    try {
        o = parse_args(argc, argv, exit_now, status);
    } catch (const UsageError& e) {
        std::cerr << "onescreen: " << engine::escape_controls(e.message) << "\n" << k_usage;
        return 2;
    }
    if (exit_now) return status;

    engine::RuntimeDef def;
    def.scenes_dir = o.scenes_dir.empty() ? default_scenes_dir(argv[0]) : o.scenes_dir;
    def.data_dir = o.data_dir.empty() ? default_data_dir() : o.data_dir;
    // Scenes from elsewhere still find the shipped sounds and pictures.
    def.resource_dirs = {def.scenes_dir};
    if (!o.scenes_dir.empty()) def.resource_dirs.push_back(default_scenes_dir(argv[0]));
    def.seed = o.seed;
    def.screen_size = o.size;
    def.headless = o.headless;

    if (o.list_scenes) {
        engine::Runtime rt(def);
        for (auto& n : rt.scene_names()) std::cout << n << "\n";
        return 0;
    }
    auto& hooks = engine::platform_hooks();
    if (!o.headless && !hooks.run_window) {
        std::cerr << "onescreen: a window is not available yet; run with --headless\n";
        return 2;
    }
    if ((!o.screenshot.empty() || !o.screenshots_at.empty()) && !hooks.write_screenshot) {
        std::cerr << "onescreen: screenshots are not available in this build\n";
        return 2;
    }

    std::optional<engine::InputScript> script;
    if (!o.input.empty()) {
        std::string err;
        script = engine::load_input_script(o.input, err);
        if (!script) {
            std::cerr << "onescreen: " << engine::escape_controls(err) << "\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(def.data_dir, ec);

    EventWriter& events = state->events;
    if (!o.events.empty() && !events.open(o.events)) {
        std::cerr << "onescreen: " << o.events << ":0: cannot write the events file\n";
        return 2;
    }
    engine::Runtime& rt = state->rt.emplace(def);
#ifdef __EMSCRIPTEN__
    // Not reset by the window's loop, which leaves run() without unwinding it.
    g_page_runtime = &rt;
    struct PageGuard {
        ~PageGuard() { g_page_runtime = nullptr; }
    } page_guard;
#endif
    rt.set_profiling(o.profile);
    rt.set_event_sink([&](const engine::Json& e) { events.write(rt, e); });
    if (o.msaa)
        if (auto* r = rt.module<engine::render::RenderModule>())
            r->set_renderer_def({.msaa_samples = *o.msaa});
    // Whatever draws the frames, headless or in the window, times its parts for --profile.
    auto* drawer =
        (o.draw_headless || !o.headless) ? rt.module<engine::render::RenderModule>() : nullptr;
    if (o.draw_headless && o.headless && !drawer) {
        std::cerr << "onescreen: drawing is not part of this build\n";
        return 2;
    }
    if (drawer && o.headless)
        if (std::string e = drawer->set_draw_headless(true); !e.empty()) {
            std::cerr << "onescreen: --draw-headless: " << e << "\n";
            return 2;
        }
    // Removed before rt and events go, whichever way this function returns.
    struct SinkGuard {
        int id = -1;
        ~SinkGuard() {
            if (id >= 0) engine::Log::remove_sink(id);
        }
    } log_sink;
    if (!o.events.empty())
        log_sink.id = engine::Log::add_sink([&](engine::LogLevel l, const std::string& m) {
            events.write(rt, {{"type", "log"}, {"level", engine::to_string(l)}, {"message", m}});
        });

    std::string err;
    if (!rt.load_scene_now(o.scene, &err)) {
        std::cerr << "onescreen: " << engine::escape_controls(err) << "\n";
        return 2;
    }

    // One frame loop for both modes: the script and the recorder see frame f start at f/fps s
    // of run time, in the window as headless, so a run replays exactly.
    state->dt = 1.0 / o.fps;
    const double& dt = state->dt;
    // Headless, a script that quits ends the run at its quit; otherwise 10 s by default.
    const bool script_quits =
        script && std::any_of(script->events.begin(), script->events.end(),
                              [](auto& e) { return e.kind == engine::ScriptEvent::Kind::quit; });
    long long& frames = state->frames;
    frames = o.frames ? *o.frames
             : o.seconds || (o.headless && !script_quits)
                 ? static_cast<long long>(std::ceil(o.seconds.value_or(10) * o.fps - 1e-9))
                 : -1;
    std::optional<engine::ScriptPlayer>& player = state->player;
    if (script) player.emplace(rt, std::move(*script), o.input);
    engine::ScriptRecorder& recorder = state->recorder;
    if (!o.record.empty() && !recorder.open(o.record, rt.input(), rt.screen_size())) {
        std::cerr << "onescreen: " << o.record << ":0: cannot write the recording\n";
        return 2;
    }
    auto& shots = state->shots;
    shots = o.screenshots_at;
    std::stable_sort(shots.begin(), shots.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::size_t& next_shot = state->next_shot;
    bool& quit = state->quit;
    auto before_frame = [&](long long f) {
        if ((frames >= 0 && f >= frames) || rt.quit_requested()) return false;
        const double start = static_cast<double>(f) * dt;
        recorder.set_time(start);
        if (player && !player->feed(start)) {
            quit = player->quit();
            return false;
        }
        return true;
    };
    auto before_step = [&](long long) { recorder.pause(); };
    FrameStats& stats = state->stats;
    // `drawer` by value: on the web this runs after run() has gone.
    auto after_frame = [&, drawer](long long f) {
        const double start = static_cast<double>(f) * dt;
        if (o.profile && start >= o.profile_from - 1e-9) stats.add(rt);
        // The drawing's rows start with the same frame as the table's.
        if (o.profile && drawer && o.profile_from > 0 && start < o.profile_from - 1e-9 &&
            static_cast<double>(f + 1) * dt >= o.profile_from - 1e-9)
            drawer->clear_draw_profile();
        for (; next_shot < shots.size() && shots[next_shot].first <= start + 1e-9; ++next_shot)
            if (auto e = hooks.write_screenshot(rt, shots[next_shot].second); !e.empty())
                std::cerr << "onescreen: screenshot " << shots[next_shot].second << ": " << e
                          << "\n";
    };
    bool& screenshot_failed = state->screenshot_failed;
    auto last_screenshot = [&] {
        if (!o.screenshot.empty())
            if (auto e = hooks.write_screenshot(rt, o.screenshot); !e.empty()) {
                std::cerr << "onescreen: screenshot " << o.screenshot << ": " << e << "\n";
                screenshot_failed = true;
            }
    };
    // What the run writes once its frames are done, wherever its loop ends.
    // `drawer` by value: on the web this runs after run() has gone.
    auto finish = [&, drawer](int result) {
        if (screenshot_failed && result == 0) result = 1;
        if (o.profile) stats.print(std::cout, drawer);
        if (player && !player->error().empty()) {
            // Reported where it happened; what the run did up to there is still written.
            std::cerr << "onescreen: " << engine::escape_controls(player->error()) << "\n";
            rt.emit({{"type", "log"}, {"level", "error"}, {"message", player->error()}});
            result = 2;
        }
        // A quit from the script or the window is input; a game that quits does so again when
        // the recording is replayed.
        if (quit) recorder.write("quit");
        if (quit || rt.quit_requested()) rt.emit({{"type", "quit"}});
        if (!o.dump.empty()) {
            std::ofstream d(o.dump, std::ios::trunc);
            if (!d) {
                std::cerr << "onescreen: " << o.dump << ":0: cannot write the dump\n";
                result = 2;
            } else {
                d << rt.dump().dump(1) << '\n';
            }
        }
        return result;
    };
    if (!o.headless) {
        engine::WindowOptions w;
        w.fps = static_cast<float>(o.fps);
        w.before_frame = before_frame;
        w.before_step = before_step;
        w.after_frame = after_frame;
        w.before_close = last_screenshot;
        w.on_close = [&] { quit = true; };
        w.finished = finish;
        if (hooks.window_outlives_call) state.release(); // the page's loop keeps it for good
        return finish(hooks.run_window(rt, w));
    }
    for (long long f = 0; before_frame(f); ++f) {
        before_step(f);
        rt.step_frame(static_cast<float>(dt));
        after_frame(f);
    }
    last_screenshot();
    return finish(0);
}

} // namespace

#ifdef __EMSCRIPTEN__
// The page's questions about the running game (web/index.html's window.onescreen), for tests
// and tools. Texts are returned in a buffer that the next call reuses.

/// The live scene as --dump writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* onescreen_dump() {
    static std::string text;
    text = g_page_runtime ? g_page_runtime->dump().dump() : "null";
    return text.c_str();
}

/// Where a press on the object `name` lands, as a script's click finds it: "x y" in fractions of
/// the screen from its bottom-left corner; "" when it is not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* onescreen_point_of(const char* name) {
    static std::string text;
    text.clear();
    auto& hooks = engine::platform_hooks();
    if (!g_page_runtime || !name || !hooks.screen_point_of) return "";
    if (engine::SceneObject* o = engine::find_click_target(*g_page_runtime, name))
        if (auto p = hooks.screen_point_of(*g_page_runtime, *o)) {
            const engine::Vec2 screen = g_page_runtime->screen_size();
            text = std::to_string(p->x / screen.x) + " " + std::to_string(p->y / screen.y);
        }
    return text.c_str();
}

/// For the page: sample frames the mixer has rendered, to tell that sound is fed.
extern "C" EMSCRIPTEN_KEEPALIVE double onescreen_audio_frames() {
    if (!g_page_runtime) return 0;
    auto* audio = g_page_runtime->module<engine::AudioModule>();
    return audio ? static_cast<double>(audio->mixer().frames_rendered()) : 0;
}
#endif

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "onescreen: fatal: " << engine::escape_controls(e.what()) << "\n";
        return 1;
    }
}
