// SPDX-License-Identifier: MIT
// Picture helpers for menus and panels: setting the picture of an interface image or a world
// sprite alike, a blinker that cycles pictures on real time, and a background that turns or
// rocks, also while the game is paused.
//
// Depends on engine/ui (Image) and engine/render (SpriteRenderer).
#pragma once

#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/image.hpp"

namespace game {

/// Sets and reads the picture of its object, drawn as an interface image, a world sprite or
/// both. An object with neither logs an error when created and the component disables itself.
class GlimImage : public engine::Component {
public:
    /// Shows the picture `sr` on the image and on the sprite renderer, on each that exists.
    void Set(const std::string& sr);
    /// The image's picture, else the sprite renderer's, else "".
    std::string Get() const;

    void on_create() override;
    static void describe(engine::ClassInfo& c);

private:
    engine::Ref<engine::Image> img;
    engine::Ref<engine::SpriteRenderer> sr;
};

/// Cycles through `images` every `blinkTime` seconds of real time, so it blinks on a paused
/// screen too. After being enabled the first change shows the second picture.
class ImageBlinker : public GlimImage {
public:
    std::vector<std::string> images; ///< picture names
    float blinkTime = 0.5f;          ///< seconds between two changes

    void on_enable() override;
    void on_frame() override;

    static void describe(engine::ClassInfo& c);

private:
    int IncrementCount();

    int count = 0;           ///< index of the picture shown last
    float lastBlinkTime = 0; ///< real time of the last change
};

/// Turns its object about z at `rotationSpeed` degrees per second, without end, or with
/// `flip` rocks it back and forth over `maxAngleTilt` degrees. Runs on frame time, or on real
/// frame time while the time scale is 0.
class RotatingBackground : public engine::Component {
public:
    float rotationSpeed = 10; ///< degrees per second
    bool flip = false;        ///< reverse at each end of the range
    float maxAngleTilt = 360; ///< size of the range, degrees

    void on_start() override;
    void on_frame() override;

    static void describe(engine::ClassInfo& c);

private:
    float angleTilt = 0; ///< offset from the starting angle, degrees
    bool isIncreasing = true;
    float initialAngle = 0; ///< angle about z when it started, degrees
};

} // namespace game
