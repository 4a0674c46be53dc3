// SPDX-License-Identifier: MIT
#include "engine/nav/navigation.hpp"

#include "engine/core/limits.hpp"

#include "engine/physics3d/physics3d.hpp"

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Moves the objects of navigation agents with a Detour crowd that walks on one mesh per scene.
// Enabling an agent lists it in m_agents; the mesh and crowd are made on first need by
// ensure_built(), from boxes that collect_boxes() takes from the colliders, and join_crowd() then
// places the agents. Every frame on_frame_begin() sends the agents' settings to the crowd,
// advances it and writes positions back. m_crowd_index ties an agent to its crowd slot and is -1
// outside the crowd. The crowd refers to the mesh, so it has to be freed before the mesh is
// rebuilt.
constexpr int k_max_agents = 128;
// Most corner points that update_remaining() measures along one route.
constexpr int k_max_path = 256;
// An agent this close to its destination (horizontally) has arrived. The crowd slows agents
// down as they come in, so an exact arrival would take long.
constexpr float k_arrival = 0.05f;

Vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// Leaves out height, which the arrival test checks separately.
float flat_distance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Called on joining and again every frame, so changes to an agent's fields take effect while it
// walks. The ranges grow with the radius: 0.5 gives 6 units for neighbours and 15 for path
// shortcuts.
dtCrowdAgentParams params_of(const NavigationAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = a.radius;
    p.height = a.height;
    p.maxAcceleration = a.acceleration;
    p.maxSpeed = a.speed;
    p.collisionQueryRange = a.radius * 12;
    p.pathOptimizationRange = a.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 3;
    // Must match the filter that request_target() takes with getFilter(0), or targets would be
    // picked by other rules than the ones the agent walks by.
    p.queryFilterType = 0;
    return p;
}

} // namespace

// Agent -----------------------------------------------------------------------------------------

void NavigationAgent::describe(ClassInfo& c) {
    c.field("speed", &NavigationAgent::speed)
        .range(-limits::rate, limits::rate)
        .field("acceleration", &NavigationAgent::acceleration)
        .range(-limits::rate, limits::rate)
        .field("angular_speed", &NavigationAgent::angular_speed)
        .range(-limits::rate, limits::rate)
        .field("radius", &NavigationAgent::radius)
        .range(0, limits::extent)
        .field("height", &NavigationAgent::height)
        .range(0, limits::extent)
        .field("base_offset", &NavigationAgent::base_offset)
        .range(-limits::coordinate, limits::coordinate)
        .field("stopping_distance", &NavigationAgent::stopping_distance)
        .range(0, limits::extent)
        .field("update_rotation", &NavigationAgent::update_rotation);
}

// Building the mesh already joins the active agents. The join after it serves an agent that found
// no place earlier, for instance because it stood off the mesh and has since been moved. A
// disabled agent outside the crowd gets false.
bool NavigationAgent::set_destination(Vec3 target) {
    auto* module = runtime().module<NavigationModule>();
    if (!module) return false;
    module->ensure_built();
    if (m_crowd_index < 0 && active_and_enabled()) module->join_crowd(*this);
    if (m_crowd_index < 0) return false;
    return module->request_target(*this, target);
}

// Without a target this is the point under the object on the surface, with base_offset taken off,
// so that it compares with mesh points.
Vec3 NavigationAgent::destination() const {
    return m_has_target ? m_target : object().position() - Vec3{0, base_offset, 0};
}

void NavigationAgent::reset_path() {
    m_has_target = false;
    m_pending_target.reset();
    auto* module = runtime().module<NavigationModule>();
    if (module && module->m_crowd && m_crowd_index >= 0)
        module->m_crowd->resetMoveTarget(m_crowd_index);
}

