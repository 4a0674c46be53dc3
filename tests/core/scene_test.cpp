// SPDX-License-Identifier: MIT
// Scene objects, components, moments, handles, templates, destruction and scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace probe_ns {

// Shared by every probe in the process, so its order shows how the moments of different objects
// interleave. It outlives a test, which is why the fixture clears it.
std::vector<std::string> g_trace;

/// Records every moment it gets as "name:moment".
class probe : public Component {
public:
    // Filled from the scene JSON and used as the prefix of each trace line; a probe without one
    // traces as ":create".
    std::string label;
    Ref<SceneObject> target;
    Ref<probe> other;
    std::vector<Ref<SceneObject>> list;
    int frames = 0;
    // One value for the whole class, so it survives scene loads and carries over from test to test
    // unless reset.
    static int counter;

    void note(const char* m) { g_trace.push_back(label + ":" + m); }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_physics_step() override { note("physics"); }
    void on_frame() override {
        ++frames;
        note("frame");
    }
    void on_late_frame() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
    void poke() { note("poke"); }

    // The strings given here are the keys used from outside: scene JSON sets fields by them,
    // dump() prints them and call_operation() looks up "poke" by its name.
    static void describe(ClassInfo& c) {
        c.field("label", &probe::label)
            .field("target", &probe::target)
            .field("other", &probe::other)
            .field("list", &probe::list)
            .field("frames", &probe::frames)
            .static_field("counter", &probe::counter)
            .operation("poke", &probe::poke);
    }
};
int probe::counter = 0;
ONESCREEN_COMPONENT(probe);

/// Reads its target's name every frame: the missing-reference path.
class reader : public Component {
public:
    Ref<SceneObject> target;
    std::string seen;
    // Goes up after the name was read, so it counts the frames in which the target could be
    // reached.
    int reads = 0;
    // The throw leaves before the increment; a frame with a bad reference therefore adds an error
    // line and no read.
    void on_frame() override {
        seen = target->name(); // throws when missing or destroyed
        ++reads;
    }
    static void describe(ClassInfo& c) {
        c.field("target", &reader::target).field("reads", &reader::reads);
    }
};
ONESCREEN_COMPONENT(reader);

} // namespace probe_ns

using probe_ns::g_trace;
using probe_ns::probe;
using probe_ns::reader;

namespace {

// Picks one probe's moments out of the shared trace, in order and without the prefix: "a:create"
// gives "create" for label "a". The colon is part of the match, so asking for "y" does not also
// return the lines of "y2".
std::vector<std::string> only(const std::string& label) {
    std::vector<std::string> out;
    for (auto& t : g_trace)
        if (t.rfind(label + ":", 0) == 0) out.push_back(t.substr(label.size() + 1));
    return out;
}

// Gives each test its own Game, and resets the two values that live outside it: the trace and the
// probe's static counter.
class SceneTree : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        probe::counter = 0; // a class-wide value one test sets must not reach the next
    }
    Game g;
};

} // namespace

TEST_F(SceneTree, HelloWorld) {
    g.load(R"({"objects": [{"name": "cube", "position": [1, 2, 3],
                 "components": [{"class": "probe", "label": "a"}]}]})");
    g.step(2);
    SceneObject& cube = g.obj("cube");
    EXPECT_EQ(cube.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(cube.get_component<probe>()->frames, 2);
    EXPECT_EQ(g.rt.active_scene_name(), "test");
}

TEST_F(SceneTree, MomentsRunInFrameOrder) {
    g.load(R"({"objects": [{"name": "a", "components": [{"class": "probe", "label": "a"}]},
                           {"name": "b", "components": [{"class": "probe", "label": "b"}]}]})");
    // Every object of the scene is created before any component starts.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable"}));
    g_trace.clear();
    g.step(1, 0.02f); // exactly one fixed step
    // Each moment goes through all objects before the next moment begins, so b starts before a
    // gets its physics step. Within one moment the objects keep the order of the scene file.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:start", "b:start", "a:physics", "b:physics",
                                                 "a:frame", "b:frame", "a:late", "b:late"}));
    g_trace.clear();
    // This call marks the object and no more. It still gets its frame and late moments below, and
    // its disable and destroy come after every object's late moment.
    g.rt.destroy(g.obj("a"));
    EXPECT_NE(g.rt.find("a"), nullptr) << "destruction waits for the end of the frame";
    // The frame before used up its 0.02 s in one fixed step, so 0.001 s is far too short for
    // another.
    g.step(1, 0.001f); // no physics step in this frame
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a:frame", "b:frame", "a:late", "b:late",
                                                 "a:disable", "a:destroy"}));
    EXPECT_EQ(g.rt.find("a"), nullptr);
}

