// SPDX-License-Identifier: MIT
#include "engine/audio/audio_clip.hpp"

#ifndef __EMSCRIPTEN__
#include <SDL.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace engine::audio {

namespace {

constexpr double k_two_pi = 6.283185307179586;

// A fixed noise sequence, so every run and every machine makes the same sounds.
class Noise {
public:
    // Returns values in [-1, 1) and advances the state, so the result depends on how many calls
    // came before.
    float next() {
        // Unsigned arithmetic wraps modulo 2^64, which the sequence relies on.
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 24 bits, as the low bits of such a generator repeat quickly.
        // Dividing by 2^23 gives 0 up to just under 2: 0 maps to -1 and 2^23 to 0.
        return static_cast<float>(static_cast<double>(m_state >> 40) / double(1ull << 23) - 1.0);
    }

private:
    std::uint64_t m_state = 0x2545F4914F6CDD1Dull;
};

// Builds a clip of `seconds` from a sample function of (time, progress 0..1).
ClipPtr make(std::string_view name, int rate, double seconds,
             const std::function<double(double t, double p)>& sample) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->sample_rate = rate;
    clip->channels = 1;
    // The fraction of a frame is dropped; 0.25 s at 48000 gives 12000 samples.
    const int n = static_cast<int>(seconds * rate);
    clip->samples.resize(static_cast<std::size_t>(n));
    // `sample` is called once per frame in rising order. The sweeps, noise and filters in build
    // keep state between calls and depend on that.
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        // A 2 ms fade at both ends keeps the clip from clicking.
        const double edge = std::fmin(1.0, std::fmin(t, seconds - t) / 0.002);
        // The clamp comes after the fade, so recipes may exceed 1 before it. At t = 0.001 the fade
        // factor is 0.5, at t = 0 it is 0.
        clip->samples[static_cast<std::size_t>(i)] =
            static_cast<float>(std::fmax(-1.0, std::fmin(1.0, sample(t, t / seconds) * edge)));
    }
    return clip;
}

// One-pole low-pass filter state for noise sounds.
struct LowPass {
    double y = 0;
    double run(double x, double cutoff, int rate) {
        // The share of the gap closed per sample: a 400 Hz cutoff at 48000 gives about 0.051. A
        // higher cutoff brings it nearer 1, letting more of the input through.
        const double a = 1 - std::exp(-k_two_pi * cutoff / rate);
        return y += a * (x - y);
    }
};

