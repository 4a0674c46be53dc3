// SPDX-License-Identifier: MIT
// The two counters several mini-games share (the skipping score and the coin total), each a
// class-wide value shown by a label on the component's object.
#pragma once

#include "engine/core/runtime.hpp"

namespace engine {
class TextLabel;
}

namespace game {

class scorescript : public engine::Component {
public:
    static int scorevalue; ///< the skipping score; -1 before the first landing
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::TextLabel> score;
};

class coin_text : public engine::Component {
public:
    static int scorevalue; ///< the coin total; 2020 when the game starts, never reset
    void on_start() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::TextLabel> score;
};

} // namespace game
