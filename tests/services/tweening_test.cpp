// SPDX-License-Identifier: MIT
#include "engine/services/tweening.hpp"

#include <gtest/gtest.h>

#include <vector>

using engine::Ease;
using engine::Tweening;
using engine::Vec2;

namespace {

TEST(Tweening, FloatTweenUpdatesEachStepAndCompletesOnceOnTheEndValue) {
    Tweening tweens;
    std::vector<float> seen;
    int completions = 0;
    auto handle = tweens.value(0.0f, 10.0f, 1.0f, [&](float v) { seen.push_back(v); });
    handle.set_on_complete([&] { ++completions; });
    EXPECT_NE(handle.id(), 0);
    for (int i = 0; i < 6; ++i) tweens.advance(0.25f, 0.25f);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.running());
    EXPECT_EQ(tweens.size(), 0u);
    // Setters on a finished tween are harmless.
    handle.set_delay(1).set_ease(Ease::in_quad).set_on_complete([&] { ++completions; });
    tweens.advance(1, 1);
    EXPECT_EQ(completions, 1);
}

TEST(Tweening, EaseShapesTheValueAndOvershootIsKept) {
    Tweening tweens;
    float quad = -1;
    Vec2 back{};
    tweens.value(0.0f, 8.0f, 1.0f, [&](float v) { quad = v; }).set_ease(Ease::in_quad);
    tweens.value(Vec2{0, 0}, Vec2{2, -4}, 1.0f, [&](Vec2 v) { back = v; }).set_ease(Ease::out_back);
    tweens.advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(quad, 2.0f);
    // Out-back passes its target before settling: the value is not clamped.
    EXPECT_GT(back.x, 2.0f);
    EXPECT_LT(back.y, -4.0f);
    tweens.advance(0.5f, 0.5f);
    EXPECT_EQ(quad, 8.0f);
    EXPECT_EQ(back.x, 2.0f);
    EXPECT_EQ(back.y, -4.0f);
}

TEST(Tweening, DelayAndClocks) {
    // A paused game (game time frozen) still moves real-time tweens, after their delay.
    Tweening tweens;
    float real = -1, game = -1;
    tweens.value(0.0f, 1.0f, 1.0f, [&](float v) { real = v; }).set_delay(0.5f).set_real_time();
    tweens.value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
    tweens.advance(0.0f, 0.25f);
    EXPECT_EQ(real, -1.0f); // still in its delay: no update at all
    tweens.advance(0.0f, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.25f);
    EXPECT_FLOAT_EQ(game, 0.0f); // game time did not move
    tweens.advance(0.5f, 0.0f);
    EXPECT_FLOAT_EQ(game, 0.5f);
    EXPECT_FLOAT_EQ(real, 0.25f);
}

TEST(Tweening, ZeroDurationJumpsToTheEndAfterItsDelay) {
    Tweening tweens;
    std::vector<Vec2> seen;
    bool done = false;
    tweens.value(Vec2{0, 0}, Vec2{3, 4}, 0.0f, [&](Vec2 v) { seen.push_back(v); })
        .set_delay(0.1f)
        .set_on_complete([&] { done = true; });
    tweens.advance(0.05f, 0.05f);
    EXPECT_TRUE(seen.empty());
    tweens.advance(0.05f, 0.05f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Vec2{3, 4}));
    EXPECT_TRUE(done);
}

TEST(Tweening, CancelledTweenNeverCompletes) {
    Tweening tweens;
    int completions = 0, updates = 0;
    auto a = tweens.value(0.0f, 1.0f, 0.5f, [&](float) { ++updates; });
    a.set_on_complete([&] { ++completions; });
    tweens.advance(0.1f, 0.1f);
    EXPECT_TRUE(tweens.cancel(a.id()));
    EXPECT_FALSE(tweens.cancel(a.id()));
    EXPECT_FALSE(tweens.cancel(12345));
    tweens.advance(1, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completions, 0);

    // Cancelled from inside its own last update: the completion must not run either.
    engine::TweenId self = 0;
    auto b = tweens.value(0.0f, 1.0f, 0.1f, [&](float) { tweens.cancel(self); });
    b.set_on_complete([&] { ++completions; });
    self = b.id();
    tweens.advance(1, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.size(), 0u);
}

TEST(Tweening, LastCallWinsWhenACompletionStartsTheNextTween) {
    // The show-then-close pattern: a completion cancels nothing but starts a new tween, and a
    // newer call cancels the running one before starting its own.
    Tweening tweens;
    std::vector<std::string> log;
    engine::TweenId current = 0;
    auto show = [&] {
        if (current) tweens.cancel(current);
        current = tweens.value(0.0f, 1.0f, 0.2f, nullptr)
                      .set_on_complete([&] { log.push_back("shown"); })
                      .id();
    };
    auto close = [&] {
        if (current) tweens.cancel(current);
        current = tweens.value(1.0f, 0.0f, 0.2f, nullptr)
                      .set_on_complete([&] { log.push_back("closed"); })
                      .id();
    };
    show();
    tweens.advance(0.1f, 0.1f);
    close(); // replaces the running show
    const engine::TweenId closing = current;
    tweens.advance(0.1f, 0.1f);
    EXPECT_TRUE(log.empty());
    tweens.advance(0.1f, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"closed"}));
    EXPECT_FALSE(tweens.running(closing));

    // A tween started from a completion first moves at the next advance.
    float chained = -1;
    tweens.value(0.0f, 1.0f, 0.0f, nullptr).set_on_complete([&] {
        tweens.value(0.0f, 1.0f, 1.0f, [&](float v) { chained = v; });
    });
    tweens.advance(0.5f, 0.5f);
    EXPECT_EQ(chained, -1.0f);
    tweens.advance(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(chained, 0.5f);
}

TEST(Tweening, CancelOwnerEndsOnlyThatOwnersTweens) {
    Tweening tweens;
    int a = 0, b = 0;
    int owner_a = 0, owner_b = 0;
    tweens.value(
        0.0f, 1.0f, 1.0f, [&](float) { ++a; }, &owner_a);
    tweens.value(
        0.0f, 1.0f, 1.0f, [&](float) { ++a; }, &owner_a);
    auto kept = tweens.value(
        0.0f, 1.0f, 1.0f, [&](float) { ++b; }, &owner_b);
    tweens.cancel_owner(&owner_a);
    tweens.advance(0.1f, 0.1f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(kept.running());
    EXPECT_GT(kept.id(), 0);
}

} // namespace