// Noise, filter and phase are fresh for each call, so a name and rate give the same samples each
// time. The lambdas capture these locals by reference, which holds because make finishes with them
// before it returns.
ClipPtr build(std::string_view name, int rate) {
    Noise noise;
    LowPass lp;
    double phase = 0;
    // Frequency sweeps integrate the phase sample by sample.
    auto sweep = [&phase, rate](double hz) {
        // Adding a step per sample keeps the wave continuous while hz changes; computing
        // sin(k_two_pi * hz * t) would make the phase jump. At 48000, 2000 Hz advances 1/24 of a
        // turn per sample.
        phase += k_two_pi * hz / rate;
        return std::sin(phase);
    };
    if (name == "enemy_hit") {
        // A short crack: a bright noise burst over a falling thump.
        return make(name, rate, 0.18, [&](double t, double) {
            // The pitch falls from 220 Hz to about 36 Hz at 0.1 s. The crack fades faster: at 0.05
            // s it is down to about 0.05, the thump to 0.33.
            const double thump = sweep(220 * std::exp(-t * 18)) * std::exp(-t * 22);
            const double crack = noise.next() * std::exp(-t * 60);
            return 0.6 * thump + 0.45 * crack;
        });
    }
    if (name == "hold_rotate") {
        // A whoosh: band-limited noise whose brightness and loudness swell and fade.
        return make(name, rate, 0.55, [&](double, double p) {
            // Half a sine: 0 at both ends and 1 in the middle, so the cutoff goes from 300 to 2800
            // Hz and back.
            const double env = std::sin(3.14159265 * p);
            return 1.4 * lp.run(noise.next(), 300 + 2500 * env, rate) * env;
        });
    }
    if (name == "main_planet_hit") {
        // A deep boom with a rumbling tail.
        return make(name, rate, 0.9, [&](double t, double) {
            const double boom = sweep(70 * std::exp(-t * 2.5) + 30) * std::exp(-t * 4);
            // Decays more slowly than the boom (3 against 4), which leaves the rumble as the tail.
            const double rumble = lp.run(noise.next(), 400, rate) * std::exp(-t * 3);
            return 0.75 * boom + 0.9 * rumble;
        });
    }
    if (name == "click") {
        return make(name, rate, 0.03,
                    [&](double t, double) { return 0.5 * sweep(2000) * std::exp(-t * 250); });
    }
    if (name == "coin") {
        // Two quick rising notes.
        return make(name, rate, 0.25, [&](double t, double) {
            const double hz = t < 0.07 ? 988 : 1319;
            // Restarts the decay at the second note; without it that note would begin at about
            // 0.38 of its level.
            const double start = t < 0.07 ? 0 : 0.07;
            // Taking the sign of the sine turns it into a square wave.
            return 0.4 * (sweep(hz) > 0 ? 1 : -1) * std::exp(-(t - start) * 14);
        });
    }
    if (name == "jump") {
        return make(name, rate, 0.2, [&](double t, double p) {
            return 0.45 * sweep(300 + 600 * p) * std::exp(-t * 8);
        });
    }
    if (name == "explosion") {
        return make(name, rate, 1.2, [&](double t, double) {
            return 1.2 * lp.run(noise.next(), 1800 * std::exp(-t * 3) + 150, rate) *
                   std::exp(-t * 3.5);
        });
    }
    if (name == "win") {
        // A rising major arpeggio.
        return make(name, rate, 0.6, [&](double t, double) {
            static constexpr double k_notes[] = {523.25, 659.25, 783.99, 1046.5};
            // The cap holds the last note: from 0.48 s on t / 0.12 reaches 4, past the end of the
            // table.
            const int i = std::min(3, static_cast<int>(t / 0.12));
            return 0.35 * sweep(k_notes[i]) * std::exp(-(t - i * 0.12) * 6);
        });
    }
    return nullptr;
}

} // namespace

// Must match the names handled in build: ClipLibrary::find consults this list first, so a recipe
// missing here cannot be reached through it.
const std::vector<std::string>& builtin_clip_names() {
    static const std::vector<std::string> names = {
        "enemy_hit", "hold_rotate", "main_planet_hit", "click", "coin", "jump", "explosion", "win"};
    return names;
}

ClipPtr synthesize_clip(std::string_view name, int sample_rate) { return build(name, sample_rate); }

