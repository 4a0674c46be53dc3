// SPDX-License-Identifier: MIT
// Tower defence kit: a wave spawner, enemies walking a path of waypoints and attacking castles,
// trigger volumes that lock a tower on to the first enemy entering them, towers turning their
// head and firing homing bullets or striking as catchers, homing bullets of both sides, a
// ray-cast bullet leaving decals or blood, and a component that removes effects after a delay.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"

#include <cstdint>
#include <vector>

namespace game {

using ObjectRef = engine::Ref<engine::SceneObject>;

class EnemyHp : public engine::Component {
public:
    int EnemyHP = 30;
    void Dmg(int DMGcount) { EnemyHP -= DMGcount; }
    /// Tags its object "Dead" once its hit points are out.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class TowerHP : public engine::Component {
public:
    int CastleHp = 20;
    void Dmg_2(int DMG_2count) { CastleHp -= DMG_2count; }
    /// Tags its object "Castle_Destroyed" and destroys it once its hit points are out.
    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class Enemy : public engine::Component {
public:
    std::vector<ObjectRef> waypoints;
    int curWaypointIndex = 0;
    float Speed = 0;
    float previous_Speed = 0;
    int Creature_Damage = 10;
    ObjectRef Enemybug;
    engine::Ref<EnemyHp> Enemy_Hp;
    engine::Ref<engine::AnimationController> anim;
    ObjectRef EnemyTarget;
    ObjectRef target;
    ObjectRef shootElement;
    ObjectRef bullet;

    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    /// Creates its bullet at the muzzle, aimed at the castle it attacks.
    void Shooting();
    /// A melee hit on the castle it attacks.
    void GetDamage();
    static void describe(engine::ClassInfo& c);
};

class WaveSpawn : public engine::Component {
public:
    int WaveSize = 0;
    ObjectRef EnemyPrefab;
    float startTime = 0;
    float EnemyInterval = 1;
    ObjectRef spawnPoint;
    std::vector<ObjectRef> WayPoints;
    int enemyCount = 0;

    void on_start() override;
    void on_frame() override;
    void SpawnEnemy();
    static void describe(engine::ClassInfo& c);
};

class Tower;

class TowerTrigger : public engine::Component {
public:
    engine::Ref<Tower> twr;
    bool lockE = false;
    ObjectRef curTarget;

    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class Tower : public engine::Component {
public:
    bool Catcher = false;
    ObjectRef target;
    ObjectRef LookAtObj;
    ObjectRef shootElement;
    ObjectRef bullet;
    int dmg = 10;
    float shootDelay = 1;
    ObjectRef Towerbug;
    engine::Ref<TowerHP> TowerHp;
    engine::Ref<engine::AnimationController> anim_2;
    ObjectRef DestroyParticle;
    engine::Vec3 impactNormal_2{0, 1, 0};

    void on_create() override;
    void on_frame() override;
    /// A melee hit on the enemy it aims at.
    void GetDamage();
    void StopCatcherAttack();
    static void describe(engine::ClassInfo& c);

private:
    engine::Routine shot_cycle();
    float homeY = 0;
    bool isShoot = false;
};

/// What both homing bullets share; `Shooter` is the tower or enemy that fired it.
template <class Shooter> class HomingBullet : public engine::Component {
public:
    float Speed = 10;
    ObjectRef target;
    engine::Ref<Shooter> twr;
    ObjectRef impactParticle;
    engine::Vec3 impactNormal{0, 1, 0};

    void on_frame() override;
    static void describe_base(engine::ClassInfo& c);

protected:
    /// The hit on `other` when it is the target: damage, removal, impact effect at `at`.
    void hit(engine::Collider& other, bool at_target);
    virtual void damage(engine::SceneObject& target) = 0;
    engine::Vec3 lastBulletPosition{};
    float i = 0.05f;
};

class TowerBullet : public HomingBullet<Tower> {
public:
    void on_trigger_enter(engine::Collider& other) override { hit(other, true); }
    static void describe(engine::ClassInfo& c) { describe_base(c); }

protected:
    void damage(engine::SceneObject& target) override;
};

class EnemyBullet : public HomingBullet<Enemy> {
public:
    void on_trigger_enter(engine::Collider& other) override { hit(other, false); }
    static void describe(engine::ClassInfo& c) { describe_base(c); }

protected:
    void damage(engine::SceneObject& target) override;
};

class BulletScript : public engine::Component {
public:
    float maxDistance = 1000000;
    int ignoreLayer = 0; ///< a mask: bit n skips layer n
    ObjectRef decalHitWall;
    ObjectRef bloodEffect;
    float floatInfrontOfWall = 0;

    void on_frame() override;
    static void describe(engine::ClassInfo& c);
};

class DestroyAfterTimeParticle : public engine::Component {
public:
    float timeToDestroy = 0.8f;
    void on_create() override;
    static void describe(engine::ClassInfo& c);
};

/// The scene's end of the wave: the first enemy to walk into its trigger shows `lost`; once the
/// whole wave has been sent and every enemy of it has fallen with none through, `won` shows.
class WaveGoal : public engine::Component {
public:
    ObjectRef lost;
    ObjectRef won;
    engine::Ref<WaveSpawn> spawner;
    int arrived = 0; ///< enemies that reached it
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);
};

class TowerBuilder;

/// A build pad of the scene: a press on it builds its `tower` (an inactive group standing on
/// it) while `builder` has builds left.
class TowerPad : public engine::Component {
public:
    engine::Ref<TowerBuilder> builder;
    ObjectRef tower;
    ObjectRef marker; ///< the pad's look, hidden once built
    bool built = false;
    void on_pointer_down() override;
    static void describe(engine::ClassInfo& c);
};

/// The scene's build phase: the player places `builds` towers on the pads; building the last
/// one starts the wave (`wave`, inactive until then) and takes down `hint`.
class TowerBuilder : public engine::Component {
public:
    int builds = 2;
    ObjectRef wave;
    ObjectRef hint;
    engine::Ref<engine::TextLabel> counter; ///< shows the builds left
    /// Builds the pad's tower if a build is left; false when it could not.
    bool Build(TowerPad& pad);
    void on_start() override;
    static void describe(engine::ClassInfo& c);

private:
    void show_count();
};

} // namespace game
