// SPDX-License-Identifier: MIT
#include "frame/home_button.hpp"

#include <filesystem>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"

namespace game {

void home_button::home() {
    runtime().load_scene("0");
    runtime().set_time_scale(1);
}

void home_button::describe(engine::ClassInfo& c) { c.operation("home", &home_button::home); }

ONESCREEN_COMPONENT(home_button);

namespace {

// Top left, under the strip where scenes put their titles, scores, hints and counters, and
// above every scene's controls: the screenshots of all scenes leave this corner free.
constexpr engine::Vec2 k_centre_from_top_left{46, -200};
constexpr float k_size = 68;

bool has_file(const engine::Runtime& rt, const std::string& scene) {
    std::error_code ec;
    return std::filesystem::is_regular_file(rt.scene_path(scene), ec);
}

} // namespace

void HomeButtonModule::on_scene_loaded() {
    engine::Runtime& rt = runtime();
    const std::string& scene = rt.active_scene_name();
    if (scene == "0" || !has_file(rt, "0") || !has_file(rt, scene)) return;

    engine::SceneObject* root = rt.create_object(home_button_object);
    // Above every scene's own canvases, for drawing and for presses.
    root->add_component<engine::Canvas>()->sorting_order = 1000;

    engine::SceneObject* button = rt.create_object("button", root);
    auto* rect = button->add_component<engine::LayoutRect>();
    rect->anchor_min = rect->anchor_max = {0, 1};
    rect->size = {k_size, k_size};
    rect->set_anchored_position(k_centre_from_top_left);
    auto* backing = button->add_component<engine::Image>();
    backing->sprite = "circle";
    backing->color = {0.1f, 0.1f, 0.14f, 0.45f};
    auto* home = button->add_component<home_button>();
    button->add_component<engine::Button>()->on_click.push_back({home, "home"});

    engine::SceneObject* icon = rt.create_object("icon", button);
    auto* icon_rect = icon->add_component<engine::LayoutRect>();
    icon_rect->size = {k_size * 0.55f, k_size * 0.55f};
    auto* picture = icon->add_component<engine::Image>();
    picture->sprite = "ui_home";
    picture->color = {1, 1, 1, 0.9f};
    picture->raycast_target = false;
}

ONESCREEN_MODULE(HomeButtonModule);

} // namespace game
