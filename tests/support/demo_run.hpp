// SPDX-License-Identifier: MIT
// Runs a scene's shipped demo (scenes/demos/<scene>.txt) through the runner once, headless,
// and keeps what it wrote: the events, the dump at the end, and the engine errors it logged.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace testing_support {

struct DemoRun {
    int status = -1;
    std::string err;
    std::vector<engine::Json> events;
    engine::Json dump;

    /// Paths of the objects a component activated (value true), in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["type"] == "set_active" && e["value"] == true) out.push_back(e["object"]);
        return out;
    }
    /// The first frame at which `path` was activated, or -1.
    int frame_shown(const std::string& path) const {
        for (auto& e : events)
            if (e["type"] == "set_active" && e["value"] == true && e["object"] == path)
                return e["frame"];
        return -1;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e["type"] == "log" && e["level"] == "error") out.push_back(e["message"]);
        return out;
    }
    /// The dumped object at `path`, or null.
    const engine::Json* object(const std::string& path) const {
        for (auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    /// A field of the first component of class `cls` on the object at `path`.
    engine::Json field(const std::string& path, const std::string& cls,
                       const std::string& name) const {
        if (const auto* o = object(path))
            for (auto& c : (*o)["components"])
                if (c["class"] == cls) return c["fields"][name];
        return nullptr;
    }
};

inline DemoRun run_demo(const std::string& scene, double seconds) {
    std::string dir = temp_dir("demo_" + scene);
    DemoRun r;
    RunResult run = run_onescreen(
        "--headless --scene " + scene + " --seconds " + std::to_string(seconds) + " --input '" +
        source_dir() + "/scenes/demos/" + scene + ".txt' --events '" + dir +
        "/ev.jsonl' --data-dir '" + dir + "/data' --dump '" + dir + "/dump.json'");
    r.status = run.status;
    r.err = run.err;
    if (run.status != 0) return r;
    r.events = read_json_lines(dir + "/ev.jsonl");
    r.dump = engine::Json::parse(read_file(dir + "/dump.json"));
    return r;
}

} // namespace testing_support
