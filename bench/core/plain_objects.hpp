// SPDX-License-Identifier: MIT
// The baseline for the per-frame cost: plain heap objects behind a virtual call that the
// compiler cannot see into (defined in another translation unit, as a script's moment is).
#pragma once

#include <memory>

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void tick() = 0;
};

std::unique_ptr<PlainBase> make_plain();
