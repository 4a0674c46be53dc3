// SPDX-License-Identifier: MIT
// The onescreen binary: arguments, scripted input, events and dump, and refusing bad input.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <sstream>

#include "support/test_support.hpp"

using namespace testing_support;

namespace {

// The onescreen program is started as a separate process and judged by what it leaves behind: exit
// status, both output streams, event lines, dumps, recordings and pictures. A test usually makes a
// temporary folder, writes scripts or scenes into it, runs the program and then reads the files
// back. Paths go through q because the arguments pass through a shell; a path with a single quote
// in it would end the quoting early. Without --fps a frame is 1/60 s, so many expected numbers are
// script times multiplied by 60.
std::string q(const std::string& s) { return "'" + s + "'"; }

// The demo script in the source tree for a scene, so "2" gives scenes/demos/2.txt under the source
// folder.
std::string demo(const std::string& scene) {
    return source_dir() + "/scenes/demos/" + scene + ".txt";
}

} // namespace

TEST(Runner, HeadlessStartScreenWritesEventsAndDump) {
    std::string dir = temp_dir("runner");
    // No --scene is given, so this also settles that scene "0" is the one a plain run starts with.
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
    // 30 frames at 1/60 s are half a second of run time, however long the process really took.
    EXPECT_NEAR(dump["real_time"].get<double>(), 0.5, 1e-6);
    EXPECT_TRUE(dump["objects"].is_array());
}

TEST(Runner, ScriptedQuitAndSeconds) {
    std::string dir = temp_dir("runner");
    write_file(dir + "/in.txt", "0.25 key_tap Space\n0.5 quit\n");
    // The 5 seconds are only an upper limit; the script's quit at 0.5 s ends the run first.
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
    // With --fps 30, half a second is 0.5 * 30 = 15 frames.
    EXPECT_EQ(engine::Json::parse(read_file(dir + "/d2.json"))["frame"], 15);
}

TEST(Runner, BadInputExitsWithStatusTwoAndSaysWhere) {
    std::string dir = temp_dir("runner");
    write_file(dir + "/bad.txt", "0 key_down A\n1 key_down Nope\n");
    write_file(dir + "/scenes/0.json", "{\"objects\": [\n{\"name\": \"a\", \"components\": "
                                       "[{\"class\": \"no_such\"}]}]}");
    write_file(dir + "/scenes/1.json", "{\"objects\": [\n\n{\"name\": ]}");
    write_file(dir + "/ok.txt", "0 click nowhere\n");
    // The key name holds raw escape and bell bytes. The table expects them back spelled out as
    // \x1b and \x07.
    write_file(dir + "/steer.txt", "0 key_down \x1b[2J\x1b]0;owned\x07\n");
    // The brackets all stand on one line, so the first one past the limit of 256 levels is
    // character 257, the column expected in the table.
    write_file(dir + "/scenes/deep.json", std::string(40000, '['));
    // This file does exist, so the refusal of that scene name in the table is not merely a failed
    // lookup on disk.
    write_file(dir + "/scenes/\x1b[31m.json", "{}");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The
    // program has to see what kind of file it is before it tries to read it.
    ASSERT_EQ(::mkfifo((dir + "/scenes/pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir + "/pipe.txt").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string args;
        std::string message;
    };
    // Each row gives a label, the arguments and a piece of text that stderr must contain. Rows
    // that pass --scenes without --scene load "0" from that folder, which is the file with the
    // unknown class.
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
         "1.json:3:10: bad JSON"},
        {"scene nested 40 000 deep", "--headless --scene deep --scenes " + q(dir + "/scenes"),
         "deep.json:1:257: lists and objects nested deeper than 256"},
        {"scene path is a FIFO", "--headless --scene pipe --scenes " + q(dir + "/scenes"),
         "pipe.json:0: cannot read the scene file: not a regular file"},
        {"scene name with control characters",
         "--headless --scene \"$(printf '\\033[31m')\" --scenes " + q(dir + "/scenes"),
         "no scene named '\\x1b[31m'"},
        {"script from a device", "--headless --input /dev/zero",
         "/dev/zero:0: cannot read the input script: not a regular file"},
        {"script from a FIFO", "--headless --input " + q(dir + "/pipe.txt"),
         "pipe.txt:0: cannot read the input script: not a regular file"},
        {"control characters in a script", "--headless --input " + q(dir + "/steer.txt"),
         "steer.txt:1: unknown key '\\x1b[2J\\x1b]0;owned\\x07'"},
        {"click on nothing", "--headless --input " + q(dir + "/ok.txt"),
         "ok.txt:1: click: no object named 'nowhere'"},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so the label is what tells which row a failure
        // came from.
        SCOPED_TRACE(c.name);
        // The time limit turns a hang, such as reading a FIFO or an endless device, into a failed
        // status check instead of a stuck test run.
        RunResult r = run_onescreen("--data-dir " + q(dir) + " " + c.args, "timeout 60");
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Nothing a file holds reaches the terminal as a control sequence.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    }
}

