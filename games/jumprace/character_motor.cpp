// SPDX-License-Identifier: MIT
#include "games/jumprace/character_motor.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
// A contact normal this close to up (a slope under 60 degrees) stands on ground.
constexpr float k_ground_dot = 0.5f;
// Moves a character by writing its position and rotation each frame, while jumps go to the rigid
// body as impulses. The frame update picks a control mode; both modes ease the input into
// m_currentV and m_currentH, move the object and finish with the jump step. Between frames the
// collision callbacks keep m_collisions and m_isGrounded up to date, and the jump step and the
// animator read the result.
bool is_ground(const engine::Contact& c) {
    return engine::dot(c.normal, Vec3::up()) > k_ground_dot;
}
} // namespace

void character_motor::describe_motor(engine::ClassInfo& c) {
    c.field("m_moveSpeed", &character_motor::m_moveSpeed)
        .field("m_turnSpeed", &character_motor::m_turnSpeed)
        .field("m_jumpForce", &character_motor::m_jumpForce)
        .field("m_animator", &character_motor::m_animator)
        .field("m_rigidBody", &character_motor::m_rigidBody)
        .field("m_controlMode", &character_motor::m_controlMode)
        .private_field("m_currentV", &character_motor::m_currentV)
        .private_field("m_currentH", &character_motor::m_currentH)
        .static_field("m_interpolation", &character_motor::m_interpolation)
        .static_field("m_walkScale", &character_motor::m_walkScale)
        .static_field("m_backwardsWalkScale", &character_motor::m_backwardsWalkScale)
        .static_field("m_backwardRunScale", &character_motor::m_backwardRunScale)
        .private_field("m_wasGrounded", &character_motor::m_wasGrounded)
        .private_field("m_currentDirection", &character_motor::m_currentDirection)
        .private_field("m_jumpTimeStamp", &character_motor::m_jumpTimeStamp)
        .private_field("m_minJumpInterval", &character_motor::m_minJumpInterval)
        .private_field("m_isGrounded", &character_motor::m_isGrounded)
        .private_field("m_collisions", &character_motor::m_collisions);
}

void character_motor::on_frame() {
    m_animator->set_bool("Grounded", m_isGrounded);
    switch (m_controlMode) {
    case ControlMode::Tank:
        tank_update();
        break;
    case ControlMode::Direct:
        direct_update();
        break;
    default:
        engine::log_error("Unsupported state");
        break;
    }
    // Copied after the mode's update, so that jump_and_land still compares with the previous
    // frame; copied earlier, the two flags would be equal and neither "Land" nor "Jump" would
    // trigger.
    m_wasGrounded = m_isGrounded;
}

// Forward input goes in x and sideways input in y, the order that smooth and both input functions
// rely on.
Vec2 character_motor::axes() const {
    const auto& in = runtime().input();
    return {in.axis("Vertical"), in.axis("Horizontal")};
}

bool character_motor::walking() const { return runtime().input().key(engine::Key::left_shift); }

// With v = -1 the result is -0.66 running and -0.16 walking; with v = 1 it is 1 or 0.33.
float character_motor::tank_scale(float v) const {
    if (v < 0) return v * (walking() ? m_backwardsWalkScale : m_backwardRunScale);
    return walking() ? v * m_walkScale : v;
}

Vec2 character_motor::tank_input() {
    Vec2 in = axes();
    return {tank_scale(in.x), in.y};
}

// Scales both components alike, so walking shortens the input without changing its direction.
Vec2 character_motor::direct_input() {
    Vec2 in = axes();
    return walking() ? in * m_walkScale : in;
}

// Each frame covers a fraction of the remaining gap: at 0.02 s the fraction is 0.02 * 10 = 0.2, so
// an input of 1 takes a value from 0 to 0.2, 0.36, 0.488. Frames of 0.1 s or longer reach the
// input at once.
void character_motor::smooth(Vec2 input) {
    float t = runtime().frame_time() * m_interpolation; // lerp clamps it to 1
    m_currentV = engine::lerp(m_currentV, input.x, t);
    m_currentH = engine::lerp(m_currentH, input.y, t);
}

