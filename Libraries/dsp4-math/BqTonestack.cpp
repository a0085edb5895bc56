/*
 * Filters audio through a three-band biquad whose gains and crossovers can glide. Parameters go
 * into five smoothers; the block methods advance each smoother once per sample, turn the values
 * into coefficients and then filter that sample. The held form skips the redesign while the values
 * stay the same, relying on design() to clear held_ whenever coefficients change by another route.
 */
#include "dsp4-math/BqTonestack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp4-math/BiQuadDesign.h"
#include "dsp4-utility/VelmarLogger.h"

namespace tonestack {

// Puts the three bands over the common denominator (1 - p·z^-1)(1 - q·z^-1), which gives a1 = -(p
// + q) and a2 = p·q. With equal gains g the difference terms vanish, leaving b0 = g, b1 = g·a1, b2
// = g·a2: a flat response. At DC the numerator sums to gl·bigF·bigG and the denominator to
// bigF·bigG, so the gain is gl.
std::array<float, 5> bandSumCoefficients(float gl, float gm, float gh, float f1Hz, float f2Hz, float sampleRate) {
    constexpr float kTwoPi = 6.2831855f;
    const float bigF = static_cast<float>(1.0 - std::exp(-kTwoPi * f1Hz / sampleRate));
    const float bigG = static_cast<float>(1.0 - std::exp(-kTwoPi * f2Hz / sampleRate));
    const float p = 1.0f - bigF;
    const float q = 1.0f - bigG;
    const float a1 = bigF + bigG - 2.0f;
    const float a2 = p * q;
    const float b2 = p * gh * q;
    const float b1 = -(gl - gm) * bigF * q - (gm - gh) * bigG * p - (p + q) * gh;
    const float b0 = bigF * (gl - gm) + bigG * (gm - gh) + gh;
    return {a1, a2, b2, b1, b0};
}

} // namespace tonestack

namespace {
float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}
} // namespace

BqTonestack::BqTonestack(float glDb, float gmDb, float ghDb, float f1Hz, float f2Hz, float sampleRate)
    : sampleRate_(sampleRate),
      gl_(sampleRate),
      gm_(sampleRate),
      gh_(sampleRate),
      f1_(sampleRate),
      f2_(sampleRate) {
    const float gl = dbToGain(glDb);
    const float gm = dbToGain(gmDb);
    const float gh = dbToGain(ghDb);
    vlx::VelmarLogger::log("BqTonestack", "gl gm gh f1 f2 = %f %f %f %f %f", gl, gm, gh, f1Hz, f2Hz);
    if (f1Hz >= 0.5f * sampleRate) {
        const float limited = bqdesign::nyquistLimitHz(sampleRate);
        VLX_LOG_WARN("truncating f1=%fHz to %fHz", f1Hz, limited);
        f1Hz = limited;
    }
    if (f2Hz >= 0.5f * sampleRate) {
        const float limited = bqdesign::nyquistLimitHz(sampleRate);
        VLX_LOG_WARN("truncating f2=%fHz to %fHz", f2Hz, limited);
        f2Hz = limited;
    }
    // Snapping the smoothers to the truncated values makes the first block start settled instead
    // of gliding in.
    gl_.setImmediate(gl);
    gm_.setImmediate(gm);
    gh_.setImmediate(gh);
    f1_.setImmediate(f1Hz);
    f2_.setImmediate(f2Hz);
    design(gl, gm, gh, f1Hz, f2Hz);
}

// Touches the smoothers alone; the coefficients follow when the next sample is processed. Gains
// are linear here, while the constructor takes dB.
void BqTonestack::setParameters(float gl, float gm, float gh, float f1Hz, float f2Hz, bool immediate) {
    if (immediate) {
        gl_.setImmediate(gl);
        gm_.setImmediate(gm);
        gh_.setImmediate(gh);
        f1_.setImmediate(f1Hz);
        f2_.setImmediate(f2Hz);
    } else {
        gl_.setTarget(gl);
        gm_.setTarget(gm);
        gh_.setTarget(gh);
        f1_.setTarget(f1Hz);
        f2_.setTarget(f2Hz);
    }
}

void BqTonestack::designDb(float glDb, float gmDb, float ghDb, float f1Hz, float f2Hz) {
    design(dbToGain(glDb), dbToGain(gmDb), dbToGain(ghDb), f1Hz, f2Hz);
}

void BqTonestack::processBlock(float* inOut, int count) {
    for (int n = 0; n < count; ++n) {
        const float gl = gl_.process();
        const float gm = gm_.process();
        const float gh = gh_.process();
        const float f1 = f1_.process();
        const float f2 = f2_.process();
        design(gl, gm, gh, f1, f2);
        inOut[n] = processSample(inOut[n]);
    }
}

void BqTonestack::processBlockHeld(float* inOut, int count) {
    for (int n = 0; n < count; ++n) {
        const float values[5] = {gl_.process(), gm_.process(), gh_.process(), f1_.process(), f2_.process()};
        std::array<std::uint32_t, 5> bits;
        // Comparing bit patterns makes the test exact: a NaN matches itself, while 0.0 and -0.0
        // count as different.
        std::memcpy(bits.data(), values, sizeof values);
        if (!held_ || bits != heldBits_) {
            design(values[0], values[1], values[2], values[3], values[4]);
            heldBits_ = bits;
            // Must follow design(), which clears the flag.
            held_ = true;
        }
        inOut[n] = processSample(inOut[n]);
    }
}

void BqTonestack::process(const float* src, float* dst, int count) {
    // Also keeps a negative count away from std::copy, which needs a valid range.
    if (count <= 0) {
        return;
    }
    if (src != dst) {
        std::copy(src, src + count, dst);
    }
    processBlock(dst, count);
}

void BqTonestack::reset() {
    // The qualified call reaches the base version; a plain reset() would recurse. The coefficients
    // are left for the next processed sample.
    BiQuad::reset();
    gl_.setImmediate(gl_.getTarget());
    gm_.setImmediate(gm_.getTarget());
    gh_.setImmediate(gh_.getTarget());
    f1_.setImmediate(f1_.getTarget());
    f2_.setImmediate(f2_.getTarget());
}

void BqTonestack::design(float gl, float gm, float gh, float f1Hz, float f2Hz) {
    design_ = tonestack::bandSumCoefficients(gl, gm, gh, f1Hz, f2Hz, sampleRate_);
    setCoefficients(design_.data());
    // Marks heldBits_ as no longer describing the coefficients, so processBlockHeld designs again
    // on its next sample.
    held_ = false;
}
