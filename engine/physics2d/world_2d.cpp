// SPDX-License-Identifier: MIT
#include "engine/physics2d/world_2d.hpp"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_set>
#include <vector>

namespace engine::physics2d {
namespace {

// Wraps a Box2D world behind handles, with degrees outside and radians inside. Bodies, shapes and
// joints live in slot tables; a handle is an index plus a generation, and Box2D's user data
// carries the index back. Calls that change a body put it on the touched list. A step joins that
// list with the bodies left awake before, picks a sub-step count, runs Box2D while the listener
// collects contact events, then adds the stay events. Box2D resets a body's mass when fixtures
// change, so refresh_mass has to follow such changes.
b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
Vec2 from_b2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType to_b2(BodyType2D t) {
    switch (t) {
    case BodyType2D::dynamic:
        return b2_dynamicBody;
    case BodyType2D::kinematic:
        return b2_kinematicBody;
    case BodyType2D::fixed:
        return b2_staticBody;
    }
    // Not reached by the three listed types; any other value ends up dynamic.
    return b2_dynamicBody;
}

BodyType2D from_b2(b2BodyType t) {
    switch (t) {
    case b2_dynamicBody:
        return BodyType2D::dynamic;
    case b2_kinematicBody:
        return BodyType2D::kinematic;
    case b2_staticBody:
        return BodyType2D::fixed;
    }
    return BodyType2D::dynamic;
}

// Awake and able to move: pairs with no such body are at rest and get no stay events.
bool moving(const b2Body* b) { return b->GetType() != b2_staticBody && b->IsAwake(); }

// Box2D's SetMassData replaces a mass of zero or less by 1, so small masses are raised to this
// floor before they get there.
constexpr float k_min_mass = 1e-4f;
// Start sub-stepping a little before Box2D's clamp so forces and gravity within the step
// do not reach it either.
constexpr float k_substep_margin = 0.8f;

// A null body marks a free slot. The mass and the optional centre are the caller's values, kept
// here because Box2D's copies are lost whenever it resets the mass.
struct BodySlot {
    b2Body* body = nullptr;
    std::uint32_t generation = 1;
    float mass = 1;
    bool has_center = false;
    b2Vec2 center{0, 0};
    std::uintptr_t user = 0;
    // Slots of the body's shapes, disabled ones included.
    std::vector<std::uint32_t> shapes;
    // The step in which the body was last put on the moved list, and the one before which it
    // was last put on the touched list.
    std::uint32_t moved_in = 0;
    std::uint32_t touched_in = 0;
};

struct ShapeSlot {
    b2Fixture* fixture = nullptr;
    BodyId body;
    ShapeDef def;
    std::uint32_t generation = 1;
    bool live = false;
    bool stays = true;
};

// A null joint marks a free slot; the generation outlives the joint.
struct JointSlot {
    b2Joint* joint = nullptr;
    std::uint32_t generation = 1;
};

// Zero is skipped, so 4294967295 is followed by 1 and a handle with generation 0 matches no slot.
void bump(std::uint32_t& generation) {
    ++generation;
    if (generation == 0) generation = 1;
}

// Only the geometry handed to Box2D is limited; the definition in the slot stays as the caller
// gave it.
void set_geometry(b2CircleShape& circle, const ShapeDef& def) {
    ShapeDef safe = safe_shape(def);
    circle.m_p = to_b2(safe.offset);
    circle.m_radius = safe.radius;
}

void set_geometry(b2PolygonShape& box, const ShapeDef& def) {
    ShapeDef safe = safe_shape(def);
    // SetAsBox takes half extents: a 2 x 1 box goes in as 1 and 0.5.
    box.SetAsBox(safe.size.x * 0.5f, safe.size.y * 0.5f, to_b2(safe.offset),
                 safe.angle * k_deg2rad);
}

// A layer outside 0 to 31 gets no bit, which ShouldCollide and layers_collide read as meeting
// everything. The range test also keeps the shift defined.
std::uint32_t layer_bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

} // namespace

struct World::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
    b2World world;
    std::vector<JointSlot> joints;
    std::vector<std::uint32_t> free_joints;
    b2Body* ground = nullptr; // what joints to the world hold on to; it has no shapes
    // Kept symmetric by set_layers_collide, so ShouldCollide needs to look at one row only.
    std::array<std::uint32_t, 32> layer_rows; // bit j of row i: layers i and j meet
    // True while every row is full, which lets ShouldCollide skip the table. It must be recomputed
    // whenever a row changes.
    bool all_layers_meet = true;
    std::vector<BodySlot> bodies;
    std::vector<std::uint32_t> free_bodies;
    std::vector<ShapeSlot> shapes;
    std::vector<std::uint32_t> free_shapes;
    // Grows over steps and calls until clear_events; a step does not empty it.
    std::vector<ContactEvent> events;
    // Contacts that began during the current step: they get a begin, not a stay.
    std::unordered_set<const b2Contact*> begun;
    bool stepping = false;
    int last_substeps = 1;
    // So that resting bodies cost nothing on our side, the awake ones are tracked rather than
    // found by walking every body: those awake after the last step, those touched through
    // our calls since, and those Box2D wakes during a step (always ends of contacts that it
    // reports to the listener).
    std::uint32_t step_count = 1;
    // Ids here and in touched may be stale by the next step; begin_step looks them up again and
    // drops those whose body is gone.
    std::vector<BodyId> awake_after;
    std::vector<BodyId> touched;
    // Holds a body at most once per step, guarded by its moved_in.
    std::vector<BodyId> moved;