TEST_F(SceneTree, InactiveObjectsAndDisabledComponentsWait) {
    g.load(R"({"objects": [
        {"name": "off", "active": false, "components": [{"class": "probe", "label": "off"}]},
        {"name": "on", "components": [{"class": "probe", "label": "dis", "enabled": false}]}]})");
    // Three frames of 1/60 s make 0.05 s: two physics steps, with about 0.01 s left in the
    // accumulator. The next two single frames then hold exactly one physics step each, as the
    // lists below expect. Another frame count here could change that.
    g.step(3);
    EXPECT_TRUE(only("off").empty()) << "an inactive object is not created yet";
    // A disabled component differs from an inactive object: it is created with the scene, and just
    // its enable and start wait.
    EXPECT_EQ(only("dis"), (std::vector<std::string>{"create"}));

    g.obj("off").set_active(true);
    g.obj("on").get_component<probe>()->set_enabled(true);
    g.step(1);
    // The trace was not cleared, so both probes end with the same list by different ways. "off"
    // gets its create now, while the create of "dis" dates from the load.
    const std::vector<std::string> first = {"create",  "enable", "start",
                                            "physics", "frame",  "late"};
    EXPECT_EQ(only("off"), first);
    EXPECT_EQ(only("dis"), first);

    g_trace.clear();
    // Both switches happen between two frames, yet both leave their moment in the trace: they are
    // not merged into no change. There is no second create either.
    g.obj("off").set_active(false);
    g.obj("off").set_active(true);
    g.step(1);
    EXPECT_EQ(only("off"),
              (std::vector<std::string>{"disable", "enable", "physics", "frame", "late"}))
        << "start runs once only";
    bool saw_event = false;
    // Searches the whole list for the switch to false, so neither the event for the later switch
    // to true nor any other event disturbs the check.
    for (auto& e : g.events)
        if (e["type"] == "set_active" && e["object"] == "off" && e["value"] == false)
            saw_event = true;
    EXPECT_TRUE(saw_event);
}

TEST_F(SceneTree, ChildInactiveUnderInactiveParent) {
    g.load(R"({"objects": [{"name": "p", "active": false, "children": [
        {"name": "c", "components": [{"class": "probe", "label": "c"}]}]}]})");
    g.step();
    EXPECT_TRUE(only("c").empty());
    // The child's own flag stays true while its parent is off; the second query also takes the
    // ancestors into account, and that one decides whether the probe is created.
    EXPECT_TRUE(g.rt.find("p/c")->active_self());
    EXPECT_FALSE(g.rt.find("p/c")->active_in_hierarchy());
    g.obj("p").set_active(true);
    g.step();
    EXPECT_EQ(only("c").front(), "create");
}

TEST_F(SceneTree, MissingReferenceIsLoggedAndTheFrameGoesOn) {
    // r1 has no target and stands before r2, so r2's reads show that the exception thrown in r1
    // does not stop the components after it.
    g.load(R"({"objects": [
        {"name": "t"},
        {"name": "r1", "components": [{"class": "reader"}]},
        {"name": "r2", "components": [{"class": "reader", "target": {"object": "t"}}]}]})");
    g.step(2);
    // One error line for each of the two frames: the report is repeated, not given once per
    // reference.
    EXPECT_EQ(g.log.count(LogLevel::error, "missing reference in object 'r1', component "
                                           "'reader', field 'target'"),
              2);
    EXPECT_EQ(g.obj("r2").get_component<reader>()->reads, 2) << "the rest of the frame runs";

    g.rt.destroy(g.obj("t"));
    g.step(1); // still there during this frame
    EXPECT_EQ(g.obj("r2").get_component<reader>()->reads, 3);
    // The target went away at the end of the last frame. The read now fails with the "destroyed"
    // message, which is distinct from "missing" for a reference that was never set, and the count
    // stays at 3.
    g.step(1);
    EXPECT_EQ(g.obj("r2").get_component<reader>()->reads, 3);
    EXPECT_EQ(g.log.count("destroyed reference in object 'r2', component 'reader', field 'target'"),
              1);
}

