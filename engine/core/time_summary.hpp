// SPDX-License-Identifier: MIT
// A streaming summary of durations: count, mean and max exactly, percentiles from a fixed
// histogram of logarithmic buckets (each about 1 % wide). Its size never changes, so a run of
// any length keeps its frame figures in the same few kilobytes.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class TimeSummary {
public:
    /// Times below this (seconds) share the first bucket; above the top, the last one.
    static constexpr double k_floor = 1e-8;
    static constexpr double k_ceiling = 1e4;
    /// Buckets per factor of ten: 240 makes each about 0.96 % wider than the one before.
    static constexpr int k_per_decade = 240;
    static constexpr int k_buckets = 12 * k_per_decade + 1;

    void add(double seconds);
    std::uint64_t count() const { return m_count; }
    double mean() const { return m_count ? m_sum / double(m_count) : 0; }
    double max() const { return m_max; }
    /// Nearest rank: the smallest time that at least `q` of the samples do not exceed,
    /// read as its bucket's upper edge (no more than the max), so at most 1 % over the
    /// exact figure. 0 with no samples.
    double quantile(double q) const;

private:
    std::array<std::uint64_t, k_buckets> m_buckets{};
    std::uint64_t m_count = 0;
    double m_sum = 0;
    double m_max = 0;
};

} // namespace engine
