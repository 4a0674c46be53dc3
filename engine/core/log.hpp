// SPDX-License-Identifier: MIT
// The engine's log: one process-wide stream of messages fanned out to sinks (stderr, the
// runner's events file, a test's capture). Logging never affects play.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

std::string_view to_string(LogLevel level);

/// A receiver of log lines. Sinks are called on the main thread only: lines logged on another
/// thread (the audio thread) wait until the main thread delivers them.
using LogSink = std::function<void(LogLevel, const std::string&)>;

class Log {
public:
    /// Adds a sink; returns an id for remove_sink.
    static int add_sink(LogSink sink);
    static void remove_sink(int id);
    /// The stderr sink is on by default; tests and quiet runs turn it off.
    static void set_stderr(bool on);
    /// From the main thread: delivered now, after any lines other threads left waiting.
    /// From any other thread: kept (up to k_max_waiting lines) for the main thread.
    static void write(LogLevel level, const std::string& message);
    /// Delivers the lines other threads logged; each frame starts with it.
    static void deliver_waiting();
    /// Makes the calling thread the one whose lines are delivered at once. Every Runtime calls
    /// it as it is made; until then it is the thread that logged first.
    static void set_main_thread();
    static constexpr std::size_t k_max_waiting = 1000;
};

inline void log_info(const std::string& m) { Log::write(LogLevel::info, m); }
inline void log_warning(const std::string& m) { Log::write(LogLevel::warning, m); }
inline void log_error(const std::string& m) { Log::write(LogLevel::error, m); }

/// Collects log lines while alive and keeps them off stderr, so a test can assert on the
/// errors it expects.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return m_lines; }
    /// Number of lines whose message contains `text` (at `level`, or any level).
    int count(const std::string& text) const;
    int count(LogLevel level, const std::string& text) const;
    bool contains(const std::string& text) const { return count(text) > 0; }
    void clear() { m_lines.clear(); }

private:
    std::vector<Line> m_lines;
    int m_id;
    bool m_stderr_was;
};

} // namespace engine