TEST_F(SceneTree, TransformsAndParenting) {
    g.load(R"({"objects": [{"name": "p", "position": [10, 0, 0], "rotation": [0, 90, 0],
                            "scale": [2, 2, 2], "children": [{"name": "c", "position": [0, 0, 1]}]},
                           {"name": "q", "position": [0, 5, 0]}]})");
    SceneObject& p = g.obj("p");
    SceneObject& c = g.obj("p/c");
    // The local (0, 0, 1) is doubled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
    // moved by (10, 0, 0), which gives (12, 0, 0).
    EXPECT_EQ(c.position(), (Vec3{12, 0, 0})) << "scaled, turned, then moved by the parent";
    EXPECT_NEAR(c.euler_angles().y, 90, 1e-3f);

    c.set_position({10, 0, 4});
    // The same way backwards: the world offset from the parent is (0, 0, 4), undoing the turn
    // gives (-4, 0, 0) and undoing the scale gives (-2, 0, 0).
    EXPECT_EQ(c.local_position(), (Vec3{-2, 0, 0}));

    // The distance is in world units: the object moves by 1, not by 2, although its parent has
    // scale 2.
    c.translate({0, 0, 1}); // along its own forward, which is world +x
    EXPECT_EQ(c.position(), (Vec3{11, 0, 4}));
    c.translate({0, 0, 1}, Space::world);
    EXPECT_EQ(c.position(), (Vec3{11, 0, 5}));

    SceneObject& q = g.obj("q");
    Vec3 before = c.position();
    // With true the world position is kept and the local one is worked out anew: (11, 0, 5) under
    // a parent at (0, 5, 0) becomes (11, -5, 5).
    c.set_parent(&q, true);
    EXPECT_EQ(c.position(), before);
    EXPECT_EQ(c.path(), "q/c");
    EXPECT_EQ(g.rt.find("q/c"), &c);
    c.set_parent(&p, false);
    // Local values stay, so the world placement moves with the new parent.
    EXPECT_EQ(c.local_position(), (before - Vec3{0, 5, 0}));
    // A path given to an object's find starts below that object, so here it is "c" and not "p/c".
    EXPECT_EQ(p.find("c"), &c);

    p.rotate({0, -90, 0});
    EXPECT_NEAR(p.euler_angles().y, 0, 1e-3f);
    p.rotate({0, 1, 0}, 45, Space::world);
    EXPECT_NEAR(p.euler_angles().y, 45, 1e-3f);

    LogCapture cap;
    // c is a child of p again at this point, so the move would close a loop. It is refused with
    // one logged line and p stays a root.
    p.set_parent(&c); // its own descendant
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(cap.count("cycle"), 1);
}

TEST_F(SceneTree, TemplateCopiesPointAtTheirOwnParts) {
    g.load(R"({
      "templates": {"enemy": {"tag": "enemy", "components": [
          {"class": "probe", "label": "e", "target": {"template": "enemy/gun"},
           "other": {"component": "probe", "template": "enemy/gun"},
           "list": [{"template": "enemy"}, {"object": "base"}]}],
        "children": [{"name": "gun", "components": [{"class": "probe", "label": "g"}]}]}},
      "objects": [{"name": "base"},
                  {"name": "spawner", "components": [{"class": "probe", "label": "s",
                                                      "target": {"template": "enemy"}}]}]})");
    // A reference to a template resolves to the template object itself, not to a copy;
    // instantiate() takes that object as its model.
    SceneObject* model = g.obj("spawner").get_component<probe>()->target.get();
    ASSERT_TRUE(model->is_template());
    EXPECT_TRUE(only("e").empty()) << "a template gets no moments";

    SceneObject* a = g.rt.instantiate(*model, {1, 0, 0}, Quat::identity());
    // A second copy is needed to tell "its own part" from "some copy's part": the two guns must be
    // different objects.
    SceneObject* b = g.rt.instantiate(*model, {2, 0, 0}, Quat::identity());
    // No start yet: as with objects of a scene file, it waits for the next frame.
    EXPECT_EQ(only("e"), (std::vector<std::string>{"create", "enable", "create", "enable"}))
        << "a copy is created at once";
    auto* pa = a->get_component<probe>();
    // References that pointed into the template are turned to the matching part of the copy. This
    // covers an object, a component and, just below, an element of a list that names the
    // template's root.
    EXPECT_EQ(pa->target.get(), a->find("gun"));
    EXPECT_EQ(pa->other.get(), a->find("gun")->get_component<probe>());
    EXPECT_EQ(pa->list[0].get(), a);
    EXPECT_EQ(pa->list[1].get(), &g.obj("base")) << "references outside the template stay";
    EXPECT_EQ(pa->label, "e");
    EXPECT_EQ(a->tag(), "enemy");
    EXPECT_NE(a->find("gun"), b->find("gun"));
    EXPECT_EQ(b->position(), (Vec3{2, 0, 0}));
    g.step();
    EXPECT_EQ(pa->frames, 1);
    // The frame reached the copy but not the model, whose count stays at 0.
    EXPECT_EQ(model->get_component<probe>()->frames, 0);
}

