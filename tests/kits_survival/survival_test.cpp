// SPDX-License-Identifier: MIT
// Survival kit: health, food and hunger with their bars and death; equipping, swapping, using
// up and dropping items; interaction; the follow camera's pitch limits; moving platforms;
// damage zones; the crate; dragging icons out of the inventory; the game manager; falling
// faster in 2D.
#include <gtest/gtest.h>

#include "kits/survival/items.hpp"
#include "support/test_support.hpp"

#include "engine/ui/canvas.hpp"

#include <map>

using namespace engine;
using namespace game;
using testing_support::Game;

namespace {

// This is a bare JSON member without outer braces, which scene() places right after its opening
// brace. Only attack_1 and death drive transitions; the other parameters are declared so that the
// player can set them and the tests can read them back. As no transition uses them up, those
// triggers stay readable through get_bool.
const char* k_controller = R"("controllers": {"p": {"parameters": {"attack_1": "trigger",
    "death": "trigger", "tr_drop": "trigger", "tr_talk": "trigger", "tr_pickup": "trigger",
    "run": "bool", "is_in_air": "bool"},
    "layers": [{"name": "Base Layer", "default": "Idle", "states": ["Idle", "Attack_1", "Death"],
      "transitions": [{"from": "Idle", "to": "Attack_1", "when": ["attack_1"]},
                      {"from": "*", "to": "Death", "when": ["death"]}]}]},
  "crate": {"parameters": {"open": "bool"},
    "layers": [{"name": "Base Layer", "states": ["Closed"]}]}})";

std::string bar(const std::string& name) {
    // The bar refers to its own fill and text by full path, so the result works only as a child of
    // Canvas/HUD/Bars_Panel.
    std::string path = "Canvas/HUD/Bars_Panel/" + name;
    return R"({"name": ")" + name + R"(", "components": [{"class": "HealthBar",
        "ImgHealthBar": {"component": "Image", "object": ")" +
           path + R"(/fill"},
        "TxtHealth": {"component": "TextLabel", "object": ")" +
           path + R"(/text"}}],
      "children": [{"name": "fill", "components": [{"class": "LayoutRect"}, {"class": "Image"}]},
                   {"name": "text", "components": [{"class": "LayoutRect"}, {"class": "TextLabel"}]}]})";
}

// Slots are 120 apart and 100 wide: slot 0 is centred at -60 and slot 1 at 60, side by side around
// the panel's middle. The icon starts inactive and is switched on when an item takes the slot.
std::string slot(int i) {
    return R"({"name": "slot_)" + std::to_string(i) + R"(", "components": [{"class": "LayoutRect",
        "anchored_position": [)" +
           std::to_string(-60 + 120 * i) + R"(, 0], "size": [100, 100]}],
      "children": [{"name": "icon", "active": false, "components": [{"class": "LayoutRect",
        "size": [90, 90]}, {"class": "Image"}, {"class": "ItemDragHandler"}]}]})";
}

