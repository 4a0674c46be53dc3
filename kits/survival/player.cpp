// SPDX-License-Identifier: MIT
#include "kits/survival/player.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"

#include <algorithm>
#include <cmath>

namespace game {

using engine::ClassInfo;
using engine::Key;
using engine::Quat;
using engine::SceneObject;
using engine::Vec3;

// Moves the survival character, keeps its health and food, lets it pick up, hold and drop items,
// and runs the follow camera and the moving platforms. Items pass through the inventory, whose
// `ItemUsed` and `ItemRemoved` events come back to the player and decide what hangs in the hand.
// Hunger and damage both end in `Die`, which raises `PlayerDied`. A platform does not move its
// rider itself: it hands over its step, which the player applies in its late frame. The shared
// manager holds the current player across scene loads.
engine::Ref<GameManager> GameManager::Instance;

namespace {

// Exactly zero (Vec3's == allows a small difference; a platform's slowest step must count).
bool is_zero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

} // namespace

// Health, food and death -------------------------------------------------------------------------

void PlayerController::on_create() {
    _animator = get_component<engine::AnimationController>();
    _characterController = get_component<engine::CharacterMover>();
    // `Inventory` and `Hud` must be set before the player is created, as both are used here. The
    // two handlers keep `mCurrentItem` and the hand in step with the inventory, whoever uses or
    // removes an item.
    Inventory->ItemUsed.add(
        *this, [this](game::Inventory&, const InventoryEventArgs& e) { Inventory_ItemUsed(e); });
    Inventory->ItemRemoved.add(
        *this, [this](game::Inventory&, const InventoryEventArgs& e) { Inventory_ItemRemoved(e); });
    SceneObject& hud = Hud->object();
    // Each bar runs from 0 to the value at creation, which is also the value's upper limit.
    auto bar = [&](const char* path, engine::Ref<HealthBar>& r_bar, int value, int& r_start) {
        // A bar found under the path replaces the reference; with no such object the reference set
        // beforehand stays, and one of the two must yield a bar. The range is written before
        // `SetValue`, so the first value is already set against it.
        if (SceneObject* o = hud.find(path)) r_bar = o->get_component<HealthBar>();
        r_bar->Min = 0;
        r_bar->Max = value;
        r_start = value;
        r_bar->SetValue(value);
    };
    bar("Bars_Panel/HealthBar", mHealthBar, Health, startHealth);
    bar("Bars_Panel/FoodBar", mFoodBar, Food, startFood);
    call_repeating("IncreaseHunger", 0, HungerRate, [this] { IncreaseHunger(); });
}

// Takes one food point per call, stopping at 0. Food stays at 0 from then on, so without
// `cancel_calls` each later tick would call `Die` again.
void PlayerController::IncreaseHunger() {
    Food = std::max(Food - 1, 0);
    mFoodBar->SetValue(Food);
    if (Food != 0) return;
    cancel_calls();
    Die();
}

void PlayerController::Die() {
    _animator->set_trigger("death");
    PlayerDied.raise(*this, NoEventArgs{});
}

// Does nothing while `mCanTakeDamage` is off, as it is for a moment after a drop. Health stops at
// 0: a hit of 20 at 5 health leaves 0, not -15.
void PlayerController::TakeDamage(int amount) {
    if (!mCanTakeDamage) return;
    Health = std::max(Health - amount, 0);
    mHealthBar->SetValue(Health);
    if (IsDead()) Die();
}

// Healing stops at the health the player was created with: with a `startHealth` of 100, 20 points
// at 90 give 100. `Eat` caps food by `startFood` in the same way.
void PlayerController::Rehab(int amount) {
    Health = std::min(Health + amount, startHealth);
    mHealthBar->SetValue(Health);
}

void PlayerController::Eat(int amount) {
    Food = std::min(Food + amount, startFood);
    mFoodBar->SetValue(Food);
}

bool PlayerController::IsArmed() const {
    return mCurrentItem && mCurrentItem->ItemType == EItemType::Weapon;
}

bool PlayerController::IsAttacking() const {
    return _animator && _animator->state_full_path_hash(0) == Attack_1_Hash;
}

// Looks at the item in the hand alone; one that merely lies in an inventory slot does not count.
bool PlayerController::CarriesItem(const std::string& itemName) const {
    return mCurrentItem && mCurrentItem->Name == itemName;
}

void PlayerController::Talk() { _animator->set_trigger("tr_talk"); }

// Equipping and dropping -------------------------------------------------------------------------

void PlayerController::SetItemActive(InventoryItemBase& item, bool active) {
    // An item put away is hidden and taken off the hand, but keeps its inventory slot. A shown one
    // must hang from `Hand` before its `OnUse` runs, since that places it relative to the hand;
    // raising `ItemUsed` ahead of `OnUse` gives this order.
    SceneObject& o = item.object();
    o.set_active(active);
    o.set_parent(active ? Hand.get() : nullptr);
}

void PlayerController::Inventory_ItemUsed(const InventoryEventArgs& e) {
    InventoryItemBase* item = e.Item.raw();
    // Consumables are not held, so using one leaves the item in the hand as it is.
    if (!item || item->ItemType == EItemType::Consumable) return;
    // The old item goes away before the new one is shown. When the same item is used twice, it is
    // hidden and shown again; the other order would leave it hidden in the hand.
    if (InventoryItemBase* old = mCurrentItem.raw()) SetItemActive(*old, false);
    SetItemActive(*item, true);
    mCurrentItem = item;
}

void PlayerController::Inventory_ItemRemoved(const InventoryEventArgs& e) {
    InventoryItemBase* item = e.Item.raw();
    if (!item) return;
    // Picking up hid the item, so one taken straight from a slot has to be shown again and freed
    // of any parent to appear in the world.
    item->object().set_active(true);
    item->object().set_parent(nullptr);
    if (mCurrentItem == item) mCurrentItem.reset();
}

// Needs an item in the hand, which `on_physics_step` checks before calling. Damage is off from
// here until `DoDropItem` runs 0.25 s later.
void PlayerController::DropCurrentItem() {
    mCanTakeDamage = false;
    _animator->set_trigger("tr_drop");
    // Fetched before `RemoveItem`, because the `ItemRemoved` handler clears `mCurrentItem` and the
    // item is still needed for the push below.
    InventoryItemBase* item = mCurrentItem.get();
    Inventory->RemoveItem(item);
    auto* body = item->object().add_component<engine::RigidBody>();
    body->add_force(object().forward() * 2, engine::ForceMode::impulse);
    call_later("DoDropItem", 0.25f, [this] { DoDropItem(); });
}

void PlayerController::DoDropItem() {
    // Stands before the check, so damage is switched on again even when the hand is already empty.
    mCanTakeDamage = true;
    if (!mCurrentItem) return;
    if (auto* body = mCurrentItem->get_component<engine::RigidBody>()) runtime().destroy(*body);
    mCurrentItem.reset();
}

void PlayerController::DropAndDestroyCurrentItem() {
    // The pointer is taken first for the same reason as in `DropCurrentItem`: removal empties
    // `mCurrentItem`, yet the object still has to be destroyed.
    InventoryItemBase* item = mCurrentItem.get();
    Inventory->RemoveItem(item);
    runtime().destroy(item->object());
    mCurrentItem.reset();
}

// Interaction ------------------------------------------------------------------------------------

void PlayerController::on_trigger_enter(engine::Collider& other) { TryInteraction(other); }

// Remembers the item in reach for `on_frame` and `InteractWithItem`. Items already in an inventory
// refuse through `CanInteract`, so the one in the hand does not offer itself.
void PlayerController::TryInteraction(engine::Collider& other) {
    auto* item = other.object().get_component<InteractableItemBase>();
    if (!item || !item->CanInteract(other)) return;
    mInteractItem = item;
    Hud->OpenMessagePanel(item);
}

void PlayerController::on_trigger_exit(engine::Collider& other) {
    if (!other.object().get_component<InteractableItemBase>()) return;
    Hud->CloseMessagePanel();
    mInteractItem.reset();
}

void PlayerController::InteractWithItem() {
    InteractableItemBase* item = mInteractItem.raw();
    if (!item) return;
    item->OnInteract();
    auto* inv = dynamic_cast<InventoryItemBase*>(item);
    // Something that is not an inventory item, such as a crate, ends here: the panel and
    // `mInteractItem` stay, so it can be used again without leaving its trigger.
    if (!inv) return;
    Inventory->AddItem(inv);
    // A full inventory refuses it: it stays where it lies, still in reach.
    if (inv->Slot < 0) return;
    // `OnPickup` hides the item and must come before `UseItem`, whose event shows it in the hand.
    // Swapped, an item used at pickup would end up hidden.
    inv->OnPickup();
    if (inv->UseItemAfterPickup) Inventory->UseItem(inv);
    Hud->CloseMessagePanel();
    mInteractItem.reset();
}

// Movement ---------------------------------------------------------------------------------------

void PlayerController::on_frame() {
    if (!Alive() || !mIsControlEnabled) return;
    auto& rt = runtime();
    const auto& in = rt.input();
    const float dt = rt.frame_time();
    // The key starts the animation and nothing more; the pickup itself is done by
    // `InteractWithItem`.
    if (mInteractItem && in.key_down(Key::f)) mInteractItem->OnInteractAnimation(*_animator);
    // Clicks on the interface are left out, so choosing an inventory icon does not also swing the
    // weapon.
    if ((mCurrentItem || !mAttackNeedsItem) && in.mouse_button_down(0) &&
        !in.pointer_over_interface())
        _animator->set_trigger("attack_1");

    float h = in.axis("Horizontal"), v = in.axis("Vertical");
    // With no main camera both directions stay zero and the input moves nothing.
    Vec3 forward{}, right{};
    if (auto* cam = engine::Camera::main(rt)) {
        forward = cam->object().forward();
        // Flattened and brought back to length 1, so the camera's tilt does not slow the walk:
        // looking 60 degrees down leaves a horizontal part of 0.5, which becomes 1 again.
        forward.y = 0;
        forward = forward.normalized();
        right = cam->object().right();
    }
    Vec3 move = forward * v + right * h;
    // Cuts only what exceeds 1. Both axes at 1 would give about 1.41 and a faster diagonal, while
    // a half-pressed stick keeps its slower speed.
    if (move.length() > 1) move = move.normalized();

    SceneObject& o = object();
    // In the character's own axes `atan2(x, z)` is 0 straight ahead and positive to the right. The
    // turn is a share of the remaining angle, so it slows as the character comes to face its way;
    // with no input the angle is 0.
    Vec3 local = o.inverse_transform_direction(move);
    float turn = std::atan2(local.x, local.z);
    o.rotate(Vec3{0, turn * RotationSpeed * dt, 0});

    engine::CharacterMover& mover = *_characterController;
    // A rider counts as standing while its platform moves, even if the mover reports no ground, so
    // it can still run and jump.
    if (mover.grounded() || !is_zero(mExternalMovement)) {
        // Rebuilt from zero height on the ground, so falling speed does not pile up. In the air
        // this is skipped: the horizontal velocity of the last ground frame carries on, and input
        // turns the body without steering the flight.
        _moveDirection = o.forward() * (move.length() * Speed);
        if (in.button("Jump")) {
            _animator->set_bool("is_in_air", mJumpSetsInAir);
            _moveDirection.y = JumpSpeed;
        } else {
            _animator->set_bool("is_in_air", false);
            _animator->set_bool("run", move.length() > 0);
        }
    } else {
        Gravity = 20;
    }
    // `_moveDirection` is a velocity. With a `Gravity` of 20 and a frame of 0.02 s it loses 0.4
    // upward speed, and the next line turns the velocity into a distance by the frame time again.
    _moveDirection.y -= Gravity * dt;
    mover.move(_moveDirection * dt);
}

void PlayerController::on_physics_step() {
    if (Alive() && mCurrentItem && runtime().input().key_down(Key::r)) DropCurrentItem();
}

void PlayerController::on_late_frame() {
    // The value is already this frame's distance, not a speed, so it is not multiplied by the
    // frame time. It also applies while control is off or the player is dead.
    if (!is_zero(mExternalMovement)) _characterController->move(mExternalMovement);
}

void PlayerController::describe(ClassInfo& c) {
    c.field("Inventory", &PlayerController::Inventory)
        .field("Hud", &PlayerController::Hud)
        .field("Hand", &PlayerController::Hand)
        .field("Health", &PlayerController::Health)
        .field("Food", &PlayerController::Food)
        .field("HungerRate", &PlayerController::HungerRate)
        .field("Speed", &PlayerController::Speed)
        .field("RotationSpeed", &PlayerController::RotationSpeed)
        .field("JumpSpeed", &PlayerController::JumpSpeed)
        .field("Gravity", &PlayerController::Gravity)
        .private_field("startHealth", &PlayerController::startHealth)
        .private_field("startFood", &PlayerController::startFood)
        .private_field("_moveDirection", &PlayerController::_moveDirection)
        .private_field("_animator", &PlayerController::_animator)
        .private_field("_characterController", &PlayerController::_characterController)
        .private_field("mHealthBar", &PlayerController::mHealthBar)
        .private_field("mFoodBar", &PlayerController::mFoodBar)
        .private_field("mCurrentItem", &PlayerController::mCurrentItem)
        .private_field("mInteractItem", &PlayerController::mInteractItem)
        .private_field("mCanTakeDamage", &PlayerController::mCanTakeDamage)
        .private_field("mIsControlEnabled", &PlayerController::mIsControlEnabled)
        .private_field("mExternalMovement", &PlayerController::mExternalMovement)
        .private_field("Attack_1_Hash", &PlayerController::Attack_1_Hash)
        .operation("InteractWithItem", &PlayerController::InteractWithItem)
        .operation("DropCurrentItem", &PlayerController::DropCurrentItem)
        .operation("DropAndDestroyCurrentItem", &PlayerController::DropAndDestroyCurrentItem)
        .operation("DoDropItem", &PlayerController::DoDropItem)
        .operation("Talk", &PlayerController::Talk)
        .operation("EnableControl", &PlayerController::EnableControl)
        .operation("DisableControl", &PlayerController::DisableControl);
}

void swordsman_player::describe(ClassInfo& c) { PlayerController::describe(c); }

// Game manager -----------------------------------------------------------------------------------

void GameManager::on_create() {
    auto& rt = runtime();
    // The first manager becomes `Instance`. A later one passes on its player, if it has one, and
    // destroys its own object.
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        // A reloaded scene brings its own player: the kept manager serves that one from now on.
        if (Player) Instance->Player = Player;
        rt.destroy(object());
    }
    rt.keep_across_loads(object());
}

