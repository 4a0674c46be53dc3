// SPDX-License-Identifier: MIT
// The SDL functions the engine calls, each looking the library up on its first call. A build
// without the library at hand still runs headless; a window then fails as SDL's own start-up
// would, with the reason in SDL_GetError().
#include <SDL.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace {

// Defines SDL functions under their own names, so the engine links to these while the real library
// is opened at run time. A function's first call goes through find to symbol, which opens the
// library once per process; a static pointer in the function then keeps the address. If the
// library or the name is missing, that pointer is null and the call returns its fallback or does
// nothing. The globals are written only inside call_once.
std::once_flag g_once;
// Null when opening failed. The library is not closed here, because the wrappers keep pointers
// into it.
void* g_library = nullptr;
// Filled only when the library cannot be opened; a single missing function leaves it empty.
std::string g_error;

void* symbol(const char* name) {
    // Threads that arrive together wait for one attempt, and a failed one is not repeated.
    std::call_once(g_once, [] {
        // RTLD_LOCAL keeps the library's names, the same as those defined below, out of the global
        // scope. RTLD_NOW makes unresolved functions fail here rather than in a later call.
        g_library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!g_library) {
            const char* e = dlerror();
            // dlerror may return null, which a std::string cannot be built from.
            g_error = std::string("cannot load SDL: ") + (e ? e : "unknown reason");
        }
    });
    // A null handle must not reach dlsym: in glibc it means RTLD_DEFAULT, and the search could
    // find the wrapper of the same name.
    return g_library ? dlsym(g_library, name) : nullptr;
}

// Callers pass the type of the function declared in SDL.h, so the pointer's signature follows the
// header.
template <class F> F find(const char* name) { return reinterpret_cast<F>(symbol(name)); }

} // namespace

// Each function keeps the library's pointer once found; missing, it answers as SDL does on
// failure.
#define ONESCREEN_SDL_CALL(name, fallback, ...)                                                    \
    static const auto fn = find<decltype(&name)>(#name);                                           \
    return fn ? fn(__VA_ARGS__) : fallback
// For functions without a result. As above, a failed lookup is kept too, so later calls do not
// search again.
#define ONESCREEN_SDL_CALL_VOID(name, ...)                                                         \
    static const auto fn = find<decltype(&name)>(#name);                                           \
    if (fn) fn(__VA_ARGS__)

extern "C" {

// Start-up and errors.
int SDL_InitSubSystem(Uint32 flags) { ONESCREEN_SDL_CALL(SDL_InitSubSystem, -1, flags); }
void SDL_QuitSubSystem(Uint32 flags) { ONESCREEN_SDL_CALL_VOID(SDL_QuitSubSystem, flags); }
Uint32 SDL_WasInit(Uint32 flags) { ONESCREEN_SDL_CALL(SDL_WasInit, 0u, flags); }
SDL_bool SDL_SetHint(const char* name, const char* value) {
    ONESCREEN_SDL_CALL(SDL_SetHint, SDL_FALSE, name, value);
}
// The lookup runs before the fallback is read, so even as the very first SDL call this returns the
// reason for a failed load.
const char* SDL_GetError(void) { ONESCREEN_SDL_CALL(SDL_GetError, g_error.c_str()); }

// Events.
int SDL_PollEvent(SDL_Event* event) { ONESCREEN_SDL_CALL(SDL_PollEvent, 0, event); }
// Without the library this returns at once instead of waiting for the timeout.
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    ONESCREEN_SDL_CALL(SDL_WaitEventTimeout, 0, event, timeout);
}

// Windows and displays.
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    ONESCREEN_SDL_CALL(SDL_CreateWindow, nullptr, title, x, y, w, h, flags);
}
void SDL_DestroyWindow(SDL_Window* window) { ONESCREEN_SDL_CALL_VOID(SDL_DestroyWindow, window); }
Uint32 SDL_GetWindowFlags(SDL_Window* window) {
    ONESCREEN_SDL_CALL(SDL_GetWindowFlags, 0u, window);
}
// Without the library x and y are not written, so callers that read them need values of their own.
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
    ONESCREEN_SDL_CALL_VOID(SDL_GetWindowPosition, window, x, y);
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
    ONESCREEN_SDL_CALL_VOID(SDL_SetWindowPosition, window, x, y);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
    ONESCREEN_SDL_CALL_VOID(SDL_GetWindowSize, window, w, h);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    ONESCREEN_SDL_CALL(SDL_SetWindowFullscreen, -1, window, flags);
}
const char* SDL_GetCurrentVideoDriver(void) {
    ONESCREEN_SDL_CALL(SDL_GetCurrentVideoDriver, nullptr);
}
// A negative count makes a loop over the displays, as in saved_geometry, run zero times.
int SDL_GetNumVideoDisplays(void) { ONESCREEN_SDL_CALL(SDL_GetNumVideoDisplays, -1); }
int SDL_GetDisplayBounds(int index, SDL_Rect* rect) {
    ONESCREEN_SDL_CALL(SDL_GetDisplayBounds, -1, index, rect);
}
int SDL_GetDisplayUsableBounds(int index, SDL_Rect* rect) {
    ONESCREEN_SDL_CALL(SDL_GetDisplayUsableBounds, -1, index, rect);
}
SDL_bool SDL_IntersectRect(const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* result) {
    ONESCREEN_SDL_CALL(SDL_IntersectRect, SDL_FALSE, a, b, result);
}

