#include "dynamicRange/CompressorSoftKnee/CompressorSoftKnee.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "CompressorSoftKnee";
constexpr float kSmootherTimeSec = 1.0f;

// 1 - exp(-1 / ((t / 2.2) fs)): t is the 10-90 % rise time of the one-pole. t / 2.2 is rounded to
// float before the product with the rate; 1 - exp is formed in double and rounded once. A time of
// 0, of either sign, is the instant follower (coefficient 1): -0 as it comes would give a reciprocal
// of minus infinity and a coefficient of minus infinity, which turns the gain state into no number
// for good.
float riseCoefficient(float seconds, float sampleRate) {
    const float time = seconds == 0.0f ? 0.0f : seconds;
    const auto scaled = static_cast<float>(static_cast<double>(time) / 2.2);
    return onepole::oneMinusExp(1.0 / (scaled * sampleRate));
}

// A block size below 1 counts as 1 here, so the smoothers' rate stays a finite number.
float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(std::max(blockSize, 1));
}

} // namespace

CompressorSoftKnee::CompressorSoftKnee(std::int32_t blockSize, float sampleRate, float attackSec, float releaseSec,
                                       float thresholdDb, float ratio, float kneeWidthDb)
    : sampleRate(sampleRate), blockSize(blockSize),
      makeupSmoother(1.0f, TimeConstantSec{kSmootherTimeSec}, blockRate(sampleRate, blockSize)),
      wetSmoother(1.0f, TimeConstantSec{kSmootherTimeSec}, blockRate(sampleRate, blockSize)),
      // A negative block size sizes no buffer (it counts no samples).
      blockBuffer(static_cast<std::size_t>(std::max(blockSize, 0))) {
    setAttackTime(attackSec);
    setReleaseTime(releaseSec);
    setThreshDB(thresholdDb);
    setRatioDB(ratio);
    setKneeWidthDB(kneeWidthDb);
    makeupSmoother.setImmediate(1.0f);
    setDryWet(1.0f, true);
}

// The setters drop a NaN: it would pass the range checks, and a NaN coefficient, ratio or knee turns
// the gain state into NaN, which the detector then keeps for good.
void CompressorSoftKnee::setAttackTime(float seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    if (seconds < 0.0f) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Invalid attackTime setting, %f", static_cast<double>(seconds));
        seconds = 0.01f;
    }
    attackCoef = riseCoefficient(seconds, sampleRate);
    vlx::VelmarLogger::log(kTag, "attackTime=%0.3f, attackCoef=%f", static_cast<double>(seconds),
                           static_cast<double>(attackCoef));
}

void CompressorSoftKnee::setReleaseTime(float seconds) {
    if (std::isnan(seconds)) {
        return;
    }
    if (seconds < 0.0f) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Invalid releaseTime setting, %f", static_cast<double>(seconds));
        seconds = 0.1f;
    }
    releaseCoef = riseCoefficient(seconds, sampleRate);
    vlx::VelmarLogger::log(kTag, "releaseTime=%0.3f, releaseCoef=%f", static_cast<double>(seconds),
                           static_cast<double>(releaseCoef));
}

void CompressorSoftKnee::setThreshDB(float thresholdDb) {
    // Taken unchecked, save a NaN and -infinity: with either the gain law gives a NaN or -inf dB,
    // the next sample's -inf - -inf a NaN, and the detector keeps it for good. +infinity is no
    // such fault: no level reaches it, so nothing is compressed.
    if (std::isnan(thresholdDb) || thresholdDb == -std::numeric_limits<float>::infinity()) {
        return;
    }
    threshold = thresholdDb;
    vlx::VelmarLogger::log(kTag, "threshDB=%0.3f", static_cast<double>(threshold));
}

void CompressorSoftKnee::setRatioDB(float newRatio) {
    if (std::isnan(newRatio)) {
        return;
    }
    if (std::fabs(newRatio) < 1.0f) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Invalid ratioDB setting, %f", static_cast<double>(newRatio));
        newRatio = 1.0f;
    }
    ratio = newRatio;
    vlx::VelmarLogger::log(kTag, "ratioDB=%0.3f", static_cast<double>(ratio));
}

void CompressorSoftKnee::setKneeWidthDB(float kneeWidthDb) {
    // A knee of +infinity puts the knee edges at -inf and +inf, and (L - lower) / W becomes
    // inf / inf; it and a NaN are dropped. -infinity is below 0 like any negative width.
    if (std::isnan(kneeWidthDb) || kneeWidthDb == std::numeric_limits<float>::infinity()) {
        return;
    }
    if (kneeWidthDb < 0.0f) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Invalid kneeWidthDB setting, %f", static_cast<double>(kneeWidthDb));
        kneeWidthDb = 0.0f;
    }
    kneeWidth = kneeWidthDb;
    vlx::VelmarLogger::log(kTag, "kneeWidthDB=%0.3f", static_cast<double>(kneeWidth));
}

void CompressorSoftKnee::setMakeupGainDB(float gainDb, bool immediate) {
    // Any make-up is taken, past the +30 dB top of the make-up control too; only one whose linear
    // gain is not a finite number (NaN, or above about 770 dB) is refused and the last one kept: a
    // NaN target leaves the smoother NaN for good, and an infinite one takes its state to infinity,
    // which no later gliding change brings back, so every sample is infinite or (silence) a NaN.
    const float linear = std::pow(10.0f, gainDb / 20.0f);
    if (!std::isfinite(linear)) {
        return;
    }
    makeupSmoother.setTarget(linear, immediate);
}

void CompressorSoftKnee::setDryWet(float wet, bool immediate) {
    if (std::isnan(wet)) {
        return;
    }
    if (wet < 0.0f || wet > 1.0f) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Invalid dry/wet setting, %f", static_cast<double>(wet));
        wet = std::clamp(wet, 0.0f, 1.0f);
    }
    wetSmoother.setTarget(wet, immediate);
}

float CompressorSoftKnee::computeSample(float key, float x, float wet, float makeup) {
    const auto level = static_cast<float>(20.0 * static_cast<double>(std::log10(std::fabs(key))));
    const float lower = threshold - kneeWidth * 0.5f;
    const float upper = threshold + kneeWidth * 0.5f;
    const float slope = 1.0f - 1.0f / ratio;
    float computed = 0.0f;
    if (lower >= level) {
        computed = 0.0f;
    } else if (level < upper) {
        const float fraction = (level - lower) / kneeWidth;
        computed =
            static_cast<float>(static_cast<double>(fraction) * 0.5 * static_cast<double>(slope)) * (lower - level);
    } else {
        computed = (threshold - level) * slope;
    }
    const float coefficient = computed < gainState ? attackCoef : releaseCoef;
    gainState += (computed - gainState) * coefficient;
    linearGain = static_cast<float>(std::pow(10.0, static_cast<double>(gainState) / 20.0));
    return ((linearGain * x - x) * wet + x) * makeup;
}

void CompressorSoftKnee::process(float* buffer) {
    const float wet = wetSmoother.process();
    const float makeup = makeupSmoother.process();
    for (int i = 0; i < blockSize; ++i) {
        buffer[i] = computeSample(buffer[i], buffer[i], wet, makeup);
        gainMeterDb = gainState;
    }
}

void CompressorSoftKnee::process(const float* input, float* output) {
    if (input != output && blockSize > 0) {
        std::copy(input, input + blockSize, output);
    }
    process(output);
}

float CompressorSoftKnee::process(float key, float x) {
    const float wet = wetSmoother.process();
    const float makeup = makeupSmoother.process();
    return computeSample(key, x, wet, makeup);
}
