// SPDX-License-Identifier: MIT
// Bounded work from any file: scene files past a limit are refused with file, line and column
// before anything recurses or multiplies; spawns past one are refused with an engine error
// while the game plays on; touches past a hand's fingers are ignored.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>

#include "engine/core/files.hpp"
#include "engine/core/limits.hpp"
#include "engine/core/scene_loader.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

// Also builds JSON lists below: seven copies of an entry with its comma, then one without, make
// eight entries and no trailing comma.
std::string times(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// A root, then `n` objects each naming the one before as its "parent", one a line.
std::string parent_chain(size_t n) {
    std::string s = "{\"objects\": [\n{\"name\": \"o0\"}";
    for (size_t i = 1; i <= n; ++i)
        s += ",\n{\"name\": \"o" + std::to_string(i) + "\", \"parent\": \"o" +
             std::to_string(i - 1) + "\"}";
    return s + "]}";
}

} // namespace

TEST(Limits, SceneFilesPastALimitAreRefusedWithTheirPlace) {
    struct Case {
        const char* name;
        std::string json;
        std::string message;
    };
    const size_t deep = limits::json_depth;
    // Each expected column is that of the first bracket past the limit of 256. In the first case
    // the outer object is level 1 and six characters come before the lists, so the 256th '[' is
    // level 257 at column 6 + 256 = 262. Each nested object takes six characters, so the 257th
    // starts at 256 x 6 + 1 = 1537. The repeats ask for 200 x 200 = 40 000 copies of b, twice the
    // limit, though neither count is large by itself.
    const Case cases[] = {
        // One past the nesting limit, and far past it (a recursive walk would overflow).
        {"lists one level too deep", "{\"x\": " + std::string(deep, '[') + "]}",
         "test.json:1:" + std::to_string(6 + deep) + ": lists and objects nested deeper than 256"},
        {"40 000 nested lists", "\n" + std::string(40000, '['),
         "test.json:2:257: lists and objects nested deeper than 256"},
        {"40 000 nested objects", times("{\"a\": ", 40000), "test.json:1:1537: lists and objects"},
        {"nesting inside strings does not count",
         "{\"x\": \"" + std::string(400, '[') + "\", \"y\": " + std::string(deep + 1, '{'),
         "test.json:1:" + std::to_string(415 + deep) + ": lists and objects nested deeper"},
        {"repeats nested in repeats multiply",
         R"({"objects": [{"name": "a", "repeat": {"count": 200},
  "children": [{"name": "b", "repeat": {"count": 200}}]}]})",
         "test.json:2:16: object 'b': the scene makes more than 20000 objects"},
        {"parent chain one level too deep", parent_chain(limits::object_depth + 1),
         "test.json:67:1: object 'o65': objects nested too deep (more than 64 levels"},
        {"parent chain of 10 000", parent_chain(10000), "test.json:67:1: object 'o65'"},
        {"a layer deep inside a pair",
         "{\"physics\": {\"ignore_layers\": [[" + std::string(200, '[') + std::string(200, ']') +
             ", 1]]}}",
         "test.json:1:31: physics: ignore_layers: a layer is a whole number 0..31, not a list"},
        {"file too large", std::string(limits::scene_file_bytes + 1, ' ') + "{}",
         "test.json:1:1: larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = std::chrono::steady_clock::now();
        std::string err;
        EXPECT_FALSE(SceneLoader::check(c.json, "test.json", err).has_value());
        // Only a part of the message is compared, so a case may leave out its tail.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // The bound is generous for a slow machine, yet fails if a refusal comes only after the
        // work has multiplied.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }

    // At the limits themselves the files load.
    std::string err;
    // The chain has 65 objects, but o64 is 64 links below o0, which is still allowed; one link
    // more is the refused case above.
    EXPECT_TRUE(SceneLoader::check(parent_chain(limits::object_depth), "ok.json", err)) << err;
    // 100 copies of a, each with 199 of b, make 100 + 100 x 199 = 20 000 objects, exactly the
    // limit.
    EXPECT_TRUE(SceneLoader::check(R"({"objects": [{"name": "a", "repeat": {"count": 100},
        "children": [{"name": "b", "repeat": {"count": 199}}]}]})",
                                   "ok.json", err))
        << err;
}