/// A scene with the player (a mover on the ground at the origin), its inventory, HUD and
/// bars, and `extra` objects; `player` adds fields to its controller.
std::string scene(const std::string& extra = "", const std::string& player = "",
                  const std::string& cls = "PlayerController") {
    // Both `extra` and `player` are pasted behind an existing entry and so must begin with a
    // comma. `cls` goes into the component and the game manager's reference alike, so the two
    // always agree. Layers 8 and 9 ignore each other: the player's mover is on 8 and the items'
    // boxes on 9, so an item cannot block the player. The ground's top is at y 0, and a mover 1.9
    // high therefore stands with its centre at 0.95.
    return std::string("{") + k_controller + R"(, "physics": {"ignore_layers": [[8, 9]]},
    "objects": [
      {"name": "gm", "components": [{"class": "GameManager",
        "Player": {"component": ")" +
           cls + R"(", "object": "player"}}]},
      {"name": "inv", "components": [{"class": "Inventory", "SlotCount": 3}]},
      {"name": "Main Camera", "position": [0, 5, -6], "rotation": [30, 0, 0], "tag": "MainCamera",
       "components": [{"class": "Camera"}]},
      {"name": "Canvas", "components": [{"class": "Canvas"}], "children": [
        {"name": "HUD", "components": [{"class": "LayoutRect", "size": [720, 1280]}, {"class": "HUD",
          "Inventory": {"component": "Inventory", "object": "inv"},
          "MessagePanel": {"object": "Canvas/HUD/msg"},
          "MessageText": {"component": "TextLabel", "object": "Canvas/HUD/msg/text"},
          "InventoryPanel": {"object": "Canvas/HUD/panel/Slots"}}], "children": [
          {"name": "Bars_Panel", "children": [)" +
           bar("HealthBar") + ", " + bar("FoodBar") + R"(]},
          {"name": "msg", "active": false, "children": [{"name": "text", "components": [
            {"class": "LayoutRect"}, {"class": "TextLabel"}]}]},
          {"name": "panel", "components": [{"class": "LayoutRect", "anchored_position": [0, -400],
            "size": [300, 120]}, {"class": "Image", "color": [0, 0, 0, 0.5]},
            {"class": "ItemDropHandler", "_Inventory": {"component": "Inventory", "object": "inv"}}],
           "children": [
            {"name": "drop_zone", "components": [{"class": "LayoutRect", "size": [3000, 3000]},
              {"class": "Image", "raycast_target": false, "drop_target": true}]},
            {"name": "Slots", "components": [{"class": "LayoutRect", "size": [300, 120]}],
             "children": [)" +
           slot(0) + ", " + slot(1) + R"(]}]}]}]},
      {"name": "ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider",
        "size": [60, 1, 60]}]},
      {"name": "player", "position": [0, 0.95, 0], "components": [
        {"class": "CharacterMover", "radius": 0.3, "height": 1.9, "layer": 8},
        {"class": "AnimationController", "controller": "p"},
        {"class": ")" +
           cls + R"(", "Inventory": {"component": "Inventory", "object": "inv"},
         "Hud": {"component": "HUD", "object": "Canvas/HUD"}, "Hand": {"object": "player/hand"})" +
           player + R"(}],
       "children": [{"name": "hand", "position": [0.4, 0, 0.3]}]})" +
           extra + "]}";
}

/// An item far from the player (out of reach) unless `pos` says otherwise.
std::string item(const std::string& name, const std::string& cls, int type,
                 const std::string& fields = "", const std::string& pos = "[20, 0.2, 20]") {
    // The text starts with a comma so that items can be joined and passed as `extra`; `fields`
    // needs a leading comma too. The small box is the item's solid body, while the trigger sphere
    // of radius 1 is what brings it within the player's reach.
    return R"(, {"name": ")" + name + R"(", "position": )" + pos +
           R"(, "components": [{"class": ")" + cls + R"(", "Name": ")" + name +
           R"(", "Image": "pic_)" + name + R"(", "InteractText": "take )" + name +
           R"(", "ItemType": )" + std::to_string(type) + fields +
           R"(}, {"class": "BoxCollider", "size": [0.3, 0.3, 0.3], "layer": 9},
           {"class": "SphereCollider", "trigger": true, "radius": 1}]})";
}

// Loading happens in the constructor but no frame is run, so a test can subscribe to events first
// and then take its first step.
struct Survival {
    Game g;
    explicit Survival(const std::string& json) { g.load(json); }
    PlayerController& player() { return *g.obj("player").get_component<PlayerController>(); }
    Inventory& inv() { return *g.obj("inv").get_component<Inventory>(); }
    /// An item by name, remembered: once picked up it is inactive and no longer found by path.
    template <class T = InventoryItemBase> T& it(const std::string& name) {
        // The first call for a name must come while the object is still active. The map keeps a
        // plain pointer, so an item must not be asked for again after a step has destroyed it. T
        // has to match the real class, since the cast result is dereferenced unchecked.
        auto found = items.find(name);
        if (found == items.end()) found = items.emplace(name, g.obj(name).get_component<T>()).first;
        return *dynamic_cast<T*>(found->second);
    }
    std::map<std::string, InventoryItemBase*> items;
    HealthBar& bar(const std::string& name) {
        return *g.obj("Canvas/HUD/Bars_Panel/" + name).get_component<HealthBar>();
    }
    std::string bar_text(const std::string& name) {
        return g.obj("Canvas/HUD/Bars_Panel/" + name + "/text").get_component<TextLabel>()->text;
    }
    AnimationController& anim() { return *g.obj("player").get_component<AnimationController>(); }
    /// Picks the item up through the inventory, as an interaction does.
    void pick(const std::string& name) {
        // Fetching the item first also stores it in the map, which matters because OnPickup hides
        // the object and a later lookup by path would fail.
        auto& i = it(name);
        inv().AddItem(&i);
        i.OnPickup();
    }
    /// Picks the item up and takes it in hand.
    void equip(const std::string& name) {
        pick(name);
        inv().UseItem(&it(name));
    }
};

int count_died(PlayerController& p, int& n) {
    // The handler keeps a reference to n, so deaths that come later show up in the caller's
    // variable. The returned value is just the count at the time of subscribing.
    p.PlayerDied.add(p, [&n](PlayerController&, const NoEventArgs&) { ++n; });
    return n;
}

} // namespace

TEST(SurvivalPlayer, HungerTicksAtOnceThenEveryRateAndKillsOnceAtZero) {
    // With a tick every 0.1 s, the first step takes 12 to 11, and the ticks at 0.1 to 0.5 s take
    // it to 6, which is half of 12 on the bar. Stopping at 0.55 s keeps the check clear of a
    // tick's edge.
    Survival s(scene("", R"(, "Food": 12, "HungerRate": 0.1)"));
    int died = 0;
    count_died(s.player(), died);
    s.g.step();
    EXPECT_EQ(s.player().Food, 11) << "the first tick comes at once";
    EXPECT_EQ(s.bar("FoodBar").Max, 12);
    EXPECT_EQ(s.player().StartFood(), 12);
    s.g.run_for(0.55);
    EXPECT_EQ(s.player().Food, 6);
    EXPECT_EQ(s.bar_text("FoodBar"), "50 %");
    EXPECT_FLOAT_EQ(
        s.g.obj("Canvas/HUD/Bars_Panel/FoodBar/fill").get_component<Image>()->fill_amount(), 0.5f);
    // The six ticks still needed fit well within this second. The rest of the time shows that the
    // count of deaths stays at one after Food has reached 0.
    s.g.run_for(1);
    EXPECT_EQ(s.player().Food, 0);
    EXPECT_EQ(died, 1) << "died once, of hunger";
    EXPECT_TRUE(s.player().IsDead());
    EXPECT_TRUE(s.anim().is_state("Death"));
    // Brought back, it is no longer hungry: the tick stays cancelled.
    s.player().Eat(5);
    s.g.run_for(1);
    EXPECT_EQ(s.player().Food, 5);
    EXPECT_FALSE(s.player().IsDead());
}

TEST(SurvivalPlayer, DamageHealingAndFoodKeepToTheirBoundsAndDeathRepeats) {
    // A hunger rate of 100 s leaves just the immediate first tick inside the test, so Food is 99
    // when the meal comes and 30 more has to be cut to 100.
    Survival s(scene("", R"(, "Health": 50, "HungerRate": 100)"));
    int died = 0;
    count_died(s.player(), died);
    s.g.step();
    PlayerController& p = s.player();
    p.Rehab(30);
    EXPECT_EQ(p.Health, 50) << "never above the starting health";
    p.Eat(30);
    EXPECT_EQ(p.Food, 100) << "never above the starting food";
    // The bar measures against the starting health of 50, so 30 left reads 60 %. The next blow of
    // 45 is larger than what is left and stops at 0.
    p.TakeDamage(20);
    EXPECT_EQ(p.Health, 30);
    EXPECT_EQ(s.bar_text("HealthBar"), "60 %");
    p.TakeDamage(45);
    EXPECT_EQ(p.Health, 0) << "never below zero";
    EXPECT_EQ(died, 1);
    p.TakeDamage(5);
    EXPECT_EQ(died, 2) << "damage while dead raises the death again";
    p.Rehab(10);
    EXPECT_EQ(p.Health, 10);
    EXPECT_FALSE(p.IsDead());
}

// Death by damage does not cancel the hunger tick, unlike death by hunger itself. Food goes from 3
// to 2 on the first step and runs out within the half second, raising a second death on a player
// who is already dead.
TEST(SurvivalPlayer, KilledByDamageItStaysHungryAndDiesAgainOfHunger) {
    Survival s(scene("", R"(, "Food": 3, "HungerRate": 0.1)"));
    int died = 0;
    count_died(s.player(), died);
    s.g.step();
    s.player().TakeDamage(500);
    EXPECT_EQ(died, 1);
    s.g.run_for(0.5);
    EXPECT_EQ(s.player().Food, 0);
    EXPECT_EQ(died, 2) << "the hunger went on and killed once more";
}

TEST(SurvivalPlayer, UsingEquipsWeaponsAndKeepsConsumablesOut) {
    // The three items cover the three outcomes of use: type 2 is held and arms the player, type 0
    // is held without arming, and type 1 does not go into the hand at all.
    Survival s(scene(item("axe", "Axe", 2) +
                     item("gem", "Gem", 0, R"(, "PickPosition": [0, 0.1, 0])") +
                     item("berry", "InventoryItemBase", 1)));
    s.g.step();
    PlayerController& p = s.player();
    for (const char* n : {"axe", "gem", "berry"}) s.pick(n);
    EXPECT_FALSE(s.it("axe").object().active_self()) << "hidden in the inventory";
    s.inv().UseItem(&s.it("berry"));
    EXPECT_EQ(p.GetCurrentItem(), nullptr) << "a consumable is never equipped";
    s.inv().UseItem(&s.it("axe"));
    EXPECT_EQ(p.GetCurrentItem(), &s.it("axe"));
    EXPECT_TRUE(p.IsArmed());
    EXPECT_TRUE(p.CarriesItem("axe"));
    EXPECT_EQ(s.it("axe").object().parent(), &s.g.obj("player/hand"));
    EXPECT_TRUE(s.it("axe").object().active_self());
    // Taking a second item must first put the held one away: the axe is hidden again and detached
    // from the hand before the gem takes its place.
    s.inv().UseItem(&s.it("gem"));
    EXPECT_EQ(p.GetCurrentItem(), &s.it("gem")) << "the swap";
    EXPECT_FALSE(p.IsArmed());
    EXPECT_FALSE(s.it("axe").object().active_self());
    EXPECT_EQ(s.it("axe").object().parent(), nullptr);
    EXPECT_EQ(s.it("gem").object().parent(), &s.g.obj("player/hand"));
    // The position is local to the hand, so the item's PickPosition of 0.1 shows up unchanged
    // whatever the player's place in the world.
    EXPECT_NEAR(s.it("gem").object().local_position().y, 0.1f, 1e-5f)
        << "placed at its pick position";
    EXPECT_EQ(s.inv().Count(), 3) << "equipped items stay in the inventory";
}

TEST(SurvivalPlayer, FirstAidAndFoodAreUsedUpEvenWhenNotConsumable) {
    // The kit has type 0, so using it first puts it in the hand and then uses it up, and its
    // removal from the inventory has to empty the hand again. The meal has type 1 and skips the
    // hand.
    Survival s(
        scene(item("kit", "FirstAid", 0, R"(, "HealthPoints": 30)") + item("meal", "Food", 1),
              R"(, "HungerRate": 100)"));
    s.g.step();
    PlayerController& p = s.player();
    // Health drops to 90 so that healing by 30 would reach 120 and has to stop at 100.
    p.TakeDamage(10);
    s.pick("kit");
    s.pick("meal");
    int used = 0;
    std::vector<InventoryItemBase*> removed;
    // Listening to both events shows that the detour through the hand still raises a single use
    // and a single removal.
    s.inv().ItemUsed.add(p, [&](Inventory&, const InventoryEventArgs&) { ++used; });
    s.inv().ItemRemoved.add(
        p, [&](Inventory&, const InventoryEventArgs& e) { removed.push_back(e.Item.raw()); });
    s.inv().UseItem(&s.it("kit"));
    EXPECT_EQ(p.Health, 100) << "capped at the start value";
    EXPECT_EQ(p.GetCurrentItem(), nullptr) << "equipped first, unequipped by its removal";
    EXPECT_EQ(used, 1);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0], &s.it("kit"));
    // The used item is gone from the world after this step, so the kit's pointer is compared
    // before it and the world is searched by name after it.
    s.g.step();
    EXPECT_EQ(s.g.rt.find("kit"), nullptr) << "used up";
    EXPECT_EQ(s.inv().Count(), 1);
    // Setting Food to 90 leaves room for the meal to be noticed; reaching 100 means that it gave
    // at least 10.
    p.Food = 90;
    s.inv().UseItem(&s.it<Food>("meal"));
    EXPECT_EQ(p.Food, 100) << "capped at the start value";
}

