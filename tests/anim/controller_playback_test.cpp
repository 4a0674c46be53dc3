// SPDX-License-Identifier: MIT
#include "engine/anim/controller_playback.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using engine::anim::ControllerPlayback;
using nlohmann::json;

namespace {

// A fighter: idle and run by a bool, attacks by trigger that return by exit time, a pose by int,
// a speed by float, death from any state; a second layer to show layers play independently.
const json k_fighter = json::parse(R"({
  "fighter": {
    "parameters": { "run": "bool", "attack_1": "trigger", "death": "trigger",
                    "pose": "int", "speed": { "type": "float", "default": 0.5 } },
    "layers": [
      { "name": "Base Layer", "default": "Idle",
        "states": [ "Idle", { "name": "Run", "length": 0.5, "motion": [0, 0, 2] },
                    { "name": "Attack_1", "length": 0.4, "loop": false, "motion": [0, 0, 1] },
                    "Death", "Pose3", "Sprint" ],
        "transitions": [
          { "from": "Idle", "to": "Run", "when": ["run"], "duration": 0.2 },
          { "from": "Run", "to": "Idle", "when": ["!run"] },
          { "from": "Idle", "to": "Attack_1", "when": ["attack_1"] },
          { "from": "Attack_1", "to": "Idle", "exit_time": 1 },
          { "from": "Idle", "to": "Pose3", "when": ["pose == 3"] },
          { "from": "Run", "to": "Sprint", "when": ["speed >= 2", "run"] },
          { "from": "*", "to": "Death", "when": ["death"] } ] },
      { "name": "Face", "default": "Calm", "states": ["Calm", "Angry"],
        "transitions": [ { "from": "Calm", "to": "Angry", "when": ["attack_1"] } ] } ] } })");

// Steps a ControllerPlayback by hand, with no scene or frame loop, so each test picks its own time
// steps. The fixture is rebuilt for every test and no parameter or state carries over.
class Playback : public ::testing::Test {
protected:
    // The map from build_controllers is a temporary that is gone after this initializer, so the
    // playback must keep the asset alive itself.
    Playback() : m_play(engine::anim::build_controllers(k_fighter).at("fighter")) {}
    // During a blend this still names the state being left; the target is reported by next_state.
    std::string base() const { return m_play.current_state(0).name; }
    ControllerPlayback m_play;
};

TEST_F(Playback, BoolTransitionBlendsForItsDurationThenSwitches) {
    EXPECT_EQ(base(), "Idle");
    EXPECT_FLOAT_EQ(m_play.get_float("speed"), 0.5f); // the declared default
    // The setters return true only when the parameter exists and has the matching type.
    ASSERT_TRUE(m_play.set_bool("run", true));
    m_play.update(0.1f);
    // Blending: still Idle, with Run as the target.
    EXPECT_EQ(base(), "Idle");
    // next_state is null when no blend is running, so this must stop the test before the name is
    // read.
    ASSERT_NE(m_play.next_state(0), nullptr);
    EXPECT_EQ(m_play.next_state(0)->name, "Run");
    // These two updates add up to 0.25 s, past the 0.2 s blend even if the update that started it
    // counts for nothing.
    m_play.update(0.15f);
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Run");
    EXPECT_EQ(m_play.next_state(0), nullptr);
    m_play.set_bool("run", false);
    m_play.update(0.01f); // no duration: at once
    EXPECT_EQ(base(), "Idle");
}

TEST_F(Playback, TriggerIsConsumedByTheTransitionThatTestsItAndCanBeReset) {
    m_play.set_trigger("attack_1");
    EXPECT_TRUE(m_play.get_bool("attack_1"));
    // Layers update in order. The base layer takes Idle to Attack_1 and clears the trigger before
    // Calm in the second layer can test it.
    m_play.update(0.01f);
    EXPECT_EQ(base(), "Attack_1");
    // Consumed by the base layer, so the face layer, updated after it, never saw it.
    EXPECT_FALSE(m_play.get_bool("attack_1"));
    EXPECT_EQ(m_play.current_state(1).name, "Calm");

    // Exit time: back to Idle once the 0.4 s attack has played through.
    m_play.update(0.3f);
    EXPECT_EQ(base(), "Attack_1");
    // 0.3 s of a 0.4 s state is 0.75. The 0.01 s of the update that entered the state is not
    // counted.
    EXPECT_NEAR(m_play.normalized_time(0), 0.75f, 1e-5f);
    // The total is now 0.41 s, past the length, so exit time 1 is met.
    m_play.update(0.11f);
    EXPECT_EQ(base(), "Idle");

    // In Run the base layer does not test the trigger, the face layer does and consumes it.
    m_play.set_bool("run", true);
    m_play.update(0.3f); // starts the 0.2 s blend
    // The first 0.3 s update only starts the blend, however long it is; a second one is needed to
    // finish it.
    m_play.update(0.3f);
    ASSERT_EQ(base(), "Run");
    m_play.set_trigger("attack_1");
    m_play.update(0.1f);
    EXPECT_EQ(m_play.current_state(1).name, "Angry");
    EXPECT_FALSE(m_play.get_bool("attack_1"));

    // Now nothing tests it: it stays set until reset, and once reset, Idle does not attack.
    m_play.set_trigger("attack_1");
    m_play.update(0.1f);
    EXPECT_TRUE(m_play.get_bool("attack_1"));
    m_play.reset_trigger("attack_1");
    m_play.set_bool("run", false);
    // Two updates are needed: the first goes from Run to Idle, and the second is the one in which
    // Idle would attack if the trigger were still set.
    m_play.update(0.1f);
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Idle");
}

