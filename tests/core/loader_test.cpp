// SPDX-License-Identifier: MIT
// The scene loader: repeats, parents, and refusing bad files with a message that says where.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/scene_loader.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace loader_ns {

// Has one field for each kind of value these tests put in a scene file: numbers, a flag, text, a
// vector, a colour, references to an object and to a component, and a list.
class tuned : public Component {
public:
    int count = 0;
    float speed = 1;
    bool flag = false;
    std::string word;
    Vec3 offset{};
    Color tint{};
    // Can point at an object in the scene or at a template; the tests use both.
    Ref<SceneObject> target;
    // Names a component through the object that holds it, so it can fail in two ways: the object
    // lacks the component, or the component is of another class.
    Ref<tuned> peer;
    std::vector<float> values;
    // The strings are the keys a scene file uses and the names that appear in error messages, so
    // renaming one means changing the expected texts below.
    static void describe(ClassInfo& c) {
        c.field("count", &tuned::count)
            .field("speed", &tuned::speed)
            .field("flag", &tuned::flag)
            .field("word", &tuned::word)
            .field("offset", &tuned::offset)
            .field("tint", &tuned::tint)
            .field("target", &tuned::target)
            .field("peer", &tuned::peer)
            .field("values", &tuned::values);
    }
};
// Makes the class known to the loader by its bare name: the scenes write "tuned" without the
// namespace.
ONESCREEN_COMPONENT(tuned);

// Exists only to be the wrong target of a "peer" reference.
class other_kind : public Component {};
ONESCREEN_COMPONENT(other_kind);

// A public tuning value beside the component's own state.
class stateful : public Component {
public:
    float speed = 1;
    // Gives both private fields values that differ from their defaults, so a dump shows whether
    // the component has started. The + 1 matters because the frame count is still 0 in the first
    // frame, which would look like a field that was not set.
    void on_start() override {
        seen = runtime().frame_count() + 1;
        last.emplace(7);
    }
    static void describe(ClassInfo& c) {
        // Both kinds of field show up in a dump, but a private one is refused in a scene file and
        // is not carried over to a copy.
        c.field("speed", &stateful::speed)
            .private_field("seen", &stateful::seen)
            .private_field("last", &stateful::last);
    }

private:
    std::int64_t seen = 0;
    // Empty until the start, which the dump writes as null.
    std::optional<int> last;
};
ONESCREEN_COMPONENT(stateful);

} // namespace loader_ns

using loader_ns::tuned;

// Loads one scene that uses each kind of field, then checks that the values, the paths and both
// references arrive as written.
TEST(SceneLoader, FieldsRepeatsAndParents) {
    Game g;
    g.load(R"({"objects": [
      {"name": "disc", "repeat": {"count": 28, "step": [0, 0, 1.5], "rotate": [0, 10, 0]},
       "components": [{"class": "tuned", "count": 3}]},
      {"name": "holder"},
      {"name": "late", "parent": "holder", "position": [1, 0, 0], "children": [{"name": "leaf"}]},
      {"name": "x", "components": [{"class": "tuned", "speed": 2.5, "flag": true, "word": "hi",
        "offset": [1, 2, 3], "tint": "#ff000080", "target": {"object": "holder/late/leaf"},
        "peer": {"component": "tuned", "object": "disc_28"}, "values": [1, 2.5]}]}]})");
    // A repeated object is named by number, from disc_1 to disc_28, and no plain "disc" remains.
    EXPECT_EQ(g.rt.find("disc"), nullptr);
    ASSERT_NE(g.rt.find("disc_28"), nullptr);
    // The first copy stays at the start, so copy 28 has moved 27 steps: 27 * 1.5 = 40.5.
    EXPECT_EQ(g.rt.find("disc_28")->position(), (Vec3{0, 0, 40.5f}));
    // The third copy has turned two steps of 10 degrees.
    EXPECT_NEAR(g.rt.find("disc_3")->euler_angles().y, 20, 1e-3f);
    // "late" names its parent by key while "leaf" is nested under it; both ways must end up in the
    // same path.
    EXPECT_NE(g.rt.find("holder/late/leaf"), nullptr);
    auto* t = g.obj("x").get_component<tuned>();
    EXPECT_EQ(t->speed, 2.5f);
    EXPECT_TRUE(t->flag);
    EXPECT_EQ(t->word, "hi");
    EXPECT_EQ(t->offset, (Vec3{1, 2, 3}));
    // The last two digits of the colour are the alpha: hex 80 is 128, so about 0.502 of 255.
    EXPECT_NEAR(t->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(t->target.get(), g.rt.find("holder/late/leaf"));
    // The reference must hold the component of that very copy and not one from another disc.
    EXPECT_EQ(t->peer.get(), g.rt.find("disc_28")->get_component<tuned>());
    EXPECT_EQ(t->values, (std::vector<float>{1, 2.5f}));
}