TEST(SurvivalPlayer, DroppingShieldsForAQuarterSecondAndTheItemKeepsItsBody) {
    Survival s(scene(item("axe", "Axe", 2), R"(, "HungerRate": 100)"));
    s.g.step();
    PlayerController& p = s.player();
    s.equip("axe");
    s.g.press(Key::r); // noticed in a physics step of the frame it went down
    EXPECT_EQ(p.GetCurrentItem(), nullptr);
    EXPECT_EQ(s.inv().Count(), 0);
    EXPECT_EQ(s.it("axe").object().parent(), nullptr);
    EXPECT_TRUE(s.it("axe").object().active_self());
    // The shield starts with the drop and is over after a further 0.25 s. The same blow of 10 is
    // tried on both sides of that time, so the difference can only come from the shield.
    EXPECT_FALSE(p.CanTakeDamage());
    p.TakeDamage(10);
    EXPECT_EQ(p.Health, 100) << "no damage while dropping";
    s.g.run_for(0.25);
    EXPECT_TRUE(p.CanTakeDamage());
    p.TakeDamage(10);
    EXPECT_EQ(p.Health, 90);
    EXPECT_NE(s.it("axe").object().get_component<RigidBody>(), nullptr)
        << "the dropped item keeps its body";
}

TEST(SurvivalPlayer, DropAndDestroyRemovesTheEquippedItem) {
    Survival s(scene(item("axe", "Axe", 2)));
    s.g.step();
    s.pick("axe");
    s.inv().UseItem(&s.it("axe"));
    // Unlike a plain drop, the object leaves the world as well as the hand and the inventory. The
    // check after the step goes through find() because the stored pointer is no longer usable.
    s.player().DropAndDestroyCurrentItem();
    s.g.step();
    EXPECT_EQ(s.g.rt.find("axe"), nullptr);
    EXPECT_EQ(s.player().GetCurrentItem(), nullptr);
    EXPECT_EQ(s.inv().Count(), 0);
}