TEST_F(Playback, NumberConditionsAnyStateAndLayersAreIndependent) {
    // An int condition compares the value itself: 2 is set and non-zero, yet "pose == 3" does not
    // hold.
    m_play.set_int("pose", 2);
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Idle");
    m_play.set_int("pose", 3);
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Pose3");
    EXPECT_EQ(m_play.get_int("pose"), 3);

    // Pose3 has no transition of its own, so only the "*" entry can lead out of it.
    m_play.set_trigger("death");
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Death");
    // From any state, but not again from its own target: the trigger stays for a later test.
    m_play.set_trigger("death");
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Death");
    EXPECT_TRUE(m_play.get_bool("death"));
    // "*" covers the states of its own layer only, so a death in the base layer leaves the face
    // where it was.
    EXPECT_EQ(m_play.current_state(1).name, "Calm");
}

TEST_F(Playback, AllConditionsMustHold) {
    m_play.set_bool("run", true);
    m_play.update(0.01f);
    // The short update before this started the 0.2 s blend, and this one completes it.
    m_play.update(0.2f);
    ASSERT_EQ(base(), "Run");
    // run already holds here, so speed alone keeps the transition back; 1.9 is just under the
    // limit.
    m_play.set_float("speed", 1.9f);
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Run");
    // Exactly at the limit, which ">=" includes; 2 has an exact float value, so rounding plays no
    // part.
    m_play.set_float("speed", 2.0f);
    m_play.update(0.1f);
    EXPECT_EQ(base(), "Sprint");
}

TEST_F(Playback, RootMotionFollowsTheBaseLayerState) {
    // update returns the root motion of that step alone, not a running total.
    EXPECT_EQ(m_play.update(1.0f).translation, engine::Vec3{}); // Idle has no motion
    m_play.set_trigger("attack_1");
    // A zero-length update still tests transitions. It enters Attack_1 with its clock at 0, so the
    // next step measures motion from the start of the state.
    m_play.update(0.0f);
    ASSERT_EQ(base(), "Attack_1");
    // 1 unit per second along z for 0.2 s gives 0.2.
    EXPECT_NEAR(m_play.update(0.2f).translation.z, 0.2f, 1e-6f);
    // A state that does not loop stops moving once played through.
    m_play.update(0.2f);
    // The two 0.2 s updates add up to the 0.4 s length, and reaching exit time 1 exactly is enough
    // to leave.
    EXPECT_EQ(base(), "Idle");
}

TEST_F(Playback, UnknownOrMistypedParametersAreIgnoredWithOneWarning) {
    // Has to exist before the calls below, since it counts the lines logged while it is alive.
    engine::LogCapture capture;
    EXPECT_FALSE(m_play.set_bool("jump", true));
    EXPECT_FALSE(m_play.set_bool("jump", true));
    EXPECT_FALSE(m_play.set_float("run", 1)); // run is a bool
    // A second kind of misuse of the same name adds no second warning: warnings are limited per
    // parameter name, not per call or per type.
    EXPECT_FALSE(m_play.set_trigger("run"));
    EXPECT_EQ(capture.count(engine::LogLevel::warning, "\"jump\""), 1);
    EXPECT_EQ(capture.count(engine::LogLevel::warning, "\"run\""), 1);
    // The rejected calls changed nothing; the float 1 was not converted into true.
    EXPECT_FALSE(m_play.get_bool("run"));
}

