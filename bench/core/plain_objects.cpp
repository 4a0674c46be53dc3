// SPDX-License-Identifier: MIT
#include "plain_objects.hpp"

namespace {
// Counts calls behind a factory, so callers see only the base type.
struct Plain : PlainBase {
    int ticks = 0;
    void tick() override { ++ticks; }
};
} // namespace

std::unique_ptr<PlainBase> make_plain() { return std::make_unique<Plain>(); }