    explicit Impl(Vec2 gravity) : world(to_b2(gravity)) {
        layer_rows.fill(~0u);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        // Cleared by hand after all sub-steps so a force acts over the whole step.
        world.SetAutoClearForces(false);
    }

    // Null for an empty or stale handle, which callers treat as nothing to do. If slot 3 is freed
    // and reused, its generation goes from 1 to 2 and a kept {3, 1} finds nothing. The pointer
    // leads into a vector, so creating a body may invalidate it.
    BodySlot* get(BodyId id) {
        if (!id || id.index >= bodies.size()) return nullptr;
        BodySlot& s = bodies[id.index];
        return s.body && s.generation == id.generation ? &s : nullptr;
    }
    const BodySlot* get(BodyId id) const { return const_cast<Impl*>(this)->get(id); }
    b2Body* body_of(BodyId id) const {
        const BodySlot* s = get(id);
        return s ? s->body : nullptr;
    }
    // A body about to be changed through our calls, which may wake it.
    b2Body* touched_body(BodyId id) {
        b2Body* b = body_of(id);
        if (b) touch(id);
        return b;
    }

    // Tests live rather than fixture, so a disabled shape can still be found, edited and enabled.
    ShapeSlot* get(ShapeId id) {
        if (!id || id.index >= shapes.size()) return nullptr;
        ShapeSlot& s = shapes[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const ShapeSlot* get(ShapeId id) const { return const_cast<Impl*>(this)->get(id); }

    // The generation comes from the slot, not the fixture. A slot must therefore keep its
    // generation until its fixture is gone, or end events would carry the wrong id.
    ShapeId shape_id(b2Fixture* f) const {
        auto index = static_cast<std::uint32_t>(f->GetUserData().pointer);
        return {index, shapes[index].generation};
    }

    // Gives null, and makes nothing, for a disabled shape. Callers run refresh_mass afterwards, as
    // the body's mass is not set here.
    b2Fixture* make_fixture(std::uint32_t index) {
        ShapeSlot& s = shapes[index];
        b2Body* body = body_of(s.body);
        if (!body || !s.def.enabled) return nullptr;
        b2FixtureDef fd;
        b2CircleShape circle;
        b2PolygonShape box;
        if (s.def.kind == ShapeKind::circle) {
            set_geometry(circle, s.def);
            fd.shape = &circle;
        } else {
            set_geometry(box, s.def);
            fd.shape = &box;
        }
        // No density: Box2D's own mass pass, run on every fixture change, loses the inertia
        // of a small shape far from the body's origin to float cancellation and aborts.
        // refresh_mass sets the mass instead.
        fd.density = 0;
        fd.friction = s.def.friction;
        fd.restitution = s.def.bounciness;
        fd.isSensor = s.def.trigger;
        fd.userData.pointer = index;
        // CreateFixture clones the shape, so the local circle or box may go out of scope.
        s.fixture = body->CreateFixture(&fd);
        if (body->GetType() == b2_staticBody) wake_around(body);
        return s.fixture;
    }

    // Box2D never updates pairs of a fixed body and a sleeping one: when a fixed body moves
    // or its shapes change, wake what it now reaches so its triggers and walls see bodies
    // at rest.
    void wake_around(b2Body* b) {
        struct Waker : b2QueryCallback {
            Impl* impl;
            // A hit means that bounding boxes overlap, so near misses wake as well. Returning true
            // keeps the query going; false would end it at the first hit.
            bool ReportFixture(b2Fixture* f) override {
                b2Body* b = f->GetBody();
                if (b->GetType() == b2_staticBody) return true;
                b->SetAwake(true);
                impl->touch(b);
                return true;
            }
        } waker;
        waker.impl = this;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            world.QueryAABB(&waker, f->GetAABB(0));
    }

    // Box2D reports the end of the fixture's touching pairs during this call and resets the body's
    // mass. The slot must still hold its generation, and refresh_mass has to follow.
    void drop_fixture(ShapeSlot& s) {
        if (!s.fixture) return;
        b2Fixture* f = s.fixture;
        s.fixture = nullptr;
        f->GetBody()->DestroyFixture(f);
    }

    // Box2D resets mass from the fixtures whenever they change; ours is the body's own
    // mass with the shapes giving only its distribution.
    void refresh_mass(BodySlot& s) {
        b2Body* b = s.body;
        // Box2D gives the other types no mass. The slot's value waits, and set_type comes back
        // here when the body turns dynamic.
        if (b->GetType() != b2_dynamicBody) return;
        float m0 = 0, i0 = 0;
        b2Vec2 c0(0, 0);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData md;
            // At density 1 a shape's mass is its area. Its inertia comes out about the body's
            // origin, so the shapes' inertias can simply be added.
            f->GetShape()->ComputeMass(&md, 1.0f);
            m0 += md.mass;
            c0 += md.mass * md.center;
            i0 += md.I;
        }
        float inertia_c = 0;
        if (m0 > 0) {
            c0 *= 1.0f / m0;
            // The parallel axis theorem moves the inertia to the centroid, then it is scaled to
            // the body's mass. Two 1 x 1 boxes at (0, 0) and (2, 0) give m0 = 2, c0 = (1, 0) and
            // i0 = 4.33; for a mass of 6 the result is (4.33 - 2) x 3 = 7.
            inertia_c = (i0 - m0 * b2Dot(c0, c0)) * (s.mass / m0);
        }
        b2MassData md;
        md.mass = s.mass;
        // A centre set by the caller shifts only the centre; inertia_c remains the one about the
        // shapes' centroid.
        md.center = s.has_center ? s.center : c0;
        // Box2D takes the inertia about the body's origin and subtracts mass x centre squared
        // in float: keep the part about the centre large enough to survive that.
        float far = s.mass * b2Dot(md.center, md.center);
        // With no shapes, or when rounding has eaten the inertia, a disc of radius 1 stands in:
        // half its mass. The negated test catches NaN as well.
        if (!(inertia_c > 0)) inertia_c = 0.5f * s.mass;
        // For mass 1 with the centre 1000 units out, far is 1e6 and the floor is 10.
        inertia_c = std::max(inertia_c, far * 1e-5f);
        // In the two-box example 7 + 6 = 13 goes in, and Box2D takes the 6 off again.
        md.I = inertia_c + far;
        b->SetMassData(&md);
    }

    // The static test also keeps out the ground body, which has no slot: an index read from its
    // user data would point at some other body's.
    void touch(b2Body* b) {
        if (b->GetType() != b2_staticBody) touch(id_of(b));
    }
    // Once per gap between steps, so a paused world does not pile them up.
    void touch(BodyId id) {
        BodySlot* s = get(id);
        if (!s || s->touched_in == step_count) return;
        s->touched_in = step_count;
        touched.push_back(id);
    }

    // During a step: the body may move in it.
    void note_moved(b2Body* b) {
        if (b->GetType() == b2_staticBody) return;
        auto index = static_cast<std::uint32_t>(b->GetUserData().pointer);
        // The mark is compared with the step number, so raising step_count in begin_step outdates
        // all marks at once and none need clearing.
        if (bodies[index].moved_in == step_count) return;
        bodies[index].moved_in = step_count;
        moved.push_back({index, bodies[index].generation});
    }

    // Turns a contact into one event and notes both bodies as active. It needs both fixtures and
    // their slots intact, which holds inside Box2D's callbacks and in the stay pass after the
    // sub-steps.
    void record(b2Contact* c, ContactPhase phase) {
        // A pair that starts or stops touching wakes both bodies.
        for (b2Body* b : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
            if (stepping)
                note_moved(b);
            else
                touch(b);
        }
        ContactEvent e;
        e.a = shape_id(c->GetFixtureA());
        e.b = shape_id(c->GetFixtureB());
        e.phase = phase;
        // One sensor is enough to make the pair a trigger. Box2D computes no contact points for
        // sensors, so none are read.
        e.trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        if (!e.trigger) {
            b2WorldManifold wm;
            c->GetWorldManifold(&wm);
            e.point_count = c->GetManifold()->pointCount;
            e.normal = from_b2(wm.normal);
            for (int i = 0; i < e.point_count; ++i) {
                e.points[i] = from_b2(wm.points[i]);
                e.separations[i] = wm.separations[i];
            }
        }
        // Velocity of b as seen from a, taken at the centres of mass without spin. For a begin it
        // is read before the solver answers the new contact; for a stay, after the whole step.
        e.relative_velocity = from_b2(c->GetFixtureB()->GetBody()->GetLinearVelocity() -
                                      c->GetFixtureA()->GetBody()->GetLinearVelocity());
        events.push_back(e);
        // record_stays skips these, so a pair does not get a begin and a stay in the same step.
        if (phase == ContactPhase::begin && stepping) begun.insert(c);
    }

    // A body's joints go with it.
    void SayGoodbye(b2Joint* j) override {
        // Box2D destroys the joint itself after this call, so only the slot is given back. Joints
        // ended through destroy_joint do not pass here.
        retire_joint(static_cast<std::uint32_t>(j->GetUserData().pointer));
    }
    // Nothing to do: destroy_body retires the slots of fixtures that go with their body.
    void SayGoodbye(b2Fixture*) override {}

    // Raising the generation makes ids still held by callers stale before the slot can be handed
    // out again.
    void retire_joint(std::uint32_t index) {
        JointSlot& s = joints[index];
        s.joint = nullptr;
        bump(s.generation);
        free_joints.push_back(index);
    }

    JointSlot* get(JointId id) {
        if (!id || id.index >= joints.size()) return nullptr;
        JointSlot& s = joints[id.index];
        return s.joint && s.generation == id.generation ? &s : nullptr;
    }

    // Box2D's own filter rules come first, then the layers. The test for a layer without a bit
    // stands before the row lookup, which would otherwise index outside the table.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        if (!b2ContactFilter::ShouldCollide(a, b)) return false;
        if (all_layers_meet) return true;
        const int la = shapes[a->GetUserData().pointer].def.layer;
        const std::uint32_t bb = layer_bit(shapes[b->GetUserData().pointer].def.layer);
        return !layer_bit(la) || !bb || (layer_rows[static_cast<std::size_t>(la)] & bb) != 0;
    }

