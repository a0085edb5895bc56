#include "pitch/DiatonicPitch/FadeDelayLine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kLogSource = "Libraries/dsp4-algorithms/pitch/DiatonicPitch/DiatonicPitchShifter";

} // namespace

// The line holds one sample more than the longest delay: a sample is written before the read, so
// a line of exactly the longest delay would give, at that delay, the sample just written (no delay
// at all) instead of the one that many calls ago.
FadeDelayLine::FadeDelayLine(float maxDelaySeconds, float sampleRate)
    : sampleRate(sampleRate), samples(static_cast<std::size_t>(std::ceil(maxDelaySeconds * sampleRate)) + 1),
      length(static_cast<std::int32_t>(samples.size())), maxDelaySeconds(maxDelaySeconds),
      delaySamples(10.0f, sampleRate), fadeLength(sampleRate * fadeTime), fadeStep(1.0f / std::floor(fadeLength)) {}

void FadeDelayLine::setDelay(float seconds, bool immediate) {
    if (seconds > maxDelaySeconds) {
        VLX_LOG_ERROR_AT(kLogSource, "delay > maxDelaySeconds, %f seconds", static_cast<double>(seconds));
        seconds = maxDelaySeconds;
    } else if (!(seconds >= 0.0f)) { // a NaN as well: it would leave the delay smoother NaN for good
        VLX_LOG_ERROR_AT(kLogSource, "delay < 0, %f seconds", static_cast<double>(seconds));
        seconds = 0.0f;
    }
    delaySeconds = seconds;
    delaySamples.setTarget(seconds * sampleRate, immediate);
}

void FadeDelayLine::changeDelay(float seconds) {
    pendingSeconds = seconds;
    fadePosition = 0.0f;
    clearingPosition = 0;
    state = fadingOut;
}

void FadeDelayLine::reset() {
    std::fill(samples.begin(), samples.end(), 0.0f);
    delaySamples.setCurrent(delaySamples.getTarget());
}

float FadeDelayLine::readWrite(float x, float gain) {
    samples[static_cast<std::size_t>(writeIndex)] = gain * x;
    const float delay = delaySamples.process();
    std::int32_t readIndex = writeIndex - static_cast<std::int32_t>(delay);
    if (readIndex < 0) {
        readIndex += length;
    }
    // The delays setDelay allows keep the index inside the line already; the hold keeps a read
    // from ever reaching outside the samples' memory.
    readIndex = std::min(std::max(readIndex, 0), length - 1);
    const float out = gain * samples[static_cast<std::size_t>(readIndex)];
    if (++writeIndex == length) {
        writeIndex = 0;
    }
    return out;
}

float FadeDelayLine::process(float x) {
    switch (state) {
    case running:
        return readWrite(x, 1.0f);
    case fadingOut: {
        const float out = readWrite(x, 1.0f - fadePosition);
        // The position reaches 1 after floor(fadeLength) steps; their float sum can fall a hair
        // short of 1, so within half a step of it counts.
        fadePosition += fadeStep;
        if (fadePosition >= 1.0f - 0.5f * fadeStep) {
            fadePosition = 0.0f;
            state = clearing;
            setDelay(pendingSeconds, true);
        }
        return out;
    }
    case clearing: {
        const std::int32_t end = std::min(clearingPosition + clearingChunk, length);
        std::fill(samples.begin() + clearingPosition, samples.begin() + end, 0.0f);
        clearingPosition = end;
        if (clearingPosition >= length) {
            clearingPosition = 0;
            state = fadingIn;
        }
        return 0.0f;
    }
    case fadingIn: {
        const float g = fadePosition * fadePosition * fadePosition * fadePosition;
        const float out = readWrite(x, g);
        fadePosition += fadeStep;
        if (fadePosition >= 1.0f - 0.5f * fadeStep) {
            fadePosition = 0.0f;
            state = running;
        }
        return out;
    }
    }
    return 0.0f;
}