TEST(SurvivalPlayer, AnItemInReachOpensTheMessageAndInteractionPicksItUp) {
    // At 0.8 ahead the item lies within its own trigger radius of 1. The three steps give the
    // physics time to report the overlap, and with it the item in reach and its message.
    Survival s(scene(item("axe", "Axe", 2, R"(, "UseItemAfterPickup": true)", "[0, 0.2, 0.8]")));
    s.g.step(3);
    PlayerController& p = s.player();
    auto& msg = s.g.obj("Canvas/HUD/msg");
    ASSERT_EQ(p.InteractItem(), &s.it("axe"));
    EXPECT_TRUE(msg.active_self());
    EXPECT_EQ(s.g.obj("Canvas/HUD/msg/text").get_component<TextLabel>()->text, "take axe");
    s.g.press(Key::f);
    EXPECT_EQ(s.anim().get_bool("tr_pickup"), true) << "the pick-up animation asked for";
    // The F key just asks for the animation; the pick-up itself is this separate call. The test
    // makes it by hand, since the controller of this scene has no pick-up state to play.
    p.InteractWithItem();
    EXPECT_EQ(p.InteractItem(), nullptr);
    EXPECT_FALSE(msg.active_self());
    EXPECT_EQ(s.inv().Count(), 1);
    EXPECT_EQ(p.GetCurrentItem(), &s.it("axe")) << "used at once after its pick-up";
    // The item now hangs from the hand, well inside its trigger radius. These steps would give a
    // renewed overlap the chance to offer it again.
    s.g.step(3);
    EXPECT_EQ(p.InteractItem(), nullptr) << "held in the hand, it is not in reach again";
}

TEST(SurvivalPlayer, ACrateStaysInReachAfterItsInteraction) {
    Survival s(scene(R"(, {"name": "crate", "position": [0, 0.4, 1], "components": [
        {"class": "Crate", "InteractText": "Press F to open"},
        {"class": "AnimationController", "controller": "crate"},
        {"class": "SphereCollider", "trigger": true, "radius": 0.8}]})"));
    s.g.step(3);
    PlayerController& p = s.player();
    auto* crate = s.g.obj("crate").get_component<Crate>();
    ASSERT_EQ(p.InteractItem(), crate);
    // A crate is opened in place instead of being collected, so it stays the item in reach and the
    // inventory stays empty. It can therefore be worked again without walking away first.
    p.InteractWithItem();
    EXPECT_TRUE(crate->IsOpen());
    EXPECT_EQ(p.InteractItem(), crate);
    EXPECT_EQ(s.inv().Count(), 0);
    // The player ends up 6 units from the crate, whose trigger radius is 0.8. Leaving is seen
    // through the physics, so steps are needed before the message closes.
    s.g.obj("player").set_position({0, 0.95f, -5});
    s.g.step(2);
    EXPECT_EQ(p.InteractItem(), nullptr) << "out of reach";
    EXPECT_FALSE(s.g.obj("Canvas/HUD/msg").active_self());
}

