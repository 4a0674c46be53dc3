// SPDX-License-Identifier: MIT
// Scene "0", the start screen, through the runner: the play button and the gallery.
#include <gtest/gtest.h>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

std::vector<std::string> loads(const std::string& events_file) {
    std::vector<std::string> out;
    for (auto& e : read_json_lines(events_file))
        if (e["type"] == "scene_loaded") out.push_back(e["name"]);
    return out;
}

} // namespace

TEST(StartScreen, PlayLoadsTheClimbRace) {
    // The scene's demo: the play button, then a quit.
    std::string dir = temp_dir("start");
    RunResult r = run_onescreen("--headless --seconds 30 --input '" + source_dir() +
                                "/scenes/demos/0.txt' --events '" + dir +
                                "/ev.jsonl' --data-dir '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loads(dir + "/ev.jsonl"), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(read_json_lines(dir + "/ev.jsonl").back()["type"], "quit");
}

TEST(StartScreen, GalleryListsEveryOtherSceneAndOpensThePressedOne) {
    std::string dir = temp_dir("gallery");
    // A scenes folder of our own: the real start screen beside three small scenes.
    write_file(dir + "/scenes/0.json", read_file(source_dir() + "/scenes/0.json"));
    for (const char* n : {"1", "7", "beats"}) write_file(dir + "/scenes/" + n + ".json", "{}");
    write_file(dir + "/in.txt", "0.5 click Canvas/start/gallery/scene_beats\n");
    RunResult r = run_onescreen("--headless --frames 10 --scenes '" + dir + "/scenes' --dump '" +
                                dir + "/dump.json' --data-dir '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
    std::vector<std::string> buttons;
    for (auto& o : dump["objects"]) {
        std::string path = o["path"];
        if (path.rfind("Canvas/start/gallery/scene_", 0) == 0 &&
            path.find('/', 27) == std::string::npos)
            buttons.push_back(path.substr(27));
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"1", "7", "beats"}))
        << "numbers first, then names";

    r = run_onescreen("--headless --seconds 1 --scenes '" + dir + "/scenes' --input '" + dir +
                      "/in.txt' --events '" + dir + "/ev.jsonl' --data-dir '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loads(dir + "/ev.jsonl"), (std::vector<std::string>{"0", "beats"}));
}
