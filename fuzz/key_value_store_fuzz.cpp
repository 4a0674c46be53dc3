// SPDX-License-Identifier: MIT
// A store file left by anyone (a crash, an editor, a disk fault): read without crashing, and
// what was read saves and reads back the same.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/services/key_value_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::set_stderr(false);
        auto d = std::filesystem::temp_directory_path() /
                 ("onescreen-fuzz-kv-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    std::filesystem::path file = dir / "store.json";
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::KeyValueStore store(file);
    int high = store.get_int("highscore", -1);
    store.set_int("fuzz", 1);
    if (!store.save()) return 0;
    engine::KeyValueStore again(file);
    if (again.get_int("highscore", -1) != high || again.get_int("fuzz") != 1) __builtin_trap();
    return 0;
}