TEST(SurvivalPlayer, AnAttackNeedsAnItemExceptForTheSwordsman) {
    // Both classes run through the same input in a fresh scene. With empty hands the swordsman
    // attacks and the base player does not; both leave the ground, but only the base player
    // reports it through is_in_air.
    for (bool swordsman : {false, true}) {
        Survival s(scene("", "", swordsman ? "swordsman_player" : "PlayerController"));
        s.g.step();
        // This point lies outside the inventory panel, so the press counts as an attack and is not
        // taken by the interface.
        s.g.rt.input().pointer_move({360, 900});
        s.g.rt.input().pointer_button(0, true);
        s.g.step(2);
        EXPECT_EQ(s.player().IsAttacking(), swordsman);
        EXPECT_EQ(s.anim().is_state("Attack_1"), swordsman);
        s.g.rt.input().key_event(Key::space, true);
        s.g.step(2);
        EXPECT_EQ(s.anim().get_bool("is_in_air"), !swordsman) << "jumping";
        EXPECT_GT(s.g.obj("player").position().y, 0.96f) << "the jump itself";
    }
}

TEST(SurvivalPlayer, WalksRelativeToTheCameraAndTurnsTowardsTheWish) {
    // The camera looks along +z with a downward pitch of 30 degrees, so the up key has to lead
    // along +z and not into the ground.
    Survival s(scene());
    s.g.step(3);
    s.g.rt.input().key_event(Key::up, true);
    s.g.run_for(1);
    Vec3 at = s.g.obj("player").position();
    EXPECT_GT(at.z, 2) << "forward, away from the camera";
    EXPECT_NEAR(at.x, 0, 0.05f);
    EXPECT_TRUE(s.anim().get_bool("run"));
    // Up is released before right is pressed; with both held, the player would face diagonally and
    // the forward check would miss 1.
    s.g.rt.input().key_event(Key::up, false);
    s.g.rt.input().key_event(Key::right, true);
    s.g.run_for(1);
    EXPECT_NEAR(s.g.obj("player").forward().x, 1, 0.05f) << "turned to the camera's right";
    EXPECT_GT(s.g.obj("player").position().x, 1.5f);
    // The right key is still held down, so standing still can only be the effect of the disabled
    // control.
    s.player().DisableControl();
    Vec3 before = s.g.obj("player").position();
    s.g.run_for(0.5);
    EXPECT_NEAR(distance(before, s.g.obj("player").position()), 0, 1e-4f) << "control disabled";
}

TEST(SurvivalHealthBar, ShowsTheFractionOfTheRangeAndSkipsRepeats) {
    Survival s(scene());
    s.g.step();
    HealthBar& b = s.bar("HealthBar");
    // This is a reference into the label, so writing "untouched" changes the label itself, and the
    // later comparisons read its current text.
    auto& text = s.g.obj("Canvas/HUD/Bars_Panel/HealthBar/text").get_component<TextLabel>()->text;
    text = "untouched";
    b.SetValue(b.CurrentValue());
    EXPECT_EQ(text, "untouched") << "the value already shown changes nothing";
    struct Case {
        int min, max, value;
        const char* text;
        float fraction;
        int shown;
    };
    // The fraction is the value divided by Max - Min: 50 of 200 gives 25 %, 100 over 150 - 50
    // gives 100 %, and 2 of 3 is rounded to 67 %. An empty range such as 7..7 must not divide by
    // zero and shows 0.
    for (Case c : {Case{0, 200, 50, "25 %", 0.25f, 50}, Case{50, 150, 100, "100 %", 1.0f, 100},
                   Case{0, 3, 2, "67 %", 2.0f / 3, 2}, Case{7, 7, 40, "0 %", 0, 0}}) {
        b.Min = c.min;
        b.Max = c.max;
        b.SetValue(c.value);
        EXPECT_EQ(text, c.text) << c.min << ".." << c.max << " at " << c.value;
        EXPECT_FLOAT_EQ(b.CurrentPercent(), c.fraction);
        EXPECT_EQ(b.CurrentValue(), c.shown);
        b.SetValue(-1000); // so the next case is not a repeat
    }
}

TEST(SurvivalFollow, OrbitsWithTheMiddleButtonWithinThePitchLimits) {
    Survival s(scene(
        R"(, {"name": "cam", "position": [0, 4.95, -6], "components": [{"class": "PlayerFollow",
        "PlayerTransform": {"object": "player"}, "SmoothFactor": 1, "LookAtPlayer": true}]})"));
    s.g.step();
    auto* f = s.g.obj("cam").get_component<PlayerFollow>();
    // The offset is the camera's place minus the player's at the start: 4.95 - 0.95 = 4 up and 6
    // behind.
    EXPECT_NEAR(f->CameraOffset().y, 4, 1e-4f);
    s.g.rt.input().pointer_delta({100, 0});
    s.g.step();
    EXPECT_NEAR(f->CameraOffset().x, 0, 1e-4f) << "no orbit without the middle button";
    s.g.rt.input().pointer_button(2, true);
    s.g.rt.input().pointer_delta({20, 0}); // 2 units of "Mouse X": 10 degrees of yaw
    s.g.step();
    Vec3 o = f->CameraOffset();
    // The angle is 0 with the camera straight behind the player. A positive mouse movement swings
    // the offset towards negative x, hence -10.
    EXPECT_NEAR(std::atan2(o.x, -o.z) * 180 / 3.14159265f, -10, 0.5f);
    EXPECT_NEAR(o.y, 4, 1e-3f);
    // The offset is about 7.21 long and rises at about 33.7 degrees. It passes a height of 6.5 at
    // roughly 64.3 degrees, so the pitch has to add more than 30 degrees to be turned down.
    s.g.rt.input().pointer_delta({0, -80}); // a pitch that would lift the offset above 6.5
    s.g.step();
    EXPECT_NEAR(f->CameraOffset().y, 4, 1e-3f) << "beyond the limit only the yaw applies";
    s.g.rt.input().pointer_delta({0, -4}); // a small pitch within the limits
    s.g.step();
    EXPECT_GT(f->CameraOffset().y, 4.1f);
    EXPECT_LT(f->CameraOffset().y, 6.5f);
    Vec3 cam = s.g.obj("cam").position(), target = s.g.obj("player").position();
    // With a SmoothFactor of 1 the camera reaches its goal in the same frame, so position and view
    // direction can be compared directly without waiting for it to settle.
    EXPECT_NEAR(distance(cam, target + f->CameraOffset()), 0, 1e-3f);
    EXPECT_NEAR(dot(s.g.obj("cam").forward(), (target - cam).normalized()), 1, 1e-4f);
}

