// SPDX-License-Identifier: MIT
// A bar filled by how far a runner has come towards a target along z: the hold-to-run course's
// progress bar, which the jetpack race shows too.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/ui/image.hpp"

namespace game {

/// The progress bar: how far `player` has come towards `enemy` (the watcher), along z.
class inf_fill : public engine::Component {
public:
    engine::Ref<engine::SceneObject> player, enemy;
    float max_d = 0, d = 0, greenz = 0;
    float max_green = 1;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Image> green_fill;
};

} // namespace game