    void BeginContact(b2Contact* c) override { record(c, ContactPhase::begin); }
    void EndContact(b2Contact* c) override { record(c, ContactPhase::end); }
    // Called for every contact of every island Box2D solves: bodies it woke are among them.
    void PostSolve(b2Contact* c, const b2ContactImpulse*) override {
        // Runs per contact and sub-step; note_moved ignores static bodies and repeats.
        note_moved(c->GetFixtureA()->GetBody());
        note_moved(c->GetFixtureB()->GetBody());
    }

    BodyId id_of(b2Body* b) const {
        auto index = static_cast<std::uint32_t>(b->GetUserData().pointer);
        return {index, bodies[index].generation};
    }

    // Starts the moved list with the bodies awake now, and sizes the sub-steps by them.
    int begin_step(float dt) {
        // Raised first, so that marks from the last step and from the gap after it no longer match
        // and bodies can be listed afresh.
        ++step_count;
        moved.clear();
        float need = 1;
        // Takes a body once even if it is on both lists, and passes over stale ids and bodies that
        // are static, asleep or disabled.
        auto consider = [&](BodyId id) {
            BodySlot* s = get(id);
            if (!s || s->moved_in == step_count || !moving(s->body) || !s->body->IsEnabled())
                return;
            s->moved_in = step_count;
            moved.push_back(id);
            const b2Body* b = s->body;
            // Displacement as a share of Box2D's clamp. At 100 units per second, a dt of 0.02 and
            // the default clamp of 2 units, move is 1 and need is 1.25, hence two sub-steps.
            float move = b->GetLinearVelocity().Length() * dt / b2_maxTranslation;
            float turn = std::fabs(b->GetAngularVelocity()) * dt / b2_maxRotation;
            need = std::max(need, std::max(move, turn) / k_substep_margin);
        };
        for (BodyId id : awake_after) consider(id);
        for (BodyId id : touched) consider(id);
        touched.clear();
        // Past k_max_substeps the count stops growing, and Box2D's clamp can cut the motion of
        // still faster bodies.
        return std::min(static_cast<int>(std::ceil(need)), k_max_substeps);
    }

