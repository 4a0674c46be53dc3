// SPDX-License-Identifier: MIT
#include "engine/services/ease.hpp"
#include "support/test_support.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;

namespace {

// Known values of the standard formulas, worked out by hand at a few progress points.
struct Case {
    Ease curve;
    // t is the progress put in, within 0..1; expected is the value that comes out, which back and
    // elastic curves take outside that range.
    float t, expected;
};
// Most in_out rows can be checked against the in curve: up to t = 0.5 the value is half the in
// curve at 2t, so in_out_cubic at 0.25 is 0.5^3 / 2 = 0.0625. Past the middle it is mirrored:
// in_out_quint at 0.75 is 1 - 0.5^5 / 2 = 0.984375. in_out_back and in_out_elastic do not follow
// this, since their constants differ from those of the one-sided curves.
constexpr Case k_cases[] = {
    {Ease::linear, 0.3f, 0.3f},
    {Ease::in_quad, 0.5f, 0.25f},
    {Ease::out_quad, 0.5f, 0.75f},
    {Ease::in_out_quad, 0.25f, 0.125f},
    {Ease::in_out_quad, 0.75f, 0.875f},
    {Ease::in_cubic, 0.5f, 0.125f},
    {Ease::out_cubic, 0.5f, 0.875f},
    {Ease::in_out_cubic, 0.25f, 0.0625f},
    {Ease::in_quart, 0.5f, 0.0625f},
    {Ease::out_quart, 0.5f, 0.9375f},
    {Ease::in_out_quart, 0.25f, 0.03125f},
    {Ease::in_quint, 0.5f, 0.03125f},
    {Ease::out_quint, 0.5f, 0.96875f},
    {Ease::in_out_quint, 0.75f, 0.984375f},
    {Ease::in_sine, 0.5f, 0.2928932f},  // 1 - cos(pi/4)
    {Ease::out_sine, 0.5f, 0.7071068f}, // sin(pi/4)
    {Ease::in_out_sine, 0.25f, 0.1464466f},
    {Ease::in_expo, 0.5f, 0.03125f}, // 2^-5
    {Ease::out_expo, 0.5f, 0.96875f},
    {Ease::in_out_expo, 0.25f, 0.015625f},
    {Ease::in_circ, 0.5f, 0.1339746f}, // 1 - sqrt(0.75)
    {Ease::out_circ, 0.5f, 0.8660254f},
    {Ease::in_out_circ, 0.25f, 0.0669873f},
    {Ease::out_bounce, 0.5f, 0.765625f},
    {Ease::out_bounce, 0.2f, 0.3025f}, // first arc: 7.5625 t^2
    {Ease::in_bounce, 0.5f, 0.234375f},
    {Ease::in_out_bounce, 0.75f, 0.8828125f},
    {Ease::in_back, 0.5f, -0.0876975f}, // dips below 0 before it starts
    {Ease::out_back, 0.5f, 1.0876975f}, // overshoots past 1
    {Ease::in_out_back, 0.25f, -0.0996818f},
    {Ease::out_elastic, 0.5f, 1.015625f}, // 2^-5 sin(pi/6 + 4pi) + 1
    {Ease::in_elastic, 0.5f, -0.015625f},
    {Ease::in_out_elastic, 0.25f, 0.0119694f},
};

TEST(Ease, KnownValues) {
    for (const Case& c : k_cases) {
        SCOPED_TRACE(std::string(engine::to_string(c.curve)) + " at " + std::to_string(c.t));
        // The tolerance covers float arithmetic and table entries rounded to seven decimals, such
        // as 0.2928932.
        EXPECT_NEAR(engine::ease(c.curve, c.t), c.expected, 2e-6f);
    }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndIsNamed) {
    for (int i = 0; i < engine::k_ease_count; ++i) {
        // The result is dereferenced unchecked, so every index below k_ease_count must give a
        // curve. The indices just past both ends, which must give none, are tried after the loop.
        const Ease curve = *engine::ease_from_index(i);
        const std::string name(engine::to_string(curve));
        SCOPED_TRACE(name);
        // Equality is exact on purpose. The plain exponential formula 2^(10t - 10) still gives
        // about 0.001 at t = 0, so such a curve has to be pinned to its ends to pass.
        EXPECT_EQ(engine::ease(curve, 0.0f), 0.0f);
        EXPECT_EQ(engine::ease(curve, 1.0f), 1.0f);
        // Outside [0, 1] the progress is clamped.
        EXPECT_EQ(engine::ease(curve, -0.5f), 0.0f);
        EXPECT_EQ(engine::ease(curve, 2.0f), 1.0f);
        EXPECT_EQ(engine::ease_from_string(name), curve);
        // Continuous near the ends: no curve jumps at its first or last step.
        EXPECT_NEAR(engine::ease(curve, 1e-5f), 0.0f, 0.01f);
        // The bound cannot be much tighter: in_circ is so steep at its end that 1e-5 short of it
        // the value is still about 0.0045 below 1.
        EXPECT_NEAR(engine::ease(curve, 1 - 1e-5f), 1.0f, 0.01f);
    }
    // Only the spelling that to_string gives is accepted, so a camel-case name yields no curve.
    EXPECT_FALSE(engine::ease_from_string("InOutQuad"));
    EXPECT_FALSE(engine::ease_from_index(engine::k_ease_count));
    EXPECT_FALSE(engine::ease_from_index(-1));
}

TEST(Ease, InOutCurvesAreSymmetric) {
    for (Ease curve :
         {Ease::in_out_quad, Ease::in_out_cubic, Ease::in_out_sine, Ease::in_out_expo,
          Ease::in_out_circ, Ease::in_out_bounce, Ease::in_out_back, Ease::in_out_elastic}) {
        SCOPED_TRACE(std::string(engine::to_string(curve)));
        EXPECT_NEAR(engine::ease(curve, 0.5f), 0.5f, 1e-6f);
        for (float t : {0.1f, 0.3f, 0.45f}) {
            // Symmetry about the point (0.5, 0.5) means that mirrored progress gives values adding
            // up to 1: in_out_quad is 0.18 at 0.3 and 0.82 at 0.7.
            EXPECT_NEAR(engine::ease(curve, t) + engine::ease(curve, 1 - t), 1.0f, 1e-5f);
        }
    }
}

TEST(Ease, SpringOvershootsThenSettles) {
    float peak = 0;
    // The samples run from 0.01 to 0.99, leaving out the pinned ends, so the peak comes from the
    // curve's own motion.
    for (int i = 1; i < 100; ++i) peak = std::fmax(peak, engine::ease(Ease::spring, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(engine::ease(Ease::spring, 0.99f), 1.0f, 0.02f);
}

// Ease fields as a tweened panel has them.
class ease_holder : public engine::Component {
public:
    // untouched starts on something other than linear, so the test can tell a field that kept its
    // default from one that was reset to linear.
    Ease by_name = Ease::linear, by_index = Ease::linear, untouched = Ease::in_quad;
    static void describe(engine::ClassInfo& c) {
        c.field("by_name", &ease_holder::by_name)
            .field("by_index", &ease_holder::by_index)
            .field("untouched", &ease_holder::untouched);
    }
};
// Registers the class, so that scene text can ask for it as "ease_holder".
ONESCREEN_COMPONENT(ease_holder);

// value is pasted in as raw JSON. A string must therefore bring its own quotes, while 32, true or
// null go in bare and reach the field as their own JSON types.
std::string holder_scene(const std::string& field, const std::string& value) {
    return R"({"objects": [{"name": "h", "components": [{"class": "ease_holder", ")" + field +
           "\": " + value + "}]}]}";
}

TEST(Ease, SceneDataNamesTheCurveOrGivesItsIndex) {
    testing_support::Game g;
    g.load(R"({"objects": [{"name": "h", "components": [
        {"class": "ease_holder", "by_name": "out_back", "by_index": 26}]}]})");
    auto* h = g.obj("h").get_component<ease_holder>();
    EXPECT_EQ(h->by_name, Ease::out_back);
    EXPECT_EQ(h->by_index, Ease::out_back);
    EXPECT_EQ(h->untouched, Ease::in_quad);
    const engine::FieldInfo* f = h->class_info()->find_field("by_index");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type_name, "ease curve");
    EXPECT_EQ(f->dump(*h), "out_back") << "dumped by name, whatever the file wrote";
    // A whole number written with a fraction part still counts as an index, and 31 is the last
    // one; 2.5 is refused below. The component is then looked up again, because h belongs to the
    // scene loaded before.
    g.load(holder_scene("by_name", "31.0"));
    EXPECT_EQ(g.obj("h").get_component<ease_holder>()->by_name, Ease::spring);

    struct Bad {
        // value is the raw JSON for the field, and error is a part of the message expected for it.
        const char* value;
        const char* error;
    };
    const Bad bad[] = {
        {R"("OutBack")", R"(unknown ease curve "OutBack")"},
        {R"("")", R"(unknown ease curve "")"},
        {"32", "or its index 0..31"},
        {"-1", "or its index 0..31"},
        {"2.5", "or its index 0..31"},
        {"true", "expected an ease curve name"},
        {"null", "expected an ease curve name"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.value);
        std::string err;
        // The runtime is called directly here because a failed load is the expected outcome and
        // its message is needed.
        EXPECT_FALSE(g.rt.load_scene_text("bad", holder_scene("by_name", b.value), &err));
        EXPECT_THAT(err, testing::HasSubstr("field 'by_name'"));
        EXPECT_THAT(err, testing::HasSubstr(b.error));
    }
}

} // namespace
