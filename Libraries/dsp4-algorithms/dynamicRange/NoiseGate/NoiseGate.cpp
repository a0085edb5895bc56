#include "dynamicRange/NoiseGate/NoiseGate.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "dsp4-math/kernels/ThreeBandGate.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kSplitLowHz = 300.0f;
constexpr float kSplitHighHz = 1080.0f;
constexpr float kOffThreshold = 1e-6f; // -120 dB
constexpr float kLowestThresholdDb = -200.0f;
// The records name the gate's file.
constexpr const char* kGateSource = "Libraries/dsp4-algorithms/dynamicRange/NoiseGate/NoiseGate";

// One element at least: the sample-rate constructor's one-sample buffers, and a block size below 1
// gives them too rather than a vector length that cannot be made.
std::size_t bufferLength(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 1));
}

} // namespace

// One-sample buffers; the block size is left unset (0): callers key from their own buffers.
NoiseGateCore::NoiseGateCore(float sampleRate) : NoiseGateCore(1, sampleRate) {
    blockSize = 0;
}

NoiseGateCore::NoiseGateCore(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), keySplitLow(kSplitLowHz, sampleRate), keySplitHigh(kSplitHighHz, sampleRate), lowFast(20.0f, sampleRate),
      lowSlow(3.0f, sampleRate), midFast(50.0f, sampleRate), midSlow(10.0f, sampleRate), highFast(100.0f, sampleRate),
      highSlow(30.0f, sampleRate), signalSplitLow(kSplitLowHz, sampleRate), signalSplitHigh(kSplitHighHz, sampleRate),
      inputBuffer(bufferLength(blockSize)), keyBuffer(bufferLength(blockSize)) {}

void NoiseGateCore::setThresholdDB(float thresholdDb) {
    // A NaN would stay in the band followers for good: it is ignored, the threshold kept.
    if (std::isnan(thresholdDb)) {
        return;
    }
    float db = thresholdDb;
    if (db > 0.0f) {
        VLX_LOG_WARN_AT(kGateSource, "invalid value- thresh must be under 0dB: %f", static_cast<double>(db));
        db = 0.0f;
    } else if (db < kLowestThresholdDb) {
        VLX_LOG_WARN_AT(kGateSource, "invalid value- thresh must be over %fdB: %f",
                        static_cast<double>(kLowestThresholdDb), static_cast<double>(db));
        db = kLowestThresholdDb;
    }
    threshold = std::pow(10.0f, db / 20.0f);
    inverseThreshold = 1.0f / threshold;
}

void NoiseGateCore::setDepth(float knob) {
    // A NaN would pass the clamp and, through the gain law's minimums, hold every band gain at 1 (the
    // gate open) until the next depth: it is ignored, the depth kept.
    if (std::isnan(knob)) {
        return;
    }
    const float k = std::clamp(knob, 0.0f, 1.0f);
    depthGain = 0.5f - 0.5f * k;
}

// The sample loop with the three band gains it carries from sample to sample, handed back after.
template <typename Run> void NoiseGateCore::runWithGains(Run run) {
    threebandgate::Gains gains{lowGain, midGain, highGain};
    run(gains);
    lowGain = gains.low;
    midGain = gains.mid;
    highGain = gains.high;
}

void NoiseGateCore::process(const float* key, const float* input, float* output, std::int32_t count) {
    // No samples, nothing to run (the vector loop is not entered with a count below 1).
    if (count <= 0) {
        return;
    }
    runWithGains([&](threebandgate::Gains& gains) {
        threebandgate::run(filters(), settings(), gains, key, input, output, count);
    });
}

threebandgate::Filters NoiseGateCore::filters() {
    return {keySplitLow, keySplitHigh, signalSplitLow, signalSplitHigh, lowFast, lowSlow, midFast, midSlow,
            highFast, highSlow};
}

threebandgate::Settings NoiseGateCore::settings() const {
    return {threshold, inverseThreshold, depthGain, ceiling, threshold <= kOffThreshold};
}

void NoiseGateCore::reset() {
    for (OnePoleLpf* filter : {&keySplitLow, &keySplitHigh, &lowFast, &lowSlow, &midFast, &midSlow, &highFast,
                               &highSlow, &signalSplitLow, &signalSplitHigh}) {
        filter->reset();
    }
}
