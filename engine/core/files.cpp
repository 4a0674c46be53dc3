// SPDX-License-Identifier: MIT
#include "engine/core/files.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// A page's files live in memory; the page copies them into the browser's storage when told
// that one changed (web/index.html), so a save is kept as soon as it is made.
EM_JS(void, page_files_changed, (), {
    if (Module.onescreenFilesChanged) Module.onescreenFilesChanged();
});
#endif

namespace engine {

namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

bool write_all(int fd, std::string_view data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Syncing the directory makes a rename itself survive a power cut, not just a kill.
void sync_directory(const std::filesystem::path& dir) {
    Fd d{::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd >= 0) ::fsync(d.fd);
}

// A save killed between making its temporary file and renaming it leaves that file behind:
// those older than any save takes are removed (regular files only, never a link).
void remove_stale_temporaries(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string prefix = path.filename().string() + ".tmp-";
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    for (auto it =
             fs::directory_iterator(path.parent_path().empty() ? "." : path.parent_path(), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code e;
        if (it->symlink_status(e).type() == fs::file_type::regular &&
            fs::last_write_time(it->path(), e) < old && !e)
            fs::remove(it->path(), e);
    }
}

} // namespace

ReadStatus read_regular_file(const std::filesystem::path& path, std::size_t max_bytes,
                             std::string& r_text, std::string& r_error) {
    r_text.clear();
    r_error.clear();
    // Non-blocking, so a FIFO or a device at the path cannot stall the open.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) {
        if (errno == ENOENT) return ReadStatus::missing;
        r_error = std::strerror(errno);
        return ReadStatus::unreadable;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        r_error = std::strerror(errno);
        return ReadStatus::unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        r_error = "not a regular file";
        return ReadStatus::not_regular;
    }
    auto too_large = [&] {
        r_error = "larger than " + std::to_string(max_bytes) + " bytes";
        r_text.clear();
        return ReadStatus::too_large;
    };
    if (static_cast<unsigned long long>(st.st_size) > max_bytes) return too_large();
    r_text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            r_error = std::strerror(errno);
            r_text.clear();
            return ReadStatus::unreadable;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (r_text.size() + static_cast<std::size_t>(n) > max_bytes) return too_large();
        r_text.append(buf, static_cast<std::size_t>(n));
    }
    return ReadStatus::ok;
}

bool replace_file(const std::filesystem::path& path, std::string_view text, std::string& r_error) {
    const std::filesystem::path dir = path.parent_path();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    // mkstemp opens with O_CREAT | O_EXCL: a fresh name, never an existing file or link.
    std::string temp = path.string() + ".tmp-XXXXXX";
    Fd f{::mkostemp(temp.data(), O_CLOEXEC)};
    if (f.fd < 0) {
        r_error = std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(f.fd, 0644) == 0 && write_all(f.fd, text) && ::fsync(f.fd) == 0;
    const int closed = ::close(f.fd);
    f.fd = -1;
    ok = ok && closed == 0 && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        r_error = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    sync_directory(dir);
    remove_stale_temporaries(path);
#ifdef __EMSCRIPTEN__
    page_files_changed();
#endif
    return true;
}

bool append_file(const std::filesystem::path& path, std::string_view text, std::string& r_error) {
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    Fd f{::open(path.c_str(),
                O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                0644)};
    struct stat st {};
    bool ok = f.fd >= 0 && ::fstat(f.fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        r_error = "not a regular file";
        return false;
    }
    // One write() per call on an O_APPEND file: lines never interleave, even across processes.
    ok = ok && ::write(f.fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
         ::fdatasync(f.fd) == 0;
    if (!ok) r_error = std::strerror(errno);
#ifdef __EMSCRIPTEN__
    if (ok) page_files_changed();
#endif
    return ok;
}

std::filesystem::path move_aside(const std::filesystem::path& path, std::string_view tag) {
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path to = path.string() + "." + std::string(tag) + "-" + std::to_string(n);
        // link() fails on an existing name, so nothing already there is replaced.
        if (::link(path.c_str(), to.c_str()) == 0) {
            if (::unlink(path.c_str()) != 0) {
                ::unlink(to.c_str());
                return {};
            }
            sync_directory(path.parent_path());
            return to;
        }
        if (errno == EEXIST) continue;
        // Directories and file systems without hard links: a rename that replaces nothing.
        if (!std::filesystem::exists(std::filesystem::symlink_status(to)) &&
            ::rename(path.c_str(), to.c_str()) == 0)
            return to;
        return {};
    }
    return {};
}

std::size_t json_too_deep(std::string_view text, std::size_t max_depth) {
    std::size_t depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > max_depth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

std::string line_column(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, start = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') ++line, start = i + 1;
    return std::to_string(line) + ":" + std::to_string(offset - start + 1);
}

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto hex = [&](unsigned char c) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\n')
                out += "\\n";
            else if (c == '\t')
                out += "\\t";
            else if (c == '\r')
                out += "\\r";
            else if (c < 0x20 || c == 0x7f)
                hex(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // Well-formed UTF-8 passes whole, but for the C1 controls (U+0080 to U+009F); a byte
        // that starts no well-formed sequence is escaped (a lone 0x9b is a terminal's CSI).
        const std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        bool ok = n > 0 && n <= 4 && c < 0xf5 && i + n <= text.size();
        for (std::size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (ok && n == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0) ok = false;
        if (!ok) {
            hex(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace engine
