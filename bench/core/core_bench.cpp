// SPDX-License-Identifier: MIT
// Engine core costs: the per-frame cost of script components against a plain loop of virtual
// calls, template copies created and destroyed at a steady rate, copies and look-ups by name and
// tag among many objects, and loading a large scene.
//
//   build/release/bench/core/bench_core --benchmark_filter=Frame
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "plain_objects.hpp"

using namespace engine;

namespace bench_ns {

/// A script whose each-frame moment does (almost) nothing.
class idle_script : public Component {
public:
    int ticks = 0;
    void on_frame() override { ++ticks; }
};
ONESCREEN_COMPONENT(idle_script);

} // namespace bench_ns

namespace {

void BM_PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objs;
    for (int i = 0; i < state.range(0); ++i) objs.push_back(make_plain());
    for (auto _ : state) {
        for (auto& o : objs) o->tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FrameWithIdleScripts(benchmark::State& state) {
    Log::set_stderr(false);
    RuntimeDef def;
    def.scenes_dir = "";
    Runtime rt(def);
    for (int i = 0; i < state.range(0); ++i) rt.create_object("o")->add_component("idle_script");
    rt.step_frame(1.0f / 60); // starts
    for (auto _ : state) {
        rt.step_frame(0.0f); // a zero-length frame: no physics steps, only the moments
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Milliseconds of each of `frames` calls of `frame`.
template <class F> std::vector<double> time_frames(int frames, F&& frame) {
    std::vector<double> ms;
    for (int f = 0; f < frames; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    return ms;
}

double mean_of(const std::vector<double>& ms, int from, int to) {
    double s = 0;
    for (int i = from; i < to; ++i) s += ms[static_cast<size_t>(i)];
    return s / (to - from);
}

/// 10 000 copies a second of game time (about 167 a frame), each destroyed after a second of
/// game time; reports the mean frame time early and late in the run, which should match.
void BM_TemplateChurn(benchmark::State& state) {
    Log::set_stderr(false);
    for (auto _ : state) {
        Runtime rt;
        std::string err;
        rt.load_scene_text("churn", R"({"templates": {"shot": {"components": [{"class":
            "idle_script"}], "children": [{"name": "trail"}]}}, "objects": []})",
                           &err);
        SceneObject* model = rt.find_template("shot");
        const int per_frame = 10000 / 60 + 1;
        auto frame_ms = time_frames(900, [&] {
            for (int i = 0; i < per_frame; ++i) {
                SceneObject* copy = rt.instantiate(*model, {float(i), 0, 0}, Quat::identity());
                rt.destroy(*copy, 1.0f);
            }
            rt.step_frame(1.0f / 60);
        });
        state.counters["live_objects"] = static_cast<double>(rt.all_objects().size());
        state.counters["ms_frames_100_200"] = mean_of(frame_ms, 100, 200);
        state.counters["ms_frames_800_900"] = mean_of(frame_ms, 800, 900);
    }
}

/// Each frame 1 000 template copies (a script and a child each, tagged "bullet", destroyed after
/// a second of game time: about 60 000 copies live) and 1 000 look-ups: by name of a root among
/// them and by tag. Reports the mean frame time early and late in the run.
void BM_CopiesAndFinds(benchmark::State& state) {
    Log::set_stderr(false);
    for (auto _ : state) {
        Runtime rt;
        std::string err;
        rt.load_scene_text("finds", R"({"templates": {"shot": {"tag": "bullet", "components": [
            {"class": "idle_script"}], "children": [{"name": "trail"}]}},
            "objects": [{"name": "player", "tag": "Player"}]})",
                           &err);
        SceneObject* model = rt.find_template("shot");
        std::size_t found = 0;
        auto frame_ms = time_frames(300, [&] {
            for (int i = 0; i < 1000; ++i) {
                SceneObject* copy = rt.instantiate(*model, {float(i), 0, 0}, Quat::identity());
                rt.destroy(*copy, 1.0f);
            }
            for (int i = 0; i < 500; ++i) {
                found += rt.find("player") != nullptr;
                found += rt.find_with_tag("Player") != nullptr;
            }
            rt.step_frame(1.0f / 60);
        });
        benchmark::DoNotOptimize(found);
        state.counters["live_objects"] = static_cast<double>(rt.all_objects().size());
        state.counters["ms_frames_20_40"] = mean_of(frame_ms, 20, 40);
        state.counters["ms_frames_200_300"] = mean_of(frame_ms, 200, 300);
    }
}

std::string big_scene(int n) {
    std::string s = R"({"objects": [)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"name": "o)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) +
             R"(, 0, 1], "rotation": [0, 45, 0], "components": [{"class": "idle_script"}]})";
    }
    return s + "]}";
}

void BM_ParseSceneJsonOnly(benchmark::State& state) {
    std::string text = big_scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Json j = Json::parse(text);
        benchmark::DoNotOptimize(j);
    }
}

void BM_LoadScene(benchmark::State& state) {
    Log::set_stderr(false);
    std::string text = big_scene(static_cast<int>(state.range(0)));
    Runtime rt;
    for (auto _ : state) {
        std::string err;
        if (!rt.load_scene_text("big", text, &err)) state.SkipWithError(err.c_str());
    }
}

} // namespace

BENCHMARK(BM_PlainVirtualLoop)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FrameWithIdleScripts)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TemplateChurn)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesAndFinds)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSceneJsonOnly)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