    // Stay events for touching solid pairs with at least one awake body, found through the
    // awake bodies' contact lists so that resting crowds cost nothing.
    void record_stays(b2Body* b) {
        const bool any_begun = !begun.empty();
        for (b2ContactEdge* ce = b->GetContactList(); ce; ce = ce->next) {
            b2Contact* c = ce->contact;
            if (!c->IsTouching()) continue;
            b2Body* a = c->GetFixtureA()->GetBody();
            // Once per pair: from its first body, unless that one is at rest.
            if (a != b && moving(a)) continue;
            if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
            if (any_begun && begun.count(c)) continue;
            if (!shapes[c->GetFixtureA()->GetUserData().pointer].stays &&
                !shapes[c->GetFixtureB()->GetUserData().pointer].stays) {
                // Nobody takes it; the bodies are touched as recording it would.
                touch(a);
                touch(c->GetFixtureB()->GetBody());
                continue;
            }
            record(c, ContactPhase::stay);
        }
    }
};

World::World(Vec2 gravity) : impl_(std::make_unique<Impl>(gravity)) {}

JointId World::create_joint(const JointDef& def) {
    Impl& m = *impl_;
    b2Body* a = m.body_of(def.body);
    b2Body* b = def.connected ? m.body_of(def.connected) : nullptr;
    // A connected body that is gone fails the call instead of silently tying the joint to the
    // world. A body cannot be joined to itself.
    if (!a || (def.connected && !b) || a == b) return {};
    if (!b) {
        // Made for the first joint to the world and shared by later ones.
        if (!m.ground) {
            b2BodyDef gd;
            m.ground = m.world.CreateBody(&gd);
        }
        b = m.ground;
    }
    // A reused slot keeps its raised generation, so ids of its former joint stay stale.
    std::uint32_t index;
    if (!m.free_joints.empty()) {
        index = m.free_joints.back();
        m.free_joints.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.joints.size());
        m.joints.emplace_back();
    }
    // The connected body comes first, so that the angle is the joint body's relative to it.
    b2Joint* joint = nullptr;
    if (def.kind == JointDef::Kind::hinge) {
        b2RevoluteJointDef jd;
        // Initialize takes a world-space anchor and the bodies' present poses: the angle between
        // them now becomes zero, and the limits count from there.
        jd.Initialize(b, a, to_b2(def.anchor));
        jd.enableLimit = def.use_limits;
        // Box2D needs the lower limit first, so 30 and -10 become -10 to 30.
        jd.lowerAngle = std::min(def.lower, def.upper) * k_deg2rad;
        jd.upperAngle = std::max(def.lower, def.upper) * k_deg2rad;
        jd.collideConnected = def.collide_connected;
        jd.userData.pointer = index;
        joint = m.world.CreateJoint(&jd);
    } else {
        b2WeldJointDef jd;
        jd.Initialize(b, a, to_b2(def.anchor));
        jd.collideConnected = def.collide_connected;
        jd.userData.pointer = index;
        joint = m.world.CreateJoint(&jd);
    }
    m.joints[index].joint = joint;
    // Box2D does not solve a joint between sleeping bodies, so it would have no effect until
    // something woke them.
    a->SetAwake(true);
    m.touch(a);
    if (b != m.ground) {
        b->SetAwake(true);
        m.touch(b);
    }
    return {index, m.joints[index].generation};
}

