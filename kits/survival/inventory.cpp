// SPDX-License-Identifier: MIT
#include "kits/survival/items.hpp"

#include "engine/physics3d/physics3d.hpp"

#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::SceneObject;
using engine::Vec3;

// Item bases -------------------------------------------------------------------------------------

void InteractableItemBase::OnInteractAnimation(engine::AnimationController& animator) {
    animator.set_trigger("tr_pickup");
}

bool InteractableItemBase::CanInteract(engine::Collider&) { return true; }

void InteractableItemBase::describe(ClassInfo& c) {
    c.field("Name", &InteractableItemBase::Name)
        .field("Image", &InteractableItemBase::Image)
        .field("InteractText", &InteractableItemBase::InteractText)
        .field("ItemType", &InteractableItemBase::ItemType);
}

// Both values are relative to the parent, so the item must already hang from the hand when this
// runs.
void InventoryItemBase::OnUse() {
    SceneObject& o = object();
    o.set_local_position(PickPosition);
    o.set_local_euler_angles(PickRotation);
}

void InventoryItemBase::OnDrop() {
    SceneObject& o = object();
    o.set_euler_angles(DropRotation);
    GameManager* gm = GameManager::Instance.raw();
    PlayerController* player = gm ? gm->Player.raw() : nullptr;
    // Without a player there is no spot to drop at: the item takes its drop rotation but stays
    // where it is.
    if (!player) return;
    SceneObject& p = player->object();
    // The spot lies 1.2 units ahead at the player's own height. It is used as it stands if no
    // ground is found below.
    Vec3 at = p.position() + p.forward() * 1.2f;
    // The ground below that spot: the first solid there that is not the item itself.
    auto& physics = engine::Physics3D::of(runtime());
    // Starting 2 units higher also finds ground that rises ahead of the player. With the spot at
    // height 0, the first ray covers heights 2 down to -8.
    Vec3 from = at + Vec3{0, 2, 0};
    // Each pass can skip one hit on the item itself; after four such hits the search ends and the
    // item goes to the original spot.
    for (int tries = 0; tries < 4; ++tries) {
        auto hit = physics.ray_cast(from, Vec3::down(), 10, engine::k_default_ray_mask, false);
        if (!hit) break;
        if (hit->object != &o && !o.is_ancestor_of(*hit->object)) {
            // The small lift keeps the item's origin just above the surface.
            at = hit->point + Vec3{0, 0.15f, 0};
            break;
        }
        // The next ray starts slightly below the surface just hit, so that it doesn't meet the
        // same point again.
        from = hit->point + Vec3{0, -0.01f, 0};
    }
    o.set_position(at);
}

void InventoryItemBase::OnPickup() { object().set_active(false); }

bool InventoryItemBase::CanInteract(engine::Collider&) { return Slot < 0; }

void InventoryItemBase::describe(ClassInfo& c) {
    InteractableItemBase::describe(c);
    c.field("Slot", &InventoryItemBase::Slot)
        .field("PickPosition", &InventoryItemBase::PickPosition)
        .field("PickRotation", &InventoryItemBase::PickRotation)
        .field("DropRotation", &InventoryItemBase::DropRotation)
        .field("UseItemAfterPickup", &InventoryItemBase::UseItemAfterPickup);
}

// Inventory --------------------------------------------------------------------------------------

void Inventory::on_create() { mSlots.resize(size_t(std::max(SlotCount, 0))); }

void Inventory::AddItem(InventoryItemBase* item) {
    // Slot is stored on the item, so this also turns away an item held by a different inventory.
    if (!item || item->Slot >= 0) return;
    for (size_t i = 0; i < mSlots.size(); ++i) {
        if (mSlots[i]) continue;
        mSlots[i] = item;
        // Slot must be set before the event: the HUD's handler uses it to find the icon to show.
        item->Slot = int(i);
        ItemAdded.raise(*this, InventoryEventArgs(item));
        return;
    }
}

void Inventory::UseItem(InventoryItemBase* item) {
    if (!item) return;
    // The event comes first because OnUse() may remove and destroy the item, as consumables do.
    // Subscribers still see it in its slot.
    ItemUsed.raise(*this, InventoryEventArgs(item));
    item->OnUse();
}

void Inventory::RemoveItem(InventoryItemBase* item) {
    // The last test compares identity: an item in slot 2 of another inventory has a valid number
    // here but isn't the one stored, so it is left alone.
    if (!item || item->Slot < 0 || size_t(item->Slot) >= mSlots.size() ||
        mSlots[size_t(item->Slot)] != item)
        return;
    // The slot is emptied before the event, so Count() already leaves the item out when
    // subscribers run.
    mSlots[size_t(item->Slot)].reset();
    InventoryEventArgs args(item);
    ItemRemoved.raise(*this, args);
    // Reset only after the event, since the HUD needs the old number to hide the right icon.
    item->Slot = -1;
}