// Each case is a text that check must refuse without a running game. The message has to say where
// the fault is, so the expected part usually names the object, the component and the field.
TEST(SceneLoader, RefusesBadFilesWithAClearMessage) {
    struct Case {
        const char* name;
        const char* json;
        const char* message; // part of the error
    };
    // Three of the numbers fail at different stages. 1e12 does not fit an int; 1e300 is a valid
    // double but too large for a float; 1e999 overflows a double as well, so only the file name is
    // expected of its message. The malformed text is reported at 2:14, which is the second comma,
    // since lines and columns count from 1.
    const Case cases[] = {
        {"empty file", "", "empty scene file"},
        {"malformed JSON", "{\"objects\": [\n{\"name\": \"a\",,}]}", "test.json:2:14: bad JSON"},
        {"not an object", "[1, 2]", "a scene file holds a JSON object"},
        {"unknown top-level key", R"({"objectz": []})", "unknown top-level key 'objectz'"},
        {"object without a name", R"({"objects": [{"tag": "x"}]})", "non-empty \"name\""},
        {"unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})",
         "object 'a': unknown key 'colour'"},
        {"unknown class", R"({"objects": [{"name": "a", "components": [{"class": "nope"}]}]})",
         "object 'a', component 'nope': unknown component class"},
        {"unknown field",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "sped": 1}]}]})",
         "object 'a', component 'tuned', field 'sped': unknown field"},
        {"wrong type",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "speed": "fast"}]}]})",
         "object 'a', component 'tuned', field 'speed': expected a number"},
        {"fraction for an int",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "count": 1.5}]}]})",
         "field 'count': expected an integer"},
        {"huge int",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "count": 1e12}]}]})",
         "field 'count'"},
        {"huge float",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "speed": 1e300}]}]})",
         "field 'speed': number out of range"},
        {"overflowing float", R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})",
         "test.json"},
        {"short vector", R"({"objects": [{"name": "a", "position": [1, 2]}]})",
         "object 'a', position: expected [x, y, z]"},
        {"dangling reference",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "target": {"object": "b"}}]}]})",
         "field 'target': no object 'b'"},
        {"reference to a missing component",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned",
             "peer": {"component": "tuned", "object": "b"}}]}, {"name": "b"}]})",
         "field 'peer': object 'b' has no tuned"},
        {"reference to a component of the wrong class",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned",
             "peer": {"component": "other_kind", "object": "b"}}]},
             {"name": "b", "components": [{"class": "other_kind"}]}]})",
         "field 'peer': a other_kind is not a tuned"},
        {"parenting cycle",
         R"({"objects": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})",
         "parenting cycle"},
        {"parent of itself", R"({"objects": [{"name": "a", "parent": "a"}]})", "parenting cycle"},
        {"duplicate siblings", R"({"objects": [{"name": "a"}, {"name": "a"}]})",
         "two objects have this path"},
        {"repeat count zero", R"({"objects": [{"name": "a", "repeat": {"count": 0}}]})",
         "count must be 1 to"},
        {"repeat count huge", R"({"objects": [{"name": "a", "repeat": {"count": 100000000}}]})",
         "count must be 1 to"},
        {"bad colour",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "tint": "#zz0000"}]}]})",
         "field 'tint'"},
        {"list item of the wrong type",
         R"({"objects": [{"name": "a", "components": [{"class": "tuned", "values": [1, "x"]}]}]})",
         "field 'values': item 1: expected a number"},
        {"layer out of range", R"({"objects": [{"name": "a", "layer": 40}]})", "layers run from 0"},
        {"unknown template", R"({"objects": [{"name": "a", "components": [{"class": "tuned",
             "target": {"template": "enemy"}}]}]})",
         "no template 'enemy'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a message from one case cannot satisfy the next.
        std::string err;
        auto plan = SceneLoader::check(c.json, "test.json", err);
        EXPECT_FALSE(plan.has_value());
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // rfind with position 0 can match only at the very start, so this is a test for a prefix.
        EXPECT_EQ(err.rfind("test.json", 0), 0u) << "the message starts with the file: " << err;
    }
}

