// SPDX-License-Identifier: MIT
// Scene "0", the start screen, through the runner: the play button and the gallery.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/bitmap.hpp"
#include "engine/render/text_label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "frame/gallery.hpp"
#include "support/test_support.hpp"

using namespace testing_support;

namespace {

// Keeps the names in file order, repeats included. Comparing the whole result with a list
// therefore checks which scenes loaded, in what order, and that no extra load crept in.
std::vector<std::string> loads(const std::string& events_file) {
    std::vector<std::string> out;
    for (auto& e : read_json_lines(events_file))
        if (e["type"] == "scene_loaded") out.push_back(e["name"]);
    return out;
}

/// A scenes folder holding the real start screen and the empty scenes `names`.
std::string scenes_folder(const std::string& hint, const std::vector<std::string>& names) {
    std::string dir = temp_dir(hint);
    // The start screen is copied from the source tree, so these tests run against its real layout,
    // and paths such as "Canvas/start/gallery" must match that file.
    write_file(dir + "/0.json", read_file(source_dir() + "/scenes/0.json"));
    // An empty JSON object is enough for a neighbouring scene, because these tests need its file
    // name and not its contents.
    for (auto& n : names) write_file(dir + "/" + n + ".json", "{}");
    return dir;
}

/// The scenes of the gallery's cards that are showing, in order.
std::vector<std::string> shown_cards(Game& g) {
    std::vector<std::string> out;
    // A card object is named "scene_" plus its scene, so dropping six characters turns "scene_13"
    // into "13". Cards on hidden pages still exist in buttons(); checking the whole hierarchy
    // leaves them out.
    for (auto& b : g.obj("Canvas/start/gallery").get_component<game::scene_gallery>()->buttons())
        if (b->active_in_hierarchy()) out.push_back(b->name().substr(6));
    return out;
}

// Both ends are included: numbers(25, 26) gives "25" and "26". The list is empty when `from` is
// greater than `to`.
std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
    return out;
}

} // namespace

TEST(StartScreen, PlayLoadsTheClimbRace) {
    // The scene's demo: the play button, then a quit.
    std::string dir = temp_dir("start");
    RunResult r = run_onescreen("--headless --seconds 30 --input '" + source_dir() +
                                "/scenes/demos/0.txt' --events '" + dir +
                                "/ev.jsonl' --data-dir '" + dir + "'");
    // Stops the test on a failed run, since the event file read next would then say nothing
    // useful.
    ASSERT_EQ(r.status, 0) << r.err;
    // "0" is the start screen's own load and "1" is the one made by the play button. The exact
    // match also fails if the press loads the race twice.
    EXPECT_EQ(loads(dir + "/ev.jsonl"), (std::vector<std::string>{"0", "1"}));
    // The quit has to be the last event, so nothing may be logged after it.
    EXPECT_EQ(read_json_lines(dir + "/ev.jsonl").back()["type"], "quit");
}

TEST(StartScreen, GalleryListsEveryOtherSceneAndOpensThePressedOne) {
    std::string dir = temp_dir("gallery");
    // A scenes folder of our own: the real start screen beside three small scenes.
    write_file(dir + "/scenes/0.json", read_file(source_dir() + "/scenes/0.json"));
    // Two numbers and a word, so that the order of the cards can be checked as well as their
    // presence.
    for (const char* n : {"1", "7", "beats"}) write_file(dir + "/scenes/" + n + ".json", "{}");
    // The script line gives the time in seconds, the action and the object's path. The second run
    // reads it; the first one runs without input and just dumps its objects.
    write_file(dir + "/in.txt", "0.5 click Canvas/start/gallery/scene_beats\n");
    RunResult r = run_onescreen("--headless --frames 10 --scenes '" + dir + "/scenes' --dump '" +
                                dir + "/dump.json' --data-dir '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto dump = engine::Json::parse(read_file(dir + "/dump.json"));
    std::vector<std::string> buttons;
    for (auto& o : dump["objects"]) {
        std::string path = o["path"];
        // The prefix is 27 characters long, so position 27 is where the scene name starts. A
        // further slash after it means a child of a card, such as its label or picture, which must
        // not be counted as a card.
        if (path.rfind("Canvas/start/gallery/scene_", 0) == 0 &&
            path.find('/', 27) == std::string::npos)
            buttons.push_back(path.substr(27));
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"1", "7", "beats"}))
        << "numbers first, then names";

    // A second run over the same folder, this time with the click. One second leaves half a second
    // after the click at 0.5 for the load to be logged.
    r = run_onescreen("--headless --seconds 1 --scenes '" + dir + "/scenes' --input '" + dir +
                      "/in.txt' --events '" + dir + "/ev.jsonl' --data-dir '" + dir + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loads(dir + "/ev.jsonl"), (std::vector<std::string>{"0", "beats"}));
}