TEST_F(SceneTree, DelayedDestructionUsesGameTime) {
    g.load(R"({"objects": [{"name": "x"}]})");
    g.rt.destroy(g.obj("x"), 0.5f);
    // Set after the request was made, and it still stretches the delay: 0.5 s of game time now
    // takes 1 s of real time.
    g.rt.set_time_scale(0.5f);
    g.run_for(0.9);
    EXPECT_NE(g.rt.find("x"), nullptr) << "0.45 s of game time so far";
    // 1.1 s of real time in all, which is 0.55 s of game time and past the 0.5 s asked for.
    g.run_for(0.2);
    EXPECT_EQ(g.rt.find("x"), nullptr);
}

// Asked every frame, a delayed destruction is still one request: the first time holds, and the
// object and the component each get one destroy moment.
TEST_F(SceneTree, RepeatedAndDelayedDestroysAreOneRequestEach) {
    g.load(R"({"objects": [
        {"name": "x", "components": [{"class": "probe", "label": "x"}]},
        {"name": "y", "components": [{"class": "probe", "label": "y"},
                                     {"class": "probe", "label": "y2"}]}]})");
    SceneObject& x = g.obj("x");
    probe* y = g.obj("y").get_component<probe>();
    // The first requests make x due at 1.0 s and y at 0.75 s. Were each call to restart the delay,
    // the last one, made at about 0.48 s, would put y off to about 1.23 s.
    for (int i = 0; i < 30; ++i) { // 0.5 s
        g.rt.destroy(x, 1.0f);
        g.rt.destroy(*y, 0.75f);
        g.step();
    }
    EXPECT_EQ(g.rt.pending_destroys(), 2u);
    g.rt.destroy(x, 0.25f); // sooner: that one holds now
    // Ends at about 0.8 s. Both are due at 0.75 s by then: x through the sooner request and y
    // through its first one. The old time of x, 1.0 s, is not reached, so its end proves that the
    // sooner request won.
    g.run_for(0.3);
    EXPECT_EQ(g.rt.find("x"), nullptr);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "x:destroy"), 1);
    EXPECT_EQ(only("y").back(), "destroy"); // 0.75 s after the first request
    EXPECT_NE(g.rt.find("y"), nullptr);
    EXPECT_EQ(g.obj("y").get_components<probe>().size(), 1u);
    EXPECT_NE(only("y2").back(), "destroy"); // the other component stays
    EXPECT_EQ(g.rt.pending_destroys(), 0u);

    // An object already marked: asking again, delayed or not, changes nothing.
    SceneObject& yo = g.obj("y");
    g.rt.destroy(yo);
    g.rt.destroy(yo, 2.0f);
    g.rt.destroy(yo);
    // An object marked for the end of this frame is not counted as pending, and the delayed
    // request made after the mark adds no entry.
    EXPECT_EQ(g.rt.pending_destroys(), 0u);
    g.step();
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "y2:destroy"), 1);
}

