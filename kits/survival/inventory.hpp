// SPDX-License-Identifier: MIT
// The inventory kit under the survival character: item types, the event record and events,
// the bases of interactable and inventory items, the inventory with its slots, the heads-up
// display (message panel, bars, the inventory panel's icons) and the bar itself.
#pragma once

#include "engine/anim/animation_controller.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/image.hpp"
#include "frame/owned_event.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

using ObjectRef = engine::Ref<engine::SceneObject>;

enum class EItemType { Default = 0, Consumable = 1, Weapon = 2 };

class InventoryItemBase;

class InventoryEventArgs {
public:
    explicit InventoryEventArgs(InventoryItemBase* item) : Item(item) {}
    engine::Ref<InventoryItemBase> Item;
};

/// Empty arguments, for events that carry nothing but their sender.
struct NoEventArgs {};

/// Subscribers of one event: the sender and its arguments.
template <class Sender, class Args> using KitEvent = OwnedEvent<Sender&, const Args&>;

/// Base of everything the character can interact with.
class InteractableItemBase : public engine::Component {
public:
    std::string Name;
    std::string Image; ///< the picture shown in the inventory
    std::string InteractText = "Press F to pick the item up";
    EItemType ItemType = EItemType::Default;

    /// Plays the character's interaction animation (the "tr_pickup" trigger).
    virtual void OnInteractAnimation(engine::AnimationController& animator);
    virtual void OnInteract() {}
    virtual bool CanInteract(engine::Collider& other);

    static void describe(engine::ClassInfo& c);
};

/// Base of the items that go into the inventory.
class InventoryItemBase : public InteractableItemBase {
public:
    int Slot = -1; ///< the inventory slot holding it, -1 outside an inventory
    engine::Vec3 PickPosition{};
    engine::Vec3 PickRotation{};
    engine::Vec3 DropRotation{};
    bool UseItemAfterPickup = false;

    /// Places the item at its pick position and rotation in the hand it hangs from.
    virtual void OnUse();
    /// Lays the item on the ground in front of the player, turned by `DropRotation`.
    virtual void OnDrop();
    /// Hides the item while it is in the inventory.
    virtual void OnPickup();
    /// Not while it is in an inventory (held in the hand, it overlaps its carrier).
    bool CanInteract(engine::Collider& other) override;

    static void describe(engine::ClassInfo& c);
};

class Inventory : public engine::Component {
public:
    int SlotCount = 5;
    KitEvent<Inventory, InventoryEventArgs> ItemUsed, ItemRemoved, ItemAdded;

    /// Stores the item in the first free slot and raises `ItemAdded`; a full inventory, or an
    /// item already in it, keeps it out.
    void AddItem(InventoryItemBase* item);
    /// Raises `ItemUsed`, then calls the item's `OnUse`.
    void UseItem(InventoryItemBase* item);
    /// Takes the item out of its slot and raises `ItemRemoved`; an item not in this inventory
    /// is left be.
    void RemoveItem(InventoryItemBase* item);
    InventoryItemBase* ItemAt(int slot) const;
    int Count() const;

    void on_create() override;
    static void describe(engine::ClassInfo& c);

private:
    std::vector<engine::Ref<InventoryItemBase>> mSlots;
};

class HealthBar : public engine::Component {
public:
    engine::Ref<engine::Image> ImgHealthBar;
    engine::Ref<engine::TextLabel> TxtHealth;
    int Min = 0;
    int Max = 100;

    void SetValue(int value);
    float CurrentPercent() const { return mCurrentPercent; }
    int CurrentValue() const { return mCurrentValue; }
    static void describe(engine::ClassInfo& c);

private:
    int mCurrentValue = 0;
    float mCurrentPercent = 0;
};

/// The panel set: the message panel, the bars under "Bars_Panel", and the inventory panel,
/// whose children are the slots, each holding an "icon" shown while the slot is taken.
class HUD : public engine::Component {
public:
    engine::Ref<game::Inventory> Inventory;
    ObjectRef MessagePanel;
    engine::Ref<engine::TextLabel> MessageText;
    ObjectRef InventoryPanel;

    void OpenMessagePanel(InteractableItemBase* item);
    void CloseMessagePanel();
    bool IsMessagePanelOpen() const { return MessagePanel && MessagePanel->active_self(); }

    void on_create() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::SceneObject* icon(int slot) const;
    void show(InventoryItemBase& item, bool shown);
};

/// On an inventory icon (with a button): a click uses the icon's item.
class ItemClickHandler : public engine::Component {
public:
    engine::Ref<game::Inventory> Inventory;
    void OnItemClicked();
    static void describe(engine::ClassInfo& c);
};

} // namespace game
