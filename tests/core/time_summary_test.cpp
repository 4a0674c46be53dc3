// SPDX-License-Identifier: MIT
// The profile's streaming summary: exact count, mean and max, percentiles within a bucket of
// the exact nearest rank, and a size that does not grow with the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <type_traits>
#include <vector>

#include "engine/core/time_summary.hpp"

using engine::TimeSummary;

namespace {

double exact_rank(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    auto k = std::size_t(std::ceil(q * double(v.size())));
    return v[std::clamp<std::size_t>(k, 1, v.size()) - 1];
}

} // namespace

TEST(TimeSummary, PercentilesWithinOneBucketOfTheExactRank) {
    // Frame-like times: mostly a few ms, a tail of slow frames, one first frame of 120 ms.
    std::mt19937_64 rng(7);
    std::lognormal_distribution<double> frame(std::log(4e-3), 0.35);
    std::vector<double> all;
    TimeSummary s;
    for (int i = 0; i < 20000; ++i) {
        double t = i == 0 ? 0.120 : frame(rng);
        all.push_back(t);
        s.add(t);
    }
    double sum = 0;
    for (double t : all) sum += t;
    EXPECT_EQ(s.count(), all.size());
    EXPECT_NEAR(s.mean(), sum / double(all.size()), 1e-12);
    EXPECT_EQ(s.max(), 0.120);
    for (double q : {0.01, 0.5, 0.9, 0.99, 0.999}) {
        double exact = exact_rank(all, q);
        EXPECT_GE(s.quantile(q), exact) << q;
        EXPECT_LE(s.quantile(q), exact * 1.0097) << q;
    }
    EXPECT_EQ(s.quantile(1.0), 0.120) << "the top rank is the max itself";
}

TEST(TimeSummary, EdgesAndOutOfRangeTimes) {
    TimeSummary none;
    EXPECT_EQ(none.quantile(0.5), 0);
    EXPECT_EQ(none.mean(), 0);

    TimeSummary s;
    s.add(0);
    s.add(-1);           // a clock that went back counts as no time
    s.add(std::nan("")); // likewise
    EXPECT_EQ(s.count(), 3u);
    EXPECT_EQ(s.quantile(0.99), 0);
    EXPECT_EQ(s.max(), 0);

    // Far beyond the top bucket: still counted, reported as the max.
    s.add(1e6);
    EXPECT_EQ(s.quantile(1.0), 1e6);
    EXPECT_LE(s.quantile(0.75), TimeSummary::k_floor) << "three of the four are zero";

    // A time exactly on a bucket edge belongs to that bucket, not the next.
    TimeSummary e;
    for (int i = 0; i < 10; ++i) e.add(1e-3);
    e.add(2e-3);
    EXPECT_DOUBLE_EQ(e.quantile(0.5), 1e-3);
}

TEST(TimeSummary, ManyHoursOfFramesKeepTheSameSizeAndFigures) {
    // Holds no container that grows: the summary of ten hours at 60 frames a second is the
    // same object as that of one frame.
    static_assert(std::is_trivially_copyable_v<TimeSummary>);
    TimeSummary s;
    const long long frames = 10LL * 3600 * 60;
    for (long long i = 0; i < frames; ++i) s.add(i % 100 == 99 ? 12e-3 : 2e-3);
    EXPECT_EQ(s.count(), std::uint64_t(frames));
    EXPECT_NEAR(s.mean(), 0.99 * 2e-3 + 0.01 * 12e-3, 1e-9);
    EXPECT_NEAR(s.quantile(0.5), 2e-3, 2e-3 * 0.0097);
    EXPECT_NEAR(s.quantile(0.99), 2e-3, 2e-3 * 0.0097) << "99 of 100 frames are 2 ms";
    EXPECT_EQ(s.quantile(0.995), 12e-3);
    EXPECT_EQ(s.max(), 12e-3);
}
