// SPDX-License-Identifier: MIT
// Rendering cost through the headless path (offscreen context, Mesa's software rasteriser):
// a 720x1280 screen with 2 000 primitives (the six meshes in turn, a few of them half
// transparent) and 200 text labels, in world space or in an interface canvas. Reports the
// time to build the frame on the CPU and the whole frame to a finished GPU, with draw calls
// per frame as counters.
//
//   SDL_VIDEODRIVER=offscreen build/release/bench/render/bench_render
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/render/render_module.hpp"

using namespace engine;

namespace {

const char* k_meshes[] = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};

// The scene as JSON: a perspective camera over a grid of primitives, and labels.
std::string scene(int primitives, int labels, bool interface_labels) {
    // A grid 30 wide and as deep as needed, all of it in view of a camera looking down at 52
    // degrees, so every primitive is drawn.
    std::string s = R"({ "objects": [ { "name": "cam", "tag": "MainCamera",
        "position": [0, 100, -90], "rotation": [52, 0, 0], "components": [ { "class": "Camera" } ] })";
    const int columns = 30;
    const int rows = (primitives + columns - 1) / columns;
    for (int i = 0; i < primitives; ++i) {
        float x = float(i % columns - columns / 2) * 1.6f, z = float(i / columns - rows / 2) * 1.6f;
        float a = i % 50 == 0 ? 0.5f : 1.0f;
        const char* mesh = k_meshes[i % 6];
        float sc = i % 6 == 4 ? 0.1f : 0.8f; // planes are 10 units wide
        s += ", { \"name\": \"p" + std::to_string(i) + "\", \"position\": [" + std::to_string(x) +
             ", 0.5, " + std::to_string(z) + "], \"rotation\": [0, " + std::to_string(i * 7 % 360) +
             ", 0], \"scale\": [" + std::to_string(sc) + ", " + std::to_string(sc) + ", " +
             std::to_string(sc) +
             "], \"components\": [ { \"class\": \"MeshRenderer\", \"mesh\": \"" + mesh +
             "\", \"color\": [" + std::to_string((i % 7) / 6.0) + ", " +
             std::to_string((i % 5) / 4.0) + ", 0.6, " + std::to_string(a) + "] } ] }";
    }
    if (interface_labels) {
        s += R"(, { "name": "ui", "components": [ { "class": "Canvas" } ], "children": [ )";
        for (int i = 0; i < labels; ++i) {
            if (i) s += ", ";
            s += "{ \"name\": \"t" + std::to_string(i) +
                 "\", \"components\": [ { \"class\": \"LayoutRect\", \"anchored_position\": [" +
                 std::to_string((i % 4) * 170 - 255) + ", " + std::to_string(600 - (i / 4) * 24) +
                 "], \"size\": [170, 24] }, { \"class\": \"TextLabel\", \"size\": 18, \"text\": "
                 "\"Label " +
                 std::to_string(i) + ": 12345\" } ] }";
        }
        s += "] }";
    } else {
        // Spread over the grid and turned to face the camera.
        for (int i = 0; i < labels; ++i) {
            float x = float(i % 10 - 5) * 4.8f + 2.4f, z = float(i / 10 - 10) * 5.0f + 2.5f;
            s += ", { \"name\": \"t" + std::to_string(i) + "\", \"position\": [" +
                 std::to_string(x) + ", 2.5, " + std::to_string(z) +
                 "], \"rotation\": [52, 0, 0], \"components\": [ { \"class\": \"TextLabel\", "
                 "\"size\": 120, \"text\": \"Label " +
                 std::to_string(i) + "\" } ] }";
        }
    }
    return s + "] }";
}

struct Fixture {
    Runtime rt;
    render::RenderModule* module = nullptr;
    explicit Fixture(int primitives, int labels, bool interface_labels, int msaa) {
        rt.set_screen_size({720, 1280});
        std::string err;
        if (!rt.load_scene_text("bench", scene(primitives, labels, interface_labels), &err))
            throw std::runtime_error(err);
        rt.step_frame(1.0f / 60);
        module = rt.module<render::RenderModule>();
        module->set_renderer_def({msaa});
    }
};

void counters(benchmark::State& state, const render::RenderStats& s) {
    state.counters["draw_calls"] = s.draw_calls;
    state.counters["triangles"] = s.triangles;
    state.counters["instances"] = s.instances;
}

// Whole frame: scene to draw list, draw, and wait for the GPU to finish.
void BM_Frame(benchmark::State& state) {
    Fixture f(int(state.range(0)), int(state.range(1)), state.range(2) != 0, int(state.range(3)));
    if (std::string e = f.module->render_frame(nullptr); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    for (auto _ : state) {
        f.module->render_frame(nullptr);
        f.module->wait_for_gpu();
    }
    counters(state, f.module->stats());
}

// The CPU side alone: walking the scene and filling the draw list.
void BM_BuildDrawList(benchmark::State& state) {
    Fixture f(int(state.range(0)), int(state.range(1)), state.range(2) != 0, 4);
    render::DrawList list;
    for (auto _ : state) {
        f.module->build_draw_list(list);
        benchmark::DoNotOptimize(list.passes.data());
    }
}

// Whole frame including the read-back of the 720x1280 picture, as a screenshot does.
void BM_Screenshot(benchmark::State& state) {
    Fixture f(int(state.range(0)), int(state.range(1)), state.range(2) != 0, 4);
    render::Bitmap b;
    for (auto _ : state) f.module->render_frame(&b);
    counters(state, f.module->stats());
}

} // namespace

// Arguments: primitives, labels, labels in the interface (1) or the world (0), MSAA samples.
BENCHMARK(BM_Frame)
    ->ArgNames({"primitives", "labels", "ui", "msaa"})
    ->Args({2000, 200, 0, 4})
    ->Args({2000, 200, 1, 4})
    ->Args({2000, 200, 0, 0})
    ->Args({0, 0, 0, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BuildDrawList)
    ->ArgNames({"primitives", "labels", "ui"})
    ->Args({2000, 200, 0})
    ->Args({2000, 200, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Screenshot)
    ->ArgNames({"primitives", "labels", "ui"})
    ->Args({2000, 200, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    // Headless without a display: the offscreen (EGL) driver, unless the caller chose one.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