TEST(Limits, IncludeFaultsNameTheEntryAndFanOutIsBounded) {
    std::string dir = testing_support::temp_dir("includes");
    testing_support::write_file(dir + "/shared/empty.json", R"({"objects": []})");
    testing_support::write_file(dir + "/shared/seven.json", R"({"objects": [7]})");
    testing_support::write_file(dir + "/shared/one.json", R"({"objects": [{"name": "b"}]})");
    // Opening a FIFO for reading normally blocks until a writer comes, and none ever does here. A
    // loader that opened it like a plain file would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir + "/shared/pipe.json").c_str(), 0600), 0);
    std::string many = "[";
    for (size_t i = 0; i <= limits::includes; ++i)
        many += std::string(i ? ",\n" : "") + "\"shared/empty.json\"";
    many += "]";
    struct Case {
        const char* name;
        std::string json;
        std::string message;
    };
    // A fault is placed in the file that holds it: a bad include entry or scene object in
    // lvl.json, a bad shared object in the shared file, with that file's own line and column.
    const Case cases[] = {
        {"missing file",
         "{\"objects\": [],\n \"include\": [\"shared/empty.json\", \"shared/no.json\"]}",
         "lvl.json:2:35: include: cannot read 'shared/no.json'"},
        {"a FIFO is not waited on", "{\"include\": [\"shared/pipe.json\"]}",
         "lvl.json:1:14: include: cannot read 'shared/pipe.json': not a regular file"},
        {"outside the folder", "{\"include\": [\n  \"../x.json\"]}",
         "lvl.json:2:3: include: '../x.json' is not a .json file"},
        {"not a list", "{\"include\": 3}", "lvl.json:1:13: include: expected a list"},
        {"one file too many", "{\"include\": " + many + "}",
         "lvl.json:65:1: include: more than 64 shared files in one scene"},
        {"a scene object that is not an object, beside an include",
         "{\"include\": [\"shared/one.json\"],\n \"objects\": [{\"name\": \"a\"}, 7]}",
         "lvl.json:2:29: objects: an object is a JSON object"},
        {"a shared object that is not an object", "{\"include\": [\"shared/seven.json\"]}",
         "shared/seven.json:1:14: objects: an object is a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(SceneLoader::check(c.json, "lvl.json", err, dir).has_value());
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    // Fanning out through shared files counts every file read: 8 x 8 x 8 stops at the 65th.
    testing_support::write_file(dir + "/shared/f2.json", "{\"include\": [" +
                                                             times("\"shared/empty.json\",", 7) +
                                                             "\"shared/empty.json\"]}");
    testing_support::write_file(dir + "/shared/f1.json", "{\"include\": [" +
                                                             times("\"shared/f2.json\",", 7) +
                                                             "\"shared/f2.json\"]}");
    std::string err;
    EXPECT_FALSE(SceneLoader::check("{\"include\": [" + times("\"shared/f1.json\",", 7) +
                                        "\"shared/f1.json\"]}",
                                    "lvl.json", err, dir)
                     .has_value());
    // Counted depth first, one f1 and seven f2 with eight empties each make 1 + 7 x 9 = 64 files;
    // counted level by level, 8 + 7 x 8 = 64. Either way the 65th is an entry in f1.json, so the
    // fault is placed there.
    EXPECT_NE(err.find("shared/f1.json:1:"), std::string::npos) << err;
    EXPECT_NE(err.find("more than 64 shared files"), std::string::npos) << err;
}

TEST(Limits, SpawnsPastALimitAreRefusedAndTheGamePlaysOn) {
    // A repeater whose model is itself doubles the objects at every repeat.
    Game g;
    g.load(R"({"objects": [{"name": "nozzle", "components": [
        {"class": "showcase_repeat", "model": {"object": "nozzle"}, "interval": 0.01}]}]})");
    // Thirty frames are half a second, or fifty intervals of 0.01. Twelve doublings already give
    // 4096 objects, so there is ample time to reach both the limit per frame and the limit on
    // objects alive.
    for (int i = 0; i < 30; ++i) {
        g.step();
        ASSERT_LE(g.rt.all_objects().size(), limits::objects_alive);
    }
    EXPECT_GT(g.log.count(LogLevel::error, "spawn of 'nozzle' refused: 5000 objects made in one "
                                           "frame at most"),
              0);
    EXPECT_GT(g.log.count(LogLevel::error, "spawn of 'nozzle' refused: 20000 objects alive"), 0);
    // One line for the first refusal of a frame, one counting the others.
    EXPECT_LE(g.log.count(LogLevel::error, ""), 2 * 30);
    EXPECT_GT(g.log.count(LogLevel::error, "more spawns refused in this frame"), 0);
    // Refusing a spawn must not cost the model itself its life.
    EXPECT_NE(g.rt.find("nozzle"), nullptr);

    // Nesting made at run time stops at the same depth as in scene files.
    Game h;
    h.load(R"({"objects": [{"name": "root"}]})");
    SceneObject* at = h.rt.find("root");
    // Leaves at 64 levels below root, the deepest place allowed, so any child of it is one too
    // deep.
    for (size_t i = 0; i < limits::object_depth; ++i) at = h.rt.create_object("n", at);
    EXPECT_THROW(h.rt.create_object("n", at), std::runtime_error);
    EXPECT_THROW(h.rt.instantiate(*h.rt.find("root"), at), std::runtime_error);
    SceneObject* loose = h.rt.create_object("loose");
    h.rt.create_object("kid", loose);
    // The new parent is at level 63, so loose alone would fit at 64, but its kid would land at 65.
    // The check has to count the whole subtree being moved. This refusal is logged rather than
    // thrown, and loose stays a root.
    loose->set_parent(at->parent());
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_EQ(h.log.count(LogLevel::error, "objects nest 64 levels deep at most"), 1);
    // The refused calls left the existing chain as it was.
    EXPECT_EQ(at->path(), "root" + times("/n", limits::object_depth));
}