// Look-ups go through indexes kept as objects enter and leave the scene and as their names,
// tags and parents change: each change must show.
TEST_F(SceneTree, FindByNameAndTagFollowEveryChange) {
    g.load(R"({"templates": {"shot": {"name": "shot", "tag": "bullet"}},
               "objects": [{"name": "a", "tag": "enemy", "children": [{"name": "b", "tag": "enemy"}]},
                           {"name": "c", "tag": "enemy", "active": false}]})");
    EXPECT_EQ(g.rt.find_with_tag("enemy"), &g.obj("a"));
    // a and its child b: the tag look-up is not limited to root objects.
    EXPECT_EQ(g.rt.find_all_with_tag("enemy").size(), 2u); // c is inactive
    EXPECT_EQ(g.rt.find_with_tag("bullet"), nullptr);      // templates are not in the scene
    std::vector<SceneObject*> shots;
    for (int i = 0; i < 1000; ++i) shots.push_back(g.rt.instantiate(*g.rt.find_template("shot")));
    // With many objects of one name, the one made first is returned.
    EXPECT_EQ(g.rt.find("shot"), shots.front());
    EXPECT_EQ(g.rt.find_all_with_tag("bullet").size(), 1000u);
    for (int i = 0; i < 999; ++i) g.rt.destroy(*shots[std::size_t(i)]);
    // Objects already marked are passed over when another one has the same name. A marked object
    // that is alone with its name is still found until the frame ends, as MomentsRunInFrameOrder
    // expects.
    EXPECT_EQ(g.rt.find("shot"), shots.back()); // the others are on their way out
    g.step();
    EXPECT_EQ(g.rt.find_all_with_tag("bullet"), std::vector<SceneObject*>{shots.back()});
    // a, c and the last shot; b does not count because it is a child.
    EXPECT_EQ(g.rt.roots().size(), 3u);

    SceneObject& a = g.obj("a");
    SceneObject& b = g.obj("a/b");
    // The old name must stop matching at once, and the paths of the children change along with it.
    a.set_name("boss");
    EXPECT_EQ(g.rt.find("a"), nullptr);
    EXPECT_EQ(g.rt.find("boss/b"), &b);
    // b leaves a before a is destroyed further down, which is why it can still be found after
    // that.
    b.set_parent(nullptr);
    b.set_name("minion");
    EXPECT_EQ(g.rt.find("minion"), &b);
    a.set_tag("friend");
    // a has a new tag and c is still inactive, so b is the one left to find.
    EXPECT_EQ(g.rt.find_with_tag("enemy"), &b);
    EXPECT_EQ(g.rt.find_with_tag("friend"), &a);
    g.obj("c").set_active(true);
    EXPECT_EQ(g.rt.find_all_with_tag("enemy").size(), 2u);
    g.rt.destroy(a);
    g.step();
    EXPECT_EQ(g.rt.find("boss"), nullptr);
    EXPECT_EQ(g.rt.find_with_tag("friend"), nullptr);
    EXPECT_EQ(g.rt.find("minion"), &b);
    SceneObject* made = g.rt.create_object("made", &b);
    made->set_tag("bullet");
    EXPECT_EQ(g.rt.find("minion/made"), made);
    // The last shot and the new child; the tag was given after creation and still counts.
    EXPECT_EQ(g.rt.find_all_with_tag("bullet").size(), 2u);
}

// Lines logged on another thread (the audio thread) reach the sinks on the main thread, at the
// start of the next frame.
TEST_F(SceneTree, LinesLoggedOnAnotherThreadArriveOnTheMainThread) {
    g.load(R"({"objects": []})");
    std::vector<std::thread::id> threads;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // ends.
    int id = Log::add_sink([&](LogLevel, const std::string& m) {
        if (m.find("from the mixer") != std::string::npos)
            threads.push_back(std::this_thread::get_id());
    });
    std::thread other([] {
        for (int i = 0; i < 3; ++i) log_warning("from the mixer " + std::to_string(i));
    });
    // Joined before the count, so all three lines have been logged by then. The 0 below therefore
    // means that they are held back, not that the thread was slow.
    other.join();
    EXPECT_EQ(g.log.count("from the mixer"), 0);
    g.step();
    Log::remove_sink(id);
    EXPECT_EQ(g.log.count(LogLevel::warning, "from the mixer"), 3);
    ASSERT_EQ(threads.size(), 3u);
    for (auto t : threads) EXPECT_EQ(t, std::this_thread::get_id());
    // The lines keep the order in which they were logged.
    EXPECT_EQ(g.log.lines().back().message, "from the mixer 2");
}

