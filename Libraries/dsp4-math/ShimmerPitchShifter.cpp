#include "dsp4-math/ShimmerPitchShifter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

ShimmerPitchShifter::ShimmerPitchShifter(float sampleRate, int halfLength, float pitchCutoffHz)
    : sampleRate(sampleRate), length(2 * (halfLength > 1 ? halfLength : 1)), buffer(static_cast<std::size_t>(length), 0.0f),
      delayB(static_cast<float>(length / 2)), lastWindow(static_cast<float>(length / 2)), gainA(1000.0f, sampleRate),
      gainB(1000.0f, sampleRate), window(30.0f, sampleRate), rate(pitchCutoffHz, sampleRate) {}

float ShimmerPitchShifter::setPitch(float semitones) {
    // An interval with no finite ratio (not a number, or past about 1536 semitones up) would hold the
    // rate smoother at infinity for good: the last pitch stays.
    const float ratio = std::exp2(semitones / 12.0f);
    if (!std::isfinite(ratio)) {
        return 1.0f - rate.getTarget();
    }
    rate.setTarget(1.0f - ratio);
    return ratio;
}

void ShimmerPitchShifter::setWindowLength(float samples) {
    if (std::isfinite(samples)) {
        window.setTarget(samples);
    }
}

void ShimmerPitchShifter::reset() {
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    gainA.setCurrent(gainA.getTarget());
    gainB.setCurrent(gainB.getTarget());
    window.setCurrent(window.getTarget());
    rate.setCurrent(rate.getTarget());
}

float ShimmerPitchShifter::readTap(float delay) const {
    // A delay must convert to a whole number, and the conversion of a value past the int range is
    // undefined. The taps stay within a few windows of the line in use, but at a ratio far past
    // the window each jump carries them a further two windows on and they climb to about the ratio
    // itself: past the int range from about 2^31 (372 semitones up). So a delay is held just inside
    // the conversion: above at the largest float under 2^31, below at -1e9, where writeIndex - i
    // still fits an int for any line under 1.1e9 samples (the taps dip no more than a few windows
    // below 0); a NaN is taken as 0. Every delay inside reads as it comes. The read positions wrap
    // by the remainder, which is the single add or subtract of the line's length wherever that
    // suffices and stays inside the line where it does not.
    constexpr float kLongestDelay = 2147483520.0f; // 2^31 - 128
    const float d = delay == delay ? std::clamp(delay, -1.0e9f, kLongestDelay) : 0.0f;
    const std::int32_t i = static_cast<std::int32_t>(d);
    const float f = d - static_cast<float>(i);
    std::int32_t j0 = (writeIndex - i) % length;
    if (j0 < 0) {
        j0 += length;
    }
    const std::int32_t j1 = j0 == 0 ? length - 1 : j0 - 1;
    return (1.0f - f) * buffer[static_cast<std::size_t>(j0)] + f * buffer[static_cast<std::size_t>(j1)];
}

float ShimmerPitchShifter::process(float x) {
    buffer[static_cast<std::size_t>(writeIndex)] = x;
    if (++writeIndex == length) {
        writeIndex = 0;
    }
    const float halfLength = static_cast<float>(length / 2);
    float w = window.process();
    w = w > 0.0f ? (w > halfLength ? halfLength : w) : 1.0f;

    // Re-anchor the tap nearer the window centre so that the taps stay one window apart.
    const float dA = delayA - w;
    const float dB = delayB - w;
    const float tolerance = w * jumpTolerance;
    if (std::fabs(dA) > std::fabs(dB) && std::fabs(dB) <= tolerance) {
        delayA = dB >= 0.0f ? dB : delayB + w;
        lastWindow = w;
    } else if (std::fabs(dA) <= tolerance) {
        delayB = dA >= 0.0f ? dA : delayA + w;
        lastWindow = w;
    }

    const float r = rate.process();
    const float previousB = delayB;
    bool jumpedA = false;
    delayA += r;
    if (delayA < 0.0f) {
        delayA = w + previousB;
        jumpedA = true;
    } else if (delayA >= 2.0f * w && delayA >= 2.0f * lastWindow) {
        delayA = previousB - w;
        jumpedA = true;
    }
    delayB += r;
    if (delayB < 0.0f) {
        lastWindow = w;
        delayB = delayA + w;
    } else if (delayB >= 2.0f * w && delayB >= 2.0f * lastWindow) {
        lastWindow = w;
        delayB = delayA - w;
    } else if (jumpedA) {
        lastWindow = w;
    }

    float t = (1.0f - std::fabs(delayA - w) / w) / 0.3f - 1.1666666f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    gainA.setTarget(t);
    gainB.setTarget(1.0f - t);
    const float a = gainA.process();
    const float b = gainB.process();
    return readTap(delayA) * a + readTap(delayB) * b;
}
