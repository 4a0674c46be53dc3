// SPDX-License-Identifier: MIT
// A scene's shipped demo run once through the runner, headless, with what a playthrough test
// reads: the run's events and the dump of the scene at its end.
#pragma once

#include <gtest/gtest.h>

#include "support/test_support.hpp"

namespace testing_support {

struct DemoRun {
    std::vector<engine::Json> events;
    engine::Json dump;

    /// Frame of the first activation of `object`, or -1.
    int shown(const std::string& object) const {
        for (auto& e : events)
            if (e["type"] == "set_active" && e["object"] == object && e["value"] == true)
                return e["frame"];
        return -1;
    }
    int count(const std::string& type) const {
        int n = 0;
        for (auto& e : events) n += e["type"] == type;
        return n;
    }
    void expect_no_errors() const {
        for (auto& e : events) {
            if (e["type"] == "log") {
                EXPECT_NE(e["level"], "error") << e["message"];
            }
        }
    }
};

/// Runs scenes/demos/`demo` on `scene` for `seconds`.
inline DemoRun run_demo(const std::string& scene, const std::string& demo, double seconds) {
    std::string dir = temp_dir("demo");
    RunResult r =
        run_onescreen("--headless --scene " + scene + " --seconds " + std::to_string(seconds) +
                      " --input '" + source_dir() + "/scenes/demos/" + demo + "' --events '" + dir +
                      "/ev.jsonl' --data-dir '" + dir + "/data' --dump '" + dir + "/dump.json'");
    EXPECT_EQ(r.status, 0) << r.err;
    DemoRun run{read_json_lines(dir + "/ev.jsonl"), {}};
    run.dump = engine::Json::parse(read_file(dir + "/dump.json"), nullptr, false);
    return run;
}

} // namespace testing_support
