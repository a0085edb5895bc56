#include "dynamicRange/VolumeSwell/VolumeSwell.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kWindowSec = 0.04f;
constexpr float kStartThresholdDb = -55.0f;
constexpr float kShortestSwellSec = 0.1f;
constexpr float kLongestSwellSec = 4.0f;

// The record's text is the class name; the message goes along as its argument, which that text
// does not print.
void reportOutOfRange(const char* message) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    VLX_LOG_ERROR("VolumeSwell", message);
#pragma GCC diagnostic pop
}

} // namespace

VolumeSwell::VolumeSwell(std::int32_t blockSize, float sampleRate)
    : sampleRate(sampleRate), blockSize(blockSize), leftDetector(sampleRate, blockSize, kWindowSec, kStartThresholdDb),
      rightDetector(sampleRate, blockSize, kWindowSec, kStartThresholdDb), taperA("t20"), taperB("t25r"),
      delayedRun(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0)),
      gainRun(static_cast<std::size_t>(blockSize > 0 ? blockSize : 0)) {}

// A NaN passes the limits below unchanged and would leave the detectors' threshold NaN, so that no
// note is ever detected again; the last setting stays.
void VolumeSwell::setSensitivity(float knob) {
    if (std::isnan(knob)) {
        return;
    }
    if (knob < 0.0f) {
        reportOutOfRange("Knob value received for sensitivity is below setSensitivityMin");
        knob = 0.0f;
    } else if (knob > 1.0f) {
        reportOutOfRange("Knob value received for sensitivity is above setSensitivityMax");
        knob = 1.0f;
    }
    const auto thresholdDb = static_cast<float>((1.0 - static_cast<double>(knob)) * 36.0 - 60.0);
    leftDetector.setThreshold(thresholdDb);
    rightDetector.setThreshold(thresholdDb);
}

// A NaN passes the limits below unchanged and would leave the rise ramp NaN for good, silencing the
// swell; the last time stays.
void VolumeSwell::setSwellTime(float seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    if (seconds < kShortestSwellSec) {
        reportOutOfRange("Knob value received for swell time is below setSwellTimeMin");
        seconds = kShortestSwellSec;
    } else if (seconds > kLongestSwellSec) {
        reportOutOfRange("Knob value received for swell time is above setSwellTimeMax");
        seconds = kLongestSwellSec;
    }
    leftDetector.setRiseTime(seconds);
    rightDetector.setRiseTime(seconds);
}

void VolumeSwell::setSwellTaper(std::int32_t choice) {
    if (choice < 0) {
        reportOutOfRange("Knob value received for taper choice is below setSwellTaperMin");
        choice = 0;
    } else if (choice > 2) {
        reportOutOfRange("Knob value received for taper choice is above setSwellTaperMax");
        choice = 2;
    }
    swellTaper = choice;
}

// Both curves are products taken left to right, 0.5 x (3 - 2c) x c x c and
// ((6c - 15) x c + 10) x c x c x c, as the block law writes them; taking the powers of c first would
// round apart (about one gain in six for the first curve, one in two for the second).
float VolumeSwell::shape(float gain) const {
    switch (swellTaper) {
    case 0:
        return taperA.calc(gain);
    case 1: {
        const float c = std::clamp(gain, 0.0f, 1.0f);
        return 0.5f * (3.0f - 2.0f * c) * c * c + 0.5f * c;
    }
    default: {
        const float c = std::clamp(taperB.calc(gain), 0.0f, 1.0f);
        return ((6.0f * c - 15.0f) * c + 10.0f) * c * c * c;
    }
    }
}

void VolumeSwell::applyGain(const float* gain, const float* delayed, float* out) const {
    for (int i = 0; i < blockSize; ++i) {
        out[i] = shape(gain[i]) * delayed[i];
    }
}

// Each channel's detector and gain depend on that channel alone, so running the left channel over the
// block and then the right gives the same samples as stepping both channels sample by sample. An empty
// block has no last gain to keep. Stepping the two channels in turn, sample by sample, through the
// detectors' one-sample step costs some 32,700 instructions a 64-sample block against this form's
// 15,400 (its one-sample calls of the block step, some 88,000), so the channel-at-a-time form stays.
void VolumeSwell::process(const float* inL, const float* inR, float* outL, float* outR) {
    if (blockSize <= 0) {
        return;
    }
    float* delayed = delayedRun.data();
    float* gain = gainRun.data();
    leftDetector.processBlock(inL, delayed, gain, blockSize);
    leftGain = gain[blockSize - 1];
    applyGain(gain, delayed, outL);
    rightDetector.processBlock(inR, delayed, gain, blockSize);
    rightGain = gain[blockSize - 1];
    applyGain(gain, delayed, outR);
}
