// SPDX-License-Identifier: MIT
// The one place where the desktop's OpenGL 3.3 core and the web's WebGL 2 (OpenGL ES 3.0)
// differ for the renderer: where the functions come from and the shaders' first lines. The
// renderer uses only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::render {

/// Put before every shader's source: its language version and, on ES, the float precision
/// the desktop has by default.
#ifdef __EMSCRIPTEN__
inline constexpr const char* k_shader_header = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* k_shader_header = "#version 330 core\n";
#endif

} // namespace engine::render
