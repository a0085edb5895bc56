#pragma once

#include <cstddef>
#include <vector>

#include "delay/common/GlidingTaps.h"

// One delay line fed once a sample and read by gliding taps, each with a left and a right gain:
// the ducking core's line. The gain list holds the left gain of
// tap i at i and its right gain at i + rightGainOffset. A constructor tap too long for the line
// is logged ("delay time exceeds max") and shortened; a tap index beyond the last is logged with
// the caller's message and the last tap used; a setter time beyond the line is clamped without a
// message, a NaN, zero or negative one gives one sample. Everything is allocated at construction.
class TapLine {
public:
    TapLine(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains, std::size_t rightGainOffset,
            int lineLength, float maxDelaySamples, float sampleRate, float glideHz, const char* source);

    int size() const { return static_cast<int>(taps.size()); }

    // One glide step of every tap toward its target, and its read position and fraction for it.
    void updateTaps() { taps.update(writePosition, length); }

    // The sums of the taps' reads weighted by their gains (after updateTaps).
    void readTaps(float& sumL, float& sumR) {
        sumL = 0.0f;
        sumR = 0.0f;
        for (std::size_t k = 0; k < taps.size(); ++k) {
            const float y = taps.read(k, line);
            sumL += y * leftGain[k];
            sumR += y * rightGain[k];
        }
    }

    void write(float x) {
        line[static_cast<std::size_t>(writePosition)] = x;
        writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
    }

    // The tap's target; with setCurrent its current delay too (no glide).
    void setDelay(int tap, float seconds, bool setCurrent, const char* indexMessage);
    void setTapGain(int channel, int tap, float value, const char* indexMessage);
    float getTargetSec(int tap) const;
    float getCurrentSec(int tap) const;

    // Current delays onto their targets (with clearLine, the line and interpolators emptied).
    void reset(bool clearLine);
    void clearLineAndInterpolators();

private:
    std::size_t index(int tap, const char* message) const;
    std::size_t clampedIndex(int tap) const;

    GlidingTaps taps;
    std::vector<float> leftGain;
    std::vector<float> rightGain;
    std::vector<float> line;
    int length;
    int writePosition;
    float maxDelaySamples;
    float sampleRate;
    const char* source;
};
