// SPDX-License-Identifier: MIT
// Reading and writing the files a player, a scene author or another program may have left in
// the way: only regular files are read, none past a size, and writes never follow a name or a
// link found in place.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/limits.hpp"

namespace engine {

enum class ReadStatus { ok, missing, unreadable, not_regular, too_large };

/// Reads the whole regular file at `path`, at most `max_bytes` of it. Never blocks on a FIFO
/// or a device. `r_error` says why it failed (empty on ok and on missing).
ReadStatus read_regular_file(const std::filesystem::path& path, std::size_t max_bytes,
                             std::string& r_text, std::string& r_error);

/// Replaces `path` with `text` in one step: written to a fresh name in the same folder
/// (`path` + ".tmp-XXXXXX", made exclusively, so no name or link found there is followed),
/// synced, then renamed over it. False with `r_error` set on failure; the old file is then
/// untouched. Such names older than a minute, left by a save that was killed, are removed.
bool replace_file(const std::filesystem::path& path, std::string_view text, std::string& r_error);

/// Appends `text` in one write, creating the file; a link at `path` is refused.
bool append_file(const std::filesystem::path& path, std::string_view text, std::string& r_error);

/// Moves `path` to a name beside it that nothing has (`path` + "." + `tag` + "-N"); the new
/// path, or empty when it could not be moved.
std::filesystem::path move_aside(const std::filesystem::path& path, std::string_view tag);

/// Where the first list or object nesting deeper than `max_depth` opens in `text` (its byte
/// offset), or npos. Text inside strings is skipped; the text need not be valid JSON.
std::size_t json_too_deep(std::string_view text, std::size_t max_depth = limits::json_depth);

/// "line:column" (1-based) of a byte offset.
std::string line_column(std::string_view text, std::size_t offset);

/// Text from a file made safe for a terminal: control characters (C0, DEL, C1) and bytes of
/// malformed UTF-8 as \n, \t, \r or \xHH; other text, UTF-8 included, as it is.
std::string escape_controls(std::string_view text);

} // namespace engine
