// SPDX-License-Identifier: MIT
// The survival character: walking relative to the camera on a character mover, jumping,
// attacking, health and food with hunger and death, equipping, dropping and interacting with
// items; the shared game manager, the orbiting follow camera and the platforms that carry it.
#pragma once

#include "kits/survival/inventory.hpp"

#include "engine/anim/controller_asset.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace game {

// One component holds the character's health, food, held item and item in reach, and the other
// types here work through it or its scene object. A platform hands it a displacement through
// set_ExternalMovement, the camera follows an object's position, and the manager just holds a
// reference. The animator, mover and bar references stay empty until on_create fills them, so
// methods that change health or food must not be called earlier.
class PlayerController : public engine::Component {
public:
    engine::Ref<game::Inventory> Inventory;
    engine::Ref<HUD> Hud;
    ObjectRef Hand;
    int Health = 100;
    int Food = 100;
    // Seconds between hunger ticks of one food each, so a larger value means slower hunger.
    float HungerRate = 0.5f;
    float Speed = 5;
    float RotationSpeed = 240;
    float JumpSpeed = 7;
    float Gravity = 20;
    KitEvent<PlayerController, NoEventArgs> PlayerDied;

    void TakeDamage(int amount);
    void Rehab(int amount);
    void Eat(int amount);
    // Comparing with exactly 0 works because damage and hunger clamp there and do not go below.
    bool IsDead() const { return Health == 0 || Food == 0; }
    bool IsArmed() const;
    bool IsAttacking() const;
    bool CarriesItem(const std::string& itemName) const;
    InventoryItemBase* GetCurrentItem() const { return mCurrentItem.raw(); }
    InteractableItemBase* InteractItem() const { return mInteractItem.raw(); }
    void Talk();
    void EnableControl() { mIsControlEnabled = true; }
    void DisableControl() { mIsControlEnabled = false; }
    // Takes a distance per frame, not a speed. It stays in force until the caller replaces or
    // zeroes it.
    void set_ExternalMovement(engine::Vec3 v) { mExternalMovement = v; }
    engine::Vec3 ExternalMovement() const { return mExternalMovement; }
    bool CanTakeDamage() const { return mCanTakeDamage; }
    int StartHealth() const { return startHealth; }
    int StartFood() const { return startFood; }
    void InteractWithItem();
    void DropCurrentItem();
    void DropAndDestroyCurrentItem();
    void DoDropItem();
    void IncreaseHunger();

    void on_create() override;
    void on_frame() override;
    void on_physics_step() override;
    void on_late_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

protected:
    /// `swordsman_player` attacks empty-handed and never reports being in the air.
    bool mAttackNeedsItem = true;
    bool mJumpSetsInAir = true;

private:
    void Die();
    void TryInteraction(engine::Collider& other);
    void Inventory_ItemUsed(const InventoryEventArgs& e);
    void Inventory_ItemRemoved(const InventoryEventArgs& e);
    void SetItemActive(InventoryItemBase& item, bool active);
    bool Alive() const { return Health != 0 && Food != 0; }

    // Ceilings for Rehab and Eat, copied from Health and Food in on_create and 0 until then.
    int startHealth = 0, startFood = 0;
    // Velocity kept between frames; this is what carries a jump through the air.
    engine::Vec3 _moveDirection{};
    engine::Ref<engine::AnimationController> _animator;
    engine::Ref<engine::CharacterMover> _characterController;
    engine::Ref<HealthBar> mHealthBar, mFoodBar;
    // The item in the hand, which is empty until a non-consumable item is used.
    engine::Ref<InventoryItemBase> mCurrentItem;
    // The item whose trigger the player stands in; it need not be in the inventory.
    engine::Ref<InteractableItemBase> mInteractItem;
    bool mCanTakeDamage = true;
    bool mIsControlEnabled = true;
    engine::Vec3 mExternalMovement{};
    // The path must match the layer and state names in the animation controller, or IsAttacking
    // stays false.
    int Attack_1_Hash = engine::anim::state_hash("Base Layer.Attack_1");
};

// Differs from its base only in two flags, which the inherited on_frame reads.
class swordsman_player : public PlayerController {
public:
    swordsman_player() {
        mAttackNeedsItem = false;
        mJumpSetsInAir = false;
    }
    static void describe(engine::ClassInfo& c);
};

// Keeps one shared instance across scene loads and gives access to the current player through it.
class GameManager : public engine::Component {
public:
    engine::Ref<PlayerController> Player;
    static engine::Ref<GameManager> Instance;
    void on_create() override;
    static void describe(engine::ClassInfo& c);
};

// Keeps an offset from the player, turns it with the mouse and eases the camera towards it in the
// late frame.
class PlayerFollow : public engine::Component {
public:
    ObjectRef PlayerTransform;
    float SmoothFactor = 0.5f;
    bool LookAtPlayer = false;
    bool RotateAroundPlayer = true;
    bool RotateMiddleMouseButton = true;
    float RotationsSpeed = 5;
    // Lowest and highest height of the camera offset, in world units above the followed object.
    float CameraPitchMin = 1.5f;
    float CameraPitchMax = 6.5f;

    bool IsRotateActive() const;
    engine::Vec3 CameraOffset() const { return _cameraOffset; }
    void on_create() override;
    void on_late_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Vec3 _cameraOffset{};
};

// Visits its positions in a loop and passes each step to the player standing on it.
class MovingPlatform : public engine::Component {
public:
    float Speed = 1.5f;
    std::vector<ObjectRef> Positions;

    engine::Vec3 GetCurrentTarget() const;
    PlayerController* Rider() const { return mPlayer.raw(); }
    void on_create() override;
    void on_frame() override;
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    int mCurrentIndex = 0;
    // Set only for a player who entered from above, and empty when nobody is carried.
    engine::Ref<PlayerController> mPlayer;
};

} // namespace game
