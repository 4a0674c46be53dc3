// SPDX-License-Identifier: MIT
// Shared helpers for tests: a runtime with a scene given as JSON text, frame stepping, and a
// way to run the onescreen binary and read what it printed and wrote.
#pragma once

#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

namespace testing_support {

/// A runtime reading scenes from `scenes_dir` (default: the test scenes folder), with the log
/// captured and kept off stderr.
struct Game {
    explicit Game(const std::string& scenes_dir = "");
    /// Loads `json` as scene `name`; fails the test on a refused file.
    void load(const std::string& json, const std::string& name = "test");
    /// Steps `frames` frames of `dt` seconds.
    void step(int frames = 1, float dt = 1.0f / 60.0f);
    /// Steps until `seconds` of real time have passed.
    void run_for(double seconds, float dt = 1.0f / 60.0f);
    engine::SceneObject& obj(const std::string& path);
    /// Presses and releases the primary pointer on an object's place on screen, as a player
    /// would (one frame down, one frame up); fails the test when it has no such place.
    void click(const std::string& path);
    /// Presses `key` for one frame and releases it for the next.
    void press(engine::Key key);
    /// How many scene loads the events hold.
    int loads() const;
    /// Steps frames of `dt` until the next one runs no physics step (a fixed step longer than
    /// the frame); fails the test when the step is not longer.
    void step_to_a_frame_without_a_step(float dt = 1.0f / 60.0f);

    engine::LogCapture log;
    std::vector<engine::Json> events;
    engine::Runtime rt;
};

struct RunResult {
    int status = -1;
    std::string out, err;
};

/// Runs the onescreen binary with `args` (shell words, already quoted as needed), after
/// `env_prefix` (e.g. "env -u DISPLAY").
RunResult run_onescreen(const std::string& args, const std::string& env_prefix = "");

/// A fresh empty directory under the system's temporary directory.
std::string temp_dir(const std::string& hint);
std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& text);
/// Parses a JSON-lines file.
std::vector<engine::Json> read_json_lines(const std::string& path);

std::string source_dir();
std::string test_scenes_dir();

} // namespace testing_support