// Negative or too large numbers give null, the same answer as an empty slot.
InventoryItemBase* Inventory::ItemAt(int slot) const {
    return slot >= 0 && size_t(slot) < mSlots.size() ? mSlots[size_t(slot)].raw() : nullptr;
}

int Inventory::Count() const {
    int n = 0;
    for (const auto& s : mSlots) n += s ? 1 : 0;
    return n;
}

void Inventory::describe(ClassInfo& c) {
    c.field("SlotCount", &Inventory::SlotCount).private_field("mSlots", &Inventory::mSlots);
}

// Bars and panels --------------------------------------------------------------------------------

void HealthBar::SetValue(int value) {
    // An unchanged value skips the label and image updates. The stored value begins at 0, so a
    // first call with 0 leaves both as the scene set them.
    if (value == mCurrentValue) return;
    // An empty range would make the division below divide by zero; the bar then reads 0.
    if (Min == Max) {
        mCurrentValue = 0;
        mCurrentPercent = 0;
    } else {
        mCurrentValue = value;
        mCurrentPercent = float(value) / float(Max - Min);
    }
    // The label rounds to whole percent: a fraction of 0.456 shows as "46 %", while the image gets
    // the unrounded fraction.
    if (TxtHealth) TxtHealth->text = std::to_string(std::lround(mCurrentPercent * 100)) + " %";
    if (ImgHealthBar) ImgHealthBar->set_fill_amount(mCurrentPercent);
}

void HealthBar::describe(ClassInfo& c) {
    c.field("ImgHealthBar", &HealthBar::ImgHealthBar)
        .field("TxtHealth", &HealthBar::TxtHealth)
        .field("Min", &HealthBar::Min)
        .field("Max", &HealthBar::Max)
        .private_field("mCurrentValue", &HealthBar::mCurrentValue)
        .private_field("mCurrentPercent", &HealthBar::mCurrentPercent);
}

void HUD::on_create() {
    if (!Inventory) return;
    // The type is written game::Inventory because the member of the same name hides the class
    // inside HUD.
    Inventory->ItemAdded.add(*this, [this](game::Inventory&, const InventoryEventArgs& e) {
        if (auto* item = e.Item.raw()) show(*item, true);
    });
    Inventory->ItemRemoved.add(*this, [this](game::Inventory&, const InventoryEventArgs& e) {
        if (auto* item = e.Item.raw()) show(*item, false);
    });
}

SceneObject* HUD::icon(int slot) const {
    // The slot number is the child index, so the panel's children must be in slot order, with at
    // least one per slot.
    SceneObject* s = InventoryPanel ? InventoryPanel->child(slot) : nullptr;
    return s ? s->find("icon") : nullptr;
}

void HUD::show(InventoryItemBase& item, bool shown) {
    SceneObject* ic = icon(item.Slot);
    if (!ic) return;
    if (auto* img = ic->get_component<engine::Image>(); img && shown) img->set_sprite(item.Image);
    // Clicks and drops read their item from this handler; clearing it makes a hidden icon refer to
    // nothing.
    if (auto* drag = ic->get_component<ItemDragHandler>()) drag->Item = shown ? &item : nullptr;
    ic->set_active(shown);
}

void HUD::OpenMessagePanel(InteractableItemBase* item) {
    // With no item or no label the panel still opens, showing whatever text it had.
    if (MessageText && item) MessageText->text = item->InteractText;
    MessagePanel->set_active(true);
}

void HUD::CloseMessagePanel() { MessagePanel->set_active(false); }

void HUD::describe(ClassInfo& c) {
    c.field("Inventory", &HUD::Inventory)
        .field("MessagePanel", &HUD::MessagePanel)
        .field("MessageText", &HUD::MessageText)
        .field("InventoryPanel", &HUD::InventoryPanel)
        .operation("CloseMessagePanel", &HUD::CloseMessagePanel);
}

void ItemClickHandler::OnItemClicked() {
    // The item is read from the drag handler on this same object, so an icon needs both components
    // for clicks to work.
    auto* drag = get_component<ItemDragHandler>();
    if (drag && drag->Item) Inventory->UseItem(drag->Item.raw());
}

void ItemClickHandler::describe(ClassInfo& c) {
    c.field("Inventory", &ItemClickHandler::Inventory)
        .operation("OnItemClicked", &ItemClickHandler::OnItemClicked);
}

ONESCREEN_COMPONENT(InteractableItemBase);
ONESCREEN_COMPONENT(InventoryItemBase);
ONESCREEN_COMPONENT(Inventory);
ONESCREEN_COMPONENT(HealthBar);
ONESCREEN_COMPONENT(HUD);
ONESCREEN_COMPONENT(ItemClickHandler);

} // namespace game
