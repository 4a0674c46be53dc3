// SPDX-License-Identifier: MIT
// The beat tone generators: two sine tones written straight into a sample buffer on the audio
// thread, one per ear (binaural) or both summed into every channel (monaural). Plain objects
// with no engine dependency, so the threaded tests can run them against the engine's mixer
// alone.
//
// Threads: the settings and the play flag are written on the main thread and read by the audio
// thread; the phases and increments belong to the audio thread but stay readable elsewhere.
// All of them are relaxed atomics, so a buffer may mix old and new settings, as intended, but
// nothing races. The audio thread never blocks, allocates or logs: a buffer it has to refuse
// is counted, and the main thread collects the count (take_failures) and logs it.
#pragma once

#include <atomic>
#include <cmath>
#include <numbers>
#include <span>

namespace game {

class BrainBeat {
public:
    /// Refused buffer of the binaural form: its output is not stereo.
    static constexpr const char* k_channels_message =
        "The number of channels of audio data must be 2 to play binaural beat.";

    virtual ~BrainBeat() = default;

    /// Hz of the first (left) tone.
    double LeftFrequency() const { return load(m_left_frequency); }
    void LeftFrequency(double hz) { store(m_left_frequency, hz); }
    /// Hz of the second (right) tone.
    double RightFrequency() const { return load(m_right_frequency); }
    void RightFrequency(double hz) { store(m_right_frequency, hz); }
    /// Amplitude of each tone, 0..1.
    double Gain() const { return load(m_gain); }
    void Gain(double gain) { store(m_gain, gain); }
    /// Samples per second the phase steps assume.
    double SampleRate() const { return load(m_sample_rate); }
    void SampleRate(double rate) { store(m_sample_rate, rate); }

    void PlayBeat() { _PlayFlag.store(true, std::memory_order_relaxed); }
    void StopBeat() { _PlayFlag.store(false, std::memory_order_relaxed); }
    bool playing() const { return _PlayFlag.load(std::memory_order_relaxed); }

    /// Audio thread: fills `data` when the tone is on; otherwise leaves it as it is.
    std::span<float> AudioFilterRead(std::span<float> data, int channels) {
        return playing() ? UpdatePhase(data, channels) : data;
    }

    /// Main thread: buffers refused since the last call.
    int take_failures() { return m_failures.exchange(0, std::memory_order_relaxed); }

    double left_phase() const { return load(LeftPhase); }
    double right_phase() const { return load(RightPhase); }

protected:
    /// Fills `data` (frames of `channels` interleaved samples) and returns it.
    virtual std::span<float> UpdatePhase(std::span<float> data, int channels) = 0;

    /// The common start of UpdatePhase: phase steps from the current settings, anew for every
    /// buffer so a changed setting is heard from the next one.
    void compute_increments() {
        const double rate = SampleRate();
        store(LeftIncrement, LeftFrequency() * 2 * std::numbers::pi / rate);
        store(RightIncrement, RightFrequency() * 2 * std::numbers::pi / rate);
    }
    /// Advances both phases by one frame, wrapping each by 2π once; returns the left and right
    /// samples, Gain × sin(phase).
    struct Frame {
        double left, right;
    };
    Frame advance(double& left, double& right, double left_step, double right_step,
                  double gain) const {
        constexpr double two_pi = 2 * std::numbers::pi;
        left += left_step;
        right += right_step;
        if (left > two_pi) left -= two_pi;
        if (right > two_pi) right -= two_pi;
        return {gain * std::sin(left), gain * std::sin(right)};
    }
    void count_failure() { m_failures.fetch_add(1, std::memory_order_relaxed); }

    static double load(const std::atomic<double>& a) { return a.load(std::memory_order_relaxed); }
    static void store(std::atomic<double>& a, double v) { a.store(v, std::memory_order_relaxed); }

    std::atomic<double> LeftIncrement{0}, RightIncrement{0}; ///< radians per sample
    std::atomic<double> LeftPhase{0}, RightPhase{0};         ///< radians, kept between buffers

private:
    std::atomic<double> m_left_frequency{0}, m_right_frequency{0}, m_gain{0};
    std::atomic<double> m_sample_rate{44100};
    std::atomic<bool> _PlayFlag{false};
    std::atomic<int> m_failures{0};
};

/// One tone in each ear: frames of exactly two channels, left then right.
class BinauralBeat : public BrainBeat {
protected:
    std::span<float> UpdatePhase(std::span<float> data, int channels) override {
        // Refused rather than thrown: an exception must not leave the audio thread.
        if (channels != 2) {
            count_failure();
            return data;
        }
        compute_increments();
        double left = load(LeftPhase), right = load(RightPhase);
        const double dl = load(LeftIncrement), dr = load(RightIncrement), gain = Gain();
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const Frame f = advance(left, right, dl, dr, gain);
            data[i] = static_cast<float>(f.left);
            data[i + 1] = static_cast<float>(f.right);
        }
        store(LeftPhase, left);
        store(RightPhase, right);
        return data;
    }
};

/// Both tones summed into the first two channels of every frame; any channel count.
class MonauralBeat : public BrainBeat {
protected:
    std::span<float> UpdatePhase(std::span<float> data, int channels) override {
        if (channels < 1) {
            count_failure();
            return data;
        }
        compute_increments();
        double left = load(LeftPhase), right = load(RightPhase);
        const double dl = load(LeftIncrement), dr = load(RightIncrement), gain = Gain();
        const auto step = static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < data.size(); i += step) {
            const Frame f = advance(left, right, dl, dr, gain);
            const float s = static_cast<float>(f.left) + static_cast<float>(f.right);
            data[i] = s;
            if (channels > 1 && i + 1 < data.size()) data[i + 1] = s;
        }
        store(LeftPhase, left);
        store(RightPhase, right);
        return data;
    }
};

} // namespace game
