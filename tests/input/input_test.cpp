// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/script_player.hpp"
#include "support/test_support.hpp"

using namespace engine;

// Input events are queued first and read only after begin_frame, which turns them into this
// frame's state: held, went down or went up. An edge lasts one frame, so the second begin_frame,
// with no new event, keeps the key held but drops key_down.
TEST(Input, KeysGoDownAndUpForOneFrame) {
    Input in;
    in.key_event(Key::space, true);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.key(Key::space));
    EXPECT_TRUE(in.key_down(Key::space));
    // One key answers to more than one button name, so the single space press is read here through
    // both "Jump" and "Submit".
    EXPECT_TRUE(in.button_down("Jump"));
    EXPECT_TRUE(in.button("Submit"));
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.key(Key::space));
    EXPECT_FALSE(in.key_down(Key::space));
    in.key_event(Key::space, false);
    in.begin_frame(1 / 60.f);
    EXPECT_FALSE(in.key(Key::space));
    EXPECT_TRUE(in.key_up(Key::space));
    EXPECT_TRUE(in.button_up("Jump"));

    // Down and up within one frame: both edges seen, not held afterwards.
    in.key_event(Key::q, true);
    in.key_event(Key::q, false);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.key_down(Key::q));
    EXPECT_TRUE(in.key_up(Key::q));
    EXPECT_FALSE(in.key(Key::q));
}

TEST(Input, KeyAxesSmoothAndSnapOnReversal) {
    Input in;
    const float dt = 0.1f;
    in.key_event(Key::right, true);
    in.begin_frame(dt);
    EXPECT_NEAR(in.axis("Horizontal"), 0.3f, 1e-6f) << "3 units per second";
    EXPECT_EQ(in.axis_raw("Horizontal"), 1.0f);
    EXPECT_TRUE(in.button("Horizontal")) << "an axis reads as a button";
    // Five more frames at 0.3 each would carry the axis from 0.3 to 1.8, so exactly 1.0 here
    // proves the clamp.
    for (int i = 0; i < 5; ++i) in.begin_frame(dt);
    EXPECT_EQ(in.axis("Horizontal"), 1.0f) << "clamped at the target";
    in.key_event(Key::right, false);
    in.key_event(Key::a, true);
    // The axis stands at 1.0 when the opposite key takes over. Moving straight from there would
    // give 1.0 - 0.3 = 0.7; snapping to 0 first gives 0 - 0.3 = -0.3.
    in.begin_frame(dt);
    EXPECT_NEAR(in.axis("Horizontal"), -0.3f, 1e-6f) << "snaps to 0 on reversal, then moves";
    in.key_event(Key::a, false);
    // With no key held the axis returns to rest, and one frame of 0.1 s is enough to bring -0.3
    // back to 0.
    in.begin_frame(dt);
    EXPECT_NEAR(in.axis("Horizontal"), 0.0f, 1e-6f);
    in.key_event(Key::w, true);
    in.begin_frame(dt);
    EXPECT_GT(in.axis("Vertical"), 0);
    // An unknown axis name reads as 0 instead of failing.
    EXPECT_EQ(in.axis("Nope"), 0.0f);
}