TEST(SurvivalPlatform, ShuttlesBetweenWaypointsAndCarriesItsRider) {
    // The raft's scale also applies to its colliders. Its top lies at y 0, level with the ground,
    // and the trigger becomes 1.8 wide and 2.1 high, reaching from -0.15 to 1.95 in the world, so
    // it surrounds a player standing on the raft.
    Survival s(scene(
        R"(, {"name": "a", "position": [3, -0.15, 0]}, {"name": "b", "position": [3, -0.15, 3]},
        {"name": "lone", "position": [-3, -0.15, 0], "components": [{"class": "MovingPlatform",
          "Positions": [{"object": "c"}]}]}, {"name": "c", "position": [-3, -0.15, 2]},
        {"name": "raft", "scale": [2, 0.3, 2], "components": [{"class": "MeshRenderer"},
          {"class": "BoxCollider"}, {"class": "BoxCollider", "trigger": true, "center": [0, 3.5, 0],
           "size": [0.9, 7, 0.9]},
          {"class": "MovingPlatform", "Speed": 1.5, "Positions": [{"object": "a"}, {"object": "b"}]}]})"));
    s.g.step();
    EXPECT_NEAR(s.g.obj("raft").position().x, 3, 1e-4f) << "jumped to its first waypoint";
    EXPECT_NEAR(s.g.obj("lone").position().z, 2, 1e-4f);
    s.g.run_for(1);
    EXPECT_NEAR(s.g.obj("raft").position().z, 1.5f, 0.05f) << "at its speed";
    EXPECT_NEAR(s.g.obj("lone").position().z, 2, 1e-4f) << "a single waypoint holds it there";
    // After 2.5 s at 1.5 a second the raft has covered 3.75. The waypoint at z 3 turns it round,
    // and the remaining 0.75 brings it back to 2.25.
    s.g.run_for(1.5);
    EXPECT_NEAR(s.g.obj("raft").position().z, 2.25f, 0.1f) << "turned back at the last waypoint";
    // A rider: the player put on the raft moves with it.
    Vec3 r = s.g.obj("raft").position();
    s.g.obj("player").set_position({r.x, 0.95f, r.z});
    s.g.step(2);
    auto* raft = s.g.obj("raft").get_component<MovingPlatform>();
    ASSERT_EQ(raft->Rider(), &s.player());
    // On its way back the raft moves -1.5/60 = -0.025 in a frame and hands the same step to its
    // rider. Over the next half second that makes -0.75, which ends before the first waypoint, so
    // no turn disturbs the sum.
    float dz = s.player().ExternalMovement().z;
    EXPECT_NEAR(dz, -1.5f / 60, 1e-3f);
    float start = s.g.obj("player").position().z;
    s.g.run_for(0.5);
    EXPECT_NEAR(s.g.obj("player").position().z - start, -0.75f, 0.1f);
    // Off the raft: the carrying stops.
    s.g.obj("player").set_position({-6, 0.95f, 0});
    // Steps are needed for the exit from the trigger to be noticed. The rider's external movement
    // must then be zero, or the player would drift on beside the raft.
    s.g.step(2);
    EXPECT_EQ(raft->Rider(), nullptr);
    EXPECT_NEAR(s.player().ExternalMovement().length(), 0, 1e-6f);
}

TEST(SurvivalPlatform, ASingleWaypointGivesItsRiderAZeroStep) {
    // The only waypoint lies under the player, so the raft jumps there and has a rider straight
    // away. Having a rider and moving are thus tested apart: the rider is registered although the
    // step is zero.
    Survival s(scene(R"(, {"name": "c", "position": [0, -0.15, 0]},
        {"name": "raft", "scale": [2, 0.3, 2], "components": [{"class": "MeshRenderer"},
          {"class": "BoxCollider"}, {"class": "BoxCollider", "trigger": true, "center": [0, 3.5, 0],
           "size": [0.9, 7, 0.9]}, {"class": "MovingPlatform", "Positions": [{"object": "c"}]}]})"));
    s.g.step(3);
    ASSERT_EQ(s.g.obj("raft").get_component<MovingPlatform>()->Rider(), &s.player());
    EXPECT_NEAR(s.player().ExternalMovement().length(), 0, 1e-6f);
}

namespace {

std::string zone(bool repeating) {
    // The trigger covers z 4 to 6 and y 0 to 2, so the tests enter it at z 5 and leave it at z 9.
    // The amounts differ, 1 for a repeating zone and 7 for a single hit, so a wrong mode shows in
    // the health. The leading comma lets the text serve as `extra`.
    return std::string(
               R"(, {"name": "fire", "position": [0, 0, 5], "components": [{"class": "BoxCollider",
        "trigger": true, "size": [2, 2, 2], "center": [0, 1, 0]}, {"class": "DamageSource",
        "Repeating": )") +
           (repeating ? "true" : "false") + R"(, "DamageAmount": )" + (repeating ? "1" : "7") +
           "}]}";
}

} // namespace

TEST(SurvivalDamage, ARepeatingZoneCostsTenPerSecondUntilDeathThenStops) {
    Survival s(scene(zone(true), R"(, "HungerRate": 100)"));
    s.g.step();
    s.g.obj("player").set_position({0, 0.95f, 5});
    s.g.step(2);
    int first = s.player().Health;
    EXPECT_EQ(first, 99) << "the first hit at once";
    s.g.run_for(1);
    EXPECT_NEAR(s.player().Health, first - 10, 1);
    // About 89 health is left and goes at 10 a second, so ten seconds are enough to reach 0 with
    // some time over for the zone to stop itself.
    s.g.run_for(10);
    EXPECT_EQ(s.player().Health, 0);
    auto* z = s.g.obj("fire").get_component<DamageSource>();
    EXPECT_FALSE(z->IsCausingDamage()) << "stops at death";
}

TEST(SurvivalDamage, AQuickReturnDoublesTheRateAndLeavingStopsIt) {
    Survival s(scene(zone(true), R"(, "HungerRate": 100)"));
    s.g.step();
    auto& pl = s.g.obj("player");
    pl.set_position({0, 0.95f, 5});
    s.g.step(2);
    pl.set_position({0, 0.95f, 9});
    // One frame outside is far shorter than the 0.1 s between hits, so the running routine does
    // not wake in time to notice the absence and end.
    s.g.step(1);
    pl.set_position({0, 0.95f, 5});
    s.g.step(2); // back within 0.1 s: the old routine goes on beside a new one
    int h = s.player().Health;
    s.g.run_for(1);
    // Two routines at 10 a second each cost about 20; the tolerance allows for one hit of each
    // falling on either side of the measured second.
    EXPECT_NEAR(h - s.player().Health, 20, 2);
    pl.set_position({0, 0.95f, 9});
    s.g.step(2);
    // Health is read once the exit has been noticed. A routine that is still waiting at this point
    // must end on waking without another hit.
    h = s.player().Health;
    s.g.run_for(1);
    EXPECT_EQ(s.player().Health, h) << "both end once the player has left";
}

TEST(SurvivalDamage, ANonRepeatingZoneHurtsOncePerEntry) {
    Survival s(scene(zone(false), R"(, "HungerRate": 100)"));
    s.g.step();
    auto& pl = s.g.obj("player");
    // Half a second inside would be time for several hits of a repeating zone, yet each stay costs
    // 7 once: 93 after the first, 86 after the second. The steps outside let the exit register, so
    // that the next visit counts as a new entry.
    for (int entry = 1; entry <= 2; ++entry) {
        pl.set_position({0, 0.95f, 5});
        s.g.run_for(0.5);
        EXPECT_EQ(s.player().Health, 100 - 7 * entry);
        pl.set_position({0, 0.95f, 9});
        s.g.step(2);
    }
}

TEST(SurvivalDamage, AnyColliderEnteringTurnsTheZoneOnAgain) {
    // The player stays at the origin, outside the zone. The ball has to fall about 5.8 before it
    // touches the trigger's top at y 2, which takes about 1.1 s, so the 1.5 s below are enough.
    Survival s(scene(zone(true) + R"(, {"name": "ball", "position": [0, 8, 5], "components": [
        {"class": "SphereCollider", "radius": 0.2}, {"class": "RigidBody"}]})",
                     R"(, "HungerRate": 100)"));
    s.g.step();
    auto* z = s.g.obj("fire").get_component<DamageSource>();
    s.g.run_for(1.5);
    EXPECT_TRUE(z->IsCausingDamage()) << "the falling ball set it going";
    EXPECT_EQ(s.player().Health, 100) << "but only the player's entry hurts";
}