TEST(Runner, HelpVersionAndSceneList) {
    RunResult r = run_onescreen("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--screenshot-at T FILE"), std::string::npos);
    r = run_onescreen("--version");
    EXPECT_EQ(r.status, 0);
    // Finding the text at position 0 means the output starts with it; the version number after it
    // is left open.
    EXPECT_EQ(r.out.rfind("onescreen ", 0), 0u);

    std::string dir = temp_dir("list");
    // Written out of order on purpose of the check: numeric names must come first and in number
    // order, so 2 stands before 10, with other names after them.
    for (const char* n : {"10", "2", "0", "beats"}) write_file(dir + "/" + n + ".json", "{}");
    r = run_onescreen("--list-scenes --scenes " + q(dir));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0\n2\n10\nbeats\n");
}

TEST(Runner, WindowModeWithoutADisplaySaysSoAndExitsTwo) {
    std::string dir = temp_dir("nodisplay");
    // Both display variables are removed, and so is the SDL driver setting, which could otherwise
    // choose a driver that needs no display.
    RunResult r = run_onescreen("--seconds 1 --data-dir " + q(dir),
                                "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no display to open a window on (run with --headless)"), std::string::npos)
        << r.err;
}

TEST(Runner, ClickOnNothingIsReportedWhereAndTheRunIsStillWritten) {
    std::string dir = temp_dir("runner");
    write_file(dir + "/in.txt", "0.1 key_tap Space\n\n0.5 click nowhere\n");
    RunResult r = run_onescreen("--headless --seconds 5 --input " + q(dir + "/in.txt") +
                                " --events " + q(dir + "/ev.jsonl") + " --dump " +
                                q(dir + "/d.json") + " --data-dir " + q(dir));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(dir + "/in.txt:3: click: no object named 'nowhere' at t=0.5"),
              std::string::npos)
        << r.err;
    auto events = read_json_lines(dir + "/ev.jsonl");
    ASSERT_FALSE(events.empty());
    // The message goes to stderr and also ends the event file, so a reader of the events alone can
    // see why the run stopped.
    EXPECT_EQ(events.back()["type"], "log");
    EXPECT_EQ(events.back()["level"], "error");
    EXPECT_NE(events.back()["message"].get<std::string>().find("in.txt:3:"), std::string::npos);
    EXPECT_EQ(engine::Json::parse(read_file(dir + "/d.json"))["frame"], 30)
        << "the run stopped at the click, and its dump was written";
}

