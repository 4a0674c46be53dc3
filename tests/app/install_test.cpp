// SPDX-License-Identifier: MIT
// The installed game: `cmake --install` to a fresh prefix, then the installed binary run from
// another folder finds its own scenes, pictures and sounds, not the source tree's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "support/test_support.hpp"

using namespace testing_support;
namespace fs = std::filesystem;

TEST(Install, TheInstalledBinaryPlaysFromAnyFolderWithItsOwnScenes) {
    std::string prefix = temp_dir("prefix");
    std::string cmd = "cmake --install '" + std::string(ONESCREEN_BUILD_DIR) + "' --prefix '" +
                      prefix + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string bin = prefix + "/bin/onescreen";
    std::string share = prefix + "/share/onescreen/scenes";
    ASSERT_TRUE(fs::exists(bin));
    EXPECT_TRUE(fs::exists(share + "/0.json"));
    EXPECT_TRUE(fs::exists(share + "/demos/2.txt"));
    EXPECT_TRUE(fs::exists(share + "/pictures/planet_ring.png"));
    EXPECT_TRUE(fs::exists(share + "/sounds/enemy_hit.wav"));
    EXPECT_FALSE(fs::exists(share + "/tools")) << "the scripts that make scenes stay behind";
    EXPECT_TRUE(fs::exists(prefix + "/share/applications/onescreen.desktop"));
    EXPECT_TRUE(fs::exists(prefix + "/share/icons/hicolor/256x256/apps/onescreen.png"));

    // Every shipped scene is listed, from the installed copy: a scene taken out of it is gone
    // from the list although the source tree still has it.
    std::vector<std::string> shipped;
    for (auto& e : fs::directory_iterator(source_dir() + "/scenes"))
        if (e.path().extension() == ".json") shipped.push_back(e.path().stem().string());
    fs::remove(share + "/cup_drag.json");
    std::string elsewhere = temp_dir("elsewhere");
    auto run = [&](const std::string& args) {
        RunResult r;
        std::string out = elsewhere + "/out.txt", err = elsewhere + "/err.txt";
        std::string c =
            "cd '" + elsewhere + "' && '" + bin + "' " + args + " >'" + out + "' 2>'" + err + "'";
        r.status = WEXITSTATUS(std::system(c.c_str()));
        r.out = read_file(out);
        r.err = read_file(err);
        return r;
    };
    RunResult list = run("--list-scenes");
    ASSERT_EQ(list.status, 0) << list.err;
    std::istringstream lines(list.out);
    std::vector<std::string> listed;
    for (std::string l; std::getline(lines, l);)
        if (!l.empty()) listed.push_back(l);
    for (const std::string& s : shipped) {
        bool found = std::find(listed.begin(), listed.end(), s) != listed.end();
        EXPECT_EQ(found, s != "cup_drag") << s;
    }

    RunResult play = run("--headless --scene 2 --seconds 3 --input '" + share +
                         "/demos/2.txt' --data-dir '" + elsewhere + "/data' --events ev.jsonl");
    ASSERT_EQ(play.status, 0) << play.err;
    std::string events = read_file(elsewhere + "/ev.jsonl");
    EXPECT_NE(events.find("\"scene_loaded\""), std::string::npos);
    EXPECT_EQ(events.find("\"level\":\"error\""), std::string::npos) << events;
}
