// SPDX-License-Identifier: MIT
// The onescreen runner: plays the game in a window, or steps it headless at a fixed frame
// time with scripted input, writing events, a dump of the scene and screenshots.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/platform.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input_script.hpp"

namespace {

constexpr const char* k_usage =
    "usage: onescreen [--scene NAME] [--headless] [--fps N] [--seconds S | --frames N]\n"
    "                 [--size WxH] [--input FILE] [--events FILE] [--dump FILE]\n"
    "                 [--screenshot FILE] [--screenshot-at T FILE]... [--seed N]\n"
    "                 [--scenes DIR] [--data-dir DIR] [--list-scenes] [--help] [--version]\n"
    "\n"
    "  --scene NAME          first scene (default \"0\", the start screen)\n"
    "  --headless            no window: step frames as fast as possible at 1/fps s each\n"
    "  --fps N               frames per second of game clock (default 60)\n"
    "  --seconds S           stop after S seconds of run time (headless default: 10,\n"
    "                        or until the input script's quit)\n"
    "  --frames N            stop after N frames\n"
    "  --size WxH            screen size in pixels (default 720x1280)\n"
    "  --input FILE          scripted input: lines of '<t> <event> <args...>'\n"
    "  --events FILE         write one JSON event per line\n"
    "  --dump FILE           write the live scene as JSON at the end\n"
    "  --screenshot FILE     render the last frame to a PNG\n"
    "  --screenshot-at T FILE  render the first frame at or after run time T (repeatable)\n"
    "  --seed N              seed of the game's random source (default 0)\n"
    "  --scenes DIR          read scene files from DIR (default: the shipped scenes/)\n"
    "  --data-dir DIR        key-value store and analytics queue (default:\n"
    "                        $XDG_DATA_HOME/onescreen)\n"
    "  --list-scenes         print the scene names and exit\n";

struct Options {
    std::string scene = "0";
    bool headless = false;
    double fps = 60;
    std::optional<double> seconds;
    std::optional<long long> frames;
    engine::Vec2 size{720, 1280};
    std::string input, events, dump, screenshot;
    std::vector<std::pair<double, std::string>> screenshots_at;
    std::uint64_t seed = 0;
    std::string scenes_dir, data_dir;
    bool list_scenes = false;
};

struct UsageError {
    std::string message;
};

double parse_number(const std::string& opt, const std::string& v, double lo, double hi) {
    errno = 0;
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (v.empty() || errno != 0 || end != v.c_str() + v.size() || !std::isfinite(d) || d < lo ||
        d > hi)
        throw UsageError{opt + ": bad value '" + v + "'"};
    return d;
}

std::string default_scenes_dir(const char* argv0) {
    namespace fs = std::filesystem;
    // The shipped scenes sit in the source tree's scenes/; the binary knows where it was
    // built from, and a copy next to the binary (an installed game) wins.
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::path(argv0);
    for (fs::path p : {exe.parent_path() / "scenes", exe.parent_path().parent_path() / "scenes"})
        if (fs::is_directory(p / "", ec) && fs::exists(p / "0.json", ec)) return p.string();
#ifdef ONESCREEN_SOURCE_SCENES
    if (fs::is_directory(ONESCREEN_SOURCE_SCENES, ec)) return ONESCREEN_SOURCE_SCENES;
#endif
    return "scenes";
}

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
        if (!m_out) return;
        engine::Json line = {{"frame", rt.frame_count()}, {"t", rt.real_time()}};
        for (auto& [k, v] : event.items()) line[k] = v;
        m_out << line.dump() << '\n';
        m_out.flush();
    }

private:
    std::ofstream m_out;
};

engine::SceneObject* find_click_target(engine::Runtime& rt, const std::string& name) {
    if (auto* o = rt.find(name)) return o;
    // A bare name: the first active object with it, anywhere in the scene.
    for (auto* o : rt.all_objects())
        if (o->name() == name && o->active_in_hierarchy()) return o;
    return nullptr;
}

