// SPDX-License-Identifier: MIT
#include "engine/input/input_script.hpp"

#include "engine/core/files.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Succeeds only when strtod consumes the whole word, so "1.5x" and an empty string fail. It reads
// "inf" and "nan" as numbers, which the isfinite test then refuses. `out` may have been written
// even when the result is false.
bool parse_double(const std::string& s, double& out) {
    if (s.empty()) return false;
    // strtod sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

// Reads through a double, so "2.0" and "1e3" pass as 2 and 1000 while "1.5" fails. The range test
// must come before the cast, because converting a double that does not fit an int is undefined.
bool parse_int(const std::string& s, int& out) {
    double d;
    if (!parse_double(s, d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) return false;
    out = static_cast<int>(d);
    return true;
}

struct EventSyntax {
    const char* name;
    ScriptEvent::Kind kind;
    // One letter per argument, so the string's length is also the number of arguments the event
    // takes.
    const char* args; // k = key, n = integer, x/y = coordinates, s = name
};
constexpr EventSyntax k_syntax[] = {
    {"key_down", ScriptEvent::Kind::key_down, "k"},
    {"key_up", ScriptEvent::Kind::key_up, "k"},
    {"key_tap", ScriptEvent::Kind::key_tap, "k"},
    {"pointer_down", ScriptEvent::Kind::pointer_down, "xy"},
    {"pointer_move", ScriptEvent::Kind::pointer_move, "xy"},
    {"pointer_up", ScriptEvent::Kind::pointer_up, "xy"},
    {"mouse_down", ScriptEvent::Kind::mouse_down, "n"},
    {"mouse_up", ScriptEvent::Kind::mouse_up, "n"},
    {"mouse_delta", ScriptEvent::Kind::mouse_delta, "xy"},
    {"touch_down", ScriptEvent::Kind::touch_down, "nxy"},
    {"touch_move", ScriptEvent::Kind::touch_move, "nxy"},
    {"touch_up", ScriptEvent::Kind::touch_up, "nxy"},
    {"click", ScriptEvent::Kind::click, "s"},
    {"quit", ScriptEvent::Kind::quit, ""},
};

} // namespace

// Stops at the first bad line and returns no partial script. Text with no events gives an empty
// script, which is not an error.
std::optional<InputScript> parse_input_script(const std::string& text, const std::string& file,
                                              std::string& r_error) {
    InputScript script;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    // Captures line_no by reference, so a message names the line being read when it fails.
    auto fail = [&](const std::string& what) {
        r_error = file + ":" + std::to_string(line_no) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        ++line_no;
        // The cut is made anywhere in the line, so a click NAME cannot hold a '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // Blank and comment lines are skipped after being counted, which keeps reported numbers
        // equal to those in the file.
        if (w.empty()) continue;

        ScriptEvent e;
        // Kept for ScriptPlayer, which can find a click target missing only while the run plays.
        e.line = line_no;
        if (!parse_double(w[0], e.t) || e.t < 0) return fail("bad time '" + w[0] + "'");
        if (w.size() < 2) return fail("missing event after the time");
        const EventSyntax* syntax = nullptr;
        for (auto& s : k_syntax)
            if (w[1] == s.name) syntax = &s;
        if (!syntax) return fail("unknown event '" + w[1] + "'");
        e.kind = syntax->kind;
        std::string args = syntax->args;
        if (e.kind == ScriptEvent::Kind::click) {
            if (w.size() < 3) return fail("click needs a NAME");
            // A name may hold spaces: take the rest of the line.
            std::string rest;
            // Words are joined with single spaces, so "click Big   Door" looks for "Big Door".
            for (size_t i = 2; i < w.size(); ++i) rest += (i > 2 ? " " : "") + w[i];
            e.target = rest;
        } else {
            // The time and the event name are the first two words: "1 touch_down 0 10 20" has five
            // words, leaving three for "nxy".
            if (w.size() - 2 != args.size())
                return fail(w[1] + " takes " + std::to_string(args.size()) + " argument" +
                            (args.size() == 1 ? "" : "s"));
            for (size_t i = 0; i < args.size(); ++i) {
                const std::string& a = w[i + 2];
                double d;
                switch (args[i]) {
                case 'k':
                    if (auto k = key_from_name(a)) {
                        e.key = *k;
                    } else {
                        return fail("unknown key '" + a + "'");
                    }
                    break;
                case 'n':
                    // Negative ids are refused; -1 is the id of the mouse pointer, which a touch
                    // must not share.
                    if (!parse_int(a, e.id) || e.id < 0) return fail("bad number '" + a + "'");
                    if ((e.kind == ScriptEvent::Kind::mouse_down ||
                         e.kind == ScriptEvent::Kind::mouse_up) &&
                        e.id > 2)
                        return fail("mouse button must be 0, 1 or 2");
                    break;
                case 'x':
                case 'y':
                    if (!parse_double(a, d) || std::fabs(d) > 1e7)
                        return fail("bad coordinate '" + a + "'");
                    (args[i] == 'x' ? e.point.x : e.point.y) = static_cast<float>(d);
                    break;
                }
            }
        }
        script.events.push_back(std::move(e));
    }
    // Lines may come in any time order, but ScriptPlayer walks the list once and stops at the
    // first event not yet due. Stability keeps a key_down ahead of a key_up written below it with
    // the same time.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return script;
}

std::optional<InputScript> load_input_script(const std::string& path, std::string& r_error) {
    // Only a regular file of bounded size: `--input /dev/zero` or a FIFO is refused at once.
    std::string text, why;
    if (read_regular_file(path, limits::script_file_bytes, text, why) != ReadStatus::ok) {
        r_error = path + ":0: cannot read the input script" + (why.empty() ? "" : ": " + why);
        return std::nullopt;
    }
    return parse_input_script(text, path, r_error);
}

} // namespace engine
