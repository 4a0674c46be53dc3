// SPDX-License-Identifier: MIT
// A shipped scene played headless through the runner with an input script: the run's events
// and the dump of the scene at its end, with the look-ups playthrough tests make.
#pragma once

#include <string>
#include <vector>

#include "support/test_support.hpp"

namespace testing_support {

struct DemoRun {
    RunResult result;
    std::vector<engine::Json> events;
    engine::Json dump;

    /// The dumped object at `path`, or null.
    const engine::Json* object(const std::string& path) const {
        for (const auto& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    engine::Vec3 position(const std::string& path) const {
        const engine::Json* o = object(path);
        if (!o) return {};
        const auto& p = (*o)["position"];
        return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    }
    /// The first frame in which a component set `path` active (or inactive), or -1.
    int set_active_frame(const std::string& path, bool value = true) const {
        for (const auto& e : events)
            if (e["type"] == "set_active" && e["object"] == path && e["value"] == value)
                return e["frame"].get<int>();
        return -1;
    }
    /// A field of the first component of class `cls` on the dumped object at `path`, or null.
    engine::Json field(const std::string& path, const std::string& cls,
                       const std::string& name) const {
        if (const engine::Json* o = object(path))
            for (const auto& c : (*o)["components"])
                if (c["class"] == cls) return c["fields"][name];
        return nullptr;
    }
    /// Messages of the error lines the run logged.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e["type"] == "log" && e["level"] == "error") out.push_back(e["message"]);
        return out;
    }
};

/// Plays scene `scene` headless with the runner words `args` (the input and the length).
inline DemoRun run_scene(const std::string& scene, const std::string& args) {
    std::string dir = temp_dir("demo_" + scene);
    DemoRun run;
    run.result =
        run_onescreen("--headless --scene " + scene + " " + args + " --events '" + dir +
                      "/ev.jsonl' --data-dir '" + dir + "/data' --dump '" + dir + "/dump.json'");
    run.events = read_json_lines(dir + "/ev.jsonl");
    std::string dump = read_file(dir + "/dump.json");
    if (!dump.empty()) run.dump = engine::Json::parse(dump);
    return run;
}

/// Plays scene `scene` headless for `seconds` with the input script at `input` (a path from
/// the source folder, such as "scenes/demos/4.txt").
inline DemoRun run_demo(const std::string& scene, const std::string& input, double seconds) {
    return run_scene(scene, "--seconds " + std::to_string(seconds) + " --input '" + source_dir() +
                                "/" + input + "'");
}

/// Plays scene `scene` headless for `seconds` with the input script `script` (its text).
inline DemoRun run_script(const std::string& scene, const std::string& script, double seconds) {
    std::string file = temp_dir("script_" + scene) + "/in.txt";
    write_file(file, script);
    return run_scene(scene, "--seconds " + std::to_string(seconds) + " --input '" + file + "'");
}

} // namespace testing_support