// The crowd keeps its own position for each agent and would write the old one back on the next
// frame, so the agent leaves the crowd and joins again at the new place. The point is looked up
// first: a failed lookup leaves the agent where it was, still walking.
bool NavigationAgent::warp(Vec3 position) {
    auto* module = runtime().module<NavigationModule>();
    if (!module) return false;
    module->ensure_built();
    const auto point = module->m_mesh.nearest_point(position);
    if (!point) return false;
    module->remove(*this);
    object().set_position(*point + Vec3{0, base_offset, 0});
    // Cleared before add(), because join_crowd() would otherwise request the old destination
    // again.
    m_has_target = false;
    module->add(*this);
    return m_crowd_index >= 0;
}

// Does not build the mesh; the agent joins at once only if a crowd exists, and otherwise waits for
// the first build.
void NavigationAgent::on_enable() {
    if (auto* module = runtime().module<NavigationModule>()) module->add(*this);
}

// The destination is kept, so an agent enabled again in the same scene walks on to it once it
// rejoins the crowd.
void NavigationAgent::on_disable() {
    if (auto* module = runtime().module<NavigationModule>()) module->remove(*this);
}

// Module ----------------------------------------------------------------------------------------

NavigationModule::NavigationModule(Runtime& runtime) : Module(runtime) {}

// This body runs before m_mesh is destroyed, so the crowd goes while its mesh still exists.
NavigationModule::~NavigationModule() { dtFreeCrowd(m_crowd); }

std::vector<nav::WorldBox> NavigationModule::collect_boxes() const {
    std::vector<nav::WorldBox> boxes;
    for (SceneObject* o : runtime().all_objects()) {
        if (!o->active_in_hierarchy() || o->destroying()) continue;
        const bool walkable = o->get_component_in_parent<WalkableSurface>() != nullptr;
        for (Collider* c : o->get_components<Collider>()) {
            // Triggers block nothing, and colliders with a body or a character mover can move,
            // which a mesh built once could not follow.
            if (!c->enabled() || c->trigger || c->attached_body() ||
                dynamic_cast<CharacterMover*>(c)) {
                continue;
            }
            Vec3 size;
            if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                size = b->size;
            } else if (auto* s = dynamic_cast<SphereCollider*>(c)) {
                // A sphere becomes the cube around it, so agents keep somewhat further away at the
                // corners.
                size = Vec3::one() * (2 * s->radius);
            } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
                // The two thin axes get the diameter and the chosen axis the full height: radius
                // 0.5, height 2 and direction 1 give (1, 2, 1). Directions other than 0 and 2 mean
                // y.
                size = Vec3::one() * (2 * k->radius);
                (k->direction == 0 ? size.x : k->direction == 2 ? size.z : size.y) = k->height;
            } else {
                continue;
            }
            const Vec3 s = scale(size, o->lossy_scale());
            // A mirrored object has a negative scale. The box is symmetric about its centre, so
            // the absolute lengths describe the same box.
            boxes.push_back({o->transform_point(c->center),
                             o->rotation(),
                             {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)},
                             walkable});
        }
    }
    return boxes;
}

const nav::NavMesh& NavigationModule::mesh() {
    ensure_built();
    return m_mesh;
}

// Takes all agents out, frees the crowd, builds the mesh and lets the active agents join again.
// Targets survive in m_has_target and m_target, so agents that were walking are sent on their way
// over the new mesh.
bool NavigationModule::rebuild(std::string* r_error) {
    for (NavigationAgent* a : m_agents) {
        if (m_crowd && a->m_crowd_index >= 0) m_crowd->removeAgent(a->m_crowd_index);
        a->m_crowd_index = -1;
    }
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    // Set before the outcome is known, so that ensure_built() does not repeat a failing build
    // every frame. Another try takes a direct call or a scene unload.
    m_built = true;
    m_build_failed = false;

    // One mesh serves every agent: it keeps the clearance of the widest and tallest.
    nav::NavMeshDef def;
    // The defaults would act as a lower limit in the max below. With radii 0.3 and 0.4 the mesh
    // should use 0.4, not the default 0.5.
    if (!m_agents.empty()) def.agent_radius = def.agent_height = 0;
    for (const NavigationAgent* a : m_agents) {
        def.agent_radius = std::max(def.agent_radius, a->radius);
        def.agent_height = std::max(def.agent_height, a->height);
    }
    std::string error;
    if (!m_mesh.build(collect_boxes(), def, &error)) {
        m_build_failed = true;
        log_error("engine error: " + error);
        if (r_error) *r_error = error;
        return false;
    }
    m_crowd = dtAllocCrowd();
    // Detour sizes its neighbour grid and its search box for targets by this radius. Starting at 2
    // keeps that search wide when all agents are small.
    float max_radius = 2;
    for (const NavigationAgent* a : m_agents) max_radius = std::max(max_radius, a->radius);
    if (!m_crowd || !m_crowd->init(k_max_agents, max_radius, m_mesh.detour_mesh())) {
        m_build_failed = true;
        if (r_error) *r_error = "navigation: cannot start the crowd";
        return false;
    }
    for (NavigationAgent* a : m_agents) {
        if (a->active_and_enabled()) join_crowd(*a);
    }
    return true;
}

