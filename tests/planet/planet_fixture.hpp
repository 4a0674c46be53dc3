// SPDX-License-Identifier: MIT
// Shared set-up of the planet defender's tests: a game reading the shipped scenes (so scene
// "2", its pictures and its sounds are found), with sound pulled by hand so one-shots stay
// counted until the test looks at them.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_module.hpp"
#include "engine/audio/mixer.hpp"
#include "support/test_support.hpp"

namespace planet_test {

inline std::string shipped_scenes() { return testing_support::source_dir() + "/scenes"; }

/// A sound manager object, as every planet scene has one.
inline const char* k_sound_manager =
    R"({ "name": "sound_manager", "components": [ { "class": "AudioSource" },
                                                  { "class": "planet_sound_manager" } ] })";

/// A tagged enemy with a trigger circle and a body, standing still where it is created.
inline const char* k_enemy_template =
    R"("enemy": { "name": "enemy", "tag": "enemy", "components": [
         { "class": "RigidBody2D", "gravity_scale": 0 },
         { "class": "CircleCollider2D", "radius": 0.2, "trigger": true } ] })";

struct PlanetGame : ::testing::Test {
    testing_support::Game g{shipped_scenes()};

    void SetUp() override {
        // Take the mixer off the device thread: voices then stay counted until pulled.
        std::vector<float> block(64);
        audio()->pull(block);
    }
    engine::AudioModule* audio() { return g.rt.module<engine::AudioModule>(); }
    /// One-shots started since the last pull.
    int sounds_playing() { return audio()->mixer().playing(); }

    engine::SceneObject* spawn(const std::string& tmpl, engine::Vec3 at) {
        engine::SceneObject* model = g.rt.find_template(tmpl);
        EXPECT_NE(model, nullptr) << tmpl;
        return model ? g.rt.instantiate(*model, at, engine::Quat::identity()) : nullptr;
    }
    int count_tag(const std::string& tag) const {
        return static_cast<int>(g.rt.find_all_with_tag(tag).size());
    }
};

} // namespace planet_test