// The line and column of the offending value lead the message, also inside a shared file,
// and values a physics library cannot take are refused before it sees them.
TEST(SceneLoader, ErrorsNameTheLineAndColumnAndOutOfRangeValues) {
    // Here the expected text mostly begins with the file, line and column, so the exact layout of
    // each JSON text matters.
    struct Case {
        const char* name;
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {"field on its own line",
         "{\"objects\": [\n  {\"name\": \"a\", \"components\": [\n    {\"class\": \"tuned\",\n"
         "     \"speed\": \"fast\"}]}]}",
         "test.json:4:15: object 'a', component 'tuned', field 'speed': expected a number"},
        {"unknown class",
         "{\"objects\": [{\"name\": \"a\",\n \"components\": [{\"class\": \"nope\"}]}]}",
         "test.json:2:27: object 'a', component 'nope'"},
        {"position near the float limit",
         "{\"objects\": [\n{\"name\": \"a\", \"position\": [0, 1e38, 0]}]}",
         "test.json:2:27: object 'a', position: 1e+38 is out of range"},
        {"repeat walking out of range",
         R"({"objects": [{"name": "a", "repeat": {"count": 3, "step": [600000, 0, 0]}}]})",
         "object 'a', repeat, step: copy 3 lands out of range"},
        {"gallery without columns",
         R"({"objects": [{"name": "g", "components": [{"class": "scene_gallery", "columns": 0}]}]})",
         "field 'columns': 0 is out of range (1 to 64)"},
        {"2D box as wide as the universe",
         R"({"objects": [{"name": "b", "components": [{"class": "RigidBody2D"},
             {"class": "BoxCollider2D", "size": [1, 1e30]}]}]})",
         "test.json:2:49: object 'b', component 'BoxCollider2D', field 'size': 1e+30 is out of "
         "range"},
        {"3D sphere radius", R"({"objects": [{"name": "s", "components": [
             {"class": "SphereCollider", "radius": 1e20}]}]})",
         "field 'radius': 1e+20 is out of range"},
        {"3D mass", R"({"objects": [{"name": "s", "components": [
             {"class": "RigidBody", "mass": 1e30}]}]})",
         "field 'mass': 1e+30 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(SceneLoader::check(c.json, "test.json", err).has_value());
        // Searches the whole message, since some of the cases give only the part that names the
        // field.
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }

    // A fault inside an included file names that file and its line.
    std::string dir = testing_support::temp_dir("lines");
    testing_support::write_file(dir + "/shared/hud.json",
                                "{\"objects\": [\n\n  {\"name\": \"hud\", \"layer\": 99}]}");
    std::string err;
    // The last argument is the folder that includes are looked up in. The message must name the
    // shared file and not lvl.json, although lvl.json is the text being checked.
    EXPECT_FALSE(SceneLoader::check(R"({"include": ["shared/hud.json"], "objects": []})",
                                    "lvl.json", err, dir)
                     .has_value());
    EXPECT_NE(err.find("shared/hud.json:3:28: object 'hud', layer"), std::string::npos) << err;
}

// A load that fails must change nothing: neither the objects nor the name of the active scene.
TEST(SceneLoader, RefusedFileLeavesTheRunningSceneAlone) {
    Game g;
    g.load(R"({"objects": [{"name": "keep_me"}]})");
    std::string err;
    // The first component is valid and the second is not, so a loader that built objects while
    // reading would have begun the change before it found the fault.
    EXPECT_FALSE(g.rt.load_scene_text("bad", R"({"objects": [{"name": "a", "components":
        [{"class": "tuned"}, {"class": "nope"}]}]})",
                                      &err));
    EXPECT_NE(g.rt.find("keep_me"), nullptr);
    EXPECT_EQ(g.rt.active_scene_name(), "test");
}

TEST(SceneLoader, DeepAndWideFilesDoNotCrash) {
    std::string deep = R"({"objects": [)";
    // Objects past the nesting limit, within the limit of lists and objects in a file.
    for (int i = 0; i < 100; ++i) deep += R"({"name": "n", "children": [)";
    // Closes every list and object, so the text is well-formed JSON and its depth is the one
    // reason to refuse it.
    for (int i = 0; i < 100; ++i) deep += "]}";
    deep += "]}";
    std::string err;
    EXPECT_FALSE(SceneLoader::check(deep, "deep.json", err).has_value());
    EXPECT_NE(err.find("nested too deep"), std::string::npos) << err;

    // Nothing but opening brackets, both far too deep and unfinished. Either fault may be
    // reported, so only the file name at the start is checked.
    std::string garbage(5000, '[');
    EXPECT_FALSE(SceneLoader::check(garbage, "g.json", err).has_value());
    EXPECT_EQ(err.rfind("g.json", 0), 0u);
}