// OpenGL.
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
    ONESCREEN_SDL_CALL(SDL_GL_SetAttribute, -1, attr, value);
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
    ONESCREEN_SDL_CALL(SDL_GL_CreateContext, nullptr, window);
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
    ONESCREEN_SDL_CALL_VOID(SDL_GL_DeleteContext, context);
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
    ONESCREEN_SDL_CALL(SDL_GL_MakeCurrent, -1, window, context);
}
int SDL_GL_SetSwapInterval(int interval) {
    ONESCREEN_SDL_CALL(SDL_GL_SetSwapInterval, -1, interval);
}
void SDL_GL_SwapWindow(SDL_Window* window) { ONESCREEN_SDL_CALL_VOID(SDL_GL_SwapWindow, window); }
// Leaves w and h unwritten without the library; mapping_for sets its own to 0 beforehand.
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
    ONESCREEN_SDL_CALL_VOID(SDL_GL_GetDrawableSize, window, w, h);
}

// Audio.
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                      const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int allowed_changes) {
    // SDL device ids start above 0, so 0 means that no device was opened.
    ONESCREEN_SDL_CALL(SDL_OpenAudioDevice, 0u, device, iscapture, desired, obtained,
                       allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) {
    ONESCREEN_SDL_CALL_VOID(SDL_PauseAudioDevice, dev, pause_on);
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) {
    ONESCREEN_SDL_CALL_VOID(SDL_CloseAudioDevice, dev);
}
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
    ONESCREEN_SDL_CALL(SDL_RWFromFile, nullptr, file, mode);
}
SDL_AudioSpec* SDL_LoadWAV_RW(SDL_RWops* src, int freesrc, SDL_AudioSpec* format, Uint8** audio_buf,
                              Uint32* audio_len) {
    ONESCREEN_SDL_CALL(SDL_LoadWAV_RW, nullptr, src, freesrc, format, audio_buf, audio_len);
}
void SDL_FreeWAV(Uint8* audio_buf) { ONESCREEN_SDL_CALL_VOID(SDL_FreeWAV, audio_buf); }
int SDL_BuildAudioCVT(SDL_AudioCVT* cvt, SDL_AudioFormat src_format, Uint8 src_channels,
                      int src_rate, SDL_AudioFormat dst_format, Uint8 dst_channels, int dst_rate) {
    // SDL answers 0 when no conversion is needed, so the fallback has to be negative to count as a
    // failure.
    ONESCREEN_SDL_CALL(SDL_BuildAudioCVT, -1, cvt, src_format, src_channels, src_rate, dst_format,
                       dst_channels, dst_rate);
}
int SDL_ConvertAudio(SDL_AudioCVT* cvt) { ONESCREEN_SDL_CALL(SDL_ConvertAudio, -1, cvt); }

} // extern "C"