TEST(Input, PointerTouchesAndVirtualButtons) {
    Input in;
    in.touch_event(3, TouchPhase::began, {100, 200});
    in.begin_frame(1 / 60.f);
    ASSERT_EQ(in.touch_count(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::began);
    EXPECT_TRUE(in.mouse_button_down(0)) << "the first touch drives the primary pointer";
    EXPECT_TRUE(in.button("Fire1"));
    EXPECT_EQ(in.pointer_position(), (Vec2{100, 200}));
    in.touch_event(3, TouchPhase::moved, {110, 190});
    in.begin_frame(1 / 60.f);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::moved);
    EXPECT_EQ(in.touch(0).delta, (Vec2{10, -10}));
    // The pointer axis scales the frame's movement by 0.1, so the 10 units moved in x read as 1.0.
    // It is not smoothed as the key axes are.
    EXPECT_NEAR(in.axis("Mouse X"), 1.0f, 1e-6f);
    // A frame without an event for a live touch makes it stationary; the touch stays in the list.
    in.begin_frame(1 / 60.f);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::stationary);
    in.touch_event(3, TouchPhase::ended, {110, 190});
    // An ended touch is still listed for the frame that reports its end, so readers can see the
    // phase. It leaves the list at the next begin_frame.
    in.begin_frame(1 / 60.f);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::ended);
    EXPECT_TRUE(in.mouse_button_up(0));
    in.begin_frame(1 / 60.f);
    EXPECT_EQ(in.touch_count(), 0);

    in.set_virtual_button("Jump", true);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.button_down("Jump"));
    EXPECT_TRUE(in.button("Jump"));
    in.set_virtual_button("Jump", false);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.button_up("Jump"));

    // On-screen controls push key axes as the keys do; device reads leave them out.
    in.set_virtual_button("Horizontal-", true);
    in.set_virtual_button("Jump", true);
    // The longer frame makes the smoothing easy to check: 3 units per second for 0.1 s towards -1
    // gives -0.3, the same step a held key makes.
    in.begin_frame(0.1f);
    EXPECT_EQ(in.axis_raw("Horizontal"), -1.0f);
    EXPECT_NEAR(in.axis("Horizontal"), -0.3f, 1e-6f) << "smoothed like the keys";
    EXPECT_FALSE(in.engine_button_down("Jump"));
    // The on-screen control still pushes -1 while D pushes +1, and the raw axis is their sum, 0.
    in.key_event(Key::d, true);
    in.begin_frame(0.1f);
    EXPECT_EQ(in.axis_raw("Horizontal"), 0.0f) << "both ways at once cancel";
    // The virtual "Jump" has been held since two frames ago, so a new engine_button_down can come
    // only from the space key.
    in.key_event(Key::space, true);
    in.set_virtual_button("Horizontal-", false);
    in.begin_frame(0.1f);
    EXPECT_EQ(in.axis_raw("Horizontal"), 1.0f);
    EXPECT_TRUE(in.engine_button_down("Jump")) << "the key itself";

    EXPECT_FALSE(in.pointer_over_interface());
    // The pointer keeps its last position after the touch has ended, here (110, 190), and 190 >
    // 150 makes the installed test answer true. With no test installed the answer was false.
    in.over_interface_test = [](Vec2 p) { return p.y > 150; };
    EXPECT_TRUE(in.pointer_over_interface());
}

TEST(Input, EveryTouchAndTheMouseIsItsOwnPointer) {
    Input in;
    in.touch_event(5, TouchPhase::began, {10, 10});
    // Touch 5 gets a frame of its own, so that by the next frame it is held without being newly
    // down, while touch 7 is.
    in.begin_frame(1 / 60.f);
    in.touch_event(7, TouchPhase::began, {20, 20});
    in.pointer_move({30, 30});
    in.pointer_button(0, true);
    in.begin_frame(1 / 60.f);
    // Pointers are listed in the order they went down: touch 5, touch 7, then the mouse under its
    // reserved id.
    ASSERT_EQ(in.pointers().size(), 3u);
    const Pointer& first = in.pointers()[0];
    EXPECT_EQ(first.id, 5);
    EXPECT_TRUE(first.held && !first.down);
    EXPECT_EQ(in.pointers()[1].id, 7);
    EXPECT_TRUE(in.pointers()[1].down);
    EXPECT_EQ(in.pointers()[2].id, Pointer::mouse);
    EXPECT_EQ(in.pointers()[2].position, (Vec2{30, 30}));
    // The first touch lets go; the second is still down on its own.
    in.touch_event(5, TouchPhase::ended, {11, 11});
    in.touch_event(7, TouchPhase::moved, {25, 25});
    in.begin_frame(1 / 60.f);
    // A released pointer stays at its index for one frame with up set and held cleared, so touch 7
    // is still found at index 1.
    EXPECT_TRUE(in.pointers()[0].up && !in.pointers()[0].held);
    EXPECT_EQ(in.pointers()[1].position, (Vec2{25, 25}));
    EXPECT_TRUE(in.pointers()[1].held);
    in.begin_frame(1 / 60.f);
    // Touch 5 has now been dropped and the later entries move up: touch 7 is at index 0, followed
    // by the mouse. An index is therefore good for one frame only; the id is what identifies a
    // pointer.
    ASSERT_EQ(in.pointers().size(), 2u);
    EXPECT_EQ(in.pointers()[0].id, 7);
    // A tap inside one frame goes down and up at once.
    in.touch_event(8, TouchPhase::began, {1, 1});
    in.touch_event(8, TouchPhase::ended, {1, 1});
    in.begin_frame(1 / 60.f);
    // A new pointer joins at the end, behind the mouse that is still held, so back() is touch 8.
    EXPECT_TRUE(in.pointers().back().down && in.pointers().back().up);
    // Touch 7 and the mouse are both still held here, which gives release_all something to let go.
    // The loop also passes if the released pointers have already left the list.
    in.release_all();
    in.begin_frame(1 / 60.f);
    for (const Pointer& p : in.pointers()) EXPECT_FALSE(p.held) << p.id;
}

