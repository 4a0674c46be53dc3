// SPDX-License-Identifier: MIT
#include "support/test_support.hpp"

#include "engine/core/platform.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

std::string source_dir() { return ONESCREEN_SOURCE_DIR; }
std::string test_scenes_dir() { return source_dir() + "/tests/scenes"; }

namespace {
// Each runtime gets a newly made data folder, so data saved by one test's game is not there when
// another starts.
engine::RuntimeDef def_for(const std::string& scenes_dir) {
    engine::RuntimeDef d;
    d.scenes_dir = scenes_dir.empty() ? test_scenes_dir() : scenes_dir;
    d.data_dir = temp_dir("data");
    return d;
}
} // namespace

// The sink holds this object's address, so a Game has to stay where it was built. `events` is
// declared before `rt` and so outlives it, which keeps the sink's target valid while the runtime
// is torn down.
Game::Game(const std::string& scenes_dir) : rt(def_for(scenes_dir)) {
    rt.set_event_sink([this](const engine::Json& e) { events.push_back(e); });
}

// A refused scene records a fatal failure but returns from this method alone; the calling test
// carries on.
void Game::load(const std::string& json, const std::string& name) {
    std::string err;
    ASSERT_TRUE(rt.load_scene_text(name, json, &err)) << err;
}

void Game::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) rt.step_frame(dt);
}

void Game::run_for(double seconds, float dt) {
    // The small slack absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame.
    double end = rt.real_time() + seconds - 1e-9;
    while (rt.real_time() < end) rt.step_frame(dt);
}

// Throws because the fatal gtest checks need a function returning void; a mistyped path ends the
// test with its name.
engine::SceneObject& Game::obj(const std::string& path) {
    engine::SceneObject* o = rt.find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

// Down and up each get their own frame, so code that reads input once a frame meets both states.
void Game::press(engine::Key key) {
    rt.input().key_event(key, true);
    step(1);
    rt.input().key_event(key, false);
    step(1);
}

void Game::click(const std::string& path) {
    engine::SceneObject* o = rt.find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(engine::platform_hooks().screen_point_of) << "the interface layer is linked";
    auto p = engine::platform_hooks().screen_point_of(rt, *o);
    ASSERT_TRUE(p) << path << " has no place on screen";
    rt.input().pointer_move(*p);
    rt.input().pointer_button(0, true);
    step(1);
    rt.input().pointer_button(0, false);
    step(1);
}

void Game::step_to_a_frame_without_a_step(float dt) {
    ASSERT_GT(rt.fixed_step(), dt);
    while (rt.clock().accumulator + dt < rt.fixed_step() - 1e-6) step(1, dt);
    // With a 0.05 s fixed step and 1/60 s frames from an empty accumulator, two frames bring it to
    // 0.033 and this third one runs the step.
    step(1, dt); // a step ran: the next frame runs none
    ASSERT_LT(rt.clock().accumulator + dt, rt.fixed_step() - 1e-6);
}

int Game::loads() const {
    int n = 0;
    for (auto& e : events) n += e["type"] == "scene_loaded";
    return n;
}

namespace {
// Each test case runs in a process of its own: its folders go when it ends (not in a forked
// child), unless ONESCREEN_KEEP_TEST_FILES is set to look at them.
struct TempDirs {
    pid_t owner = ::getpid();
    std::vector<fs::path> paths;
    ~TempDirs() {
        if (::getpid() != owner || std::getenv("ONESCREEN_KEEP_TEST_FILES")) return;
        // With an error code `remove_all` reports a failed deletion instead of throwing, and a
        // throw out of a destructor would end the process.
        std::error_code ec;
        for (auto& p : paths) fs::remove_all(p, ec);
    }
};
// Built on first use and destroyed at normal exit, which is when the folders are deleted.
TempDirs& temp_dirs() {
    static TempDirs dirs;
    return dirs;
}
} // namespace

std::string temp_dir(const std::string& hint) {
    static std::atomic<int> n{0};
    // Process id and counter together keep names apart, both between parallel test processes and
    // within one.
    fs::path p = fs::temp_directory_path() / ("onescreen-test-" + std::to_string(::getpid()) + "-" +
                                              hint + "-" + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p);
    temp_dirs().paths.push_back(p);
    return p.string();
}

// A file that cannot be opened reads as an empty string; `run_scene` relies on this when a run
// left no dump.
std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void write_file(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << text;
}

std::vector<engine::Json> read_json_lines(const std::string& path) {
    std::vector<engine::Json> out;
    std::istringstream in(read_file(path));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(engine::Json::parse(line));
    return out;
}

RunResult run_onescreen(const std::string& args, const std::string& env_prefix) {
    std::string dir = temp_dir("run");
    std::string out = dir + "/out.txt", err = dir + "/err.txt";
    std::string cmd = env_prefix + " '" + ONESCREEN_BINARY + "' " + args + " >'" + out + "' 2>'" +
                      err + "' </dev/null";
    int raw = std::system(cmd.c_str());
    RunResult r;
    // A death by signal becomes 128 plus its number, as shells report it: SIGABRT, 6, gives 134.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0);
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

} // namespace testing_support