void NavigationModule::ensure_built() {
    if (!m_built) rebuild();
}

// May be called again for a listed agent, as on_enable() can follow warp(), so the list is
// searched first to keep each agent in it once.
void NavigationModule::add(NavigationAgent& agent) {
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end())
        m_agents.push_back(&agent);
    if (m_built && m_crowd) join_crowd(agent);
}

// Harmless for an agent that is not in the crowd or the list, which matters because disabling and
// destroying both lead here.
void NavigationModule::remove(NavigationAgent& agent) {
    if (m_crowd && agent.m_crowd_index >= 0) m_crowd->removeAgent(agent.m_crowd_index);
    agent.m_crowd_index = -1;
    agent.m_velocity = {};
    std::erase(m_agents, &agent);
}

// Does nothing if the agent has a slot already. When no mesh is near or the crowd is full the
// index stays negative: the agent remains listed but does not move.
void NavigationModule::join_crowd(NavigationAgent& agent) {
    if (!m_crowd || agent.m_crowd_index >= 0) return;
    const Vec3 foot = agent.object().position() - Vec3{0, agent.base_offset, 0};
    const auto point = m_mesh.nearest_point(foot);
    if (!point) {
        log_warning("engine error: " + agent.object().path() +
                    ": NavigationAgent: not on the navigation mesh");
        return;
    }
    const float pos[3] = {point->x, point->y, point->z};
    const dtCrowdAgentParams params = params_of(agent);
    agent.m_crowd_index = m_crowd->addAgent(pos, &params);
    if (agent.m_crowd_index < 0) {
        log_warning("engine error: " + agent.object().path() +
                    ": NavigationAgent: too many agents");
        return;
    }
    // Sends the agent on to the target it kept while out of the crowd.
    if (agent.m_has_target) request_target(agent, agent.m_target);
}

