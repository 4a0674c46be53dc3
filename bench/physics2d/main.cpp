// SPDX-License-Identifier: MIT
// bench_boxes2d [N...] [--frames F] [--csv FILE] [--engine-only]: the 2D boxes-N workload on
// our engine and on Box2D directly, in the same run, with the per-frame cost of each and
// their ratio. Default N: 100 1000 4000; default 600 frames, timed from frame 101; the
// landing column is the mean of the first 100 frames, while the boxes fall and settle.
#include "workload.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/log.hpp"

int main(int argc, char** argv) {
    std::vector<int> ns;
    int frames = 600;
    const char* csv = nullptr;
    bool engine_only = false; // for profiling our side alone
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--csv") && i + 1 < argc) {
            csv = argv[++i];
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--engine-only")) {
            engine_only = true;
        } else if (int n = std::atoi(argv[i]); n > 0) {
            ns.push_back(n);
        } else {
            std::fprintf(stderr, "usage: %s [N...] [--frames F] [--csv FILE] [--engine-only]\n",
                         argv[0]);
            return 2;
        }
    }
    if (frames <= bench2d::k_first_timed_frame) {
        std::fprintf(stderr, "--frames must be above %d\n", bench2d::k_first_timed_frame);
        return 2;
    }
    if (ns.empty()) ns = {100, 1000, 4000};
    engine::Log::set_stderr(false);

    FILE* out = csv ? std::fopen(csv, "w") : nullptr;
    if (csv && !out) {
        std::fprintf(stderr, "cannot write %s\n", csv);
        return 2;
    }
    if (out)
        std::fprintf(out, "n,run,mean_ms,median_ms,landing_ms,collision_begins,awake,mean_y\n");
    std::printf("%6s  %-8s %9s %9s %9s %8s %6s %7s\n", "N", "run", "mean ms", "median", "landing",
                "begins", "awake", "mean y");
    for (int n : ns) {
        bench2d::RunResult base;
        if (!engine_only) base = bench2d::run_box2d(n, frames);
        bench2d::RunResult ours = bench2d::run_engine(n, frames);
        for (auto [name, r] : {std::pair{"box2d", &base}, std::pair{"engine", &ours}}) {
            if (r->frame_ms.empty()) continue;
            std::printf("%6d  %-8s %9.3f %9.3f %9.3f %8lld %6d %7.3f\n", n, name, r->mean_ms(),
                        r->median_ms(), r->landing_ms(),
                        static_cast<long long>(r->collision_begins), r->awake, r->mean_y);
            if (out)
                std::fprintf(out, "%d,%s,%.4f,%.4f,%.4f,%lld,%d,%.4f\n", n, name, r->mean_ms(),
                             r->median_ms(), r->landing_ms(),
                             static_cast<long long>(r->collision_begins), r->awake, r->mean_y);
        }
        if (!engine_only)
            std::printf("%6d  ratio    %9.2f %9.2f %9.2f\n", n, ours.mean_ms() / base.mean_ms(),
                        ours.median_ms() / base.median_ms(), ours.landing_ms() / base.landing_ms());
    }
    if (out) std::fclose(out);
    return 0;
}
