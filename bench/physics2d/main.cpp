// SPDX-License-Identifier: MIT
// bench_boxes2d [N...] [--frames F] [--rounds R] [--csv FILE] [--engine-only]: the 2D boxes-N
// workload on our engine and on Box2D directly, in the same run, with the per-frame cost of
// each and their ratio. Default N: 100 1000 4000 16000; default 600 frames, timed from frame
// 101; the landing column is the mean of the first 100 frames, while the boxes fall and
// settle. With R rounds (default 1) the two sides alternate which goes first, and every figure
// is the median over the rounds, the ratios the median of each round's ratio: on a shared
// machine the load falls on both alike.
#include "workload.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/log.hpp"

namespace {

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// One side's figures over the rounds.
struct Side {
    std::vector<double> mean, median, landing;
    bench2d::RunResult last; // begins, awake and mean y do not change between rounds
    void add(bench2d::RunResult r) {
        mean.push_back(r.mean_ms());
        median.push_back(r.median_ms());
        landing.push_back(r.landing_ms());
        last = std::move(r);
    }
};

std::vector<double> ratios(const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) out.push_back(a[i] / b[i]);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> ns;
    int frames = 600, rounds = 1;
    const char* csv = nullptr;
    bool engine_only = false; // for profiling our side alone
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--csv") && i + 1 < argc) {
            csv = argv[++i];
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--engine-only")) {
            engine_only = true;
        } else if (int n = std::atoi(argv[i]); n > 0) {
            ns.push_back(n);
        } else {
            std::fprintf(stderr,
                         "usage: %s [N...] [--frames F] [--rounds R] [--csv FILE] "
                         "[--engine-only]\n",
                         argv[0]);
            return 2;
        }
    }
    if (frames <= bench2d::k_first_timed_frame) {
        std::fprintf(stderr, "--frames must be above %d\n", bench2d::k_first_timed_frame);
        return 2;
    }
    if (ns.empty()) ns = {100, 1000, 4000, 16000};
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
        Side base, ours;
        for (int r = 0; r < rounds; ++r) {
            bool engine_first = r % 2 == 1;
            if (engine_first) ours.add(bench2d::run_engine(n, frames));
            if (!engine_only) base.add(bench2d::run_box2d(n, frames));
            if (!engine_first) ours.add(bench2d::run_engine(n, frames));
        }
        for (auto [name, s] : {std::pair{"box2d", &base}, std::pair{"engine", &ours}}) {
            if (s->mean.empty()) continue;
            const bench2d::RunResult& r = s->last;
            std::printf("%6d  %-8s %9.3f %9.3f %9.3f %8lld %6d %7.3f\n", n, name, median(s->mean),
                        median(s->median), median(s->landing),
                        static_cast<long long>(r.collision_begins), r.awake, r.mean_y);
            if (out)
                std::fprintf(out, "%d,%s,%.4f,%.4f,%.4f,%lld,%d,%.4f\n", n, name, median(s->mean),
                             median(s->median), median(s->landing),
                             static_cast<long long>(r.collision_begins), r.awake, r.mean_y);
        }
        if (!engine_only)
            std::printf("%6d  ratio    %9.2f %9.2f %9.2f\n", n,
                        median(ratios(ours.mean, base.mean)),
                        median(ratios(ours.median, base.median)),
                        median(ratios(ours.landing, base.landing)));
    }
    if (out) std::fclose(out);
    return 0;
}
