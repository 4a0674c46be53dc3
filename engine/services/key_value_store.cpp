// SPDX-License-Identifier: MIT
#include "engine/services/key_value_store.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace engine {

// Loads a JSON object from disk into a map, answers integer reads from that map and writes the
// whole map back on save. Changes mark the store dirty until a save succeeds. A load that fails
// leaves the map empty and sets m_keep_old, which makes save() move the old file away before
// writing.
KeyValueStore::KeyValueStore(std::filesystem::path file) : m_file(std::move(file)) {
    if (m_file.empty()) return;
    std::string text, why;
    const ReadStatus read = read_regular_file(m_file, limits::store_file_bytes, text, why);
    if (read == ReadStatus::missing) return;
    nlohmann::json doc;
    if (read == ReadStatus::ok) {
        if (json_too_deep(text) != std::string::npos)
            why = "nested too deep";
        else
            doc = nlohmann::json::parse(text, nullptr, false);
        if (why.empty() && !doc.is_object()) why = "not a JSON object";
    }
    if (!why.empty()) {
        m_keep_old = true;
        log_warning("key-value store " + m_file.string() + " is unreadable (" + why +
                    "); starting empty, and the first save moves it aside, not over it");
        return;
    }
    for (auto& [key, value] : doc.items()) m_values.emplace(key, std::move(value));
}

int KeyValueStore::get_int(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return fallback;
    const nlohmann::json& v = it->second;
    // Tested first because is_number_integer() also holds for unsigned values, and one past the
    // signed 64-bit range would turn negative there. A stored 3000000000 reads as 2147483647.
    if (v.is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT_MAX));
    if (v.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(v.get<std::int64_t>(), INT_MIN, INT_MAX));
    return fallback;
}

void KeyValueStore::set_int(std::string_view key, int value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else if (!(it->second.is_number_integer() && it->second == value)) {
        // JSON compares 5.0 equal to 5, so without the type test a stored 5.0 would stay and
        // get_int() would keep returning the fallback.
        it->second = value;
    } else {
        return;
    }
    m_dirty = true;
}

bool KeyValueStore::has_key(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void KeyValueStore::remove_key(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

bool KeyValueStore::save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values) doc[key] = value;
    const std::string text = doc.dump() + "\n";
    if (m_keep_old) {
        std::error_code ec;
        // symlink_status looks at the link itself, so a dangling link still counts as present and
        // is moved aside.
        if (std::filesystem::exists(std::filesystem::symlink_status(m_file, ec))) {
            std::filesystem::path aside = move_aside(m_file, "unreadable");
            if (aside.empty()) {
                log_error("cannot save the key-value store to " + m_file.string() +
                          ": the unreadable store there could not be moved aside");
                // m_keep_old stays set, so the next save tries the move again.
                return false;
            }
            log_warning("key-value store: the unreadable " + m_file.string() + " is kept as " +
                        aside.string());
        }
        m_keep_old = false;
    }
    std::string why;
    if (!replace_file(m_file, text, why)) {
        log_error("cannot save the key-value store to " + m_file.string() + ": " + why);
        return false;
    }
    // Cleared only once the file is replaced; a failed save leaves the changes marked unsaved.
    m_dirty = false;
    return true;
}

} // namespace engine