void World::destroy_joint(JointId id) {
    Impl& m = *impl_;
    JointSlot* s = m.get(id);
    if (!s) return;
    // Both ends wake, since a body that the joint held in place may now fall.
    for (b2Body* b : {s->joint->GetBodyA(), s->joint->GetBodyB()}) {
        if (b == m.ground) continue;
        b->SetAwake(true);
        m.touch(b);
    }
    // Saved before retire_joint nulls the slot's pointer. The slot is retired by hand because
    // Box2D calls SayGoodbye only for joints lost with a body.
    b2Joint* j = s->joint;
    m.retire_joint(id.index);
    m.world.DestroyJoint(j);
}

bool World::is_valid(JointId id) const { return const_cast<Impl&>(*impl_).get(id) != nullptr; }

float World::joint_angle(JointId id) const {
    const JointSlot* s = const_cast<Impl&>(*impl_).get(id);
    // A weld or a stale id gives 0, as only a revolute joint has an angle to read.
    if (!s || s->joint->GetType() != e_revoluteJoint) return 0;
    return static_cast<const b2RevoluteJoint*>(s->joint)->GetJointAngle() * k_rad2deg;
}

int World::joint_count() const { return impl_->world.GetJointCount(); }
World::~World() {
    // Destroying the Box2D world reports nothing to the listener, but detach it anyway.
    impl_->world.SetContactListener(nullptr);
    impl_->world.SetDestructionListener(nullptr);
}

void World::set_gravity(Vec2 gravity) { impl_->world.SetGravity(to_b2(gravity)); }

void World::set_layers_collide(int a, int b, bool collide) {
    Impl& m = *impl_;
    const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
    // A layer out of range or a setting already in force changes nothing, which also spares the
    // walk over all shapes.
    if (!ba || !bb || layers_collide(a, b) == collide) return;
    if (collide) {
        // Both rows are written: for layers 2 and 5, bit 5 of row 2 and bit 2 of row 5.
        m.layer_rows[static_cast<std::size_t>(a)] |= bb;
        m.layer_rows[static_cast<std::size_t>(b)] |= ba;
    } else {
        m.layer_rows[static_cast<std::size_t>(a)] &= ~bb;
        m.layer_rows[static_cast<std::size_t>(b)] &= ~ba;
    }
    m.all_layers_meet = std::all_of(m.layer_rows.begin(), m.layer_rows.end(),
                                    [](std::uint32_t row) { return row == ~0u; });
    // Refiltering drops the pairs that no longer meet at the next step and looks for new ones;
    // a sleeping pair would not be looked at, so the bodies wake.
    for (ShapeSlot& s : m.shapes) {
        if (!s.live || !s.fixture || !(layer_bit(s.def.layer) & (ba | bb))) continue;
        s.fixture->Refilter();
        b2Body* body = s.fixture->GetBody();
        if (body->GetType() == b2_staticBody) continue;
        body->SetAwake(true);
        m.touch(body);
    }
}

bool World::layers_collide(int a, int b) const {
    const std::uint32_t ba = layer_bit(a), bb = layer_bit(b);
    return !ba || !bb || (impl_->layer_rows[static_cast<std::size_t>(a)] & bb) != 0;
}
Vec2 World::gravity() const { return from_b2(impl_->world.GetGravity()); }

void World::step(float dt) {
    // Zero, negative and NaN steps do nothing; the events and the moved list stay as they were.
    if (!(dt > 0)) return;
    Impl& m = *impl_;
    // Has to run before Box2D does: it clears and seeds the moved list, to which the callbacks
    // then add.
    int n = m.begin_step(dt);
    m.last_substeps = n;
    m.begun.clear();
    m.stepping = true;
    // The sub-steps add up to dt, each with 8 velocity and 3 position iterations.
    for (int i = 0; i < n; ++i) m.world.Step(dt / static_cast<float>(n), 8, 3);
    // Switched off before the stays are recorded: with it on, record would append to the moved
    // list while the loop below walks it.
    m.stepping = false;
    m.world.ClearForces();
    // Bodies that fell asleep in this step stay on the moved list: they moved in it.
    m.awake_after.clear();
    for (BodyId id : m.moved) {
        // The ids need no lookup here, as no body can be destroyed between begin_step and this
        // loop.
        b2Body* b = m.bodies[id.index].body;
        if (!moving(b) || !b->IsEnabled()) continue;
        m.awake_after.push_back(id);
        m.record_stays(b);
    }
}

// The view lasts until the next step refills the list. Bodies destroyed since the step leave stale
// ids in it.
std::span<const BodyId> World::moved() const { return impl_->moved; }

int World::last_substeps() const { return impl_->last_substeps; }