TEST(StartScreen, GalleryPagesHoldTwelveAndThePageButtonsStopAtTheEnds) {
    // 26 scenes besides "0": pages of 12, 12 and 2.
    std::string dir = scenes_folder("pages", numbers(1, 26));
    // The game gets the temporary folder as its scenes folder, so the gallery lists these 26
    // scenes and not the shipped ones.
    Game g(dir);
    g.load(read_file(dir + "/0.json"), "0");
    g.step(2);
    auto* gallery = g.obj("Canvas/start/gallery").get_component<game::scene_gallery>();
    // An assertion that stops the test, because card 12 is indexed further down and would be out
    // of range in a shorter list.
    ASSERT_EQ(gallery->buttons().size(), 26u) << "every scene but the start screen";
    // 26 cards at 12 a page fill two pages and leave 2 over, so the count rounds up to 3.
    EXPECT_EQ(gallery->page_count(), 3);
    auto& prev = *g.obj("Canvas/start/previous_page").get_component<engine::Button>();
    auto& next = *g.obj("Canvas/start/next_page").get_component<engine::Button>();
    auto& label = *g.obj("Canvas/start/page").get_component<engine::TextLabel>();

    struct Case {
        const char* press; // the page button pressed before looking
        std::vector<std::string> shown;
        const char* label;
        bool prev_on, next_on;
    };
    // The rows are one continuous sequence, not separate cases: each press starts from the page
    // the row before left. Moving or removing a row changes what the later ones should show.
    const Case cases[] = {
        {"", numbers(1, 12), "1 / 3", false, true},
        {"previous_page", numbers(1, 12), "1 / 3", false, true}, // nothing before the first
        {"next_page", numbers(13, 24), "2 / 3", true, true},
        {"next_page", numbers(25, 26), "3 / 3", true, false},
        {"next_page", numbers(25, 26), "3 / 3", true, false}, // nothing after the last
        {"previous_page", numbers(13, 24), "2 / 3", true, true},
    };
    for (const Case& c : cases) {
        // The empty string in the first row means no press, so that row looks at the page the
        // screen opens on.
        if (*c.press) g.click(std::string("Canvas/start/") + c.press);
        // The press gets a frame to take effect before the cards, the label and the buttons are
        // read.
        g.step(1);
        SCOPED_TRACE(std::string("after ") + c.press + ", on " + c.label);
        EXPECT_EQ(shown_cards(g), c.shown);
        EXPECT_EQ(label.get_text(), c.label);
        EXPECT_EQ(prev.interactable, c.prev_on);
        EXPECT_EQ(next.interactable, c.next_on);
    }
    // The operations themselves stay within the pages too.
    for (int i = 0; i < 5; ++i) gallery->next_page();
    // Pages count from 0 here although the label counts from 1. The table ended on "2 / 3", which
    // is page 1, so five steps forward would reach 6 if they did not stop at the last page, 2.
    EXPECT_EQ(gallery->page(), 2);
    for (int i = 0; i < 5; ++i) gallery->previous_page();
    // Five steps back from page 2 would reach -3 without the stop at 0.
    EXPECT_EQ(gallery->page(), 0);
    // Cards of every page sit in the same grid places.
    auto place = [&](int i) {
        return gallery->buttons()[i]->get_component<engine::LayoutRect>()->get_anchored_position();
    };
    // Cards 0 and 12 are the first of pages one and two, so they share a place. The next check
    // makes sure that this is not just because all cards sit at one point.
    EXPECT_EQ(place(0), place(12));
    EXPECT_NE(place(0), place(1));
}

TEST(StartScreen, ACardShowsItsScenesThumbnailOrJustItsName) {
    std::string dir = scenes_folder("thumbs", {"beats", "drums"});
    // The thumbnail is put in place before the scene is loaded, so the gallery can find it while
    // setting up its cards. "drums" gets none on purpose.
    std::filesystem::create_directories(dir + "/pictures/gallery");
    engine::render::Bitmap pic(4, 4);
    // write_png returns an error text, which is empty on success. Without the picture the checks
    // on "beats" below would mean nothing, so a failed write ends the test here.
    ASSERT_EQ(engine::render::write_png(dir + "/pictures/gallery/beats.png", pic), "");
    Game g(dir);
    g.load(read_file(dir + "/0.json"), "0");
    g.step(2);
    auto& beats = g.obj("Canvas/start/gallery/scene_beats/picture");
    EXPECT_TRUE(beats.active_self());
    // The sprite is named relative to the pictures folder and without its extension:
    // pictures/gallery/beats.png becomes "gallery/beats".
    EXPECT_EQ(beats.get_component<engine::Image>()->sprite, "gallery/beats");
    EXPECT_FALSE(g.obj("Canvas/start/gallery/scene_drums/picture").active_self())
        << "no thumbnail: the card shows its name alone";
    for (const char* n : {"beats", "drums"})
        EXPECT_EQ(g.obj(std::string("Canvas/start/gallery/scene_") + n + "/label")
                      .get_component<engine::TextLabel>()
                      ->get_text(),
                  n);
    // A card without a thumbnail must still open its scene, so the press goes to "drums".
    g.click("Canvas/start/gallery/scene_drums");
    g.step(2);
    EXPECT_EQ(g.rt.active_scene_name(), "drums");
}

TEST(StartScreen, EveryShippedSceneButTheStartScreenHasACard) {
    Game g(source_dir() + "/scenes");
    g.load(read_file(source_dir() + "/scenes/0.json"), "0");
    g.step(2);
    std::vector<std::string> cards, want;
    // Cards from all pages are collected here, without the visibility test of shown_cards, since
    // the whole list is compared.
    for (auto& b : g.obj("Canvas/start/gallery").get_component<game::scene_gallery>()->buttons())
        cards.push_back(b->name().substr(6));
    // The expected list keeps the order of scene_names(), so the comparison covers the order of
    // the cards too.
    for (auto& n : g.rt.scene_names())
        if (n != "0") want.push_back(n);
    EXPECT_EQ(cards, want);
    // A page holds 12 cards, so more than 12 scenes are needed for the shipped gallery to use its
    // page buttons at all.
    EXPECT_GT(want.size(), 12u) << "the shipped scenes fill more than one page";
}
