// SPDX-License-Identifier: MIT
// Scene files from the outside: checked, and when accepted built and played for a few frames
// (where physics sees the values), with the log kept quiet. A crash, a hang or a sanitizer
// report is a finding; a refusal is the right answer to most inputs.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::set_stderr(false);
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string err;
    auto plan = engine::SceneLoader::check(text, "fuzz.json", err);
    if (!plan) return 0;
    static const std::string data_dir =
        (std::filesystem::temp_directory_path() / "onescreen-fuzz-data").string();
    engine::RuntimeDef def;
    def.scenes_dir = ONESCREEN_FUZZ_SCENES;
    def.data_dir = data_dir;
    engine::Runtime rt(def);
    if (!rt.load_scene_text("fuzz", text, &err)) return 0;
    for (int i = 0; i < 3; ++i) rt.step_frame(1.0f / 60.0f);
    return 0;
}