TEST(SurvivalCrate, OpeningTwiceLeavesItClosedAndInvitingToOpen) {
    Survival s(scene(
        R"(, {"name": "crate", "components": [{"class": "Crate", "InteractText": "Press F to open"},
        {"class": "AnimationController", "controller": "crate"}]})"));
    s.g.step();
    auto* crate = s.g.obj("crate").get_component<Crate>();
    auto* anim = s.g.obj("crate").get_component<AnimationController>();
    // OnInteract is called directly, so no player has to be in reach. The text names the next
    // action and not the state, which is why it changes to "close" as the crate opens.
    crate->OnInteract();
    EXPECT_TRUE(crate->IsOpen());
    EXPECT_EQ(crate->InteractText, "Press F to close");
    EXPECT_TRUE(anim->get_bool("open"));
    crate->OnInteract();
    EXPECT_FALSE(crate->IsOpen());
    EXPECT_EQ(crate->InteractText, "Press F to open");
    EXPECT_FALSE(anim->get_bool("open"));
    // The panel is opened after both changes, so it has to show the crate's current text.
    s.player().Hud->OpenMessagePanel(crate);
    EXPECT_EQ(s.g.obj("Canvas/HUD/msg/text").get_component<TextLabel>()->text, "Press F to open");
}

TEST(SurvivalInventory, IconsFollowTheSlotsAndDragOutDropsTheItem) {
    Survival s(scene(item("axe", "Axe", 2) + item("gem", "Gem", 0)));
    s.g.step();
    s.pick("axe");
    s.pick("gem");
    // Holding the axe keeps it in its slot, so its icon stays and can still be dragged. It also
    // lets the drag out show that an equipped item is taken from the hand.
    s.inv().UseItem(&s.it("axe"));
    auto& icon = s.g.obj("Canvas/HUD/panel/Slots/slot_0/icon");
    EXPECT_TRUE(icon.active_self());
    EXPECT_EQ(icon.get_component<Image>()->sprite, "pic_axe");
    EXPECT_EQ(icon.get_component<ItemDragHandler>()->Item.raw(), &s.it("axe"));
    s.g.step();
    auto drag = [&](Vec2 from, Vec2 to) {
        auto& in = s.g.rt.input();
        in.pointer_move(from);
        in.pointer_button(0, true);
        s.g.step();
        // The pointer travels in quarters with a frame after each move, so the handlers see a
        // press, a drag and a release in turn and not one jump.
        for (int i = 1; i <= 4; ++i) {
            in.pointer_move(from + (to - from) * (float(i) / 4));
            s.g.step();
        }
        in.pointer_button(0, false);
        s.g.step();
    };
    Vec2 at = icon.get_component<LayoutRect>()->screen_center();
    // Slot 0 is centred 60 to the side of the panel's middle, so this point lies 20 from the
    // middle and 10 off the centre line, well inside the 300 by 120 panel.
    drag(at, at + Vec2{40, 10}); // let go over the panel
    EXPECT_EQ(s.inv().Count(), 2) << "dropped back on the panel, it stays";
    EXPECT_NEAR(distance(icon.get_component<LayoutRect>()->screen_center(), at), 0, 0.5f)
        << "the icon went back to its slot";
    drag(at, {360, 900}); // out over the world
    EXPECT_EQ(s.inv().Count(), 1);
    EXPECT_FALSE(icon.active_self());
    EXPECT_EQ(s.player().GetCurrentItem(), nullptr) << "the equipped axe was taken out";
    Vec3 axe = s.it("axe").object().position();
    EXPECT_NEAR(axe.z, 1.2f, 0.05f) << "laid down in front of the player";
    // The item's box is 0.3 high, so a centre at 0.15 means that it rests on the ground.
    EXPECT_NEAR(axe.y, 0.15f, 0.05f);
    EXPECT_TRUE(s.it("axe").object().active_self());
}