TEST_F(SceneTree, SceneLoadIsDeferredAndKeepsKeptObjectsAndStatics) {
    std::string dir = testing_support::temp_dir("scenes");
    testing_support::write_file(dir + "/one.json", R"({"objects": [
        {"name": "a", "components": [{"class": "probe", "label": "a"}]},
        {"name": "k", "keep": true, "components": [{"class": "probe", "label": "k"}]}]})");
    testing_support::write_file(dir + "/two.json", R"({"objects": [{"name": "b"}]})");
    // A second Game that takes its scenes from the directory, where "one" stands for one.json. It
    // writes to the same trace as the fixture's own.
    Game h(dir);
    std::string err;
    // This call loads at once and reports through err, whereas load_scene() below leaves the
    // running scene in place until the next step.
    ASSERT_TRUE(h.rt.load_scene_now("one", &err)) << err;
    h.step();
    // Set in the old scene together with the time scale and gravity: the static must come through
    // the load, the other two must not.
    probe::counter = 7;
    h.rt.set_time_scale(0.5f);
    h.rt.set_gravity({0, -20, 0});
    h.rt.load_scene("two");
    EXPECT_EQ(h.rt.active_scene_name(), "one");
    EXPECT_NE(h.rt.find("a"), nullptr);
    h.step();
    EXPECT_EQ(h.rt.active_scene_name(), "two");
    EXPECT_EQ(h.rt.find("a"), nullptr);
    EXPECT_NE(h.rt.find("k"), nullptr);
    EXPECT_NE(h.rt.find("b"), nullptr);
    EXPECT_EQ(only("a").back(), "destroy");
    EXPECT_NE(only("k").back(), "destroy");
    EXPECT_EQ(probe::counter, 7) << "a class no game declared is left alone";
    EXPECT_EQ(h.rt.time_scale(), 1) << "the engine's settings are the scene's";
    EXPECT_EQ(h.rt.gravity(), (Vec3{0, -9.81f, 0}));

    h.rt.load_scene("missing");
    // The name is looked up when the load is carried out, so the failure shows as a log line
    // during this step.
    h.step();
    EXPECT_EQ(h.rt.active_scene_name(), "two") << "a failed load leaves the scene running";
    EXPECT_EQ(h.log.count("no scene named 'missing'"), 1);
}

TEST_F(SceneTree, OperationsByNameAndDump) {
    g.load(R"({"objects": [{"name": "x", "components": [{"class": "probe", "label": "x",
                            "target": {"object": "x"}}]}]})");
    auto* p = g.obj("x").get_component<probe>();
    EXPECT_TRUE(g.rt.call_operation(*p, "poke"));
    EXPECT_EQ(only("x").back(), "poke");
    // An unknown name is answered with false and one log line; nothing is thrown.
    EXPECT_FALSE(g.rt.call_operation(*p, "nope"));
    EXPECT_EQ(g.log.count("has no operation 'nope'"), 1);

    Json d = g.rt.dump();
    EXPECT_EQ(d["scene"], "test");
    auto& comp = d["objects"][0]["components"][0];
    EXPECT_EQ(comp["class"], "probe");
    EXPECT_EQ(comp["fields"]["label"], "x");
    // A reference is dumped as the name of its object, not as a nested object. That matters here,
    // since x refers to itself.
    EXPECT_EQ(comp["fields"]["target"], "x");
    EXPECT_EQ(d["statics"]["probe"]["counter"], 0);
}

TEST_F(SceneTree, RuntimeAddedComponentsAndComponentDestruction) {
    g.load(R"({"objects": [{"name": "x"}]})");
    auto* p = static_cast<probe*>(g.obj("x").add_component("probe"));
    ASSERT_NE(p, nullptr);
    // Set after the component was added, so only("added") sees the moments from here on.
    p->label = "added";
    g.step();
    EXPECT_EQ(p->frames, 1);
    g.rt.destroy(*p);
    g.step();
    // The object outlives its component. From this step on p must not be used any more, and the
    // test reads the component through the object instead.
    EXPECT_EQ(g.obj("x").get_component<probe>(), nullptr);
    EXPECT_EQ(only("added").back(), "destroy");
    auto* typed = g.obj("x").add_component<probe>();
    EXPECT_EQ(typed->class_name(), "probe");
    EXPECT_EQ(g.obj("x").get_component<probe>(), typed);
    LogCapture cap;
    EXPECT_EQ(g.obj("x").add_component("no_such_class"), nullptr);
    EXPECT_EQ(cap.count("no component class 'no_such_class'"), 1);
}