TEST(ControllerAsset, FullPathHashesNameLayerAndState) {
    auto assets = engine::anim::build_controllers(k_fighter);
    // Index 2 follows the order of the "states" list: Idle, Run, Attack_1. Reordering k_fighter
    // breaks this lookup.
    const auto& attack = assets.at("fighter")->layers[0].states[2];
    EXPECT_EQ(attack.full_path_hash, engine::anim::state_hash("Base Layer.Attack_1"));
    EXPECT_EQ(attack.name_hash, engine::anim::state_hash("Attack_1"));
    EXPECT_NE(attack.full_path_hash, attack.name_hash);
    // Checked while compiling, so state_hash must stay constexpr. The constant is too large for an
    // int, hence the cast.
    static_assert(engine::anim::state_hash("") == static_cast<int>(2166136261u));
}

// Each broken section must be refused with an error naming the file, controller and field.
TEST(ControllerAsset, ValidationNamesFileControllerAndField) {
    struct Case {
        const char* name;
        // A whole controllers object, not just the broken part.
        const char* section;
        // A fragment to be found in the message; most leave out the file and controller prefix,
        // which is checked separately.
        const char* error;
    };
    // Each row must contain a single mistake and name its controller "c", because the loop expects
    // one error and a fixed prefix. A new row with two faults would fail on the count.
    const Case cases[] = {
        {"unknown target",
         R"({"c": {"layers": [{"name": "L", "states": ["A"], "transitions": [{"from": "A", "to": "B", "exit_time": 1}]}]}})",
         "controller \"c\": layers[0].transitions[0].to: unknown state \"B\""},
        {"unknown parameter",
         R"({"c": {"layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": ["jump"]}]}]}})",
         "layers[0].transitions[0].when[0]: unknown parameter \"jump\""},
        {"bad type",
         R"({"c": {"parameters": {"x": "double"}, "layers": [{"name": "L", "states": ["A"]}]}})",
         "parameters.x: type must be"},
        {"negated trigger",
         R"({"c": {"parameters": {"t": "trigger"}, "layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": ["!t"]}]}]}})",
         "when[0]: a trigger cannot be tested for being clear"},
        {"number without comparison",
         R"({"c": {"parameters": {"n": "int"}, "layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": ["n"]}]}]}})",
         "when[0]: parameter \"n\" is a number"},
        {"bool compared",
         R"({"c": {"parameters": {"b": "bool"}, "layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": ["b > 1"]}]}]}})",
         "when[0]: parameter \"b\" is not a number"},
        {"bad number",
         R"({"c": {"parameters": {"n": "float"}, "layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "when": ["n > fast"]}]}]}})",
         "expected a number after \">\""},
        {"always firing",
         R"({"c": {"layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B"}]}]}})",
         "transitions[0]: needs \"when\" conditions or an \"exit_time\""},
        {"unknown field",
         R"({"c": {"layers": [{"name": "L", "states": [{"name": "A", "lenght": 2}]}]}})",
         "layers[0].states[0].lenght: unknown field"},
        {"duplicate state", R"({"c": {"layers": [{"name": "L", "states": ["A", "A"]}]}})",
         "states[1]: duplicate state \"A\""},
        {"unknown default",
         R"({"c": {"layers": [{"name": "L", "default": "Idle", "states": ["A"]}]}})",
         "layers[0].default: unknown state \"Idle\""},
        {"no layers", R"({"c": {"parameters": {}}})", "controller \"c\": layers: expected"},
        {"unknown controller field",
         R"({"c": {"layers": [{"name": "L", "states": ["A"]}], "speed": 2}})",
         "controller \"c\": speed: unknown field"},
        {"negative duration",
         R"({"c": {"layers": [{"name": "L", "states": ["A", "B"], "transitions": [{"from": "A", "to": "B", "exit_time": 1, "duration": -1}]}]}})",
         "transitions[0].duration: expected seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto errors =
            engine::anim::validate_controllers(json::parse(c.section), "scenes/x.json");
        // An ASSERT, because the lines below read errors[0]. A failure here ends the whole test,
        // so later rows are not tried.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // starts-with test.
        EXPECT_EQ(errors[0].rfind("scenes/x.json: controller \"c\": ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // Building must refuse what validation reports, by throwing instead of returning the
        // controllers that happen to be good.
        EXPECT_THROW(engine::anim::build_controllers(json::parse(c.section)),
                     std::invalid_argument);
    }
    // The valid fixture yields no errors, so the checks above do not pass merely because
    // validation rejects everything.
    EXPECT_TRUE(engine::anim::validate_controllers(k_fighter, "f").empty());
    // A section that is not an object is a single error of its own.
    EXPECT_EQ(engine::anim::validate_controllers(json::array(), "f").size(), 1u);
}

} // namespace