BodyId World::create_body(const BodyDef& def) {
    Impl& m = *impl_;
    std::uint32_t index;
    if (!m.free_bodies.empty()) {
        index = m.free_bodies.back();
        m.free_bodies.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.bodies.size());
        m.bodies.emplace_back();
    }
    b2BodyDef bd;
    bd.type = to_b2(def.type);
    bd.position = to_b2(def.position);
    bd.angle = def.angle * k_deg2rad;
    bd.linearVelocity = to_b2(def.velocity);
    bd.angularVelocity = def.angular_velocity * k_deg2rad;
    // Negative drag is treated as none, because it would speed the body up.
    bd.linearDamping = std::max(def.linear_drag, 0.0f);
    bd.angularDamping = std::max(def.angular_drag, 0.0f);
    bd.gravityScale = def.gravity_scale;
    bd.fixedRotation = def.freeze_rotation;
    bd.allowSleep = def.can_sleep;
    bd.bullet = def.bullet;
    bd.userData.pointer = index;
    // Taken after the table has grown, since emplace_back may move the slots.
    BodySlot& s = m.bodies[index];
    s.body = m.world.CreateBody(&bd);
    s.mass = std::max(def.mass, k_min_mass);
    // A reused slot can still hold the centre of its former body.
    s.has_center = false;
    s.user = def.user;
    m.refresh_mass(s);
    m.touch(BodyId{index, s.generation});
    return {index, s.generation};
}

void World::destroy_body(BodyId id) {
    Impl& m = *impl_;
    BodySlot* s = m.get(id);
    if (!s) return;
    // Retire the shapes' slots only after Box2D has reported their broken pairs.
    m.world.DestroyBody(s->body);
    // Box2D has already freed the fixtures together with the body, so only the slots are left to
    // retire.
    for (std::uint32_t i : s->shapes) {
        ShapeSlot& sh = m.shapes[i];
        sh.fixture = nullptr;
        sh.live = false;
        bump(sh.generation);
        m.free_shapes.push_back(i);
    }
    s->shapes.clear();
    s->body = nullptr;
    bump(s->generation);
    m.free_bodies.push_back(id.index);
}

bool World::is_valid(BodyId id) const { return impl_->get(id) != nullptr; }

std::uintptr_t World::user(BodyId id) const {
    const BodySlot* s = impl_->get(id);
    return s ? s->user : 0;
}

// Disabling takes the body out of collision and simulation but keeps its shapes and their ids.
// Box2D reports the broken pairs during the call.
void World::set_enabled(BodyId id, bool enabled) {
    if (b2Body* b = impl_->touched_body(id)) b->SetEnabled(enabled);
}

bool World::enabled(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b && b->IsEnabled();
}

ShapeId World::create_shape(BodyId body, const ShapeDef& def) {
    Impl& m = *impl_;
    BodySlot* bs = m.get(body);
    if (!bs) return {};
    std::uint32_t index;
    if (!m.free_shapes.empty()) {
        index = m.free_shapes.back();
        m.free_shapes.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m.shapes.size());
        m.shapes.emplace_back();
    }
    m.touch(body);
    ShapeSlot& s = m.shapes[index];
    s.live = true;
    s.stays = true;
    s.body = body;
    s.def = def;
    s.fixture = nullptr;
    bs->shapes.push_back(index);
    m.make_fixture(index);
    m.refresh_mass(*bs);
    return {index, s.generation};
}

void World::set_stay_reports(ShapeId id, bool on) {
    if (ShapeSlot* s = impl_->get(id)) s->stays = on;
}

void World::destroy_shape(ShapeId id) {
    Impl& m = *impl_;
    ShapeSlot* s = m.get(id);
    if (!s) return;
    // Done before the generation is raised, so that the end events carry the id the caller knows.
    m.drop_fixture(*s);
    s->live = false;
    bump(s->generation);
    m.free_shapes.push_back(id.index);
    if (BodySlot* bs = m.get(s->body)) {
        std::erase(bs->shapes, id.index);
        m.refresh_mass(*bs);
    }
}

bool World::is_valid(ShapeId id) const { return impl_->get(id) != nullptr; }

std::uintptr_t World::user(ShapeId id) const {
    const ShapeSlot* s = impl_->get(id);
    return s ? s->def.user : 0;
}

BodyId World::body(ShapeId id) const {
    const ShapeSlot* s = impl_->get(id);
    return s ? s->body : BodyId{};
}

// Gives the caller's values, not the limited ones Box2D received. The pointer leads into the slot
// table, which creating another shape may move.
const ShapeDef* World::shape_def(ShapeId id) const {
    const ShapeSlot* s = impl_->get(id);
    return s ? &s->def : nullptr;
}

void World::update_shape(ShapeId id, const ShapeDef& def) {
    Impl& m = *impl_;
    ShapeSlot* s = m.get(id);
    if (!s) return;
    m.touch(s->body);
    ShapeDef next = def;
    // The kind cannot change in place: the fixture's shape object has the old type, and the casts
    // below depend on it. Whether the shape is enabled is left to set_enabled.
    next.kind = s->def.kind;
    next.enabled = s->def.enabled;
    const bool layer_changed = next.layer != s->def.layer;
    s->def = next;
    b2Fixture* f = s->fixture;
    // A disabled shape only stores the new definition; make_fixture reads it when the shape is
    // enabled.
    if (!f) return;
    if (next.kind == ShapeKind::circle)
        set_geometry(*static_cast<b2CircleShape*>(f->GetShape()), next);
    else
        set_geometry(*static_cast<b2PolygonShape*>(f->GetShape()), next);
    f->SetFriction(next.friction);
    f->SetRestitution(next.bounciness);
    if (f->IsSensor() != next.trigger) f->SetSensor(next.trigger);
    // Box2D asks ShouldCollide again at the next step, and by then the slot already holds the new
    // layer.
    if (layer_changed) f->Refilter();
    // Re-placing the body refreshes the broad-phase boxes of the edited shape while its
    // contacts, and so its touching pairs, live on.
    b2Body* b = f->GetBody();
    b->SetTransform(b->GetPosition(), b->GetAngle());
    if (b->GetType() == b2_staticBody) m.wake_around(b);
    if (BodySlot* bs = m.get(s->body)) m.refresh_mass(*bs);
}