TEST(Runner, ARecordingReplaysToTheSameEvents) {
    // Taps, clicks, a touch and the mouse, through the panels scene's buttons.
    std::string dir = temp_dir("record");
    write_file(dir + "/in.txt", "0.2 key_tap Space\n"
                                "0.5 click pause\n"
                                "0.7 touch_down 3 100.25 200\n"
                                "0.8 touch_move 3 120 210\n"
                                "0.9 touch_up 3 120 210\n"
                                "1.0 click resume\n"
                                "1.1 pointer_down 5 6\n"
                                "1.15 mouse_delta 2 -3\n"
                                "1.2 pointer_up 5 6\n"
                                "1.5 click close_left\n"
                                "2.25 quit\n");
    // A tag gives a run its own event file, dump and data folder. With a shared data folder,
    // something saved by the first run could change the second.
    auto run = [&](const std::string& input, const std::string& tag, const std::string& extra) {
        RunResult r = run_onescreen("--headless --scene panels --seconds 5 --input " + q(input) +
                                    " --events " + q(dir + "/" + tag + ".jsonl") + " --dump " +
                                    q(dir + "/" + tag + ".json") + " --data-dir " +
                                    q(dir + "/" + tag) + " " + extra);
        EXPECT_EQ(r.status, 0) << r.err;
    };
    run(dir + "/in.txt", "first", "--record " + q(dir + "/rec.txt"));
    run(dir + "/rec.txt", "again", "");
    std::string rec = read_file(dir + "/rec.txt");
    // A tap is recorded as the press and release it stands for, one frame apart: frame 12 is 0.2 s
    // and frame 13 is 13 / 60 = 0.216666667 s.
    EXPECT_NE(rec.find("0.2 key_down Space\n0.216666667 key_up Space\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("touch_down 3 100.25 200\n"), std::string::npos) << rec;
    EXPECT_NE(rec.find("\n2.25 quit\n"), std::string::npos) << rec;
    std::string first = read_file(dir + "/first.jsonl");
    // Shows that the clicks really did something, since two runs in which nothing happened would
    // also compare equal.
    EXPECT_NE(first.find("\"object\":\"ui/paused\""), std::string::npos);
    // Events and dump are compared byte for byte, so the replay must match in timing and in every
    // printed number.
    EXPECT_EQ(read_file(dir + "/again.jsonl"), first);
    EXPECT_EQ(read_file(dir + "/again.json"), read_file(dir + "/first.json"));
}

TEST(Runner, ARecordingHoldsWhatTheRunReceivedNotWhatItsControlsFed) {
    // An on-screen Z key raises a hand; the recording keeps the press, not the key it fed.
    std::string dir = temp_dir("record-keys");
    // The Z key is 200 by 200 on the canvas, and the script presses at 360, 640, the centre of the
    // 720x1280 reference screen.
    write_file(dir + "/scenes/keys.json", R"({"objects": [
      {"name": "hand"}, {"name": "other"},
      {"name": "player", "components": [{"class": "climb_control", "speed": 1,
          "left_cube": {"object": "hand"}, "right_cube": {"object": "other"}}]},
      {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "z", "components": [{"class": "LayoutRect", "size": [200, 200]},
          {"class": "Image"}, {"class": "VirtualKey", "key": "Z"}]}]}]})");
    write_file(dir + "/in.txt", "0.2 pointer_down 360 640\n1.2 pointer_up 360 640\n1.5 quit\n");
    // Returns the height of "hand" at the end of the run, or -1 when the dump has no such object,
    // which the check near 1 then catches.
    auto run = [&](const std::string& input, const std::string& tag, const std::string& extra) {
        RunResult r =
            run_onescreen("--headless --scene keys --scenes " + q(dir + "/scenes") + " --input " +
                          q(input) + " --dump " + q(dir + "/" + tag + ".json") + " --data-dir " +
                          q(dir + "/" + tag) + " " + extra);
        EXPECT_EQ(r.status, 0) << r.err;
        const engine::Json dump = engine::Json::parse(read_file(dir + "/" + tag + ".json"));
        for (auto& o : dump["objects"])
            if (o["path"] == "hand") return o["position"][1].get<float>();
        return -1.0f;
    };
    // Held from 0.2 s to 1.2 s at speed 1, the hand rises about 1 unit; the tolerance of 0.05 is
    // worth three frames.
    const float first = run(dir + "/in.txt", "first", "--record " + q(dir + "/rec.txt"));
    EXPECT_NEAR(first, 1.0f, 0.05f) << "held about a second";
    EXPECT_EQ(read_file(dir + "/rec.txt").find("key_down Z"), std::string::npos);
    // The replay must end at exactly the same height, with the recorded press alone working the
    // on-screen key again.
    EXPECT_EQ(run(dir + "/rec.txt", "again", ""), first);
}

