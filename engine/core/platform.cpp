// SPDX-License-Identifier: MIT
#include "engine/core/platform.hpp"

namespace engine {

PlatformHooks& platform_hooks() {
    static PlatformHooks hooks;
    return hooks;
}

} // namespace engine