void GameManager::describe(ClassInfo& c) {
    c.field("Player", &GameManager::Player).static_field("Instance", &GameManager::Instance);
}

// Follow camera ----------------------------------------------------------------------------------

void PlayerFollow::on_create() {
    // The camera's placement relative to the player at creation becomes the distance it keeps;
    // `PlayerTransform` must be set by then.
    _cameraOffset = object().position() - PlayerTransform->position();
}

bool PlayerFollow::IsRotateActive() const {
    // With `RotateMiddleMouseButton` off the camera turns with each mouse movement; with it on,
    // button 2 must be held.
    return RotateAroundPlayer && (!RotateMiddleMouseButton || runtime().input().mouse_button(2));
}

void PlayerFollow::on_late_frame() {
    SceneObject& cam = object();
    Vec3 target = PlayerTransform->position();
    if (IsRotateActive()) {
        const auto& in = runtime().input();
        Quat yaw = Quat::angle_axis(in.axis("Mouse X") * RotationsSpeed, Vec3::up());
        Quat pitch = Quat::angle_axis(-(in.axis("Mouse Y") * RotationsSpeed), cam.right());
        // The pitch limits are heights of the offset, not angles. With a `CameraPitchMax` of 5, a
        // turn that would lift the offset to 5.2 keeps its yaw and loses its pitch; yaw about the
        // up axis leaves the height unchanged, so the offset stays within the limits.
        Vec3 turned = pitch * (yaw * _cameraOffset);
        _cameraOffset =
            turned.y < CameraPitchMin || turned.y > CameraPitchMax ? yaw * _cameraOffset : turned;
    }
    // `SmoothFactor` is the share of the way covered per frame; 1 would arrive at once. Looking at
    // the player comes afterwards, from the new position.
    cam.set_position(engine::slerp(cam.position(), target + _cameraOffset, SmoothFactor));
    if (LookAtPlayer || RotateAroundPlayer) cam.look_at(target);
}

