/*
 * Builds a multi-tap delay line and handles its control side, while the per-sample work stays
 * inline in the class. Times arrive in seconds, go to the taps in samples and are divided by the
 * sample rate on the way out. Setters resolve a tap number through index(), which can log, and
 * getters through clampedIndex(), which is silent. Both need at least one tap, so their callers
 * test for an empty set first.
 */
#include "delay/common/TapLine.h"

#include <algorithm>

#include "delay/common/DelayTime.h"
#include "dsp4-utility/VelmarLogger.h"

TapLine::TapLine(const std::vector<float>& tapDelaysSec, const std::vector<float>& tapGains,
                 std::size_t rightGainOffset, int lineLength, float maxDelaySamples, float sampleRate, float glideHz,
                 const char* source)
    : taps(tapDelaysSec.size(), sampleRate, glideHz), leftGain(tapDelaysSec.size(), 0.0f),
      rightGain(tapDelaysSec.size(), 0.0f), line(static_cast<std::size_t>(lineLength), 0.0f), length(lineLength),
      writePosition(lineLength - 1), maxDelaySamples(maxDelaySamples), sampleRate(sampleRate), source(source) {
    for (std::size_t i = 0; i < tapDelaysSec.size(); ++i) {
        float g = sampleRate * tapDelaysSec[i];
        // Negated so that a NaN also takes the minimum.
        if (!(g >= delaytime::kMinSamples)) {
            g = delaytime::kMinSamples;
        }
        // The cap at 1e9 keeps the cast within int, since converting a larger float is undefined.
        // With length 100, 96.9 samples stay and 97 becomes 96.
        if (static_cast<int>(std::min(g, 1e9f)) >= length - 3) {
            VLX_LOG_ERROR_AT(source, "delay time exceeds max");
            g = static_cast<float>(length - 4);
        }
        taps.place(i, g, writePosition);
        // Gains missing from a short list are 0: with 3 taps, offset 3 and 4 gains, only tap 0
        // sounds on the right.
        leftGain[i] = i < tapGains.size() ? tapGains[i] : 0.0f;
        rightGain[i] = i + rightGainOffset < tapGains.size() ? tapGains[i + rightGainOffset] : 0.0f;
    }
}

std::size_t TapLine::index(int tap, const char* message) const {
    if (tap >= size()) {
        VLX_LOG_ERROR_AT(source, "%s", message);
        // With no taps this would wrap to a huge index.
        return taps.size() - 1;
    }
    return tap < 0 ? 0 : static_cast<std::size_t>(tap);
}

std::size_t TapLine::clampedIndex(int tap) const {
    return static_cast<std::size_t>(std::clamp(tap, 0, size() - 1));
}

void TapLine::setDelay(int tap, float seconds, bool setCurrent, const char* indexMessage) {
    if (taps.size() == 0) {
        return;
    }
    const std::size_t k = index(tap, indexMessage);
    bool exceeded = false; // clamped to the line without a message
    const float samples = delaytime::toSamples(seconds, sampleRate, maxDelaySamples, &exceeded);
    taps.setTarget(k, samples);
    if (setCurrent) {
        taps.setCurrent(k, samples);
    }
}

void TapLine::setTapGain(int channel, int tap, float value, const char* indexMessage) {
    if (taps.size() == 0) {
        return;
    }
    // A channel above 1 is logged and taken as right; a negative one becomes left silently.
    if (channel > 1) {
        VLX_LOG_ERROR_AT(source, "channel<numChan");
        channel = 1;
    }
    (channel <= 0 ? leftGain : rightGain)[index(tap, indexMessage)] = value;
}

float TapLine::getTargetSec(int tap) const {
    return taps.size() == 0 ? 0.0f : taps.getTarget(clampedIndex(tap)) / sampleRate;
}

float TapLine::getCurrentSec(int tap) const {
    return taps.size() == 0 ? 0.0f : taps.getCurrent(clampedIndex(tap)) / sampleRate;
}

void TapLine::reset(bool clearLine) {
    taps.reset();
    if (clearLine) {
        std::fill(line.begin(), line.end(), 0.0f);
    }
}

void TapLine::clearLineAndInterpolators() {
    taps.clearInterpolators();
    std::fill(line.begin(), line.end(), 0.0f);
}
