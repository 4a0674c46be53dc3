// SPDX-License-Identifier: MIT
#include "engine/render/bitmap.hpp"

#include "engine/core/math.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::render {

// Moves pictures between files and memory and draws the built-in ones from formulas. Loading and
// writing both use four channels per pixel with no row padding, so the buffers match Bitmap's
// layout directly. Most built-ins go through shape(), which turns an inside/outside test into
// smooth alpha, while the plain and soft ones fill their pixels themselves. Failures come back as
// an error text or an empty optional.
std::optional<Bitmap> load_bitmap(const std::string& path, std::string& r_error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        r_error = path + ": " + (why ? why : "cannot read picture");
        return std::nullopt;
    }
    Bitmap b(w, h);
    std::copy(data, data + std::size_t(w) * h * 4, b.rgba.begin());
    stbi_image_free(data);
    return b;
}

std::string write_png(const std::string& path, const Bitmap& b) {
    if (b.empty()) return path + ": empty picture";
    // The last argument is the row stride in bytes; rows are tightly packed, so it is width times
    // four.
    if (!stbi_write_png(path.c_str(), b.width, b.height, 4, b.rgba.data(), b.width * 4))
        return path + ": cannot write PNG";
    return {};
}

namespace {

constexpr int k_builtin_size = 64;

// Fills a white picture whose alpha is the coverage `f(x, y)` sampled 4x4 per pixel, so the
// shapes have smooth edges at any scale the sprite is drawn at. Coordinates run -1..1.
Bitmap shape(const std::function<bool(float, float)>& inside) {
    Bitmap b(k_builtin_size, k_builtin_size);
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at the centres of a 4x4 grid in the pixel: the first one of
                    // column 0 is 0.125 / 64 * 2 - 1, about -0.996. The next line flips y so that
                    // +1 is the top row.
                    float fx = (x + (sx + 0.5f) / 4) / b.width * 2 - 1;
                    float fy = 1 - (y + (sy + 0.5f) / 4) / b.height * 2;
                    hits += inside(fx, fy) ? 1 : 0;
                }
            std::uint8_t* p = b.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // 16 hits give 255 and 8 give 127; the product is computed as int, so it does not
            // overflow before the division.
            p[3] = std::uint8_t(hits * 255 / 16);
        }
    }
    return b;
}

bool in_star(float x, float y) {
    // Five-pointed star: compare the radius with the star's outline at this angle.
    float r = std::sqrt(x * x + y * y);
    float a = std::atan2(x, y); // 0 at the top
    float sector = 2 * k_pi / 5;
    // Folds the angle to the nearest outer point. Adding a full turn keeps the fmod argument
    // positive, since atan2 can return down to -pi. In degrees, a = 50 gives (50 + 360 + 36) mod
    // 72 - 36 = -22, which is 22 short of the point at 72.
    float t = std::fmod(a + 2 * k_pi + sector / 2, sector) - sector / 2; // -sector/2..sector/2
    float outer = 0.98f, inner = 0.40f;
    // Edge from the outer point (t = 0) to the inner corner (t = ±sector/2), in polar form.
    Vec2 p0{0, outer}, p1{std::sin(sector / 2) * inner, std::cos(sector / 2) * inner};
    Vec2 d = p1 - p0;
    Vec2 dir{std::sin(std::fabs(t)), std::cos(std::fabs(t))};
    // Ray from the origin along dir meets the edge p0 + s d.
    float den = dir.x * d.y - dir.y * d.x;
    if (std::fabs(den) < 1e-6f) return r <= outer;
    float s = (p0.y * dir.x - p0.x * dir.y) / den;
    Vec2 hit = p0 + d * s;
    return r <= hit.length();
}

} // namespace

const std::vector<std::string>& builtin_picture_names() {
    // These names must stay in step with the comparisons in builtin_picture(). The list is static,
    // so the returned reference stays valid.
    static const std::vector<std::string> names = {"white",   "square",   "circle", "ring",
                                                   "rounded", "triangle", "star",   "particle"};
    return names;
}

std::optional<Bitmap> builtin_picture(std::string_view name) {
    if (name == "white" || name == "square") {
        Bitmap b(k_builtin_size, k_builtin_size);
        std::fill(b.rgba.begin(), b.rgba.end(), std::uint8_t(255));
        return b;
    }
    if (name == "circle") return shape([](float x, float y) { return x * x + y * y <= 1; });
    if (name == "ring")
        return shape([](float x, float y) {
            // This is the squared radius, so the 0.64 limit puts the inner rim at 0.8.
            float r = x * x + y * y;
            return r <= 1 && r >= 0.64f;
        });
    if (name == "rounded")
        return shape([](float x, float y) {
            float c = 0.7f, r = 0.3f;
            // Measures the distance to an inner square of half-width 0.7, and 0.7 + 0.3 reaches
            // the picture's edge. At (0.9, 0.9) the sum is 0.08, within 0.09; at (0.95, 0.95) it
            // is 0.125, outside.
            float dx = std::max(std::fabs(x) - c, 0.0f), dy = std::max(std::fabs(y) - c, 0.0f);
            return dx * dx + dy * dy <= r * r;
        });
    if (name == "triangle")
        return shape([](float x, float y) { return y >= -1 && std::fabs(x) * 2 <= 1 - y; });
    if (name == "star") return shape(in_star);
    if (name == "particle") {
        Bitmap b(k_builtin_size, k_builtin_size);
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                float fx = (x + 0.5f) / b.width * 2 - 1, fy = (y + 0.5f) / b.height * 2 - 1;
                float r = std::sqrt(fx * fx + fy * fy);
                float a = clamp01(1 - r);
                std::uint8_t* p = b.pixel(x, y);
                p[0] = p[1] = p[2] = 255;
                // A smoothstep curve makes the falloff flat at both the centre and the rim;
                // halfway out, a = 0.5 gives 0.5 * 255, rounded to 128.
                p[3] = std::uint8_t(std::lround(a * a * (3 - 2 * a) * 255));
            }
        return b;
    }
    return std::nullopt;
}

} // namespace engine::render
