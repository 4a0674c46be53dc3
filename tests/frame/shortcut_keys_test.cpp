// SPDX-License-Identifier: MIT
// A round is won only by playing: the keys that jump to a scene's end (the finish panel, the
// failed chop, splatting every enemy, the fire shot, the final panel) stay keyboard shortcuts,
// so no on-screen control in the shipped scene holds them.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

// Every key an on-screen VirtualKey of the scene file holds.
std::set<std::string> pad_keys(const std::string& scene) {
    const engine::Json j =
        engine::Json::parse(read_file(source_dir() + "/scenes/" + scene + ".json"));
    std::set<std::string> keys;
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
        for (const auto& c : o.value("components", engine::Json::array()))
            if (c["class"] == "VirtualKey") keys.insert(c["key"].get<std::string>());
        for (const auto& child : o.value("children", engine::Json::array())) walk(child);
    };
    for (const auto& o : j["objects"]) walk(o);
    return keys;
}

} // namespace

TEST(ShortcutKeys, StayOffTheScreen) {
    struct Case {
        const char* scene;
        std::set<std::string> shortcuts, controls;
    } cases[] = {
        {"chop", {"X", "Q"}, {"Z", "A"}},
        {"chair", {"X", "C"}, {"Z", "Q"}},
        {"8", {"Z", "C"}, {"A", "S", "X"}},
        {"salesman", {}, {"X", "Z"}},
        {"stretch", {}, {"Z"}},
    };
    for (const Case& c : cases) {
        const std::set<std::string> keys = pad_keys(c.scene);
        for (const auto& k : c.shortcuts) EXPECT_EQ(keys.count(k), 0u) << c.scene << ": " << k;
        for (const auto& k : c.controls) EXPECT_EQ(keys.count(k), 1u) << c.scene << ": " << k;
    }
}