void World::set_enabled(ShapeId id, bool enabled) {
    Impl& m = *impl_;
    ShapeSlot* s = m.get(id);
    if (!s || s->def.enabled == enabled) return;
    m.touch(s->body);
    s->def.enabled = enabled;
    if (enabled)
        m.make_fixture(id.index);
    else
        m.drop_fixture(*s);
    if (BodySlot* bs = m.get(s->body)) m.refresh_mass(*bs);
}

bool World::enabled(ShapeId id) const {
    const ShapeSlot* s = impl_->get(id);
    return s && s->def.enabled;
}

void World::move_shape(ShapeId id, BodyId body) {
    Impl& m = *impl_;
    ShapeSlot* s = m.get(id);
    if (!s || !m.get(body) || s->body == body) return;
    // Not null: destroy_body retires a body's shapes with it, so a live shape has a live body.
    BodySlot* from = m.get(s->body);
    BodySlot* to = m.get(body);
    m.touch(s->body);
    m.touch(body);
    // The old fixture goes first, because make_fixture overwrites the slot's pointer. The shape's
    // id survives the move, and pairs on the old body get their end events.
    m.drop_fixture(*s);
    std::erase(from->shapes, id.index);
    s->body = body;
    to->shapes.push_back(id.index);
    m.make_fixture(id.index);
    // Both bodies lost or gained area, so the mass of each has to be spread anew.
    m.refresh_mass(*from);
    m.refresh_mass(*to);
}

Vec2 World::position(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b ? from_b2(b->GetPosition()) : Vec2{};
}

float World::angle(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b ? b->GetAngle() * k_rad2deg : 0.0f;
}

void World::set_pose(BodyId id, Vec2 position, float angle) {
    b2Body* b = impl_->touched_body(id);
    if (!b) return;
    b->SetTransform(to_b2(position), angle * k_deg2rad);
    // SetTransform wakes nothing by itself. A static body has no awake state that matters, so the
    // bodies it now reaches are woken instead.
    if (b->GetType() != b2_staticBody)
        b->SetAwake(true);
    else
        impl_->wake_around(b);
}

Vec2 World::velocity(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b ? from_b2(b->GetLinearVelocity()) : Vec2{};
}

void World::set_velocity(BodyId id, Vec2 velocity) {
    if (b2Body* b = impl_->touched_body(id)) b->SetLinearVelocity(to_b2(velocity));
}

float World::angular_velocity(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b ? b->GetAngularVelocity() * k_rad2deg : 0.0f;
}

void World::set_angular_velocity(BodyId id, float degrees_per_second) {
    if (b2Body* b = impl_->touched_body(id)) b->SetAngularVelocity(degrees_per_second * k_deg2rad);
}

void World::add_force(BodyId id, Vec2 force, ForceMode2D mode) {
    b2Body* b = impl_->touched_body(id);
    if (!b) return;
    // A force adds up until step clears it after the last sub-step, while an impulse changes the
    // velocity now. Box2D ignores both on bodies that are not dynamic; true wakes a sleeping one.
    if (mode == ForceMode2D::force)
        b->ApplyForceToCenter(to_b2(force), true);
    else
        b->ApplyLinearImpulseToCenter(to_b2(force), true);
}

void World::add_force_at(BodyId id, Vec2 force, Vec2 world_point, ForceMode2D mode) {
    b2Body* b = impl_->touched_body(id);
    if (!b) return;
    // A point away from the centre of mass adds torque: (0, 10) applied 2 units to its right gives
    // 20, counter-clockwise.
    if (mode == ForceMode2D::force)
        b->ApplyForce(to_b2(force), to_b2(world_point), true);
    else
        b->ApplyLinearImpulse(to_b2(force), to_b2(world_point), true);
}

void World::add_torque(BodyId id, float torque, ForceMode2D mode) {
    b2Body* b = impl_->touched_body(id);
    if (!b) return;
    if (mode == ForceMode2D::force)
        b->ApplyTorque(torque, true);
    else
        b->ApplyAngularImpulse(torque, true);
}

BodyType2D World::type(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    // A stale id reads as fixed, the type that does not move.
    return b ? from_b2(b->GetType()) : BodyType2D::fixed;
}

void World::set_type(BodyId id, BodyType2D type) {
    BodySlot* s = impl_->get(id);
    if (!s || s->body->GetType() == to_b2(type)) return;
    impl_->touch(id);
    // SetType drops the body's contacts and resets its mass. A body turned dynamic gets the mass
    // stored in its slot from refresh_mass.
    s->body->SetType(to_b2(type));
    impl_->refresh_mass(*s);
}

void World::set_gravity_scale(BodyId id, float scale) {
    if (b2Body* b = impl_->touched_body(id)) b->SetGravityScale(scale);
}

float World::gravity_scale(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b ? b->GetGravityScale() : 0.0f;
}

void World::set_drag(BodyId id, float linear, float angular) {
    b2Body* b = impl_->touched_body(id);
    if (!b) return;
    b->SetLinearDamping(std::max(linear, 0.0f));
    b->SetAngularDamping(std::max(angular, 0.0f));
}

