// SPDX-License-Identifier: MIT
#include "engine/core/time_summary.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bucket i > 0 holds (edge(i - 1), edge(i)]; bucket 0 everything up to k_floor.
double upper_edge(int i) {
    return TimeSummary::k_floor * std::pow(10.0, double(i) / TimeSummary::k_per_decade);
}

} // namespace

void TimeSummary::add(double seconds) {
    if (!(seconds > 0)) seconds = 0; // a negative or NaN time counts as none
    int i = 0;
    if (seconds > k_floor) {
        i = int(std::ceil(std::log10(seconds / k_floor) * k_per_decade));
        // The logarithm can land a hair either side of an edge.
        if (i > 0 && upper_edge(i - 1) >= seconds)
            --i;
        else if (upper_edge(i) < seconds)
            ++i;
        i = std::clamp(i, 0, k_buckets - 1);
    }
    ++m_buckets[std::size_t(i)];
    ++m_count;
    m_sum += seconds;
    m_max = std::max(m_max, seconds);
}

double TimeSummary::quantile(double q) const {
    if (m_count == 0) return 0;
    auto rank = std::uint64_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(m_count)));
    rank = std::clamp<std::uint64_t>(rank, 1, m_count);
    std::uint64_t seen = 0;
    for (int i = 0; i < k_buckets; ++i) {
        seen += m_buckets[std::size_t(i)];
        // The last bucket also holds every time above the top: its figure is the max.
        if (seen >= rank) return i + 1 == k_buckets ? m_max : std::min(upper_edge(i), m_max);
    }
    return m_max;
}

} // namespace engine
