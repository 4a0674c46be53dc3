// SPDX-License-Identifier: MIT
// bench_boxes3d [N...] [--csv FILE] [--engine-only]: boxes-N on our engine and on Bullet directly,
// in the same run, with the per-frame cost of each and their ratio. Default N: 100 1000 4000.
#include "workload.hpp"

#include "engine/core/log.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::vector<int> ns;
    const char* csv = nullptr;
    bool only_engine = false; // for profiling our side alone
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--csv") && i + 1 < argc) {
            csv = argv[++i];
        } else if (!std::strcmp(argv[i], "--engine-only")) {
            only_engine = true;
        } else if (int n = std::atoi(argv[i]); n > 0) {
            ns.push_back(n);
        } else {
            std::fprintf(stderr, "usage: %s [N...] [--csv FILE] [--engine-only]\n", argv[0]);
            return 2;
        }
    }
    if (ns.empty()) ns = {100, 1000, 4000};
    engine::Log::set_stderr(false);

    FILE* out = csv ? std::fopen(csv, "w") : nullptr;
    if (csv && !out) {
        std::fprintf(stderr, "cannot write %s\n", csv);
        return 2;
    }
    if (out) std::fprintf(out, "n,run,mean_ms,median_ms,collision_begins,awake,mean_y\n");
    std::printf("%6s  %-8s %9s %9s %8s %6s %7s\n", "N", "run", "mean ms", "median", "begins",
                "awake", "mean y");
    for (int n : ns) {
        bench3d::RunResult base;
        if (!only_engine) base = bench3d::run_bullet(n, bench3d::k_frames);
        bench3d::RunResult ours = bench3d::run_engine(n, bench3d::k_frames);
        for (auto [name, r] : {std::pair{"bullet", &base}, std::pair{"engine", &ours}}) {
            std::printf("%6d  %-8s %9.3f %9.3f %8lld %6d %7.3f\n", n, name, r->mean_ms(),
                        r->median_ms(), static_cast<long long>(r->collision_begins), r->awake,
                        r->mean_y);
            if (out)
                std::fprintf(out, "%d,%s,%.4f,%.4f,%lld,%d,%.4f\n", n, name, r->mean_ms(),
                             r->median_ms(), static_cast<long long>(r->collision_begins), r->awake,
                             r->mean_y);
        }
        std::printf("%6d  ratio    %9.2f %9.2f\n", n, ours.mean_ms() / base.mean_ms(),
                    ours.median_ms() / base.median_ms());
    }
    if (out) std::fclose(out);
    return 0;
}
