// SPDX-License-Identifier: MIT
#include "engine/services/key_value_store.hpp"

#include "engine/core/log.hpp"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace engine {
namespace {

// Keeps integers in memory and mirrors them to a JSON file. The constructor reads the file once,
// later calls work on the map and raise m_dirty on a real change, and save() writes everything out
// and clears the flag. The two helpers carry a save through short writes and down to the directory
// entry.
bool write_all(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            // A signal interrupted the call before any byte was written, so the same range is
            // tried again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing the directory makes the rename itself survive a power cut, not just a kill.
void sync_directory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file) : m_file(std::move(file)) {
    if (m_file.empty()) return;
    std::ifstream in(m_file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object,
    // so one check covers both bad JSON and a wrong top-level type.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!doc.is_object()) {
        log_warning("key-value store " + m_file.string() + " is unreadable; starting empty");
        return;
    }
    for (const auto& [key, value] : doc.items()) {
        // Entries of other types are skipped, so the next save() drops them from the file.
        if (value.is_number_integer()) m_values[key] = value.get<int>();
    }
}

int KeyValueStore::get_int(std::string_view key, int fallback) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void KeyValueStore::set_int(std::string_view key, int value) {
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        m_values.emplace(std::string(key), value);
    } else if (it->second != value) {
        it->second = value;
    } else {
        // Setting the value already held leaves the dirty flag as it was.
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

    const std::filesystem::path dir = m_file.parent_path();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    std::filesystem::path temp = m_file;
    // The temporary file sits beside the target because a rename cannot cross file systems.
    temp += ".new";

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        // The data must be on disk before the rename, or a power cut could leave the new name on
        // incomplete content.
        ok = write_all(fd, text) && ::fsync(fd) == 0;
        // close comes first in the condition so that the descriptor is released even after a
        // failed write.
        ok = ::close(fd) == 0 && ok;
    }
    if (ok) ok = ::rename(temp.c_str(), m_file.c_str()) == 0;
    if (!ok) {
        log_error("cannot save the key-value store to " + m_file.string() + ": " +
                  std::strerror(errno));
        return false;
    }
    sync_directory(dir);
    m_dirty = false;
    return true;
}

} // namespace engine
