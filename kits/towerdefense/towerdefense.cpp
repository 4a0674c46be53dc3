// SPDX-License-Identifier: MIT
#include "kits/towerdefense/towerdefense.hpp"

#include "engine/physics3d/physics3d.hpp"

#include <algorithm>
#include <string>

namespace game {

using engine::ClassInfo;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

namespace {

/// A copy of `model` at `at`, its up axis turned along `normal`, removed after 3 s.
SceneObject* effect(engine::Runtime& rt, const SceneObject& model, Vec3 at, Vec3 normal) {
    SceneObject* copy = rt.instantiate(model, at, Quat::from_to(Vec3::up(), normal));
    // The removal is delayed, so the returned pointer can still be used by the caller, as `hit`
    // does to attach the copy to its target.
    rt.destroy(*copy, 3);
    return copy;
}

} // namespace

// Hit points -------------------------------------------------------------------------------------

void EnemyHp::on_frame() {
    // The tag is how the towers learn of the death: `TowerTrigger` and `Tower` let go of a target
    // tagged "Dead", and the trigger no longer accepts it, since it asks for "enemyBug".
    if (EnemyHP <= 0) object().set_tag("Dead");
}

void EnemyHp::describe(ClassInfo& c) {
    c.field("EnemyHP", &EnemyHp::EnemyHP).operation("Dmg", &EnemyHp::Dmg);
}

void TowerHP::on_frame() {
    if (CastleHp > 0) return;
    // Set before the object is destroyed, because `Enemy::on_frame` looks for this tag to end its
    // attack and walk on.
    object().set_tag("Castle_Destroyed");
    runtime().destroy(object());
}

void TowerHP::describe(ClassInfo& c) {
    c.field("CastleHp", &TowerHP::CastleHp).operation("Dmg_2", &TowerHP::Dmg_2);
}

// Enemy ------------------------------------------------------------------------------------------

void Enemy::on_create() {
    anim = get_component<engine::AnimationController>();
    // `on_frame` reads `Enemy_Hp` without asking, so it must come from `Enemybug` here or be set
    // beforehand. `previous_Speed` keeps the walking speed for after an attack, which sets `Speed`
    // to 0.
    if (Enemybug) Enemy_Hp = Enemybug->get_component<EnemyHp>();
    previous_Speed = Speed;
}

void Enemy::on_frame() {
    auto& rt = runtime();
    SceneObject& o = object();
    // Walks the waypoints in order. With three of them the index runs from 0 to 2, and at 3 the
    // enemy shows its victory; an empty list gets there in the first frame.
    if (curWaypointIndex < int(waypoints.size())) {
        Vec3 to = waypoints[size_t(curWaypointIndex)]->position();
        o.set_position(engine::move_towards(o.position(), to, Speed * rt.frame_time()));
        // During an attack the enemy keeps facing the castle, as `on_trigger_enter` turned it,
        // instead of its next waypoint.
        if (!EnemyTarget) o.look_at(to);
        // Half a unit is close enough, so the enemy goes on to the next point without having to
        // reach this one exactly.
        if ((to - o.position()).length() < 0.5f) ++curWaypointIndex;
    } else {
        anim->set_bool("Victory", true);
    }
    if (Enemy_Hp->EnemyHP < 1) {
        Speed = 0;
        // The object stays for 5 s with its death animation. `WaveGoal` goes by the hit points, so
        // it does not wait for the body to vanish.
        rt.destroy(o, 5);
        anim->set_bool("Death", true);
    }
    if (EnemyTarget && EnemyTarget->compare_tag("Castle_Destroyed")) {
        anim->set_bool("Attack", false);
        anim->set_bool("RUN", true);
        // Clearing `EnemyTarget` lets the enemy face its waypoints again. `target`, which
        // `Shooting` aims at, is left as it is.
        EnemyTarget.reset();
        Speed = previous_Speed;
    }
}

void Enemy::on_trigger_enter(engine::Collider& other) {
    SceneObject& castle = other.object();
    if (!castle.compare_tag("Castle")) return;
    Speed = 0;
    // Two references to the same castle: `EnemyTarget` marks the running attack and is what
    // `GetDamage` strikes, `target` is handed to the bullets.
    EnemyTarget = &castle;
    target = &castle;
    Vec3 at = castle.position();
    // The castle's position is taken at the enemy's own height, so the enemy turns without tilting
    // up or down.
    object().look_at({at.x, object().position().y, at.z});
    anim->set_bool("RUN", false);
    anim->set_bool("Attack", true);
}

// The bullet carries both its target and its shooter, because it reads `Creature_Damage` from the
// shooter when it hits.
void Enemy::Shooting() {
    SceneObject* copy = runtime().instantiate(*bullet, shootElement->position(), Quat{});
    if (auto* b = copy->get_component<EnemyBullet>()) {
        b->target = target.raw();
        b->twr = this;
    }
}

// Strikes at once, with no bullet in between. Call it during an attack, while `EnemyTarget` is
// set.
void Enemy::GetDamage() {
    if (auto* hp = EnemyTarget->get_component<TowerHP>()) hp->Dmg_2(Creature_Damage);
}

void Enemy::describe(ClassInfo& c) {
    c.field("waypoints", &Enemy::waypoints)
        .field("curWaypointIndex", &Enemy::curWaypointIndex)
        .field("Speed", &Enemy::Speed)
        .field("previous_Speed", &Enemy::previous_Speed)
        .field("Creature_Damage", &Enemy::Creature_Damage)
        .field("Enemybug", &Enemy::Enemybug)
        .field("Enemy_Hp", &Enemy::Enemy_Hp)
        .field("anim", &Enemy::anim)
        .field("EnemyTarget", &Enemy::EnemyTarget)
        .field("target", &Enemy::target)
        .field("shootElement", &Enemy::shootElement)
        .field("bullet", &Enemy::bullet)
        .operation("Shooting", &Enemy::Shooting)
        .operation("GetDamage", &Enemy::GetDamage);
}

// Wave spawner -----------------------------------------------------------------------------------

void WaveSpawn::on_start() {
    call_repeating("SpawnEnemy", startTime, EnemyInterval, [this] { SpawnEnemy(); });
}

void WaveSpawn::on_frame() {
    // The count reaches `WaveSize` with the last enemy, and the repeating call ends there: a size
    // of 5 gives five enemies.
    if (enemyCount == WaveSize) cancel_calls("SpawnEnemy");
}

void WaveSpawn::SpawnEnemy() {
    // Counts enemies sent out, not those alive; it does not go down when one dies. `WaveGoal`
    // relies on this to know that the wave is complete.
    ++enemyCount;
    SceneObject* copy = runtime().instantiate(*EnemyPrefab, spawnPoint->position(), Quat{});
    // The route belongs to the spawner and is given to the copy here, so one prefab can serve
    // spawners with different paths.
    if (auto* e = copy->get_component<Enemy>()) e->waypoints = WayPoints;
}

void WaveSpawn::describe(ClassInfo& c) {
    c.field("WaveSize", &WaveSpawn::WaveSize)
        .field("EnemyPrefab", &WaveSpawn::EnemyPrefab)
        .field("startTime", &WaveSpawn::startTime)
        .field("EnemyInterval", &WaveSpawn::EnemyInterval)
        .field("spawnPoint", &WaveSpawn::spawnPoint)
        .field("WayPoints", &WaveSpawn::WayPoints)
        .field("enemyCount", &WaveSpawn::enemyCount)
        .operation("SpawnEnemy", &WaveSpawn::SpawnEnemy);
}

// Tower trigger ----------------------------------------------------------------------------------

void TowerTrigger::on_frame() {
    // `lockE` holds the tower to one enemy at a time. A dead enemy keeps its object for a while,
    // so the tag frees the tower before the object is gone.
    if (curTarget && curTarget->compare_tag("Dead")) {
        lockE = false;
        if (twr) twr->target.reset(); // its tower may have been destroyed
    }
    // Covers a target that vanished without being seen as dead, which would otherwise keep the
    // lock closed.
    if (!curTarget) lockE = false;
}

void TowerTrigger::on_trigger_enter(engine::Collider& other) {
    SceneObject& o = other.object();
    // While an enemy is locked, others entering the zone are passed over, so the tower does not
    // jump between targets.
    if (!o.compare_tag("enemyBug") || lockE || !twr) return;
    twr->target = &o;
    curTarget = &o;
    lockE = true;
}

void TowerTrigger::on_trigger_exit(engine::Collider& other) {
    SceneObject& o = other.object();
    // Other enemies leaving the zone do not matter; only the locked one frees the tower.
    if (!o.compare_tag("enemyBug") || curTarget != &o) return;
    lockE = false;
    if (twr) twr->target.reset();
}

void TowerTrigger::describe(ClassInfo& c) {
    c.field("twr", &TowerTrigger::twr)
        .field("lockE", &TowerTrigger::lockE)
        .field("curTarget", &TowerTrigger::curTarget);
}

// Tower ------------------------------------------------------------------------------------------

void Tower::on_create() {
    if (Towerbug) TowerHp = Towerbug->get_component<TowerHP>();
    anim_2 = get_component<engine::AnimationController>();
    // The head's heading at creation is where it turns back to when there is no target.
    if (LookAtObj) homeY = LookAtObj->euler_angles().y;
}

void Tower::on_frame() {
    auto& rt = runtime();
    float dt = rt.frame_time();
    SceneObject& head = *LookAtObj;
    if (target) {
        Vec3 dir = target->position() - head.position();
        // Without the height difference the head turns level, even towards an enemy far below it.
        dir.y = 0;
        // The factor is a share of the remaining turn: with a frame of 0.02 s it is 0.1 towards a
        // target and 0.02 on the way back, so the head aims five times faster than it returns.
        head.set_rotation(engine::slerp(head.rotation(), Quat::look_rotation(dir), dt * 5));
    } else {
        head.set_rotation(engine::slerp(head.rotation(), Quat::euler(0, homeY, 0), dt));
    }
    // The cycle runs with or without a target, and `isShoot` keeps a second one from starting. An
    // enemy that arrives halfway through a delay is therefore shot at when that delay ends.
    if (!isShoot) start_routine(shot_cycle());
    if (Catcher && (!target || target->compare_tag("Dead"))) StopCatcherAttack();
    if (TowerHp && TowerHp->CastleHp <= 0) {
        rt.destroy(object());
        // The effect is an object of its own, so it outlives the tower that is destroyed here.
        if (DestroyParticle) effect(rt, *DestroyParticle, Towerbug->position(), impactNormal_2);
    }
}

engine::Routine Tower::shot_cycle() {
    // Set before the wait, so the frames passing meanwhile do not start further cycles.
    isShoot = true;
    co_await engine::wait_seconds(shootDelay);
    // The target is looked at after the wait, since it may have left or died in the meantime; then
    // nothing is fired and the next cycle begins. A `Catcher` sends no bullet but switches to its
    // attack animation.
    if (target && !Catcher) {
        SceneObject* copy = runtime().instantiate(*bullet, shootElement->position(), Quat{});
        if (auto* b = copy->get_component<TowerBullet>()) {
            b->target = target.raw();
            b->twr = this;
        }
    }
    if (target && Catcher) {
        anim_2->set_bool("Attack", true);
        anim_2->set_bool("T_pose", false);
    }
    isShoot = false;
}

// Deals `dmg` directly, without a bullet; with no target it does nothing.
void Tower::GetDamage() {
    if (!target) return;
    if (auto* hp = target->get_component<EnemyHp>()) hp->Dmg(dmg);
}

void Tower::StopCatcherAttack() {
    // Comes before the animation check, so a tower without animations lets go of its target too.
    target.reset();
    if (!anim_2) return;
    anim_2->set_bool("Attack", false);
    anim_2->set_bool("T_pose", true);
}

void Tower::describe(ClassInfo& c) {
    c.field("Catcher", &Tower::Catcher)
        .field("target", &Tower::target)
        .field("LookAtObj", &Tower::LookAtObj)
        .private_field("homeY", &Tower::homeY)
        .field("shootElement", &Tower::shootElement)
        .field("bullet", &Tower::bullet)
        .field("dmg", &Tower::dmg)
        .field("shootDelay", &Tower::shootDelay)
        .private_field("isShoot", &Tower::isShoot)
        .field("Towerbug", &Tower::Towerbug)
        .field("TowerHp", &Tower::TowerHp)
        .field("anim_2", &Tower::anim_2)
        .field("DestroyParticle", &Tower::DestroyParticle)
        .field("impactNormal_2", &Tower::impactNormal_2)
        .operation("GetDamage", &Tower::GetDamage)
        .operation("StopCatcherAttack", &Tower::StopCatcherAttack);
}

// Homing bullets ---------------------------------------------------------------------------------

template <class Shooter> void HomingBullet<Shooter>::on_frame() {
    // Follows the target and notes its place each frame. If the target disappears, the bullet
    // flies on to the last noted place and ends there instead of stopping in the air.
    auto& rt = runtime();
    SceneObject& o = object();
    float step = rt.frame_time() * Speed;
    if (target) {
        Vec3 at = target->position();
        o.look_at(at);
        o.set_position(engine::move_towards(o.position(), at, step));
        lastBulletPosition = at;
        return;
    }
    o.set_position(engine::move_towards(o.position(), lastBulletPosition, step));
    // `move_towards` does not go past its goal, so the bullet does come to rest on that position
    // and this comparison can succeed.
    if (!(o.position() == lastBulletPosition)) return;
    rt.destroy(o, i);
    // As the kit has it: each further frame copies the copy made in the frame before.
    if (impactParticle) impactParticle = effect(rt, *impactParticle, o.position(), impactNormal);
}

template <class Shooter> void HomingBullet<Shooter>::hit(engine::Collider& other, bool at_target) {
    SceneObject& t = other.object();
    // Anything but the target is flown through, including other enemies in the way.
    if (!target || target != &t) return;
    auto& rt = runtime();
    // The damage is the shooter's: a bullet whose tower (or enemy) is gone hits for nothing,
    // but still ends.
    if (twr) damage(t);
    rt.destroy(object(), i);
    if (!impactParticle) return;
    // `at_target` chooses between the target's own position and the point where the bullet is now.
    SceneObject* copy =
        effect(rt, *impactParticle, at_target ? t.position() : object().position(), impactNormal);
    // As a child of the target, the effect moves along with it.
    copy->set_parent(&t, true);
}

template <class Shooter> void HomingBullet<Shooter>::describe_base(ClassInfo& c) {
    c.field("Speed", &HomingBullet::Speed)
        .field("target", &HomingBullet::target)
        .field("twr", &HomingBullet::twr)
        .field("impactParticle", &HomingBullet::impactParticle)
        .field("impactNormal", &HomingBullet::impactNormal)
        .private_field("lastBulletPosition", &HomingBullet::lastBulletPosition)
        .private_field("i", &HomingBullet::i);
}

// The member functions are defined in this file alone, so each shooter type needs its
// instantiation here, after the definitions; a third kind of shooter would need its own line to
// link.
template class HomingBullet<Tower>;
template class HomingBullet<Enemy>;

void TowerBullet::damage(SceneObject& t) {
    // `hit` calls this only while `twr` is set. The damage is read on impact, so a change to the
    // tower's `dmg` also counts for bullets already in flight.
    if (auto* hp = t.get_component<EnemyHp>()) hp->Dmg(twr->dmg);
}

void EnemyBullet::damage(SceneObject& t) {
    if (auto* hp = t.get_component<TowerHP>()) hp->Dmg_2(twr->Creature_Damage);
}

// Ray-cast bullet and effect removal -------------------------------------------------------------

void BulletScript::on_frame() {
    auto& rt = runtime();
    SceneObject& o = object();
    // `ignoreLayer` is a set of bits, not a layer number: a value of 4 clears bit 2 of the default
    // mask and leaves the others.
    auto mask = engine::k_default_ray_mask & ~std::uint32_t(ignoreLayer);
    auto hit = engine::Physics3D::of(rt).ray_cast(o.position(), o.forward(), maxDistance, mask);
    if (hit) {
        if (decalHitWall) {
            // The decal is moved out along the surface normal, since lying exactly in the wall it
            // would flicker. With a distance of 0.1, a hit at x = 5 on a wall facing +x puts it at
            // 5.1.
            if (hit->object->compare_tag("LevelPart"))
                rt.instantiate(*decalHitWall, hit->point + hit->normal * floatInfrontOfWall,
                               Quat::look_rotation(hit->normal));
            if (hit->object->compare_tag("Dummie") && bloodEffect)
                rt.instantiate(*bloodEffect, hit->point, Quat::look_rotation(hit->normal));
        }
        rt.destroy(o);
    }
    // A bullet that hits nothing lasts 0.1 s, casting its ray again in each frame until then.
    rt.destroy(o, 0.1f);
}

void BulletScript::describe(ClassInfo& c) {
    c.field("maxDistance", &BulletScript::maxDistance)
        .field("ignoreLayer", &BulletScript::ignoreLayer)
        .field("decalHitWall", &BulletScript::decalHitWall)
        .field("bloodEffect", &BulletScript::bloodEffect)
        .field("floatInfrontOfWall", &BulletScript::floatInfrontOfWall);
}

void DestroyAfterTimeParticle::on_create() { runtime().destroy(object(), timeToDestroy); }

void DestroyAfterTimeParticle::describe(ClassInfo& c) {
    c.field("timeToDestroy", &DestroyAfterTimeParticle::timeToDestroy);
}

void WaveGoal::on_frame() {
    // The wave is won once, and only if no enemy has arrived; `won` must start out inactive, as
    // its being active marks the round as already won.
    if (arrived > 0 || !won || won->active_self() || !spawner) return;
    // Without this the empty field before the first spawn, or a gap between two, would count as a
    // victory.
    if (spawner->enemyCount < spawner->WaveSize) return;
    // Dying enemies are still found for a few seconds, so their hit points decide, not their
    // presence.
    for (Enemy* e : runtime().find_components<Enemy>())
        if (e->Enemy_Hp && e->Enemy_Hp->EnemyHP >= 1) return;
    won->set_active(true);
}

void WaveGoal::on_trigger_enter(engine::Collider& other) {
    if (!other.object().compare_tag("enemyBug")) return;
    // Arrivals keep being counted, but only the first shows `lost`, and not once the wave has been
    // won.
    if (++arrived == 1 && lost && !(won && won->active_self())) lost->set_active(true);
}

void WaveGoal::describe(ClassInfo& c) {
    c.field("lost", &WaveGoal::lost)
        .field("won", &WaveGoal::won)
        .field("spawner", &WaveGoal::spawner)
        .field("arrived", &WaveGoal::arrived);
}

void TowerPad::on_pointer_down() {
    // `Build` comes last because it uses up a build. If it refuses, the pad stays unbuilt and can
    // be pressed again.
    if (built || !builder || !builder->Build(*this)) return;
    built = true;
    if (marker) marker->set_active(false);
}

void TowerPad::describe(ClassInfo& c) {
    c.field("builder", &TowerPad::builder)
        .field("tower", &TowerPad::tower)
        .field("marker", &TowerPad::marker)
        .field("built", &TowerPad::built);
}

bool TowerBuilder::Build(TowerPad& pad) {
    // A refusal changes nothing: neither the count nor the wave is touched.
    if (builds <= 0 || !pad.tower) return false;
    pad.tower->set_active(true);
    --builds;
    show_count();
    // The last build starts the wave and hides the hint. With `builds` at 2, the first tower
    // leaves 1 and returns here; the second leaves 0 and goes on.
    if (builds > 0) return true;
    if (wave) wave->set_active(true);
    if (hint) hint->set_active(false);
    return true;
}

void TowerBuilder::on_start() { show_count(); }

void TowerBuilder::show_count() {
    // A negative number set in the scene is shown as 0, in line with `Build`, which refuses it.
    if (counter) counter->text = "Towers to build: " + std::to_string(std::max(builds, 0));
}

void TowerBuilder::describe(ClassInfo& c) {
    c.field("builds", &TowerBuilder::builds)
        .field("wave", &TowerBuilder::wave)
        .field("hint", &TowerBuilder::hint)
        .field("counter", &TowerBuilder::counter);
}

ONESCREEN_COMPONENT(WaveGoal);
ONESCREEN_COMPONENT(TowerPad);
ONESCREEN_COMPONENT(TowerBuilder);
ONESCREEN_COMPONENT(EnemyHp);
ONESCREEN_COMPONENT(TowerHP);
ONESCREEN_COMPONENT(Enemy);
ONESCREEN_COMPONENT(WaveSpawn);
ONESCREEN_COMPONENT(TowerTrigger);
ONESCREEN_COMPONENT(Tower);
ONESCREEN_COMPONENT(TowerBullet);
ONESCREEN_COMPONENT(EnemyBullet);
ONESCREEN_COMPONENT(BulletScript);
ONESCREEN_COMPONENT(DestroyAfterTimeParticle);

} // namespace game