TEST(Limits, TouchesPastTheFingersOfAHandAreIgnoredUntilOneLifts) {
    Game g;
    g.load(R"({"objects": []})");
    // All of these arrive before a single step, so the cost of a flood within one frame is what
    // gets timed.
    for (int id = 0; id < 100000; ++id) g.rt.input().touch_event(id, TouchPhase::began, {1, 1});
    auto start = std::chrono::steady_clock::now();
    g.step(30);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(g.rt.input().touch_count(), static_cast<int>(limits::touches));
    g.rt.input().touch_event(0, TouchPhase::ended, {1, 1});
    // Finger 0 lifts in this same frame but still holds its place until the frame is over, so 500
    // is dropped, not queued for later.
    g.rt.input().touch_event(500, TouchPhase::began, {2, 2}); // still one too many
    g.step();
    g.rt.input().touch_event(501, TouchPhase::began, {2, 2});
    g.step();
    // Stops the test here if the count is wrong, since back() on an empty list would be undefined.
    ASSERT_EQ(g.rt.input().touch_count(), static_cast<int>(limits::touches));
    EXPECT_EQ(g.rt.input().touches().back().id, 501);
}

TEST(Files, ControlCharactersAreEscapedAndOtherTextKept) {
    // Newline, tab and return become two visible characters, so the text stays on one line; other
    // control bytes become \x and two hex digits. The C1 controls, U+0080 to U+009F, are escaped
    // byte by byte even when validly encoded, and U+00A0 just after them is kept. Bytes that form
    // no complete character are escaped too, such as \xe6\x97, the first two of the three bytes of
    // 日.
    const std::pair<std::string, std::string> cases[] = {
        {"plain text, é and 日本", "plain text, é and 日本"},
        {"\x1b[2J\a\x7f", "\\x1b[2J\\x07\\x7f"},
        {"two\nlines\tand\r", "two\\nlines\\tand\\r"},
        {"C1 \xc2\x9b and \xc2\xa0", "C1 \\xc2\\x9b and \xc2\xa0"}, // CSI escaped, NBSP kept
        {"lone \x9b, cut \xe6\x97", "lone \\x9b, cut \\xe6\\x97"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(escape_controls(in), out);
}