TEST(Runner, AScriptedWindowRunRecordsWhatReplaysHeadless) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian packages xvfb and xauth)";
    std::string dir = temp_dir("window");
    // The window plays the panels demo on a virtual display, paced in real time.
    // xvfb-run -a can lose a race for a display number to another virtual display starting
    // at the same moment; the window then finds no display. Such a run is tried again.
    RunResult w;
    // At most three attempts. The loop ends as soon as the display message is absent, so another
    // kind of failure is not tried again and reaches the status check below.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The driver setting is removed so that SDL opens a real window on the virtual display,
        // whose 800x1400 screen has room for the 720x1280 reference size.
        w = run_onescreen("--scene panels --input " + q(demo("panels")) + " --record " +
                              q(dir + "/rec.txt") + " --events " + q(dir + "/window.jsonl") +
                              " --dump " + q(dir + "/window.json") + " --screenshot-at 1 " +
                              q(dir + "/at1.png") + " --screenshot " + q(dir + "/last.png") +
                              " --data-dir " + q(dir + "/w") + " --profile",
                          "env -u SDL_VIDEODRIVER xvfb-run -a -s '-screen 0 800x1400x24'");
        if (w.err.find("no display to open a window on") == std::string::npos) break;
    }
    ASSERT_EQ(w.status, 0) << w.err;
    // The window's frames are timed in the drawing's parts too, showing them in place of fill.
    for (const char* row : {"\nlist ", "\nsubmit ", "\npresent "})
        EXPECT_NE(w.out.find(row), std::string::npos) << row << " in:\n" << w.out;
    EXPECT_EQ(w.out.find("\nfill "), std::string::npos) << w.out;
    // A lower bound on the file size is enough to tell a written picture from a missing or empty
    // one without fixing its pixels.
    for (const char* png : {"/at1.png", "/last.png"})
        EXPECT_GT(read_file(dir + png).size(), 1000u) << png;
    // The same scene without a window, with a 60 second limit that is never reached because the
    // script's own quit comes first.
    auto headless = [&](const std::string& input, const std::string& tag) {
        RunResult r =
            run_onescreen("--headless --scene panels --seconds 60 --input " + q(input) +
                          " --events " + q(dir + "/" + tag + ".jsonl") + " --dump " +
                          q(dir + "/" + tag + ".json") + " --data-dir " + q(dir + "/" + tag));
        EXPECT_EQ(r.status, 0) << r.err;
    };
    headless(dir + "/rec.txt", "replay");
    headless(demo("panels"), "script");
    std::string events = read_file(dir + "/window.jsonl");
    EXPECT_NE(events.find("\"type\":\"quit\""), std::string::npos) << "the demo's quit ended it";
    // Three event files must be identical: the window's run, the replay of its recording and the
    // plain script run headless. Real-time pacing must therefore not affect what happens in a
    // frame.
    EXPECT_EQ(read_file(dir + "/replay.jsonl"), events);
    EXPECT_EQ(read_file(dir + "/script.jsonl"), events);
    auto frame = [&](const std::string& tag) {
        return engine::Json::parse(read_file(dir + "/" + tag + ".json"))["frame"];
    };
    EXPECT_EQ(frame("window"), 336) << "5.6 s at 1/60 s a frame";
    EXPECT_EQ(frame("replay"), frame("window"));
}

