// SPDX-License-Identifier: MIT
// Animation costs: engine frames of N characters whose controllers pose 10 parts each with a
// looping clip (a rotation curve of three keys per part), against the same frames with the
// controllers' assets removed (the parts stand still), and with every character cross-fading
// between two clips.
//
//   build/release/bench/anim/bench_anim
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

constexpr int k_parts = 10;

// A controller whose two looping states each turn all ten parts; "fade" cross-fades them over
// a long time, so the blend runs through every timed frame.
std::string scene(int characters) {
    auto clip = [](float degrees, float length) {
        std::string curves;
        for (int p = 0; p < k_parts; ++p) {
            if (p) curves += ",";
            const std::string d = std::to_string(degrees + p);
            curves +=
                R"({"path": "part_)" + std::to_string(p) +
                R"(", "property": "rotation", "ease": "in_out_sine", "keys": [[0, [0, 0, 0]], [)" +
                std::to_string(length / 2) + ", [" + d + R"(, 0, 0]], [)" + std::to_string(length) +
                R"(, [0, 0, 0]]]})";
        }
        return R"({"length": )" + std::to_string(length) + R"(, "curves": [)" + curves + "]}";
    };
    std::string s = R"({"controllers": {"walker": {"parameters": {"fade": "trigger"},
        "clips": {"walk": )" +
                    clip(30, 1.0f) + R"(, "run": )" + clip(55, 0.6f) + R"(},
        "layers": [{"name": "Base Layer", "states": [{"name": "Walk", "clip": "walk"},
                                                    {"name": "Run", "clip": "run"}],
          "transitions": [{"from": "Walk", "to": "Run", "when": ["fade"], "duration": 1000}]}]}},
        "objects": [)";
    for (int c = 0; c < characters; ++c) {
        if (c) s += ",";
        s += R"({"name": "c)" + std::to_string(c) + R"(", "position": [)" + std::to_string(c % 40) +
             ", 0, " + std::to_string(c / 40) +
             R"(], "components": [{"class": "AnimationController", "controller": "walker"}],
             "children": [)";
        for (int p = 0; p < k_parts; ++p) {
            if (p) s += ",";
            s += R"({"name": "part_)" + std::to_string(p) + R"(", "position": [0, 1, 0]})";
        }
        s += "]}";
    }
    return s + "]}";
}

enum class Mode { still, looping, blending };

void run(benchmark::State& state, Mode mode) {
    Log::set_stderr(false);
    const int n = static_cast<int>(state.range(0));
    Runtime rt;
    std::string error;
    if (!rt.load_scene_text("anim", scene(n), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt.step_frame(1.0f / 60); // starts, and each controller takes its parts
    for (AnimationController* c : rt.find_components<AnimationController>()) {
        if (mode == Mode::still) c->clear_controller();
        if (mode == Mode::blending) c->set_trigger("fade");
    }
    for (int i = 0; i < 10; ++i) rt.step_frame(1.0f / 60);
    for (auto _ : state) {
        rt.step_frame(1.0f / 60);
        benchmark::ClobberMemory();
    }
    // Seconds per character and per part of the whole frame (shown as "u" or "n" seconds).
    const double frames = double(state.iterations());
    state.counters["per_character"] =
        benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["per_part"] = benchmark::Counter(
        frames * n * k_parts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StillCharacters(benchmark::State& s) { run(s, Mode::still); }
void BM_AnimatedCharacters(benchmark::State& s) { run(s, Mode::looping); }
void BM_BlendingCharacters(benchmark::State& s) { run(s, Mode::blending); }

} // namespace

BENCHMARK(BM_StillCharacters)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnimatedCharacters)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendingCharacters)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
