// SPDX-License-Identifier: MIT
#include "engine/services/analytics.hpp"

#include "engine/core/log.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

// Sends each game event to two optional places: a queue file holding one JSON object per line, and
// a sink called directly. The public methods build the fields and report passes them on; an empty
// path or an empty sink switches that place off. Only the file line carries a time, and only the
// sink's event a type.
AnalyticsClient::AnalyticsClient(std::filesystem::path queue_file, EventSink sink)
    : m_file(std::move(queue_file)), m_sink(std::move(sink)) {}

void AnalyticsClient::game_started(std::optional<int> level) {
    nlohmann::json fields = {{"event", "game_started"}};
    if (level) fields["level"] = *level;
    report(std::move(fields));
}

void AnalyticsClient::game_finished(float score) {
    report({{"event", "game_finished"}, {"score", score}});
}

void AnalyticsClient::report(nlohmann::json fields) {
    if (!m_file.empty()) write_line(fields);
    if (m_sink) {
        nlohmann::json event = {{"type", "analytics"}};
        for (auto& [key, value] : fields.items()) event[key] = value;
        m_sink(event);
    }
}

void AnalyticsClient::write_line(const nlohmann::json& fields) {
    nlohmann::json line = fields;
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    const std::string text = line.dump() + "\n";

    // The error is dropped, since a missing folder makes the open below fail and be logged.
    std::error_code ec;
    if (m_file.has_parent_path()) std::filesystem::create_directories(m_file.parent_path(), ec);
    // One write() per line on an O_APPEND file: lines never interleave, even across processes.
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        // fdatasync holds the caller until the line is on storage.
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
             ::fdatasync(fd) == 0;
        // close stands first so that it runs even after a failed write.
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok) {
        log_error("cannot append to the analytics queue " + m_file.string() + ": " +
                  std::strerror(errno));
    }
}

} // namespace engine
