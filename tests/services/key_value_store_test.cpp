// SPDX-License-Identifier: MIT
#include "engine/services/key_value_store.hpp"

#include "engine/core/limits.hpp"
#include "engine/core/log.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("onescreen-kv-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path file() const { return m_dir / "data" / engine::KeyValueStore::k_file_name; }

    fs::path m_dir;
};

TEST_F(KeyValueStoreTest, DefaultsSetAndSaveSurviveReopening) {
    {
        engine::KeyValueStore store(file());
        EXPECT_EQ(store.get_int("highscore"), 0);
        EXPECT_EQ(store.get_int("highscore", 7), 7);
        EXPECT_FALSE(store.has_key("highscore"));
        store.set_int("highscore", 12);
        store.set_int("other", -3);
        EXPECT_EQ(store.get_int("highscore"), 12);
        EXPECT_TRUE(store.dirty());
        EXPECT_FALSE(fs::exists(file())); // nothing on disk before save
        ASSERT_TRUE(store.save());        // creates the missing directories
        EXPECT_FALSE(store.dirty());
        store.set_int("unsaved", 1); // lost: never saved
    }
    engine::KeyValueStore again(file());
    EXPECT_EQ(again.get_int("highscore"), 12);
    EXPECT_EQ(again.get_int("other", 5), -3);
    EXPECT_FALSE(again.has_key("unsaved"));
    again.remove_key("other");
    ASSERT_TRUE(again.save());
    EXPECT_FALSE(engine::KeyValueStore(file()).has_key("other"));
    EXPECT_FALSE(fs::exists(fs::path(file()) += ".new"));
}

TEST_F(KeyValueStoreTest, UnreadableOrUnwritableFilesAreReportedNotFatal) {
    fs::create_directories(file().parent_path());
    std::ofstream(file()) << "{\"highscore\": 4"; // cut short by some other program
    engine::LogCapture capture;
    engine::KeyValueStore store(file());
    EXPECT_EQ(capture.count(engine::LogLevel::warning, "unreadable"), 1);
    EXPECT_EQ(store.get_int("highscore", -1), -1);

    // A directory where the store's parent should be: save fails, memory keeps the value.
    std::ofstream(m_dir / "blocker") << "x";
    engine::KeyValueStore blocked(m_dir / "blocker" / "store.json");
    blocked.set_int("highscore", 9);
    EXPECT_FALSE(blocked.save());
    EXPECT_EQ(capture.count(engine::LogLevel::error, "cannot save"), 1);
    EXPECT_EQ(blocked.get_int("highscore"), 9);
    EXPECT_TRUE(blocked.dirty());
}