// Works with real files: a scene folder with a shared part, two scenes that must fail to load, and
// a sound.
TEST(SceneLoader, SharedFilesAndResources) {
    std::string dir = testing_support::temp_dir("shared");
    testing_support::write_file(dir + "/shared/panels.json", R"({"templates": {"panel": {}},
        "objects": [{"name": "hud", "components": [{"class": "tuned", "count": 4}]}]})");
    testing_support::write_file(dir + "/lvl.json", R"({"include": ["shared/panels.json"],
        "objects": [{"name": "x", "components": [{"class": "tuned",
                     "target": {"template": "panel"}, "peer": {"component": "tuned", "object": "hud"}}]}]})");
    // The included file already has a template named "panel", so this second definition is the
    // clash.
    testing_support::write_file(
        dir + "/twice.json", R"({"include": ["shared/panels.json"], "templates": {"panel": {}}})");
    // The path climbs out of the scene folder, which an include may not do.
    testing_support::write_file(dir + "/escape.json", R"({"include": ["../lvl.json"]})");
    // Four bytes are enough, because the lookup only needs the file to exist and does not play it.
    testing_support::write_file(dir + "/sounds/beep.wav", "RIFF");
    Game g(dir);
    std::string err;
    ASSERT_TRUE(g.rt.load_scene_now("lvl", &err)) << err;
    EXPECT_EQ(g.rt.roots().front()->name(), "hud") << "shared objects come first";
    // The reference holds the template itself and not a copy made from it.
    EXPECT_TRUE(g.obj("x").get_component<tuned>()->target->is_template());
    EXPECT_FALSE(g.rt.load_scene_now("twice", &err));
    EXPECT_NE(err.find("template 'panel' is defined twice"), std::string::npos) << err;
    EXPECT_FALSE(g.rt.load_scene_now("escape", &err));
    EXPECT_NE(err.find("not a .json file inside the scenes folder"), std::string::npos) << err;
    // The list is sorted and also has the two scenes that failed to load, so listing does not
    // check them. The file in the shared folder is not a scene and does not appear.
    EXPECT_EQ(g.rt.scene_names(), (std::vector<std::string>{"escape", "lvl", "twice"}));

    // The extensions are alternatives: there is no beep.ogg, so the .wav file is the one found.
    EXPECT_EQ(g.rt.resource_path("sounds", "beep", {".ogg", ".wav"}), dir + "/sounds/beep.wav");
    EXPECT_EQ(g.rt.resource_path("sounds", "nope", {".wav"}), "");
    // lvl.json does exist one folder up from sounds, so the empty result comes from refusing the
    // path and not from a file that could not be found.
    EXPECT_EQ(g.rt.resource_path("sounds", "../lvl", {".json"}), "");
}

TEST(SceneLoader, PrivateFieldsAreDumpedButNotSetByScenesNorCopied) {
    Game g;
    std::string err;
    // Setting "seen" from a scene is an error and is not quietly skipped; the message says that
    // the field is private.
    EXPECT_FALSE(g.rt.load_scene_text(
        "test", R"({"objects": [{"name": "a", "components": [{"class": "stateful", "seen": 3}]}]})",
        &err));
    EXPECT_NE(err.find("object 'a', component 'stateful', field 'seen': private"),
              std::string::npos)
        << err;

    g.load(R"({"templates": {"model": {"name": "model", "components": [{"class": "stateful"}]}},
               "objects": [{"name": "a", "components": [{"class": "stateful", "speed": 2}]}]})");
    // Takes a new dump on every call, so the values are those of the moment, and looks only at the
    // first component of the object. The result is returned by value because the dump ends with
    // the call.
    auto fields_of = [&](const std::string& path) {
        const Json dump = g.rt.dump();
        for (auto& o : dump["objects"])
            if (o["path"] == path) return o["components"][0]["fields"];
        // An unknown path marks the test as failed and gives a null value, so the comparison that
        // follows fails too and does not read something absent.
        ADD_FAILURE() << "no " << path;
        return Json();
    };
    // No frame has run yet, so on_start has not been called and the private fields still have
    // their defaults, while speed is already 2 from the file.
    EXPECT_EQ(fields_of("a"), (Json{{"speed", 2.0}, {"seen", 0}, {"last", nullptr}}));
    g.step();
    // The first frame starts the component while the frame count is 0, hence 0 + 1.
    EXPECT_EQ(fields_of("a")["seen"], 1);
    EXPECT_EQ(fields_of("a")["last"], 7);
    // A copy of a started object takes its tuning, and starts its own state afresh.
    SceneObject* copy = g.rt.instantiate(g.obj("a"));
    // The new name gives the copy its own path in the dump, so fields_of cannot pick up the
    // original.
    copy->set_name("copy");
    // Checked before the copy has had a frame. speed is 2 and not the class default of 1, so
    // tuning is copied, while seen and last are back at their defaults although the original holds
    // 1 and 7.
    EXPECT_EQ(fields_of("copy"), (Json{{"speed", 2.0}, {"seen", 0}, {"last", nullptr}}));
}
