// SPDX-License-Identifier: MIT
// Disc collecting: the shared disc count, and the win and lose test on it.
#pragma once

#include "engine/core/runtime.hpp"

namespace game {

class disc_count_script : public engine::Component {
public:
    static int a;                       ///< discs collected, kept across scene loads
    engine::Ref<engine::SceneObject> n; ///< win panel
    engine::Ref<engine::SceneObject> p; ///< the player whose height is watched
    engine::Ref<engine::SceneObject> r; ///< lose panel
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

} // namespace game