TEST(Input, EngineButtonsLeaveTheVirtualOnesOut) {
    Input in;
    in.set_virtual_button("Jump", true);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.button_down("Jump"));
    EXPECT_FALSE(in.engine_button_down("Jump"));
    EXPECT_FALSE(in.engine_button("Jump"));
    in.key_event(Key::space, true);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.engine_button_down("Jump"));
    // Only the key is released. The engine read sees that edge, while button() stays true because
    // the virtual "Jump" is still held.
    in.key_event(Key::space, false);
    in.begin_frame(1 / 60.f);
    EXPECT_TRUE(in.engine_button_up("Jump"));
    EXPECT_TRUE(in.button("Jump"));
}

TEST(InputScript, ParsesEventsInTimeOrder) {
    std::string err;
    auto s = parse_input_script("# warm-up\n"
                                "0.5 key_tap Z   # tap\n"
                                "\n"
                                "0.1 pointer_down 10 20\n"
                                "1 click ui/left button\n"
                                "2 touch_move 1 5.5 6\n"
                                "3 mouse_down 1\n"
                                "4 key_down F12\n"
                                "9 quit\n",
                                "s.txt", err);
    ASSERT_TRUE(s) << err;
    // Seven events remain because comments and blank lines yield none. They are sorted by time, so
    // the 0.1 s pointer_down from the fourth line comes before the 0.5 s tap from the second.
    ASSERT_EQ(s->events.size(), 7u);
    EXPECT_EQ(s->events[0].kind, ScriptEvent::Kind::pointer_down);
    EXPECT_EQ(s->events[0].point, (Vec2{10, 20}));
    EXPECT_EQ(s->events[1].key, Key::z);
    // Line numbers are those of the source text, counted from 1 with the comment line included,
    // and they survive the sorting.
    EXPECT_EQ(s->events[1].line, 2);
    // The click target is the rest of the line, so an object name may contain spaces.
    EXPECT_EQ(s->events[2].target, "ui/left button");
    EXPECT_EQ(s->events[3].id, 1);
    EXPECT_EQ(s->events[5].key, Key::f12);
    EXPECT_EQ(s->events[6].kind, ScriptEvent::Kind::quit);
}

