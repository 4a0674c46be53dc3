// SPDX-License-Identifier: MIT
// The live scene as JSON, for the runner's --dump and for tests.
#include "engine/core/runtime.hpp"

namespace engine {

namespace {
// Builds a JSON snapshot of the running scene: clock, pause and gravity values, the objects with
// their components, and the static values of registered classes. Component fields and statics are
// read through ClassInfo, so only members listed there appear. The tree is returned to the caller
// and the scene is left as it was.
Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
} // namespace

Json Runtime::dump() const {
    Json objects = Json::array();
    for (SceneObject* o : all_objects()) {
        Json comps = Json::array();
        // Nothing is filtered by state: disabled components and inactive objects are written too,
        // with flags that tell them apart.
        for (auto& c : o->components()) {
            Json fields = Json::object();
            // Without class info the component still appears, with an empty "fields" object, so
            // readers can rely on the key.
            if (const ClassInfo* info = c->class_info())
                for (auto& f : info->fields) fields[f.name] = f.dump(*c);
            comps.push_back({{"class", std::string(c->class_name())},
                             {"enabled", c->enabled()},
                             {"fields", fields}});
        }
        objects.push_back({{"path", o->path()},
                           {"name", o->name()},
                           {"tag", o->tag()},
                           {"layer", o->layer()},
                           {"active", o->active_self()},
                           {"active_in_hierarchy", o->active_in_hierarchy()},
                           {"position", vec(o->position())},
                           {"rotation", vec(o->euler_angles())},
                           {"scale", vec(o->local_scale())},
                           {"components", comps}});
    }
    Json statics = Json::object();
    for (const ClassInfo* info : Registry::get().all()) {
        // Classes without statics are left out, so a missing name here doesn't mean an
        // unregistered class.
        if (info->statics.empty()) continue;
        Json values = Json::object();
        for (auto& s : info->statics) values[s.name] = s.dump();
        statics[info->name] = values;
    }
    return {{"scene", m_scene_name},
            {"frame", m_clock.frame},
            {"game_time", m_clock.game_time},
            {"real_time", m_clock.real_time},
            {"time_scale", m_clock.time_scale},
            {"paused", m_paused},
            {"fixed_step", m_clock.fixed_step},
            {"gravity", vec(m_gravity)},
            {"gravity_2d", Json::array({m_gravity_2d.x, m_gravity_2d.y})},
            {"objects", objects},
            {"statics", statics}};
}

} // namespace engine
