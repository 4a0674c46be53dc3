// SPDX-License-Identifier: MIT
#include "ui/image_effects.hpp"

namespace game {

// GlimImage ----------------------------------------------------------------------------------

void GlimImage::on_create() {
    // Both lookups happen once and the results are kept, so a renderer added to the object later
    // is not picked up by Set or Get.
    img = get_component<engine::Image>();
    sr = get_component<engine::SpriteRenderer>();
    if (!img && !sr) {
        engine::log_error(object().name() + " must have image or sprite");
        set_enabled(false);
    }
}

void GlimImage::Set(const std::string& picture) {
    // Each reference is tested through its raw pointer, so a missing renderer is skipped, and with
    // neither present the call does nothing.
    if (auto* i = img.raw()) i->set_sprite(picture);
    if (auto* s = sr.raw()) s->sprite = picture;
}

std::string GlimImage::Get() const {
    if (auto* i = img.raw()) return i->get_sprite();
    if (auto* s = sr.raw()) return s->sprite;
    return "";
}

// ImageBlinker -------------------------------------------------------------------------------

void ImageBlinker::on_enable() { count = 0; }

int ImageBlinker::IncrementCount() {
    // The remainder wraps the index: three pictures give 1, 2, 0, 1. The list must not be empty,
    // because a remainder by zero is undefined; on_frame returns early in that case.
    count = (count + 1) % static_cast<int>(images.size());
    return count;
}

void ImageBlinker::on_frame() {
    if (images.empty()) return;
    const float now = static_cast<float>(runtime().real_time());
    // Enabling resets the index but not this time, so a blinker that was off for longer than
    // blinkTime changes on its first frame.
    if (now - lastBlinkTime > blinkTime) {
        // Counting restarts from the current frame, not from the moment the change was due. A long
        // frame therefore causes one change, not several in a row.
        lastBlinkTime = now;
        Set(images[static_cast<size_t>(IncrementCount())]);
    }
}

void GlimImage::describe(engine::ClassInfo& c) {
    c.private_field("img", &GlimImage::img).private_field("sr", &GlimImage::sr);
}

void ImageBlinker::describe(engine::ClassInfo& c) {
    // This describe is static and hides the base one, so the inherited references are registered
    // only through this explicit call.
    GlimImage::describe(c);
    c.field("images", &ImageBlinker::images)
        .field("blinkTime", &ImageBlinker::blinkTime)
        .private_field("count", &ImageBlinker::count)
        .private_field("lastBlinkTime", &ImageBlinker::lastBlinkTime);
}

// RotatingBackground -------------------------------------------------------------------------

void RotatingBackground::on_start() { initialAngle = object().euler_angles().z; }

void RotatingBackground::on_frame() {
    const engine::Clock& clock = runtime().clock();
    // Paused menus still turn: at time scale 0 the unscaled frame time drives it.
    const float step = clock.time_scale == 0 ? clock.real_frame_time : clock.frame_time;
    angleTilt += isIncreasing ? rotationSpeed * step : -rotationSpeed * step;
    if (angleTilt >= maxAngleTilt) {
        // Subtracting the range keeps the offset bounded. With the default of 360, an offset of
        // 361 becomes 1, which is the same orientation, so the turn continues without a visible
        // jump.
        angleTilt -= maxAngleTilt;
        if (flip) isIncreasing = false;
    }
    if (angleTilt <= -maxAngleTilt) {
        angleTilt += maxAngleTilt;
        if (flip) isIncreasing = true;
    }
    // The angle is rebuilt from the starting angle plus the offset on each frame. Rotation about x
    // and y is written as zero, so a tilt set there is not kept.
    object().set_euler_angles({0, 0, initialAngle + angleTilt});
}

void RotatingBackground::describe(engine::ClassInfo& c) {
    c.field("rotationSpeed", &RotatingBackground::rotationSpeed)
        .field("flip", &RotatingBackground::flip)
        .field("maxAngleTilt", &RotatingBackground::maxAngleTilt)
        .private_field("angleTilt", &RotatingBackground::angleTilt)
        .private_field("isIncreasing", &RotatingBackground::isIncreasing)
        .private_field("initialAngle", &RotatingBackground::initialAngle);
}

ONESCREEN_COMPONENT(GlimImage);
ONESCREEN_COMPONENT(ImageBlinker);
ONESCREEN_COMPONENT(RotatingBackground);

} // namespace game
