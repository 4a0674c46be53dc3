// SPDX-License-Identifier: MIT
// The persistent key-value store of integers. Values live in memory until save(), which
// replaces the file in one step (a new file is written and synced, then renamed over the old
// one), so a crash or a kill at any moment leaves either the old or the new store on disk,
// never a mix. The file is JSON: {"highscore": 12}. Values the game does not read as integers
// (text, fractions, integers past int) are kept as they were, saved back unchanged. A file
// that exists but cannot be read is never written over: the first save moves it aside.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class KeyValueStore {
public:
    /// File name of the store inside the data directory.
    static constexpr const char* k_file_name = "store.json";

    /// Opens the store kept in `file` (read now if it exists; a missing file is an empty store,
    /// an unreadable or corrupt one is logged as a warning and treated as empty, and is moved
    /// aside to `file` + ".unreadable-N" by the first save, which logs where it went).
    explicit KeyValueStore(std::filesystem::path file);

    /// The value under `key`, or `fallback` when there is none or it is not an integer; an
    /// integer past int's range reads as int's nearest bound.
    int get_int(std::string_view key, int fallback = 0) const;
    /// Sets a value in memory; save() makes it persistent.
    void set_int(std::string_view key, int value);
    bool has_key(std::string_view key) const;
    void remove_key(std::string_view key);
    /// Changes not saved yet.
    bool dirty() const { return m_dirty; }

    /// Writes the whole store to its file atomically, creating the directory if needed.
    /// Returns false (and logs an error) when the file cannot be written; memory is kept.
    bool save();

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::map<std::string, nlohmann::json, std::less<>> m_values;
    bool m_dirty = false;
    /// The file on disk could not be read: it is moved aside before it is replaced.
    bool m_keep_old = false;
};

} // namespace engine
