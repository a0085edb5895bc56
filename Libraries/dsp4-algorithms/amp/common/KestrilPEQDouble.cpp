/*
 * Equalises a block in place: the input is trimmed, then runs through the low, mid and high
 * filters in series. The setters leave the filters alone and only move smoother targets. process()
 * advances each smoother once, loads the results into the filters and then runs the samples, so
 * filter settings are constant within a block and change at block boundaries.
 */
#include "amp/common/KestrilPEQDouble.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr double kInputTrim = 0.177827941; // -15 dB
constexpr float kInitialMidFreqHz = 500.0f;
constexpr float kLowestMidFreqHz = 20.0f;
constexpr float kHighestMidFreqHz = 20000.0f;
constexpr float kLowestDesignHz = 1.0f;
constexpr float kHighestDesignFraction = 0.49f;

// The smoothers advance once per process() call, so their rate is blocks per second: 48000 Hz with
// 64-sample blocks gives 750. A block size of zero or less counts as 1, which avoids dividing by
// zero.
float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

} // namespace

KestrilPEQDouble::KestrilPEQDouble(int blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate),
      low_(low.gainDb, low.freqHz, low.q, sampleRate), mid_(mid.gainDb, mid.freqHz, mid.q, sampleRate),
      high_(high.gainDb, high.freqHz, high.q, sampleRate), midQ_(mid.q),
      lowAmplitude_(blockRate(sampleRate, blockSize)), midAmplitude_(blockRate(sampleRate, blockSize)),
      highAmplitude_(blockRate(sampleRate, blockSize)), midFreq_(blockRate(sampleRate, blockSize)) {
    lowAmplitude_.setTarget(1.0f);
    midAmplitude_.setTarget(1.0f);
    highAmplitude_.setTarget(1.0f);
    midFreq_.setTarget(kInitialMidFreqHz);
}

void KestrilPEQDouble::process(float* block) {
    const float lowA = lowAmplitude_.process();
    const float midA = midAmplitude_.process();
    const float highA = highAmplitude_.process();
    const float midHz = midFreq_.process();
    low_.setGainLinear(static_cast<double>(lowA));
    mid_.setAllParameters(midA, midHz, midQ_);
    high_.setGainLinear(highA);
    for (int i = 0; i < blockSize_; ++i) {
        const float trimmed = static_cast<float>(static_cast<double>(block[i]) * kInputTrim);
        block[i] = high_.processSample(mid_.processSample(low_.processSample(trimmed)));
    }
}

// 30 * knob - 15 is a gain in dB, and dividing by 40 instead of 20 yields the square root of the
// linear gain: knob 0 gives 0.422, 0.5 gives 1 and 1 gives 2.371. The knob is not clamped here.
float KestrilPEQDouble::amplitudeForKnob(float knob) {
    return std::pow(10.0f, (30.0f * knob - 15.0f) / 40.0f);
}

// A non-finite knob or frequency would leave every later block NaN: it is ignored.
void KestrilPEQDouble::setBass(float knob) {
    if (std::isfinite(knob)) {
        lowAmplitude_.setTarget(amplitudeForKnob(knob));
    }
}

void KestrilPEQDouble::setMid(float knob) {
    if (std::isfinite(knob)) {
        midAmplitude_.setTarget(amplitudeForKnob(knob));
    }
}

void KestrilPEQDouble::setTreble(float knob) {
    if (std::isfinite(knob)) {
        highAmplitude_.setTarget(amplitudeForKnob(knob));
    }
}

void KestrilPEQDouble::setMidFreq(float hz) {
    // The negated test also catches NaN. Out-of-range values are logged but still used: 10 Hz is
    // logged and set as it is.
    if (!(hz >= kLowestMidFreqHz && hz <= kHighestMidFreqHz)) {
        VLX_LOG_ERROR("unexpected valueHz == %f", static_cast<double>(hz));
    }
    if (std::isnan(hz)) {
        return;
    }
    // Keeps the mid band below half the sample rate: at 44100 Hz the ceiling is 21609 Hz, so 22000
    // is lowered to that, as is positive infinity.
    const float highest = kHighestDesignFraction * sampleRate_;
    midFreq_.setTarget(hz < kLowestDesignHz ? kLowestDesignHz : (hz > highest ? highest : hz));
}

void KestrilPEQDouble::reset() {
    low_.reset();
    mid_.reset();
    high_.reset();
    // Jumping to the targets makes the next block start at the requested settings instead of
    // finishing an old glide.
    lowAmplitude_.setImmediate(lowAmplitude_.getTarget());
    midAmplitude_.setImmediate(midAmplitude_.getTarget());
    highAmplitude_.setImmediate(highAmplitude_.getTarget());
    midFreq_.setImmediate(midFreq_.getTarget());
}
