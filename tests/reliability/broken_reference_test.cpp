// SPDX-License-Identifier: MIT
// Every shipped scene survives one of its game components' references being broken during
// play: the object it names is destroyed, the frame loop runs on, and what the component can
// no longer read is an engine error in the log, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/core/registry.hpp"
#include "support/test_support.hpp"

using namespace engine;
using testing_support::Game;

namespace {

struct Broken {
    std::string holder; ///< "object path: class.field"
    SceneObject* target = nullptr;
};

bool is_within(const SceneObject* o, const SceneObject* maybe_ancestor) {
    for (; o; o = o->parent())
        if (o == maybe_ancestor) return true;
    return false;
}

// The first object reference of a game component (in scene order) that names another live
// object, which is neither the holder's own object nor one of its ancestors.
Broken first_reference(const Runtime& rt) {
    Broken found;
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        for (auto& c : o.components()) {
            const ClassInfo* info = Registry::get().find(c->class_name());
            if (!info || info->engine_class) continue;
            for (const FieldInfo& f : info->fields) {
                if (f.type_name != "object reference") continue;
                Json path = f.dump(*c);
                if (!path.is_string()) continue;
                SceneObject* t = rt.find(path.get<std::string>());
                if (!t || is_within(&o, t)) continue;
                found = {o.path() + ": " + std::string(c->class_name()) + "." + f.name, t};
                return true;
            }
        }
        for (SceneObject* ch : o.children())
            if (walk(*ch)) return true;
        return false;
    };
    for (SceneObject* r : rt.roots())
        if (walk(*r)) break;
    return found;
}

} // namespace

TEST(BrokenReferences, EveryShippedSceneRunsOnWithOneReferenceDestroyed) {
    std::string dir = testing_support::source_dir() + "/scenes";
    int broken = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        SCOPED_TRACE("scene " + name);
        Game g(dir);
        std::string err;
        ASSERT_TRUE(g.rt.load_scene_now(name, &err)) << err;
        g.step(30);
        Broken b = first_reference(g.rt);
        if (!b.target) continue;
        ++broken;
        SCOPED_TRACE(b.holder);
        g.rt.destroy(*b.target);
        std::int64_t before = g.rt.frame_count();
        g.step(240);
        EXPECT_EQ(g.rt.frame_count(), before + 240) << "the frame loop runs on";
        for (auto& line : g.log.lines()) {
            if (line.level != LogLevel::error) continue;
            EXPECT_NE(line.message.find("engine error"), std::string::npos) << line.message;
        }
    }
    EXPECT_GT(broken, 0) << "at least one scene has a reference to break";
}
