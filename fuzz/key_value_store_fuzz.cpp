// SPDX-License-Identifier: MIT
// A store file left by anyone (a crash, an editor, a disk fault): read without crashing; a
// store that reads is saved back with every value as it was, one that does not is moved aside
// whole, never written over.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/services/key_value_store.hpp"

namespace {
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::set_stderr(false);
        auto d = std::filesystem::temp_directory_path() /
                 ("onescreen-fuzz-kv-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    for (auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path file = dir / "store.json";
    std::ofstream(file, std::ios::binary) << text;
    engine::KeyValueStore store(file);
    const int high = store.get_int("highscore", -1);
    store.set_int("fuzz", 1);
    if (!store.save()) return 0;
    engine::KeyValueStore again(file);
    if (again.get_int("highscore", -1) != high || again.get_int("fuzz") != 1) __builtin_trap();
    const std::filesystem::path aside = file.string() + ".unreadable-1";
    if (std::filesystem::exists(aside)) {
        if (read(aside) != text) __builtin_trap();
    } else {
        // Read, so saved back whole: the same values with "fuzz" set.
        nlohmann::json before = nlohmann::json::parse(text, nullptr, false);
        nlohmann::json after = nlohmann::json::parse(read(file), nullptr, false);
        if (!before.is_object()) __builtin_trap();
        before["fuzz"] = 1;
        if (before != after) __builtin_trap();
    }
    return 0;
}
