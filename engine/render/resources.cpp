// SPDX-License-Identifier: MIT
#include "engine/render/resources.hpp"

#include "engine/core/log.hpp"

#include <filesystem>

namespace engine::render {

namespace {
// Pictures larger than this are halved until they fit, so one big file cannot fill the page.
constexpr int k_max_picture = 512;

// Averages each 2 x 2 block per channel. A side of 1 stays 1, and the clamped sx and sy then read
// the same row or column twice.
Bitmap halve(const Bitmap& b) {
    Bitmap h(std::max(1, b.width / 2), std::max(1, b.height / 2));
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sx = std::min(x * 2 + 1, b.width - 1), sy = std::min(y * 2 + 1, b.height - 1);
                int s = b.pixel(x * 2, y * 2)[c] + b.pixel(sx, y * 2)[c] + b.pixel(x * 2, sy)[c] +
                        b.pixel(sx, sy)[c];
                // Adding 2 rounds to nearest: a sum of 7 gives 2, where plain division would give
                // 1.
                h.pixel(x, y)[c] = std::uint8_t((s + 2) / 4);
            }
    return h;
}
} // namespace

RenderResources::RenderResources(std::vector<std::string> pictures_dirs)
    : m_dirs(std::move(pictures_dirs)) {
    // picture() calls m_dirs.back(), so the list must never be empty.
    if (m_dirs.empty()) m_dirs.emplace_back(".");
}

Font* RenderResources::font() {
    if (!m_font_tried) {
        // Set before loading, so a failed load is logged once and later calls return null without
        // trying again.
        m_font_tried = true;
        std::string err;
        m_font = Font::load(k_default_font_path, m_atlas, err);
        if (!m_font) log_error("text cannot be drawn: " + err);
    }
    return m_font.get();
}

const Picture& RenderResources::picture(std::string_view name) {
    auto it = m_pictures.find(name);
    if (it != m_pictures.end()) return it->second;

    Picture p;
    std::optional<Bitmap> bitmap = builtin_picture(name);
    if (bitmap) {
        // Makes a built-in one unit wide whatever its resolution.
        p.pixels_per_unit = float(bitmap->width);
    } else {
        std::string err;
        for (const std::string& dir : m_dirs) {
            std::filesystem::path file = std::filesystem::path(dir) / std::string(name);
            if (!file.has_extension()) file += ".png";
            std::error_code ec;
            // Earlier directories are skipped quietly when they lack the file. The last is tried
            // regardless, so err holds the reason if loading fails there.
            if (&dir != &m_dirs.back() && !std::filesystem::is_regular_file(file, ec)) continue;
            bitmap = load_bitmap(file.string(), err);
            break;
        }
        if (!bitmap) {
            log_warning("picture '" + std::string(name) + "' not found (" + err +
                        "); drawing a white square");
            p.found = false;
            bitmap = builtin_picture("white");
            p.pixels_per_unit = float(bitmap->width);
        }
    }
    // Taken before halving, so shrinking a picture for the atlas leaves its world size unchanged.
    p.pixel_size = {float(bitmap->width), float(bitmap->height)};
    Bitmap fitted = *bitmap;
    while (fitted.width > k_max_picture || fitted.height > k_max_picture) fitted = halve(fitted);
    if (auto r = m_atlas.add(fitted)) {
        p.region = *r;
    } else {
        log_warning("picture '" + std::string(name) + "' does not fit in the atlas; drawing white");
        // Both corners share one white texel, so the whole quad samples white at the picture's own
        // size.
        p.region.uv0 = p.region.uv1 = m_atlas.white_uv();
    }
    // Failed lookups are cached too, so each missing name warns once.
    return m_pictures.emplace(std::string(name), p).first->second;
}

} // namespace engine::render
