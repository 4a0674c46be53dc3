// SPDX-License-Identifier: MIT
// bench_boxes3d [N...] [--rounds R] [--csv FILE] [--engine-only | --bullet-only]: boxes-N on our
// engine and on Bullet directly, in the same run, with the per-frame cost of each and their
// ratio. Default N: 100 1000 4000. With R rounds (default 1) the two runs alternate which goes
// first and every figure is the median over the rounds, ratios included: on a shared machine
// the load drifts within a run, and one pair of runs can be off by a third either way. With
// BOXES3D_TRACE=PREFIX in the environment both runs write their bodies' states after every step
// to PREFIX.bullet and PREFIX.engine (see StepClock::trace): the two simulate the same, so the
// files are the same.
#include "workload.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double median_of(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The figures of one side over the rounds.
struct Rounds {
    std::vector<double> mean, median, step_mean, step_median;
    bench3d::RunResult last; // begins, awake and mean y do not change between rounds
    void add(bench3d::RunResult r) {
        mean.push_back(r.mean_ms());
        median.push_back(r.median_ms());
        step_mean.push_back(r.step_mean_ms());
        step_median.push_back(r.step_median_ms());
        last = std::move(r);
    }
};

std::vector<double> ratios(const std::vector<double>& ours, const std::vector<double>& base) {
    std::vector<double> out;
    for (std::size_t i = 0; i < ours.size() && i < base.size(); ++i)
        out.push_back(base[i] > 0 ? ours[i] / base[i] : 0);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> ns;
    const char* csv = nullptr;
    int rounds = 1;
    bool only_engine = false, only_bullet = false; // for profiling one side alone
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--csv") && i + 1 < argc) {
            csv = argv[++i];
        } else if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--engine-only")) {
            only_engine = true;
        } else if (!std::strcmp(argv[i], "--bullet-only")) {
            only_bullet = true;
        } else if (int n = std::atoi(argv[i]); n > 0) {
            ns.push_back(n);
        } else {
            std::fprintf(stderr,
                         "usage: %s [N...] [--rounds R] [--csv FILE] [--engine-only | "
                         "--bullet-only]\n",
                         argv[0]);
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
    if (out)
        std::fprintf(out, "n,run,rounds,mean_ms,median_ms,step_mean_ms,step_median_ms,"
                          "collision_begins,awake,mean_y\n");
    // "step": the part of the frame spent inside Bullet's own simulation steps.
    std::printf("%6s  %-8s %9s %9s %9s %9s %8s %6s %7s\n", "N", "run", "mean ms", "median",
                "step mean", "step med", "begins", "awake", "mean y");
    for (int n : ns) {
        Rounds base, ours;
        for (int r = 0; r < rounds; ++r) {
            bool bullet_first = r % 2 == 0;
            for (int k = 0; k < 2; ++k) {
                if ((k == 0) == bullet_first) {
                    if (!only_engine) base.add(bench3d::run_bullet(n, bench3d::k_frames));
                } else if (!only_bullet) {
                    ours.add(bench3d::run_engine(n, bench3d::k_frames));
                }
            }
        }
        for (auto [name, r] : {std::pair{"bullet", &base}, std::pair{"engine", &ours}}) {
            double mean = median_of(r->mean), median = median_of(r->median);
            double step_mean = median_of(r->step_mean), step_median = median_of(r->step_median);
            const bench3d::RunResult& s = r->last;
            std::printf("%6d  %-8s %9.3f %9.3f %9.3f %9.3f %8lld %6d %7.3f\n", n, name, mean,
                        median, step_mean, step_median, static_cast<long long>(s.collision_begins),
                        s.awake, s.mean_y);
            if (out)
                std::fprintf(out, "%d,%s,%d,%.4f,%.4f,%.4f,%.4f,%lld,%d,%.4f\n", n, name, rounds,
                             mean, median, step_mean, step_median,
                             static_cast<long long>(s.collision_begins), s.awake, s.mean_y);
        }
        double ratio[4] = {median_of(ratios(ours.mean, base.mean)),
                           median_of(ratios(ours.median, base.median)),
                           median_of(ratios(ours.step_mean, base.step_mean)),
                           median_of(ratios(ours.step_median, base.step_median))};
        std::printf("%6d  ratio    %9.2f %9.2f %9.2f %9.2f\n", n, ratio[0], ratio[1], ratio[2],
                    ratio[3]);
        if (out)
            std::fprintf(out, "%d,ratio,%d,%.3f,%.3f,%.3f,%.3f,,,\n", n, rounds, ratio[0], ratio[1],
                         ratio[2], ratio[3]);
    }
    if (out) std::fclose(out);
    return 0;
}