#ifdef __EMSCRIPTEN__
// A page has no SDL: the game's sounds are plain PCM WAV files (8, 16 or 32-bit integers, or
// 32-bit floats), which this reads as they are.
ClipPtr load_wav(const std::string& path, std::string name, std::string* r_error) {
    auto fail = [&](const char* why) -> ClipPtr {
        if (r_error) *r_error = path + ": " + why;
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
    // Assembles little-endian values byte by byte, with no bounds check; callers make sure the
    // bytes exist.
    auto u16 = [&](std::size_t o) { return unsigned(d[o] | (d[o + 1] << 8)); };
    auto u32 = [&](std::size_t o) { return std::uint32_t(u16(o) | (u16(o + 2) << 16)); };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(&d[8], "WAVE", 4))
        return fail("not a WAV file");
    unsigned format = 0, channels = 0, rate = 0, bits = 0;
    for (std::size_t o = 12; o + 8 <= d.size();) {
        const std::uint32_t size = u32(o + 4);
        const std::size_t body = o + 8;
        // Subtracting cannot wrap, as the loop condition keeps body within the file, whereas body
        // + size could overflow a 32-bit size_t.
        if (size > d.size() - body) return fail("a chunk runs past the end");
        if (!std::memcmp(&d[o], "fmt ", 4) && size >= 16) {
            format = u16(body), channels = u16(body + 2), rate = u32(body + 4);
            bits = u16(body + 14);
        } else if (!std::memcmp(&d[o], "data", 4)) {
            // A data chunk that comes before the format chunk finds format 0 and is refused as
            // unsupported.
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 32);
            const bool f32 = format == 3 && bits == 32;
            if (!(pcm || f32) || channels == 0 || rate == 0) return fail("unsupported format");
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->sample_rate = static_cast<int>(rate);
            clip->channels = static_cast<int>(channels);
            // The division drops a trailing partial sample: 7 bytes of 16-bit data give 3 samples.
            const std::size_t step = bits / 8, count = size / step;
            clip->samples.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned char* p = &d[body + i * step];
                float v = 0;
                if (f32) {
                    std::memcpy(&v, p, 4);
                } else if (bits == 8) {
                    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -1 and 255
                    // about 0.992.
                    v = (float(p[0]) - 128.0f) / 128.0f;
                } else if (bits == 16) {
                    // The cast restores the sign: bytes FF FF become -1, not 65535.
                    v = float(std::int16_t(p[0] | (p[1] << 8))) / 32768.0f;
                } else {
                    // Widened to unsigned before shifting, because a top byte of 128 or more
                    // shifted by 24 would overflow an int.
                    v = float(std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                           (std::uint32_t(p[2]) << 16) |
                                           (std::uint32_t(p[3]) << 24))) /
                        2147483648.0f;
                }
                clip->samples[i] = v;
            }
            return clip;
        }
        // Chunks are padded to even length: after a 5-byte chunk the next header starts at body +
        // 6.
        o = body + size + (size & 1);
    }
    return fail("no sound data");
}
#else
ClipPtr load_wav(const std::string& path, std::string name, std::string* r_error) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length)) {
        if (r_error) *r_error = path + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt{};
    // Rate and channels are the same on both sides, so just the sample format changes. The result
    // is negative on failure, 0 when the data is already in the wanted format, and 1 when a
    // conversion is needed.
    const int build = SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq,
                                        AUDIO_F32SYS, format.channels, format.freq);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sample_rate = format.freq;
    clip->channels = format.channels;
    bool ok = build >= 0;
    if (ok) {
        // SDL converts in place, so the buffer needs room for the largest intermediate size,
        // len_mult times the input.
        std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                                  static_cast<std::size_t>(cvt.len_mult));
        std::copy(data, data + length, buffer.begin());
        cvt.buf = buffer.data();
        cvt.len = static_cast<int>(length);
        ok = build == 0 || SDL_ConvertAudio(&cvt) == 0;
        // len_cvt is the size after conversion: 1000 bytes of 16-bit sound become 2000 bytes, or
        // 500 floats.
        const std::size_t bytes = build == 0 ? length : static_cast<std::size_t>(cvt.len_cvt);
        clip->samples.resize(bytes / sizeof(float));
        std::memcpy(clip->samples.data(), buffer.data(), clip->samples.size() * sizeof(float));
    }
    // Freed before the result is checked, so both the failing and the successful path release
    // SDL's buffer.
    SDL_FreeWAV(data);
    if (!ok) {
        if (r_error) *r_error = path + ": " + SDL_GetError();
        return nullptr;
    }
    return clip;
}

#endif

ClipLibrary ClipLibrary::with_builtin_clips() {
    ClipLibrary library;
    library.m_builtins = true;
    return library;
}

ClipPtr ClipLibrary::find(std::string_view name) const {
    auto it = m_clips.find(name);
    // Stored clips come first, so one passed to add hides a built-in of the same name.
    if (it != m_clips.end()) return it->second;
    if (!m_builtins) return nullptr;
    const auto& builtins = builtin_clip_names();
    if (std::find(builtins.begin(), builtins.end(), name) == builtins.end()) return nullptr;
    ClipPtr clip = synthesize_clip(std::string(name));
    // Caches the clip so that later calls return the same object. This writes to the mutable map
    // from a const method, so concurrent calls to find are not allowed.
    if (clip) m_clips[clip->name] = clip;
    return clip;
}

void ClipLibrary::add(ClipPtr clip) {
    // A null clip is ignored; a name already held gets the new clip.
    if (clip) m_clips[clip->name] = std::move(clip);
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : m_clips) out.push_back(name);
    // Lists built-ins without synthesising them, and skips those find has already stored, which
    // would otherwise appear twice.
    if (m_builtins)
        for (const std::string& name : builtin_clip_names())
            if (!m_clips.count(name)) out.push_back(name);
    // The map's names are sorted, but the built-ins appended after them are not.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine::audio
