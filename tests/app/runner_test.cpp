// SPDX-License-Identifier: MIT
// The onescreen binary: arguments, scripted input, events and dump, and refusing bad input.
#include <gtest/gtest.h>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

std::string q(const std::string& s) { return "'" + s + "'"; }

} // namespace

TEST(Runner, HeadlessStartScreenWritesEventsAndDump) {
    std::string dir = temp_dir("runner");
    RunResult r = run_onescreen("--headless --frames 30 --events " + q(dir + "/ev.jsonl") +
                                " --dump " + q(dir + "/dump.json") + " --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = read_json_lines(dir + "/ev.jsonl");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["type"], "scene_loaded");
    EXPECT_EQ(events[0]["name"], "0");
    EXPECT_EQ(events[0]["frame"], 0);
    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
    EXPECT_EQ(dump["scene"], "0");
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_NEAR(dump["real_time"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(dump["objects"].is_array());
}

TEST(Runner, ScriptedQuitAndSeconds) {
    std::string dir = temp_dir("runner");
    write_file(dir + "/in.txt", "0.25 key_tap Space\n0.5 quit\n");
    RunResult r = run_onescreen("--headless --seconds 5 --input " + q(dir + "/in.txt") +
                                " --events " + q(dir + "/ev.jsonl") + " --dump " +
                                q(dir + "/d.json") + " --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    auto events = read_json_lines(dir + "/ev.jsonl");
    EXPECT_EQ(events.back()["type"], "quit");
    auto dump = engine::Json::parse(read_file(dir + "/d.json"));
    EXPECT_EQ(dump["frame"], 30) << "the quit at 0.5 s applies before the 31st frame";

    r = run_onescreen("--headless --seconds 0.5 --fps 30 --dump " + q(dir + "/d2.json") +
                      " --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(engine::Json::parse(read_file(dir + "/d2.json"))["frame"], 15);
}

TEST(Runner, BadInputExitsWithStatusTwoAndSaysWhere) {
    std::string dir = temp_dir("runner");
    write_file(dir + "/bad.txt", "0 key_down A\n1 key_down Nope\n");
    write_file(dir + "/scenes/0.json", "{\"objects\": [\n{\"name\": \"a\", \"components\": "
                                       "[{\"class\": \"no_such\"}]}]}");
    write_file(dir + "/scenes/1.json", "{\"objects\": [\n\n{\"name\": ]}");
    write_file(dir + "/ok.txt", "0 click nowhere\n");
    struct Case {
        const char* name;
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"unknown argument", "--headless --wat", "unknown argument '--wat'"},
        {"missing value", "--headless --fps", "--fps needs a value"},
        {"bad number", "--headless --fps abc", "--fps: bad value 'abc'"},
        {"zero fps", "--headless --fps 0", "--fps: bad value '0'"},
        {"bad size", "--headless --size 100", "--size: expected WxH"},
        {"seconds and frames", "--headless --seconds 1 --frames 3", "not both"},
        {"bad script", "--headless --input " + q(dir + "/bad.txt"),
         dir + "/bad.txt:2: unknown key 'Nope'"},
        {"missing script", "--headless --input " + q(dir + "/none.txt"), "none.txt:0:"},
        {"unknown scene", "--headless --scene nope", "no scene named 'nope'"},
        {"scene path escape", "--headless --scene ../0", "no scene named '../0'"},
        {"bad scene class", "--headless --scenes " + q(dir + "/scenes"),
         "0.json:2:40: object 'a', component 'no_such': unknown component class"},
        {"bad scene JSON", "--headless --scene 1 --scenes " + q(dir + "/scenes"),
         "1.json:3: bad JSON"},
        {"click on nothing", "--headless --input " + q(dir + "/ok.txt"),
         "ok.txt:1: click: no object named 'nowhere'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run_onescreen("--data-dir " + q(dir) + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(Runner, HelpVersionAndSceneList) {
    RunResult r = run_onescreen("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--screenshot-at T FILE"), std::string::npos);
    r = run_onescreen("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("onescreen ", 0), 0u);

    std::string dir = temp_dir("list");
    for (const char* n : {"10", "2", "0", "beats"}) write_file(dir + "/" + n + ".json", "{}");
    r = run_onescreen("--list-scenes --scenes " + q(dir));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0\n2\n10\nbeats\n");
}

TEST(Runner, WindowModeWithoutADisplaySaysSoAndExitsTwo) {
    std::string dir = temp_dir("nodisplay");
    RunResult r = run_onescreen("--seconds 1 --data-dir " + q(dir),
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no display to open a window on (run with --headless)"), std::string::npos)
        << r.err;
}