// Whatever stands at the store's name, the first save keeps it: read and saved back whole, or
// moved aside under a new name that the log gives.
TEST_F(KeyValueStoreTest, NoStoreOnDiskIsDroppedBySaving) {
    struct Case {
        const char* name;
        std::string content; ///< empty: a directory stands there
        bool readable;
        mode_t mode = 0644;
    };
    const std::string kept =
        R"({"big":9007199254740993,"highscore":12,"list":[1,{"a":null}],"name":"ann","ratio":0.5})";
    const Case cases[] = {
        {"values of every type and size", kept, true},
        {"truncated", R"({"highscore": 4)", false},
        {"binary", std::string("\x00\xff\x1b{", 4), false},
        {"not an object", "[1, 2]", false},
        {"nested past the limit", "{\"a\": " + std::string(300, '[') + std::string(300, ']') + "}",
         false},
        {"larger than a store may be",
         "{\"pad\": \"" + std::string(engine::limits::store_file_bytes, 'x') + "\"}", false},
        {"a directory", "", false},
        // Root reads it all the same; anyone else cannot.
        {"mode 000", R"({"highscore": 7})", ::geteuid() == 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(file().parent_path());
        if (c.content.empty()) {
            fs::create_directory(file());
        } else {
            std::ofstream(file(), std::ios::binary) << c.content;
            fs::permissions(file(), static_cast<fs::perms>(c.mode));
        }
        engine::LogCapture capture;
        {
            engine::KeyValueStore store(file());
            EXPECT_EQ(capture.count(engine::LogLevel::warning, "is unreadable"),
                      c.readable ? 0 : 1);
            store.set_int("fuzz", 1);
            ASSERT_TRUE(store.save());
        }
        const fs::path aside = file().string() + ".unreadable-1";
        EXPECT_EQ(fs::exists(aside), !c.readable);
        if (c.readable) {
            nlohmann::json saved = nlohmann::json::parse(std::ifstream(file()));
            nlohmann::json before = nlohmann::json::parse(c.content);
            before["fuzz"] = 1;
            EXPECT_EQ(saved, before);
        } else {
            EXPECT_EQ(capture.count(engine::LogLevel::warning, "is kept as " + aside.string()), 1);
            if (!c.content.empty()) {
                fs::permissions(aside, fs::perms::owner_read);
                std::ifstream in(aside, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
            }
            EXPECT_EQ(engine::KeyValueStore(file()).get_int("fuzz"), 1);
        }
        // Only the store and what was kept: no temporary file is left behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(file().parent_path()), {}),
                  c.readable ? 1 : 2);
    }

    // Integers past int read as its nearest bound and are saved back as they were.
    std::ofstream(file()) << R"({"big": 9007199254740993, "low": -9007199254740993, "r": 0.5})";
    engine::KeyValueStore wide(file());
    EXPECT_EQ(wide.get_int("big"), INT_MAX);
    EXPECT_EQ(wide.get_int("low"), INT_MIN);
    EXPECT_EQ(wide.get_int("r", -1), -1);
    EXPECT_TRUE(wide.has_key("r"));
}

// A link planted where the store writes its new copy is never followed.
TEST_F(KeyValueStoreTest, APlantedLinkIsNotFollowedAndKilledSavesLeaveNothingForLong) {
    fs::create_directories(file().parent_path());
    const fs::path outside = m_dir / "outside.txt";
    std::ofstream(outside) << "precious";
    fs::create_symlink(outside, fs::path(file()) += ".new");
    engine::KeyValueStore store(file());
    store.set_int("highscore", 3);
    ASSERT_TRUE(store.save());
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_EQ(engine::KeyValueStore(file()).get_int("highscore"), 3);

    // What a killed save left (older than a minute) goes at the next save; a link of that name,
    // a fresh one and the player's own files stay.
    const fs::path dir = file().parent_path();
    const auto hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"store.json.tmp-Ab12Cd", "store.json.tmp-fresh1", "store.json.backup"})
        std::ofstream(dir / name) << "{}";
    fs::last_write_time(dir / "store.json.tmp-Ab12Cd", hour_ago);
    fs::last_write_time(dir / "store.json.backup", hour_ago);
    fs::create_symlink(outside, dir / "store.json.tmp-link00");
    store.set_int("highscore", 4);
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(fs::exists(dir / "store.json.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir / "store.json.tmp-fresh1"));
    EXPECT_TRUE(fs::exists(dir / "store.json.backup"));
    EXPECT_TRUE(fs::is_symlink(dir / "store.json.tmp-link00"));
}

// A child process saves a store of many keys over and over; it is killed at a random moment,
// many times (a bounded number, within about a second and a half). Every key holds round + its
// index, so a store read back is whole only if all keys come from one save; rounds only grow, so it
// is the old or the new store, never an older one.
TEST_F(KeyValueStoreTest, KilledDuringSavesAlwaysReadsBackAWholeStore) {
    constexpr int k_keys = 300;
    auto fill = [](engine::KeyValueStore& store, int round) {
        for (int k = 0; k < k_keys; ++k) store.set_int("key" + std::to_string(k), round + k);
        store.set_int("round", round);
    };
    // Kills land anywhere within a few saves, however fast this machine's disk syncs.
    const auto t0 = std::chrono::steady_clock::now();
    {
        engine::KeyValueStore probe(m_dir / "probe.json");
        for (int i = 0; i < 5; ++i) {
            fill(probe, i);
            ASSERT_TRUE(probe.save());
        }
    }
    const auto save_us =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count() /
        5;
    std::uniform_int_distribution<long> delay(200, 200 + 4 * save_us);

    std::mt19937 random(1234);
    int last_round = -1, changes = 0, kills = 0;
    long scale = 1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    for (; kills < 40 && (kills < 10 || std::chrono::steady_clock::now() < deadline); ++kills) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::Log::set_stderr(false);
            engine::KeyValueStore store(file());
            for (int round = store.get_int("round", 0) + 1;; ++round) {
                fill(store, round);
                if (!store.save()) ::_exit(3);
            }
        }
        // A loaded machine starts the child slower than the saves were timed: wait longer after
        // a kill that found no new save, shorter after one that did.
        ::usleep(static_cast<useconds_t>(delay(random) * scale));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        engine::KeyValueStore store(file());
        if (!store.has_key("round")) {
            ASSERT_EQ(last_round, -1) << "a saved store went missing";
            scale = std::min(64L, scale * 2);
            continue;
        }
        const int round = store.get_int("round");
        ASSERT_GE(round, last_round);
        changes += round != last_round;
        scale = round != last_round ? std::max(1L, scale / 2) : std::min(64L, scale * 2);
        last_round = round;
        for (int k = 0; k < k_keys; ++k) {
            ASSERT_EQ(store.get_int("key" + std::to_string(k), -1), round + k)
                << "key " << k << " after kill " << kills;
        }
    }
    // The kills landed while saves were going on, not only before the first one.
    EXPECT_GE(changes, kills / 4) << "saves take " << save_us << " us";
}

} // namespace