void World::set_freeze_rotation(BodyId id, bool freeze) {
    BodySlot* s = impl_->get(id);
    if (!s || s->body->IsFixedRotation() == freeze) return;
    impl_->touch(id);
    // Box2D zeroes the spin and recomputes the mass from the fixtures, which have no density here,
    // so the body's own mass must be put back.
    s->body->SetFixedRotation(freeze);
    impl_->refresh_mass(*s);
}

void World::set_bullet(BodyId id, bool bullet) {
    if (b2Body* b = impl_->touched_body(id)) b->SetBullet(bullet);
}

bool World::awake(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b && b->IsAwake();
}

void World::set_awake(BodyId id, bool awake) {
    if (b2Body* b = impl_->touched_body(id)) b->SetAwake(awake);
}

void World::set_mass(BodyId id, float mass, const Vec2* center) {
    BodySlot* s = impl_->get(id);
    if (!s) return;
    impl_->touch(id);
    s->mass = std::max(mass, k_min_mass);
    // A null centre returns the body to its shapes' centroid. A given one is copied, so the
    // pointer need not outlive the call.
    s->has_center = center != nullptr;
    if (center) s->center = to_b2(*center);
    impl_->refresh_mass(*s);
}

MassInfo World::mass_info(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    if (!b) return {};
    MassInfo info;
    info.mass = b->GetMass();
    info.local_center = from_b2(b->GetLocalCenter());
    const b2Vec2& c = b->GetLocalCenter();
    // GetInertia is about the body's origin, so the part due to the centre comes off: 13 - 6 = 7
    // in the two-box example of refresh_mass.
    info.inertia = b->GetInertia() - info.mass * b2Dot(c, c);
    return info;
}

Vec2 World::world_center(BodyId id) const {
    const b2Body* b = impl_->body_of(id);
    return b ? from_b2(b->GetWorldCenter()) : Vec2{};
}

// The view is good until the next event is added, which a step or a call that breaks a pair can
// do.
std::span<const ContactEvent> World::events() const { return impl_->events; }
void World::clear_events() { impl_->events.clear(); }

int World::body_count() const { return impl_->world.GetBodyCount(); }

// Walks every body, so its cost grows with the world, unlike the lists that step uses.
int World::awake_body_count() const {
    int n = 0;
    for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
    }
    return n;
}

int World::touching_count() const {
    int n = 0;
    for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext()) {
        // Counts pairs of shapes, triggers included, so two bodies with several shapes can count
        // more than once.
        if (c->IsTouching()) ++n;
    }
    return n;
}

namespace {
// The sign is dropped, so -2 counts as 2. Infinity is cut to k_max_shape_extent.
float clamp_extent(float v, float lo) {
    v = std::fabs(v);
    if (!(v >= lo)) return lo; // NaN too
    return std::min(v, k_max_shape_extent);
}
} // namespace

ShapeDef safe_shape(const ShapeDef& def) {
    ShapeDef out = def;
    auto coord = [](float v) {
        // NaN and infinity fall back to 0, while a finite coordinate that is too large is clamped.
        if (!std::isfinite(v)) return 0.0f;
        return std::clamp(v, -k_max_shape_extent, k_max_shape_extent);
    };
    out.offset = {coord(def.offset.x), coord(def.offset.y)};
    out.angle = std::isfinite(def.angle) ? def.angle : 0.0f;
    // The smallest extent grows with the distance from the body's origin, where float rounding
    // would swallow a tiny shape: at an offset of 2000 it is 0.02, unless k_min_shape_extent is
    // larger.
    float lo = std::max(k_min_shape_extent,
                        1e-5f * std::max(std::fabs(out.offset.x), std::fabs(out.offset.y)));
    out.radius = clamp_extent(def.radius, lo);
    // Sides are limited by their halves, like a radius. With lo at 0.02, a side of 0.01 becomes
    // 0.04.
    out.size = {clamp_extent(def.size.x * 0.5f, lo) * 2, clamp_extent(def.size.y * 0.5f, lo) * 2};
    return out;
}

// Names the first field whose change deserves a message, or gives null. It compares with what
// safe_shape makes of the definition, so the two must keep the same limits.
const char* unsafe_shape_field(const ShapeDef& def) {
    ShapeDef safe = safe_shape(def);
    // NaN differs from every number, so a NaN coordinate is reported here too.
    if (safe.offset.x != def.offset.x || safe.offset.y != def.offset.y) return "offset";
    // Sizes below the skin were always raised quietly; only the far-off raise is worth a word.
    float far = 1e-5f * std::max(std::fabs(safe.offset.x), std::fabs(safe.offset.y));
    if (def.kind == ShapeKind::circle)
        return !std::isfinite(def.radius) || def.radius > k_max_shape_extent ||
                       (far > k_min_shape_extent && def.radius < far)
                   ? "radius"
                   : nullptr;
    // Halves again, as in safe_shape, and by magnitude, since a negative side merely loses its
    // sign there.
    for (float v : {def.size.x * 0.5f, def.size.y * 0.5f})
        if (!std::isfinite(v) || std::fabs(v) > k_max_shape_extent ||
            (far > k_min_shape_extent && std::fabs(v) < far))
            return "size";
    return nullptr;
}

} // namespace engine::physics2d