void PlayerFollow::describe(ClassInfo& c) {
    c.field("PlayerTransform", &PlayerFollow::PlayerTransform)
        .private_field("_cameraOffset", &PlayerFollow::_cameraOffset)
        .field("SmoothFactor", &PlayerFollow::SmoothFactor)
        .field("LookAtPlayer", &PlayerFollow::LookAtPlayer)
        .field("RotateAroundPlayer", &PlayerFollow::RotateAroundPlayer)
        .field("RotateMiddleMouseButton", &PlayerFollow::RotateMiddleMouseButton)
        .field("RotationsSpeed", &PlayerFollow::RotationsSpeed)
        .field("CameraPitchMin", &PlayerFollow::CameraPitchMin)
        .field("CameraPitchMax", &PlayerFollow::CameraPitchMax);
}

// Moving platform --------------------------------------------------------------------------------

void MovingPlatform::on_create() {
    mCurrentIndex = 0;
    // The platform starts on the first position, so its first frame finds no way left and moves
    // the index on to the second.
    if (!Positions.empty()) object().set_position(Positions[0]->position());
}

Vec3 MovingPlatform::GetCurrentTarget() const {
    // With no positions the target is the platform's own place, which makes the heading zero and
    // keeps it still.
    if (Positions.empty()) return object().position();
    return Positions[size_t(mCurrentIndex)]->position();
}

