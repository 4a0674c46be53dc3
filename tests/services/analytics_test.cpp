// SPDX-License-Identifier: MIT
#include "engine/services/analytics.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that can't be opened gives an empty list, and a line that isn't whole JSON makes the
// parser throw, which fails the test.
std::vector<json> read_lines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

TEST(Analytics, ReportsAreQueuedAsJsonLinesAndEmittedAsEvents) {
    // The process id keeps test runs that go on side by side out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("onescreen-analytics-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The data folder is not created here, so the client has to make it before its first write.
    const fs::path queue = dir / "data" / engine::AnalyticsClient::k_file_name;
    std::vector<json> events;
    engine::AnalyticsClient client(queue, [&](const json& e) { events.push_back(e); });

    client.game_started();
    // Already on disk when the call returns, before anything is closed or destroyed.
    auto lines = read_lines(queue);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "game_started");
    // Without a level the key is left out altogether, not written as null or zero.
    EXPECT_FALSE(lines[0].contains("level"));
    EXPECT_TRUE(lines[0]["time"].is_number_integer());

    client.game_started(3);
    client.game_finished(10.0f);
    lines = read_lines(queue);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1]["level"], 3);
    EXPECT_EQ(lines[2]["event"], "game_finished");
    EXPECT_EQ(lines[2]["score"].get<double>(), 10.0);

    ASSERT_EQ(events.size(), 3u);
    // Whole objects are compared, so the event must carry its type and must not carry the time
    // that the queued line has.
    EXPECT_EQ(events[0], (json{{"type", "analytics"}, {"event", "game_started"}}));
    EXPECT_EQ(events[1], (json{{"type", "analytics"}, {"event", "game_started"}, {"level", 3}}));
    EXPECT_EQ(events[2],
              (json{{"type", "analytics"}, {"event", "game_finished"}, {"score", 10.0}}));

    // A second client (the next run) appends to the same queue.
    engine::AnalyticsClient(queue).game_finished(2.5f);
    lines = read_lines(queue);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3]["score"].get<double>(), 2.5);
    fs::remove_all(dir);
}

TEST(Analytics, AQueueThatIsALinkIsNotAppendedThrough) {
    const fs::path dir =
        fs::temp_directory_path() / ("onescreen-analytics-link-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // client runs.
    std::ofstream(dir / "outside.txt") << "precious";
    fs::create_symlink(dir / "outside.txt", dir / "analytics.jsonl");
    engine::LogCapture capture;
    engine::AnalyticsClient(dir / "analytics.jsonl").game_finished(1);
    EXPECT_EQ(capture.count(engine::LogLevel::error, "analytics queue"), 1);
    std::ifstream in(dir / "outside.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    fs::remove_all(dir);
}

TEST(Analytics, AnUnwritableQueueIsLoggedAndTheEventStillGoesOut) {
    // A plain file stands where the queue's folder should be, so the path can't be opened whatever
    // rights the user has.
    const fs::path blocker =
        fs::temp_directory_path() / ("onescreen-analytics-blocker-" + std::to_string(::getpid()));
    std::ofstream(blocker) << "x";
    int events = 0;
    engine::LogCapture capture;
    engine::AnalyticsClient client(blocker / "analytics.jsonl", [&](const json&) { ++events; });
    client.game_finished(1);
    EXPECT_EQ(capture.count(engine::LogLevel::error, "analytics queue"), 1);
    // The failed write must not cut the report short: the callback still runs, once.
    EXPECT_EQ(events, 1);
    fs::remove(blocker);
}

} // namespace