TEST(Runner, ProfilePrintsEachPartsFrameTimes) {
    std::string dir = temp_dir("profile");
    RunResult r = run_onescreen("--headless --scene 2 --seconds 2 --input " + q(demo("2")) +
                                " --profile --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    long long frames = 0, peak = 0;
    // sscanf returns the number of values it read, so 2 means the line had the expected form.
    ASSERT_EQ(std::sscanf(line.c_str(), "profile: %lld frames, peak objects %lld", &frames, &peak),
              2)
        << line;
    EXPECT_EQ(frames, 120);
    EXPECT_GT(peak, 10) << "the planet, its ring and the interface";
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "part        mean us    p50 us    p99 us    max us");
    // By part name: mean, median, 99th percentile and maximum in microseconds, in the order of the
    // table's columns.
    std::map<std::string, std::array<double, 4>> rows;
    // The rows are read in this fixed order, so a missing, renamed or swapped row fails here.
    for (const char* part : {"step", "physics", "scripts", "render"}) {
        ASSERT_TRUE(std::getline(in, line)) << "no row for " << part;
        std::istringstream row(line);
        std::string name;
        std::array<double, 4> t{};
        row >> name >> t[0] >> t[1] >> t[2] >> t[3];
        // The stream is still good only if the name and all four numbers were read.
        ASSERT_TRUE(row && name == part) << line;
        EXPECT_GE(t[1], 0) << line;
        EXPECT_LE(t[1], t[2]) << line;
        EXPECT_LE(t[2], t[3]) << line;
        // The mean is compared with the maximum only, because a few slow frames can lift it above
        // the median or even the 99th percentile.
        EXPECT_LE(t[0], t[3]) << line;
        rows[name] = t;
    }
    EXPECT_FALSE(std::getline(in, line)) << "nothing after the table: " << line;
    EXPECT_GT(rows["step"][3], 0);
    EXPECT_GT(rows["physics"][3], 0) << "the planet's bodies step every frame";
    // The parts are slices of the step: together they take no longer on average (allowing
    // for the rounding to a tenth of a microsecond), and no part's worst frame outlasts the
    // worst step.
    EXPECT_LE(rows["physics"][0] + rows["scripts"][0] + rows["render"][0], rows["step"][0] + 0.2);
    for (const char* part : {"physics", "scripts", "render"})
        EXPECT_LE(rows[part][3], rows["step"][3]) << part;

    r = run_onescreen("--headless --frames 5 --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "no table unless asked for";
}

TEST(Runner, DrawHeadlessTimesTheDrawingOfEveryFrame) {
    // Scene "2" drawn offscreen each frame: the render part is no longer empty, and the
    // drawing's own rows follow the table. Graphics are made before the first frame, so no
    // frame pays for compiling the rasteriser's code.
    std::string dir = temp_dir("drawprofile");
    RunResult r = run_onescreen("--headless --draw-headless --scene 2 --frames 30 --input " +
                                q(demo("2")) + " --profile --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::array<double, 4>> rows;
    std::istringstream in(r.out);
    std::string line, tail;
    // Only lines made of a name and four numbers become rows. The heading and the summary lines
    // fail to parse and are passed over, while tail ends up holding the last line printed.
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string name;
        std::array<double, 4> t{};
        if (row >> name >> t[0] >> t[1] >> t[2] >> t[3]) rows[name] = t;
        tail = line;
    }
    for (const char* part : {"step", "render", "list", "submit", "fill"})
        ASSERT_TRUE(rows.count(part)) << part << " missing in:\n" << r.out;
    EXPECT_GT(rows["render"][1], 0) << "every frame is drawn";
    // The three drawing parts lie within the render part, so their means may add up to no more
    // than its mean, with 0.2 allowed for rounding.
    EXPECT_LE(rows["list"][0] + rows["submit"][0] + rows["fill"][0], rows["render"][0] + 0.2);
    long long triangles = 0, calls = 0;
    ASSERT_EQ(
        std::sscanf(tail.c_str(), "peak triangles %lld, peak draw calls %lld", &triangles, &calls),
        2)
        << tail;
    // One rectangle takes two triangles, so more than two means that more than a single flat shape
    // was drawn.
    EXPECT_GT(triangles, 2);
    EXPECT_GT(calls, 0);

    // Without --headless it means nothing; without --profile it prints nothing.
    r = run_onescreen("--headless --draw-headless --frames 3 --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
}

// --profile-from leaves out the frames before its time: 2 s at 60 frames a second from 1.5 s
// on is the last 30 frames; the load's first frame, the slowest, is not among them.
TEST(Runner, ProfileFromCountsOnlyTheFramesFromItsTime) {
    std::string dir = temp_dir("profile_from");
    // Gives back the run's result and the frame count from the table. --profile is not passed, so
    // --profile-from has to turn the table on by itself.
    auto run = [&](const std::string& from) {
        RunResult r = run_onescreen("--headless --scene 2 --seconds 2 --input " + q(demo("2")) +
                                    " --profile-from " + from + " --data-dir " + q(dir));
        // Starts at -1 so that output without a table can be told from a table that counted 0
        // frames.
        long long frames = -1, peak = 0;
        std::sscanf(r.out.c_str(), "profile: %lld frames, peak objects %lld", &frames, &peak);
        return std::make_pair(r, frames);
    };
    auto [all, n_all] = run("0");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(n_all, 120);
    auto [late, n_late] = run("1.5");
    ASSERT_EQ(late.status, 0) << late.err;
    EXPECT_EQ(n_late, 30);
    auto [none, n_none] = run("5");
    EXPECT_EQ(n_none, 0) << "past the run's end";
    // A negative time is refused like other bad arguments, with status 2 and the option's name in
    // the message.
    RunResult bad = run_onescreen("--headless --frames 1 --profile-from -1");
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--profile-from"), std::string::npos) << bad.err;
}

TEST(Runner, AHeadlessRunLoadsSdlOnlyWhenItDraws) {
    // SDL and the libraries it brings were a third of an empty run's start: it is opened on
    // its first call, and a headless run that neither draws nor plays a sound file makes none.
    std::string dir = temp_dir("nosdl");
    // A scene with one bare object gives the run nothing to draw and no sound to play.
    write_file(dir + "/scenes/0.json", "{\"objects\": [{\"name\": \"a\"}]}");
    const std::string args =
        "--headless --frames 2 --scenes " + q(dir + "/scenes") + " --data-dir " + q(dir);
    // LD_DEBUG=files makes the dynamic loader list the libraries it opens on stderr, including
    // ones opened while the program runs.
    RunResult r = run_onescreen(args, "env LD_DEBUG=files");
    ASSERT_EQ(r.status, 0) << r.err;
    // Checked first because without the loader's list the next check would pass for want of any
    // output.
    ASSERT_NE(r.err.find("libc.so"), std::string::npos) << "the loader's list of files: " << r.err;
    EXPECT_EQ(r.err.find("libSDL2"), std::string::npos);

    r = run_onescreen(args + " --screenshot " + q(dir + "/shot.png"), "env LD_DEBUG=files");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("libSDL2"), std::string::npos) << "a screenshot opens it";
}

// Headless with a script: its quit ends the run, past the 10 s a run without one lasts.
TEST(Runner, AHeadlessScriptRunsToItsQuit) {
    std::string dir = temp_dir("runner");
    write_file(dir + "/late.txt", "1 key_tap Space\n12.5 quit\n");
    write_file(dir + "/none.txt", "1 key_tap Space\n");
    RunResult r = run_onescreen("--headless --input " + q(dir + "/late.txt") + " --dump " +
                                q(dir + "/late.json") + " --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    // 12.5 s * 60 = 750 frames, beyond the 600 at which a run without a quit ends.
    EXPECT_EQ(engine::Json::parse(read_file(dir + "/late.json"))["frame"], 750);
    r = run_onescreen("--headless --input " + q(dir + "/none.txt") + " --dump " +
                      q(dir + "/none.json") + " --data-dir " + q(dir));
    ASSERT_EQ(r.status, 0) << r.err;
    // The script has no quit and no length is given, so the run ends at 10 s * 60 = 600 frames.
    EXPECT_EQ(engine::Json::parse(read_file(dir + "/none.json"))["frame"], 600);
}

// Scripted points are on the 720x1280 reference screen at every size: a recording made at
// the reference size presses the same buttons at half and at double size, and a run at half
// size records the points as the reference screen has them.
TEST(Runner, ScriptedPointsAreReferenceUnitsAtEverySize) {
    std::string dir = temp_dir("sizes");
    write_file(dir + "/in.txt", "0.5 click pause\n"
                                "1.0 click resume\n"
                                "1.5 click close_left\n"
                                "2 quit\n");
    // Reduces a run to its set_active events, written as frame, object and "on" or "off", so that
    // runs at different window sizes can be compared as plain lists.
    auto run = [&](const std::string& input, const std::string& tag, const std::string& extra) {
        RunResult r = run_onescreen("--headless --scene panels --input " + q(input) + " --events " +
                                    q(dir + "/" + tag + ".jsonl") + " --data-dir " +
                                    q(dir + "/" + tag) + " " + extra);
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> shown;
        for (auto& e : read_json_lines(dir + "/" + tag + ".jsonl"))
            if (e["type"] == "set_active")
                shown.push_back(std::to_string(e["frame"].get<int>()) + " " +
                                e["object"].get<std::string>() + (e["value"] ? " on" : " off"));
        return shown;
    };
    const auto first = run(dir + "/in.txt", "first", "--record " + q(dir + "/rec.txt"));
    // The click at 0.5 s is frame 30 and the panel shows one frame later. Asserting known entries
    // keeps the comparisons below from passing on empty lists.
    ASSERT_NE(std::find(first.begin(), first.end(), "31 ui/paused on"), first.end());
    // close_left is clicked at 1.5 s, frame 90, and its panel goes off 18 frames after that.
    ASSERT_NE(std::find(first.begin(), first.end(), "108 ui/panel_left off"), first.end());
    // Replays the recording at half size while making a new one, which the last check compares
    // with the first.
    EXPECT_EQ(run(dir + "/rec.txt", "half", "--size 360x640 --record " + q(dir + "/half.txt")),
              first);
    EXPECT_EQ(run(dir + "/rec.txt", "double", "--size 1440x2560"), first);
    // Keeps only the pointer_move lines of a recording, which hold the time and place of the
    // pointer.
    auto points = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.find("pointer_move") != std::string::npos) lines.push_back(line);
        return lines;
    };
    // Without this, two recordings with no pointer lines at all would count as equal.
    EXPECT_FALSE(points(read_file(dir + "/rec.txt")).empty());
    // At 360x640 the reference point x = 360 lies at pixel 180, yet the recording must still say
    // 360. Lines are compared as text, so times must agree as well.
    EXPECT_EQ(points(read_file(dir + "/half.txt")), points(read_file(dir + "/rec.txt")));
}