void MovingPlatform::on_frame() {
    SceneObject& o = object();
    Vec3 heading = GetCurrentTarget() - o.position();
    Vec3 step = heading.normalized() * (Speed * runtime().frame_time());
    // A step that would overshoot is cut to the way left, so the platform lands exactly on the
    // target: with 0.1 left and a step of 0.15 it moves 0.1. The index then wraps, from 2 to 0
    // with three positions.
    if (heading.length() < 0.05f || step.length() > heading.length()) {
        step = heading;
        if (!Positions.empty()) mCurrentIndex = (mCurrentIndex + 1) % int(Positions.size());
    }
    // The rider gets the very step the platform takes, after any cut, so the two stay together.
    if (PlayerController* rider = mPlayer.raw()) rider->set_ExternalMovement(step);
    o.set_position(o.position() + step);
}

void MovingPlatform::on_trigger_enter(engine::Collider& other) {
    auto* player = other.object().get_component<PlayerController>();
    if (!player) return;
    float half = 0;
    if (auto* mesh = get_component<engine::MeshRenderer>()) half = mesh->bounds().extents().y;
    // Only a player near or above the top rides; one touching the side or underside is ignored.
    // For a platform at height 2 with a half height of 0.5 the limit is 2.4.
    if (other.object().position().y > object().position().y + half - 0.1f) mPlayer = player;
}

void MovingPlatform::on_trigger_exit(engine::Collider& other) {
    if (!other.object().get_component<PlayerController>() || !mPlayer) return;
    // Without this the player would go on sliding by the last step after leaving.
    mPlayer->set_ExternalMovement(Vec3{});
    mPlayer.reset();
}

void MovingPlatform::describe(ClassInfo& c) {
    c.field("Speed", &MovingPlatform::Speed)
        .field("Positions", &MovingPlatform::Positions)
        .private_field("mCurrentIndex", &MovingPlatform::mCurrentIndex)
        .private_field("mPlayer", &MovingPlatform::mPlayer);
}

ONESCREEN_COMPONENT(PlayerController);
ONESCREEN_COMPONENT(swordsman_player);
ONESCREEN_COMPONENT(GameManager);
ONESCREEN_COMPONENT(PlayerFollow);
ONESCREEN_COMPONENT(MovingPlatform);

} // namespace game
