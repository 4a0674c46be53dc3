// SPDX-License-Identifier: MIT
#include "engine/ui/pause_key.hpp"

#include "engine/ui/button.hpp"

namespace engine {

// Decides what P does from a mode that the scene section sets and unloading a scene resets to the
// runner's pause. Named buttons are looked up once after loading, to log the missing ones, and
// again at each press, so the module keeps paths and no button pointers.
ONESCREEN_MODULE(PauseKeyModule);

struct PauseKeySection {
    static std::string check(const Json& v) {
        if (v.is_string()) return v == "game" ? "" : "expected \"game\" or the pause buttons";
        // Exactly two members with both names present leaves no room for an unknown key.
        if (!v.is_object() || v.size() != 2 || !v.contains("pause") || !v.contains("resume"))
            return "expected {\"pause\": path, \"resume\": path} or \"game\"";
        for (auto& [k, path] : v.items())
            if (!path.is_string() || path.get<std::string>().empty())
                return "'" + k + "' is the path of a button object";
        return "";
    }
    static void load(Runtime& rt, const Json& v) {
        auto* m = rt.module<PauseKeyModule>();
        if (!m) return;
        if (v.is_string()) {
            m->m_mode = PauseKeyModule::Mode::game;
            return;
        }
        m->m_mode = PauseKeyModule::Mode::buttons;
        m->m_pause = v["pause"].get<std::string>();
        m->m_resume = v["resume"].get<std::string>();
    }
};

namespace {
// The initialiser registers the section during static initialisation; the value itself is not
// needed.
[[maybe_unused]] const bool k_section = register_scene_section(
    SceneSection{"pause_key", PauseKeySection::check, PauseKeySection::load});
} // namespace

void PauseKeyModule::on_scene_loaded() {
    if (m_mode != Mode::buttons) return;
    for (const std::string* path : {&m_pause, &m_resume}) {
        SceneObject* o = runtime().find(*path);
        if (!o || !o->get_component<Button>())
            log_error("engine error: pause_key: no button at '" + *path + "'");
    }
}

// A button that is missing, disabled or turned off by a group counts as absent, which lets press()
// fall through to the next choice.
Button* PauseKeyModule::usable_button(const std::string& path) const {
    SceneObject* o = runtime().find(path);
    Button* b = o ? o->get_component<Button>() : nullptr;
    return b && b->usable() ? b : nullptr;
}

void PauseKeyModule::press() {
    Runtime& rt = runtime();
    if (m_mode == Mode::game) return;
    // Tested before the buttons, so a pause set by the fallback below is lifted by the next P even
    // if a button has become usable meanwhile.
    if (rt.paused()) {
        rt.set_paused(false);
        return;
    }
    if (m_mode == Mode::buttons) {
        // Resume goes first: when both buttons are usable, P resumes.
        Button* b = usable_button(m_resume);
        if (!b) b = usable_button(m_pause);
        if (b) {
            b->click();
            return;
        }
    }
    rt.set_paused(true);
}

void PauseKeyModule::on_input() {
    if (runtime().input().key_down(Key::p)) press();
}

} // namespace engine