void character_motor::tank_update() {
    smooth(tank_input());
    engine::SceneObject& o = object();
    float dt = runtime().frame_time();
    // The step uses the facing from before this frame's turn, which follows it.
    o.set_position(o.position() + o.forward() * (m_currentV * m_moveSpeed * dt));
    o.rotate(Vec3{0, m_currentH * m_turnSpeed * dt, 0});
    m_animator->set_float("MoveSpeed", m_currentV);
    jump_and_land();
}

void character_motor::direct_update() {
    smooth(direct_input());
    engine::Camera* cam = engine::Camera::main(runtime());
    if (!cam) throw engine::MissingReference("main camera", false);
    const engine::SceneObject& view = cam->object();
    Vec3 d = view.forward() * m_currentV + view.right() * m_currentH;
    // The length is taken before the height is dropped, so a tilted camera does not slow the
    // character: a forward of (0, -0.6, 0.8) would shrink to 0.8, and the rescaling brings it back
    // to 1.
    float length = d.length();
    d.y = 0;
    d = d.normalized() * length;
    if (d != Vec3::zero()) {
        float dt = runtime().frame_time();
        m_currentDirection = engine::slerp(m_currentDirection, d, dt * m_interpolation);
        engine::SceneObject& o = object();
        o.set_rotation(engine::Quat::look_rotation(m_currentDirection));
        // Moves along the smoothed direction rather than d, so the path curves while the character
        // turns.
        o.set_position(o.position() + m_currentDirection * (m_moveSpeed * dt));
        m_animator->set_float("MoveSpeed", d.length());
    }
    jump_and_land();
}

void character_motor::jump_and_land() {
    float now = static_cast<float>(runtime().scene_time());
    // m_isGrounded stays true until a collision callback clears it, so the interval keeps a
    // lasting jump condition from adding an impulse every frame. jump_condition is called last and
    // only when the other two tests pass.
    if (now - m_jumpTimeStamp >= m_minJumpInterval && m_isGrounded && jump_condition()) {
        m_jumpTimeStamp = now;
        m_rigidBody->add_force({0, m_jumpForce, 0}, engine::ForceMode::impulse);
        if (pushes_back())
            m_rigidBody->add_force({0, 0, -m_jumpForce / 4}, engine::ForceMode::impulse);
    }
    // Both triggers follow the change of ground contact, not the impulse, so leaving a ledge also
    // plays "Jump".
    if (!m_wasGrounded && m_isGrounded) m_animator->set_trigger("Land");
    if (m_wasGrounded && !m_isGrounded) m_animator->set_trigger("Jump");
}

// A collider is listed once even though on_collision_continue adds it repeatedly; remove_ground
// erases a single entry, so a duplicate would keep the character grounded.
void character_motor::add_ground(engine::Collider* c) {
    if (std::find(m_collisions.begin(), m_collisions.end(), c) == m_collisions.end())
        m_collisions.emplace_back(c);
}

// Also called for colliders that were never ground, where nothing is erased. With two grounds
// listed, losing one leaves the character grounded.
void character_motor::remove_ground(engine::Collider* c) {
    auto it = std::find(m_collisions.begin(), m_collisions.end(), c);
    if (it != m_collisions.end()) m_collisions.erase(it);
    if (m_collisions.empty()) m_isGrounded = false;
}

void character_motor::on_collision_begin(const engine::Collision& c) {
    for (const engine::Contact& p : c.contacts)
        if (is_ground(p)) {
            add_ground(c.collider);
            m_isGrounded = true;
        }
}

// Judges the contact afresh, so a collider that began as ground stops counting once its normals
// tip too far, and a wall can become ground.
void character_motor::on_collision_continue(const engine::Collision& c) {
    auto ground = std::find_if(c.contacts.begin(), c.contacts.end(), is_ground);
    if (ground != c.contacts.end()) {
        m_isGrounded = true;
        add_ground(c.collider);
    } else {
        remove_ground(c.collider);
    }
}

void character_motor::on_collision_end(const engine::Collision& c) { remove_ground(c.collider); }

} // namespace game
