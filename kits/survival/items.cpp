// SPDX-License-Identifier: MIT
#include "kits/survival/items.hpp"

#include "engine/ui/canvas.hpp"

namespace game {

using engine::ClassInfo;
using engine::Vec3;

namespace {

/// Gives the registered player what a consumable holds, then takes it out of that player's
/// inventory and destroys it; a missing player is an engine error in the caller.
template <class Give> void use_up(InventoryItemBase& item, Give give) {
    // Checked before anything is given, so without a manager the item stays unused in its slot.
    if (!GameManager::Instance) throw engine::MissingReference("GameManager.Instance", false);
    PlayerController& player = *GameManager::Instance->Player;
    give(player);
    // Removal precedes destruction because ItemRemoved hands the item to its subscribers, and the
    // HUD reads its slot to hide the icon.
    player.Inventory->RemoveItem(&item);
    item.runtime().destroy(item.object());
}

} // namespace

// Consumables ------------------------------------------------------------------------------------

void FirstAid::OnUse() {
    use_up(*this, [this](PlayerController& p) { p.Rehab(HealthPoints); });
}

void FirstAid::describe(ClassInfo& c) {
    InventoryItemBase::describe(c);
    c.field("HealthPoints", &FirstAid::HealthPoints);
}

void Food::OnUse() {
    use_up(*this, [this](PlayerController& p) { p.Eat(FoodPoints); });
}

void Food::describe(ClassInfo& c) {
    InventoryItemBase::describe(c);
    c.field("FoodPoints", &Food::FoodPoints);
}

// Crate ------------------------------------------------------------------------------------------

void Crate::OnInteract() {
    mIsOpen = !mIsOpen;
    // The state has already flipped, so the text names the next action: opening a closed crate
    // leaves "Press F to close".
    InteractText = std::string("Press F to ") + (mIsOpen ? "close" : "open");
    if (auto* anim = get_component<engine::AnimationController>()) anim->set_bool("open", mIsOpen);
}

void Crate::describe(ClassInfo& c) {
    InteractableItemBase::describe(c);
    c.private_field("mIsOpen", &Crate::mIsOpen);
}

// Damage zones -----------------------------------------------------------------------------------

void DamageSource::on_trigger_enter(engine::Collider& other) {
    // The flag has to be set before the routine starts, because its loop tests it before the first
    // hit.
    _isCausingDamage = true;
    auto* player = other.object().get_component<PlayerController>();
    if (!player) return;
    // A repeating zone keeps hitting until the player leaves or dies; otherwise each entry costs
    // one hit.
    if (Repeating)
        start_routine(TakeDamage(player, DamageRepeatRate));
    else
        player->TakeDamage(DamageAmount);
}

// The hit comes before the wait. With a rate of 0.5, a player who stays 1.2 seconds is hit at
// about 0, 0.5 and 1 second. The rate is read from the field on every pass, not from the unnamed
// parameter, so a change applies from the next wait.
engine::Routine DamageSource::TakeDamage(engine::Ref<PlayerController> player, float) {
    while (_isCausingDamage) {
        player->TakeDamage(DamageAmount);
        if (player->IsDead()) _isCausingDamage = false;
        co_await engine::wait_seconds(DamageRepeatRate);
    }
}

void DamageSource::on_trigger_exit(engine::Collider& other) {
    // Other objects leaving the zone don't end the player's damage.
    if (other.object().get_component<PlayerController>()) _isCausingDamage = false;
}

void DamageSource::describe(ClassInfo& c) {
    c.field("DamageAmount", &DamageSource::DamageAmount)
        .field("Repeating", &DamageSource::Repeating)
        .field("DamageRepeatRate", &DamageSource::DamageRepeatRate)
        .private_field("_isCausingDamage", &DamageSource::_isCausingDamage);
}

// Dragging icons out of the inventory ------------------------------------------------------------

void ItemDragHandler::on_drag(const engine::PointerEvent& e) {
    // The pointer's screen coordinates are used directly as the icon's position.
    object().set_position(Vec3{e.position.x, e.position.y, 0});
}

// The icon returns to its parent's origin wherever it was released; a successful drop hides it
// separately, through ItemRemoved.
void ItemDragHandler::on_end_drag(const engine::PointerEvent&) { object().set_local_position({}); }

void ItemDragHandler::describe(ClassInfo& c) { c.field("Item", &ItemDragHandler::Item); }

void ItemDropHandler::on_drop(const engine::PointerEvent& e) {
    auto* panel = get_component<engine::LayoutRect>();
    // Releasing inside the panel cancels the drop. Without a LayoutRect on this object, every
    // release counts as outside.
    if (panel && panel->contains_screen_point(e.position)) return;
    auto* drag = e.dragged ? e.dragged->get_component<ItemDragHandler>() : nullptr;
    // The pointer is copied out because RemoveItem() makes the HUD clear drag->Item before
    // OnDrop() is called.
    InventoryItemBase* item = drag ? drag->Item.raw() : nullptr;
    if (!item) return;
    // Removal also sets Slot back to -1, which lets the item be picked up again once it lies on
    // the ground.
    _Inventory->RemoveItem(item);
    item->OnDrop();
}

void ItemDropHandler::describe(ClassInfo& c) {
    c.field("_Inventory", &ItemDropHandler::_Inventory);
}

// Falling faster ---------------------------------------------------------------------------------

void BetterJump::on_create() { rb = get_component<engine::RigidBody2D>(); }

void BetterJump::on_frame() {
    engine::Vec2 v = rb->velocity();
    // Rising and resting bodies keep their velocity; the extra pull applies only on the way down.
    if (v.y >= 0) return;
    // This adds to the gravity the physics already applies. With gravity -9.81, a factor of 2 and
    // a frame of 0.02 seconds, a fall at -1 becomes about -1.39.
    v.y += runtime().gravity_2d().y * fallMultiplayer * runtime().frame_time();
    rb->set_velocity(v);
}

void BetterJump::describe(ClassInfo& c) {
    c.field("fallMultiplayer", &BetterJump::fallMultiplayer).private_field("rb", &BetterJump::rb);
}

// The scene's end ------------------------------------------------------------------------------

void SurvivalGoal::on_start() {
    Player->PlayerDied.add(*this, [this](PlayerController&, const NoEventArgs&) {
        // mEnded is shared with the trigger below, so whichever ending comes first stands and the
        // other panel stays as it was.
        if (mEnded) return;
        mEnded = true;
        lost->set_active(true);
    });
}

void SurvivalGoal::on_trigger_enter(engine::Collider& other) {
    auto* player = other.object().get_component<PlayerController>();
    // The null test must precede the calls on player, since any collider can enter. Arriving
    // without the item ends nothing; the player can fetch it and come back.
    if (mEnded || !player || player->IsDead() || !player->CarriesItem(ItemName)) return;
    // Set before the remaining steps, so a death from here on no longer brings up the lost panel.
    mEnded = true;
    player->DisableControl();
    // The run flag is cleared here as well as control being disabled; a character without an
    // animator still wins.
    if (auto* anim = player->get_component<engine::AnimationController>())
        anim->set_bool("run", false);
    player->Talk();
    won->set_active(true);
}

void SurvivalGoal::describe(ClassInfo& c) {
    c.field("Player", &SurvivalGoal::Player)
        .field("ItemName", &SurvivalGoal::ItemName)
        .field("won", &SurvivalGoal::won)
        .field("lost", &SurvivalGoal::lost)
        .private_field("mEnded", &SurvivalGoal::mEnded);
}

ONESCREEN_COMPONENT(SurvivalGoal);
ONESCREEN_COMPONENT(Axe);
ONESCREEN_COMPONENT(Gem);
ONESCREEN_COMPONENT(FirstAid);
ONESCREEN_COMPONENT(Food);
ONESCREEN_COMPONENT(Crate);
ONESCREEN_COMPONENT(DamageSource);
ONESCREEN_COMPONENT(ItemDragHandler);
ONESCREEN_COMPONENT(ItemDropHandler);
ONESCREEN_COMPONENT(BetterJump);

} // namespace game