int run(int argc, char** argv) {
    bool exit_now = false;
    int status = 0;
    Options o;
    try {
        o = parse_args(argc, argv, exit_now, status);
    } catch (const UsageError& e) {
        std::cerr << "onescreen: " << e.message << "\n" << k_usage;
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
            std::cerr << "onescreen: " << err << "\n";
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(def.data_dir, ec);

    EventWriter events;
    if (!o.events.empty() && !events.open(o.events)) {
        std::cerr << "onescreen: " << o.events << ":0: cannot write the events file\n";
        return 2;
    }
    engine::Runtime rt(def);
    rt.set_event_sink([&](const engine::Json& e) { events.write(rt, e); });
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
        std::cerr << "onescreen: " << err << "\n";
        return 2;
    }

    int result = 0;
    if (!o.headless) {
        engine::WindowOptions w;
        w.fps = static_cast<float>(o.fps);
        w.seconds = o.seconds.value_or(0);
        result = hooks.run_window(rt, w);
    } else {
        const double dt = 1.0 / o.fps;
        long long frames =
            o.frames ? *o.frames
                     : static_cast<long long>(std::ceil(o.seconds.value_or(10) * o.fps - 1e-9));
        size_t next = 0;
        std::vector<engine::Key> tap_release;
        std::vector<engine::Vec2> click_release;
        auto shots = o.screenshots_at;
        std::stable_sort(shots.begin(), shots.end(),
                         [](auto& a, auto& b) { return a.first < b.first; });
        size_t next_shot = 0;
        bool quit = false;
        engine::Input& in = rt.input();
        for (long long f = 0; f < frames && !quit && !rt.quit_requested(); ++f) {
            double start = static_cast<double>(f) * dt;
            for (auto k : tap_release) in.key_event(k, false);
            tap_release.clear();
            for (auto p : click_release) {
                in.pointer_move(p);
                in.pointer_button(0, false);
            }
            click_release.clear();
            while (script && next < script->events.size() &&
                   script->events[next].t <= start + 1e-9) {
                const engine::ScriptEvent& e = script->events[next++];
                using K = engine::ScriptEvent::Kind;
                switch (e.kind) {
                case K::key_down:
                    in.key_event(e.key, true);
                    break;
                case K::key_up:
                    in.key_event(e.key, false);
                    break;
                case K::key_tap:
                    in.key_event(e.key, true);
                    tap_release.push_back(e.key);
                    break;
                case K::pointer_down:
                    in.pointer_move(e.point);
                    in.pointer_button(0, true);
                    break;
                case K::pointer_move:
                    in.pointer_move(e.point);
                    break;
                case K::pointer_up:
                    in.pointer_move(e.point);
                    in.pointer_button(0, false);
                    break;
                case K::mouse_down:
                    in.pointer_button(e.id, true);
                    break;
                case K::mouse_up:
                    in.pointer_button(e.id, false);
                    break;
                case K::mouse_delta:
                    in.pointer_delta(e.point);
                    break;
                case K::touch_down:
                    in.touch_event(e.id, engine::TouchPhase::began, e.point);
                    break;
                case K::touch_move:
                    in.touch_event(e.id, engine::TouchPhase::moved, e.point);
                    break;
                case K::touch_up:
                    in.touch_event(e.id, engine::TouchPhase::ended, e.point);
                    break;
                case K::click: {
                    engine::SceneObject* target = find_click_target(rt, e.target);
                    std::optional<engine::Vec2> p;
                    if (target && hooks.screen_point_of) p = hooks.screen_point_of(rt, *target);
                    if (!p) {
                        std::cerr << "onescreen: " << o.input << ":" << e.line << ": click: "
                                  << (target ? "'" + e.target + "' has no place on screen"
                                             : "no object named '" + e.target + "'")
                                  << " at t=" << start << "\n";
                        return 2;
                    }
                    in.pointer_move(*p);
                    in.pointer_button(0, true);
                    click_release.push_back(*p);
                    break;
                }
                case K::quit:
                    quit = true;
                    break;
                }
            }
            if (quit) break;
            rt.step_frame(static_cast<float>(dt));
            while (next_shot < shots.size() && shots[next_shot].first <= start + 1e-9) {
                if (auto e = hooks.write_screenshot(rt, shots[next_shot].second); !e.empty())
                    std::cerr << "onescreen: screenshot " << shots[next_shot].second << ": " << e
                              << "\n";
                ++next_shot;
            }
        }
        if (quit || rt.quit_requested()) rt.emit({{"type", "quit"}});
        if (!o.screenshot.empty())
            if (auto e = hooks.write_screenshot(rt, o.screenshot); !e.empty()) {
                std::cerr << "onescreen: screenshot " << o.screenshot << ": " << e << "\n";
                result = 1;
            }
    }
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
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "onescreen: fatal: " << e.what() << "\n";
        return 1;
    }
}