TEST(InputScript, RefusesBadLinesNamingFileAndLine) {
    struct Case {
        const char* text;
        // Part of the expected error, looked up with find(); a case that starts with "s.txt:N:"
        // also checks the reported place.
        const char* message;
    };
    // Beyond plain syntax the cases cover values that do parse as numbers but are refused:
    // negative or non-finite times, a finite coordinate as large as 1e30, a mouse button above 2
    // and a negative touch id. Key names are case-sensitive, so "a" is unknown.
    const Case cases[] = {
        {"x key_down A", "s.txt:1: bad time 'x'"},
        {"\n-1 quit", "s.txt:2: bad time '-1'"},
        {"nan quit", "bad time"},
        {"inf quit", "bad time"},
        {"1", "s.txt:1: missing event"},
        {"1 jump", "unknown event 'jump'"},
        {"1 key_down", "key_down takes 1 argument"},
        {"1 key_down Banana", "unknown key 'Banana'"},
        {"1 key_down a", "unknown key 'a'"},
        {"1 key_down F13", "unknown key 'F13'"},
        {"1 pointer_down 1", "pointer_down takes 2 arguments"},
        {"1 pointer_down 1 y", "bad coordinate 'y'"},
        {"1 pointer_down 1 1e30", "bad coordinate"},
        {"1 mouse_down 7", "mouse button must be 0, 1 or 2"},
        {"1 touch_down -1 0 0", "bad number '-1'"},
        {"1 click", "click needs a NAME"},
        {"1 quit now", "quit takes 0 arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string err;
        EXPECT_FALSE(parse_input_script(c.text, "s.txt", err));
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    std::string err;
    EXPECT_FALSE(load_input_script("/nonexistent/dir/script.txt", err));
    EXPECT_NE(err.find(":0: cannot read"), std::string::npos);
}

TEST(InputScript, KeyNamesRoundTrip) {
    // The loop starts at 1 and so leaves out the enumerator with value 0. If two keys shared a
    // name, the lookup could return only one of them and the other would fail here.
    for (int k = 1; k < static_cast<int>(Key::count); ++k) {
        Key key = static_cast<Key>(k);
        auto back = key_from_name(key_name(key));
        ASSERT_TRUE(back) << key_name(key);
        EXPECT_EQ(*back, key);
    }
}

TEST(ScriptPlayer, FeedsEachFrameOnceAndStopsAtQuit) {
    testing_support::Game g;
    g.load(R"({"objects": []})");
    std::string err;
    auto script =
        parse_input_script("0 key_tap Z\n0.02 touch_down 1 5 5\n0.5 quit\n", "s.txt", err);
    ASSERT_TRUE(script) << err;
    ScriptPlayer player(g.rt, *script, "s.txt");
    Input& in = g.rt.input();
    EXPECT_TRUE(player.feed(0));
    EXPECT_TRUE(player.feed(0)); // the same frame again, as while a window is minimised
    g.step();
    EXPECT_TRUE(in.key_down(Key::z));
    EXPECT_FALSE(in.key_up(Key::z)) << "the tap's release waits for the next frame";
    // 1/60 is about 0.0167 s, which releases the tapped key but is still short of the touch at
    // 0.02 s. The next feed, at about 0.0333 s, passes it.
    EXPECT_TRUE(player.feed(1.0 / 60));
    g.step();
    EXPECT_TRUE(in.key_up(Key::z));
    EXPECT_EQ(in.touch_count(), 0) << "0.02 is after this frame's start";
    EXPECT_TRUE(player.feed(2.0 / 60));
    g.step();
    EXPECT_EQ(in.touch_count(), 1);
    // feed() returns false both for a quit and for an error, so a caller needs quit() and error()
    // to tell them apart.
    EXPECT_FALSE(player.feed(0.5));
    EXPECT_TRUE(player.quit());
    EXPECT_TRUE(player.error().empty());

    // A click on nothing stops it and says where.
    auto click = parse_input_script("# x\n0.1 click nobody\n", "c.txt", err);
    ASSERT_TRUE(click) << err;
    ScriptPlayer clicker(g.rt, *click, "c.txt");
    EXPECT_FALSE(clicker.feed(0.1));
    EXPECT_FALSE(clicker.quit());
    EXPECT_EQ(clicker.error(), "c.txt:2: click: no object named 'nobody' at t=0.1");
    // Times are rounded for messages and drop trailing zeros, so 2 prints without a decimal point.
    EXPECT_EQ(script_time(1.0 / 60), "0.016666667");
    EXPECT_EQ(script_time(2), "2");
}

// Reads inside physics steps see what went down or up since the previous step, so a press in
// a frame that runs no step reaches the next step, once.
TEST(Input, StepsSeePressesSinceThePreviousStep) {
    engine::Input in;
    in.key_event(engine::Key::f, true);
    in.pointer_button(0, true);
    in.set_virtual_button("R DROP", true);
    in.begin_frame(0.016f); // this frame runs no step
    in.key_event(engine::Key::f, false);
    in.begin_frame(0.016f);
    EXPECT_FALSE(in.key_down(engine::Key::f)) << "the frame's own reads are the frame's";
    // The step gathers the edges of both frames since the last step. F went down in the first and
    // up in the second, so key_down and key_up are both true although the current frame alone
    // shows only the release.
    in.begin_step();
    EXPECT_TRUE(in.key_down(engine::Key::f));
    EXPECT_TRUE(in.key_up(engine::Key::f));
    EXPECT_TRUE(in.mouse_button_down(0));
    EXPECT_TRUE(in.button_down("Fire1"));
    EXPECT_TRUE(in.button_down("R DROP"));
    EXPECT_TRUE(in.any_key_down());
    in.end_step();
    // The first step used up the gathered presses, so a second step in the same frame must not act
    // on them again.
    in.begin_step(); // a second step in the same frame
    EXPECT_FALSE(in.key_down(engine::Key::f));
    EXPECT_FALSE(in.mouse_button_down(0));
    EXPECT_FALSE(in.button_down("R DROP"));
    EXPECT_TRUE(in.mouse_button(0)) << "held stays held";
    // Ending the step switches reads back to the current frame, whose only edge for F is the
    // release.
    in.end_step();
    EXPECT_FALSE(in.key_down(engine::Key::f));
    EXPECT_TRUE(in.key_up(engine::Key::f)) << "outside steps: this frame's release";
}