// Needs a crowd and a valid m_crowd_index, which both callers check. On failure the former target
// stays in force, since m_target is written only after the crowd accepts the new one.
bool NavigationModule::request_target(NavigationAgent& agent, Vec3 target) {
    const dtNavMeshQuery* query = m_crowd->getNavMeshQuery();
    const float centre[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(centre, m_crowd->getQueryHalfExtents(), m_crowd->getFilter(0), &ref,
                           nearest);
    if (!ref || !m_crowd->requestMoveTarget(agent.m_crowd_index, ref, nearest)) return false;
    agent.m_target = vec(nearest);
    agent.m_has_target = true;
    // The crowd plans at its next update; measure the route now so it reads right at once.
    const dtCrowdAgent* ag = m_crowd->getAgent(agent.m_crowd_index);
    const auto path = m_mesh.find_path(vec(ag->npos), agent.m_target);
    float length = 0;
    for (std::size_t i = 1; i < path.size(); ++i) length += distance(path[i - 1], path[i]);
    // With no complete route the straight distance stands in, so an unreachable target does not
    // read as 0.
    agent.m_remaining = path.empty() ? distance(vec(ag->npos), agent.m_target) : length;
    return true;
}

// Measures from the agent's present position along the polygons the crowd has planned, without a
// new path search. An empty corridor keeps the last value.
void NavigationModule::update_remaining(NavigationAgent& agent) {
    const dtCrowdAgent* ag = m_crowd->getAgent(agent.m_crowd_index);
    const dtPolyRef* path = ag->corridor.getPath();
    const int npath = ag->corridor.getPathCount();
    if (npath == 0) return;
    float points[k_max_path * 3];
    int npoints = 0;
    const float end[3] = {agent.m_target.x, agent.m_target.y, agent.m_target.z};
    m_crowd->getNavMeshQuery()->findStraightPath(ag->npos, end, path, npath, points, nullptr,
                                                 nullptr, &npoints, k_max_path);
    // Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) give 3 + 4 = 7.
    float length = 0;
    for (int i = 1; i < npoints; ++i)
        length += distance(vec(points + 3 * (i - 1)), vec(points + 3 * i));
    agent.m_remaining = length;
}

void NavigationModule::on_frame_begin() {
    // Returning before ensure_built() spares scenes without agents the cost of a mesh.
    if (m_agents.empty()) return;
    ensure_built();
    if (!m_crowd) return;
    const float dt = runtime().frame_time();
    for (NavigationAgent* a : m_agents) {
        if (a->m_crowd_index < 0) continue;
        const dtCrowdAgentParams params = params_of(*a);
        m_crowd->updateAgentParameters(a->m_crowd_index, &params);
    }
    if (dt > 0) m_crowd->update(dt, nullptr);

    for (NavigationAgent* a : m_agents) {
        if (a->m_crowd_index < 0) continue;
        const dtCrowdAgent* ag = m_crowd->getAgent(a->m_crowd_index);
        const Vec3 pos = vec(ag->npos);
        a->m_velocity = vec(ag->vel);
        SceneObject& o = a->object();
        // The crowd's position replaces whatever else moved the object since the last frame;
        // warp() is the way to move an agent by hand.
        o.set_position(pos + Vec3{0, a->base_offset, 0});
        const Vec3 flat{a->m_velocity.x, 0, a->m_velocity.z};
        // Below this speed the direction is too unsteady to face. The turn is limited per frame:
        // 360 degrees per second at 1/60 second is at most 6 degrees.
        if (a->update_rotation && flat.length() > 0.05f && dt > 0) {
            o.set_rotation(
                rotate_towards(o.rotation(), Quat::look_rotation(flat), a->angular_speed * dt));
        }
        if (!a->m_has_target) continue;
        // The height test keeps an agent from arriving while it is on the floor right below or
        // above its target.
        if (flat_distance(pos, a->m_target) <= std::max(a->stopping_distance, k_arrival) &&
            std::fabs(pos.y - a->m_target.y) < a->height) {
            a->m_has_target = false;
            a->m_remaining = 0;
            m_crowd->resetMoveTarget(a->m_crowd_index);
        } else {
            update_remaining(*a);
        }
    }
}

// The whole crowd is freed, so slots are only forgotten, not removed one by one. Targets are
// dropped because they lie on the old mesh; the next frame with agents builds a new one.
void NavigationModule::on_scene_unloaded() {
    // Kept agents find their place on the next scene's mesh.
    for (NavigationAgent* a : m_agents) {
        a->m_crowd_index = -1;
        a->m_has_target = false;
    }
    dtFreeCrowd(m_crowd);
    m_crowd = nullptr;
    m_built = false;
    m_build_failed = false;
}

// Keeps m_agents free of pointers to destroyed agents.
void NavigationModule::on_component_destroyed(Component& component) {
    if (auto* a = dynamic_cast<NavigationAgent*>(&component)) remove(*a);
}

ONESCREEN_ENGINE_COMPONENT(WalkableSurface);
ONESCREEN_ENGINE_COMPONENT(NavigationAgent);
ONESCREEN_MODULE(NavigationModule);

} // namespace engine