TEST_F(SceneTree, TransformVersionsTellWhetherAnObjectMayHaveMoved) {
    g.load(R"({"objects": [{"name": "p", "children": [{"name": "c"}]}, {"name": "q"}]})");
    SceneObject& p = g.obj("p");
    SceneObject& c = g.obj("p/c");
    // The checks below compare for equal or not equal and rely on no order or step size of the
    // versions.
    auto seen = c.world_transform_version();
    g.step(2);
    EXPECT_EQ(c.world_transform_version(), seen) << "nothing moved";
    p.translate({1, 0, 0});
    EXPECT_NE(c.world_transform_version(), seen) << "a parent's move moves the child";
    // Read again after each change; otherwise an earlier change would make the later checks pass
    // by itself.
    seen = c.world_transform_version();
    c.set_parent(&g.obj("q"));
    EXPECT_NE(c.world_transform_version(), seen);
    seen = c.world_transform_version();
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and without it the list would have no common element type.
    for (auto set : {+[](SceneObject& o) {
                         o.set_local_scale({2, 2, 2});
                     },
                     +[](SceneObject& o) { o.set_rotation(Quat::euler(0, 30, 0)); },
                     +[](SceneObject& o) {
                         o.set_position({0, 1, 0});
                     }}) {
        set(c);
        EXPECT_NE(c.world_transform_version(), seen);
        seen = c.world_transform_version();
    }
}

TEST_F(SceneTree, WatchedObjectsAreListedOnceWhenTheyOrAnAncestorMove) {
    g.load(R"({"objects": [{"name": "p", "children": [{"name": "c", "components": [
                               {"class": "probe"}]}]},
                           {"name": "q"}, {"name": "r", "components": [{"class": "probe"}]}]})");
    SceneObject& p = g.obj("p");
    SceneObject& c = g.obj("p/c");
    SceneObject& q = g.obj("q");
    SceneObject& r = g.obj("r");
    Component& on_c = *c.get_component<probe>();
    // Taking the list also empties it, so each call returns what changed since the one before. An
    // object destroyed in between leaves a null entry, written here as "(gone)".
    auto take = [&] {
        std::vector<std::string> names;
        for (SceneObject* o : g.rt.take_moved()) names.push_back(o ? o->name() : "(gone)");
        return names;
    };
    using V = std::vector<std::string>;
    q.set_position({1, 0, 0});
    EXPECT_EQ(take(), V{}) << "nothing watched";
    // The component identifies the watch when it is removed later, and the number is handed back
    // unchanged as the kind.
    c.watch_placement(on_c, 7);
    EXPECT_EQ(take(), V{"c"}) << "a new watcher gets a first look";
    ASSERT_EQ(c.placement_watchers_here().size(), 1u);
    EXPECT_EQ(c.placement_watchers_here()[0].kind, 7);
    p.translate({1, 0, 0});
    p.rotate({0, 10, 0});
    c.set_local_scale({2, 2, 2});
    q.set_layer(3);
    // p has no watcher of its own and is listed for the watched child below it. Its two moves make
    // one entry.
    EXPECT_EQ(take(), (V{"p", "c"})) << "each once, in order, the unwatched left out";

    c.set_parent(&q);
    p.translate({1, 0, 0});
    q.set_layer(4);
    // c is listed for its new parent and q for its layer, so a layer change counts as well as a
    // move. p is left out since nothing below it is watched any more.
    EXPECT_EQ(take(), (V{"c", "q"})) << "the watch moved with the child";
    r.watch_placement(*r.get_component<probe>(), 7);
    r.set_position({0, 2, 0});
    // r is moved and then destroyed before the list is taken, which makes its entry outlive the
    // object.
    g.rt.destroy(r);
    g.step(1);
    EXPECT_EQ(take(), V{"(gone)"});

    // A watcher writing back its own pose lists the object only for what is watched below.
    q.set_watched_pose({0, 3, 0}, Quat{});
    EXPECT_EQ(take(), V{"q"}) << "c is watched under q";
    // The last watch below q goes away, so q's count, which takes in its descendants, falls to 0
    // and neither object is listed after the moves that follow.
    c.unwatch_placement(on_c);
    EXPECT_EQ(q.placement_watchers(), 0);
    c.set_position({5, 0, 0});
    q.set_watched_pose({0, 4, 0}, Quat{});
    EXPECT_EQ(take(), V{});
    // Not being listed does not mean that nothing happened: the pose itself was still applied.
    EXPECT_NEAR(q.position().y, 4, 1e-6f);
}
