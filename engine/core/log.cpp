// SPDX-License-Identifier: MIT
#include "engine/core/log.hpp"

#include "engine/core/files.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

namespace {

// Routes each log line by the thread that wrote it: the main thread's go straight to deliver(),
// others are parked under a lock until deliver_waiting() collects them. deliver() prints to stderr
// if that is on, then calls the sinks. The sink list, id counter and stderr flag have no lock, so
// they are for the main thread alone. LogCapture is built on the same state, turning stderr off
// and adding a sink of its own.
struct LogState {
    std::vector<std::pair<int, LogSink>> sinks;
    int next_id = 1;
    bool to_stderr = true;
    std::atomic<std::thread::id> main{std::this_thread::get_id()};
    // Lines from other threads, with the count dropped once the list is full.
    std::mutex waiting_lock;
    std::vector<std::pair<LogLevel, std::string>> waiting;
    std::size_t dropped = 0;
};

LogState& state() {
    // Built on first use, so logging already works while other static objects are being
    // constructed.
    static LogState s;
    return s;
}

} // namespace

std::string_view to_string(LogLevel level) {
    switch (level) {
    case LogLevel::info:
        return "info";
    case LogLevel::warning:
        return "warning";
    case LogLevel::error:
        return "error";
    }
    return "info";
}

int Log::add_sink(LogSink sink) {
    auto& s = state();
    s.sinks.emplace_back(s.next_id, std::move(sink));
    // Ids only count up, so an id whose sink is gone matches nothing in remove_sink().
    return s.next_id++;
}

void Log::remove_sink(int id) {
    auto& v = state().sinks;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->first == id) {
            v.erase(it);
            return;
        }
    }
}

void Log::set_stderr(bool on) { state().to_stderr = on; }

void Log::set_main_thread() { state().main.store(std::this_thread::get_id()); }

namespace {
void deliver(LogLevel level, const std::string& message);
} // namespace

void Log::write(LogLevel level, const std::string& message) {
    auto& s = state();
    if (std::this_thread::get_id() != s.main.load()) {
        std::lock_guard lock(s.waiting_lock);
        // The earliest lines are the ones kept: of 1003 waiting, the first 1000 stay and 3 are
        // counted as dropped.
        if (s.waiting.size() < k_max_waiting)
            s.waiting.emplace_back(level, message);
        else
            ++s.dropped;
        return;
    }
    deliver_waiting();
    deliver(level, message);
}

void Log::deliver_waiting() {
    auto& s = state();
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::size_t dropped = 0;
    {
        std::lock_guard lock(s.waiting_lock);
        if (s.waiting.empty() && s.dropped == 0) return;
        // Lines are swapped out under the lock and delivered after it is released. A sink that
        // logs re-enters this method through write(), and would deadlock if the lock were still
        // held.
        lines.swap(s.waiting);
        std::swap(dropped, s.dropped);
    }
    for (auto& [level, message] : lines) deliver(level, message);
    if (dropped > 0)
        deliver(LogLevel::warning,
                std::to_string(dropped) + " log lines from other threads dropped");
}

namespace {
void deliver(LogLevel level, const std::string& message) {
    auto& s = state();
    if (s.to_stderr) {
        // Messages carry names and text from scene files and scripts: nothing in them may
        // steer the terminal.
        std::fprintf(stderr, "[%s] %s\n", std::string(to_string(level)).c_str(),
                     escape_controls(message).c_str());
    }
    // A sink may log or remove itself: walk a copy.
    auto sinks = s.sinks;
    // Because of the copy, a sink removed during this walk still gets the current message, and one
    // added gets only later ones.
    for (auto& [id, sink] : sinks) sink(level, message);
}
} // namespace

// The previous stderr setting is saved before it is turned off, so nested captures restore it
// correctly when destroyed in reverse order.
LogCapture::LogCapture() : m_stderr_was(state().to_stderr) {
    state().to_stderr = false;
    m_id = Log::add_sink([this](LogLevel l, const std::string& m) { m_lines.push_back({l, m}); });
}

LogCapture::~LogCapture() {
    Log::remove_sink(m_id);
    state().to_stderr = m_stderr_was;
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    // Each line adds 0 or 1, so text found twice in one message counts once; an empty text matches
    // every line.
    for (auto& l : m_lines) n += l.message.find(text) != std::string::npos;
    return n;
}

int LogCapture::count(LogLevel level, const std::string& text) const {
    int n = 0;
    for (auto& l : m_lines) n += l.level == level && l.message.find(text) != std::string::npos;
    return n;
}

} // namespace engine
