// SPDX-License-Identifier: MIT
#include "engine/services/analytics.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <chrono>

namespace engine {

// Turns each game report into a JSON object and sends it two ways: first as a timestamped line
// appended to the queue file, then as an event passed to the sink. Both public calls go through
// report(), which skips the file when its path is empty and the sink when none is set.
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
    // Milliseconds since the system clock's epoch, set on a copy, so the sink's event has no time.
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    const std::string text = line.dump() + "\n";

    // A link planted at the queue's name is refused, not followed.
    std::string why;
    // A failed append is only logged; report() still goes on to the sink.
    if (!append_file(m_file, text, why))
        log_error("cannot append to the analytics queue " + m_file.string() + ": " + why);
}

} // namespace engine
