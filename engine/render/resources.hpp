// SPDX-License-Identifier: MIT
// Pictures and the font, loaded on first use into the shared atlas. CPU side only, so sprite
// sizes and text measurements are available headless.
#pragma once

#include "engine/core/math.hpp"
#include "engine/render/atlas.hpp"
#include "engine/render/font.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

/// A picture's place in the atlas and its size.
struct Picture {
    AtlasRegion region;
    Vec2 pixel_size{1, 1};
    /// World units are pixel_size / pixels_per_unit: 100 for files, the picture's own width
    /// for built-ins (one unit square).
    float pixels_per_unit = 100;
    /// False for a name that could not be loaded (it shows as a white square).
    bool found = true;
};

class RenderResources {
public:
    /// Picture files are read from `pictures_dir`/NAME.png (or NAME when it has a suffix),
    /// from the first of the folders that has one.
    explicit RenderResources(std::vector<std::string> pictures_dirs);
    explicit RenderResources(std::string pictures_dir)
        : RenderResources(std::vector<std::string>{std::move(pictures_dir)}) {}

    /// A built-in or a file; a missing one is reported once and shows as a white square.
    const Picture& picture(std::string_view name);
    /// DejaVu Sans; null (reported once) if the font file is missing.
    Font* font();
    Atlas& atlas() { return m_atlas; }
    Vec2 white_uv() const { return m_atlas.white_uv(); }
    const std::string& pictures_dir() const { return m_dirs.front(); }

private:
    std::vector<std::string> m_dirs;
    Atlas m_atlas;
    std::unique_ptr<Font> m_font;
    bool m_font_tried = false;
    std::map<std::string, Picture, std::less<>> m_pictures;
};

} // namespace engine::render
