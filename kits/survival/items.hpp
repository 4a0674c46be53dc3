// SPDX-License-Identifier: MIT
// What the survival character meets: the items it picks up and uses, the crate it opens and
// closes, the zones that hurt it, the dragging of item icons out of the inventory panel, and a
// 2D body that falls faster than it rises.
#pragma once

#include "kits/survival/player.hpp"

#include "engine/physics2d/rigid_body_2d.hpp"
#include "engine/ui/pointer_events.hpp"

namespace game {

class Axe : public InventoryItemBase {
public:
    static void describe(engine::ClassInfo& c) { InventoryItemBase::describe(c); }
};

class Gem : public InventoryItemBase {
public:
    static void describe(engine::ClassInfo& c) { InventoryItemBase::describe(c); }
};

/// A consumable that acts on the registered player and is then used up.
class FirstAid : public InventoryItemBase {
public:
    int HealthPoints = 20;
    void OnUse() override;
    static void describe(engine::ClassInfo& c);
};

class Food : public InventoryItemBase {
public:
    int FoodPoints = 20;
    void OnUse() override;
    static void describe(engine::ClassInfo& c);
};

class Crate : public InteractableItemBase {
public:
    void OnInteract() override;
    bool IsOpen() const { return mIsOpen; }
    static void describe(engine::ClassInfo& c);

private:
    bool mIsOpen = false;
};

class DamageSource : public engine::Component {
public:
    int DamageAmount = 1;
    bool Repeating = true;
    float DamageRepeatRate = 0.1f;

    bool IsCausingDamage() const { return _isCausingDamage; }
    void on_trigger_enter(engine::Collider& other) override;
    void on_trigger_exit(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    /// Hurts the player at once and every `DamageRepeatRate` seconds while the zone is active.
    engine::Routine TakeDamage(engine::Ref<PlayerController> player, float repeatRate);
    bool _isCausingDamage = false;
};

class ItemDragHandler : public engine::Component, public engine::DragHandler {
public:
    engine::Ref<InventoryItemBase> Item;
    void on_drag(const engine::PointerEvent& e) override;
    void on_end_drag(const engine::PointerEvent& e) override;
    static void describe(engine::ClassInfo& c);
};

class ItemDropHandler : public engine::Component, public engine::DropHandler {
public:
    engine::Ref<Inventory> _Inventory;
    void on_drop(const engine::PointerEvent& e) override;
    static void describe(engine::ClassInfo& c);
};

class BetterJump : public engine::Component {
public:
    float fallMultiplayer = 4;
    void on_create() override;
    void on_frame() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::RigidBody2D> rb;
};

/// The scene's end: the player walking in carrying the item named `ItemName` shows `won`; the
/// player dying first shows `lost`.
class SurvivalGoal : public engine::Component {
public:
    engine::Ref<PlayerController> Player;
    std::string ItemName = "Gem";
    ObjectRef won;
    ObjectRef lost;

    void on_start() override;
    void on_trigger_enter(engine::Collider& other) override;
    static void describe(engine::ClassInfo& c);

private:
    bool mEnded = false;
};

} // namespace game
