// SPDX-License-Identifier: MIT
// CPU-side pictures: loading (stb_image), PNG writing (stb_image_write) and the built-in
// pictures every scene can name without shipping a file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

/// 8-bit RGBA pixels, rows top to bottom.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* pixel(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(std::size_t(y) * width + x) * 4];
    }
};

/// Loads a PNG (or any format stb_image reads) as RGBA; nullopt with `r_error` set on failure.
std::optional<Bitmap> load_bitmap(const std::string& path, std::string& r_error);
/// Writes a PNG; returns an empty string on success, otherwise what went wrong.
std::string write_png(const std::string& path, const Bitmap& bitmap);

/// The names of the built-in pictures: "white", "square", "circle", "ring", "rounded",
/// "triangle", "star", "particle" (a soft dot).
const std::vector<std::string>& builtin_picture_names();
/// A built-in picture, or nullopt when `name` is not one.
std::optional<Bitmap> builtin_picture(std::string_view name);

} // namespace engine::render