TEST(SurvivalGameManager, OneInstanceSurvivesLoadsAndServesTheNewestPlayer) {
    Game g;
    g.load(scene(), "survival");
    // A plain pointer to the first manager is kept, so the checks after the loads compare identity
    // and not merely that some manager exists.
    GameManager* first = GameManager::Instance.raw();
    ASSERT_NE(first, nullptr);
    g.step();
    g.rt.load_scene_now("test");
    std::string error;
    ASSERT_TRUE(g.rt.load_scene_text("again", scene(), &error)) << error;
    g.step(2);
    EXPECT_EQ(GameManager::Instance.raw(), first) << "the kept one stays registered";
    EXPECT_EQ(g.rt.find_components<GameManager>().size(), 1u) << "the newcomer is gone";
    ASSERT_TRUE(first->Player);
    // The first player went with its scene. The surviving manager must therefore have taken over
    // the reference to the new scene's player.
    EXPECT_EQ(first->Player.raw(), g.obj("player").get_component<PlayerController>());
}

TEST(SurvivalBetterJump, FallingBodiesGetTheExtraPullRisingOnesDoNot) {
    Game g;
    // With gravity_scale 0 the normal pull is switched off, so any change of speed comes from
    // BetterJump alone.
    g.load(
        R"({"objects": [{"name": "up", "components": [{"class": "RigidBody2D", "gravity_scale": 0},
        {"class": "BetterJump"}]}, {"name": "down", "position": [5, 0, 0], "components": [
        {"class": "RigidBody2D", "gravity_scale": 0}, {"class": "BetterJump", "fallMultiplayer": 2}]}]})");
    g.obj("up").get_component<RigidBody2D>()->set_velocity({0, 1});
    g.obj("down").get_component<RigidBody2D>()->set_velocity({0, -1});
    g.run_for(0.5);
    EXPECT_NEAR(g.obj("up").get_component<RigidBody2D>()->velocity().y, 1, 1e-3f);
    // Half a second of falling adds 9.81 * 2 * 0.5 = 9.81 to the starting speed of 1, so about
    // -10.81 is expected.
    EXPECT_NEAR(g.obj("down").get_component<RigidBody2D>()->velocity().y, -1 - 9.81f * 2 * 0.5f,
                0.2f);
}

// R read in the physics step: with a step longer than the frame, a press in a frame that runs
// no step still drops the item at the next step.
TEST(SurvivalPlayer, RPressedBetweenStepsStillDrops) {
    Survival s(scene(item("axe", "Axe", 2), R"(, "HungerRate": 100)"));
    s.g.step();
    PlayerController& p = s.player();
    s.equip("axe");
    // A physics step of 0.05 s spans three frames of 1/60 s, which leaves frames without a step.
    // The press is placed in such a frame, and the two frames after it reach the next step, where
    // the key must still count.
    s.g.rt.set_fixed_step(0.05f);
    s.g.step_to_a_frame_without_a_step();
    s.g.press(Key::r);
    s.g.step(2);
    EXPECT_EQ(p.GetCurrentItem(), nullptr);
    EXPECT_EQ(s.inv().Count(), 0);
}
