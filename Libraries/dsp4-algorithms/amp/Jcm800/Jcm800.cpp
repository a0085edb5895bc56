/*
 * Averages two inputs to mono and runs them block by block through a preamp, tone and presence
 * interpolators, a power amp, a sag gain and an equaliser. The preamp holds its signal up to four
 * times the rate, shapes it there and comes back down, while the tone, sag and equaliser steps
 * work at the base rate. Constants at the top set up the tube stages, and the constructors settle
 * the controls at their start position. Blocks pass through buffers owned by the objects, so one
 * instance can serve only one process call at a time.
 */
#include "amp/Jcm800/Jcm800.h"

#include <algorithm>
#include <cmath>

#include "amp/common/ToneControls.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/HoldUpsample.h"
#include "dsp4-math/VectorOps.h"
#include "tables/Jcm800Tables.h"
#include "tables/PowerAmpCouplingConstants.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::jcm800 {
constexpr float kStage1CouplingHz = 70.0f;
// Follows the first corner, so a change there moves both; the last 70 Hz in kPowerVoicing is a
// separate literal and stays put.
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::jcm800

namespace {

// The gain, the three tone controls and the presence stand here until a setter moves them.
constexpr float kStartPosition = 0.5f;
// Shared by the four preamp stages, the inter-stage coupling and the output coupling, so a change
// retunes all of them at once.
constexpr float kCouplingHz = 70.0f;

// Grid-current constants the plain preamp stages carry but do not use.
constexpr float kPreampShiftDepth = 0.7f;
constexpr float kChargeHz = 3.1652f;
constexpr float kDischargeHz = 0.48438f;

struct PreampStageConstants {
    float gain;
    float spanVolts;
    float biasVolts;
    float curveScale;
    // Held by reference, so the rows must outlive the entry.
    const tables::Jcm800CurveRows& curve;
};
const PreampStageConstants kPreampStages[4] = {
    {1.058589f, 8.0f, -1.12328f, 0.988553f, tables::kJcm800PreampCurve1},
    {2.422385f, 12.0f, -1.27739f, 0.988553f, tables::kJcm800PreampCurve2},
    {1.934556f, 14.0f, -0.9178f, 0.988553f, tables::kJcm800PreampCurve3},
    {3.387416f, 7.0f, -1.27739f, 0.501187f, tables::kJcm800PreampCurve4},
};

// The power tubes: 11.547162 into the grid, 70 Hz couplings.
const PushPullPowerAmp4x::Voicing kPowerVoicing{tables::jcm800::kStage1CouplingHz,
                                                tables::jcm800::kStage2CouplingHz,
                                                11.547162f,
                                                tables::kJcm800PowerCurveA,
                                                tables::kJcm800PowerCurveB,
                                                tables::kJcm800CurveBreakpoints,
                                                0.841395f,
                                                70.0f};

PiecewiseCubic curveOf(const tables::Jcm800CurveRows& rows, float scale) {
    return PiecewiseCubic(rows, tables::kJcm800CurveBreakpoints, scale, -1.0f, 1.0f);
}

// A stage whose resting output (the curve at its bias point) is removed.
TubeStage preampStage(int index, int blockSize, float sampleRate) {
    // The index is not checked and must lie within 0..3.
    const PreampStageConstants& c = kPreampStages[index];
    // The pole is computed for the oversampled rate, 192 kHz at a 48 kHz base, because the stage
    // runs on the 4x block; at the base rate the corner would land elsewhere.
    const PowerAmpStage params(couplingPoleFor(kCouplingHz, Jcm800Preamp::kFactor * sampleRate), c.spanVolts,
                               c.biasVolts, kPreampShiftDepth, kChargeHz, kDischargeHz, c.gain, false, sampleRate,
                               static_cast<float>(blockSize), static_cast<float>(Jcm800Preamp::kFactor), c.biasVolts,
                               c.biasVolts);
    const PiecewiseCubic curve = curveOf(c.curve, c.curveScale);
    // The rest value comes from the same scaled curve the stage uses, read at the bias as params
    // holds it, so the two cancel at silence.
    return TubeStage(params, curve, curve.calc(params.bias), Jcm800Preamp::kFactor * blockSize);
}

} // namespace

// A negative block size becomes 0 first, since the cast to size_t would otherwise turn it into an
// enormous allocation. The stages and buffers read blockSize_, so it has to stay declared ahead of
// them.
Jcm800Preamp::Jcm800Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), inputCoupling_(184.0f, sampleRate, 0.0f),
      interStage_(kCouplingHz, kFactor * sampleRate, 0.0f), outputCoupling_(kCouplingHz, sampleRate, 0.0f),
      stage1_(preampStage(0, blockSize_, sampleRate)), stage2_(preampStage(1, blockSize_, sampleRate)),
      stage3_(preampStage(2, blockSize_, sampleRate)), stage4_(preampStage(3, blockSize_, sampleRate)),
      gainControl_(tables::kJcm800GainTable, blockSize_, kFactor * sampleRate),
      // Designed at the base rate, run on the 4x signal: its corner lies at 4 x 2200 Hz.
      shelf_(-8.5f, -0.001f, 2200.0f, sampleRate), base_(static_cast<std::size_t>(blockSize_), 0.0f),
      over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    setGain(kStartPosition, true);
}

void Jcm800Preamp::setGain(float value, bool immediate) {
    // Only NaN differs from itself, so it becomes 0; other values are stored unclamped, and
    // getGain() returns them that way.
    gain_ = value == value ? value : 0.0f;
    setOneDliControl(gainControl_, gain_, sampleRate_, immediate);
}

// The input is read only by the first step and the output written only by the last, which is what
// lets the two be one buffer.
void Jcm800Preamp::process(const float* in, float* out) {
    const int n = blockSize_;
    float* base = base_.data();
    float* over = over_.data();
    // Four samples for each one at the base rate: a block of 64 spans 256 here.
    float* const end = over + kFactor * n;
    inputCoupling_.processHighPass(in, in + n, base);
    holdEach<kFactor>(over, n, [base](int i) { return flushNaN(base[i]); });
    stage1_.process(over, end, over);
    filter1_.process(over, end, over);
    interStage_.processHighPass(over, end, over);
    gainControl_.processBlock(over, end, over);
    stage2_.process(over, end, over);
    shelf_.process(over, end, over);
    stage3_.process(over, end, over);
    filter2_.process(over, end, over);
    stage4_.process(over, end, over);
    // Harmonics the last stage makes above half the base rate would fold back into the audible
    // band once the rate drops, so this filter has to come before the downsampler.
    filter3_.process(over, end, over);
    Downsampler().downsample(over, base, n, kFactor);
    outputCoupling_.processHighPass(base, base + n, out);
}

void Jcm800Preamp::reset() {
    inputCoupling_.reset();
    interStage_.reset();
    outputCoupling_.reset();
    filter1_.reset();
    filter2_.reset();
    filter3_.reset();
    gainControl_.reset();
    gainControl_.snapGains();
    shelf_.reset();
}

Jcm800PowerAmp::Jcm800PowerAmp(int blockSize, float sampleRate)
    : PushPullPowerAmp4x(blockSize, sampleRate, kPowerVoicing) {}

// The level becomes a plain ratio: 4.2426 gives a gain of 1, 2.1213 gives 0.5.
Jcm800::Jcm800(int blockSize, float sampleRate, float level)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), inputGain_(level / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate), supply_(sampleRate),
      tone_(tables::kJcm800ToneStack.data(), blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      eqPeakMid_(-4.18f, 2150.0f, 0.19f, sampleRate), eqHighPass_(-0.01f, 60.0f, 0.74f, sampleRate),
      eqHighShelf_(3.2f, 2700.0f, 0.71f, sampleRate), eqPeakLow_(4.92f, 108.0f, 2.11f, sampleRate),
      dcBlocker_(10.0f, sampleRate, 0.0f), presence_(tables::kJcm800PresenceTable, blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), powerOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f) {
    tone_.setControl1(kStartPosition);
    tone_.setControl2(kStartPosition);
    tone_.setControl3(kStartPosition);
    // Puts the gains at the start position at once, so the first block does not glide there.
    tone_.snapGains();
    presence_.calc(kStartPosition, sampleRate_);
    presence_.snapGains();
}

void Jcm800::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Jcm800::setSag(int value, bool /*immediate*/) {
    supply_.setSag(value);
}

// Input and output may be the same buffer, because everything between the first and last scaling
// happens in work_ and powerOut_.
void Jcm800::processMono(const float* in, float* out) {
    const int n = blockSize_;
    float* s = work_.data();
    float* p = powerOut_.data();
    vectorScale(s, in, inputGain_, n);
    preamp_.process(s, s);
    dcBlocker_.processHighPass(s, s + n, s);
    for (int i = 0; i < n; ++i) {
        s[i] = presence_.process(tone_.processSmoothed(s[i]));
    }
    powerAmp_.process(s, p);
    for (int i = 0; i < n; ++i) {
        // The same power amp sample drives the supply and is then scaled by its result, so the sag
        // acts without a block of delay.
        s[i] = supply_.apply(p[i], supply_.process(p[i]));
    }
    // The casts give the list one element type; the mixed pointer types would not deduce.
    for (BiQuad* section : {static_cast<BiQuad*>(&eqPeakMid_), static_cast<BiQuad*>(&eqHighPass_),
                            static_cast<BiQuad*>(&eqHighShelf_), static_cast<BiQuad*>(&eqPeakLow_)}) {
        section->process(s, s + n, s);
    }
    vectorScale(out, s, kOutputLevel, n);
}

void Jcm800::process(float* inL, float* inR, float* outL, float* outR) {
    float* m = mono_.data();
    for (int i = 0; i < blockSize_; ++i) {
        // Halving the sum keeps equal channels at their level: 0.6 and 0.2 give 0.4, and 0.5 on
        // both stays 0.5.
        m[i] = (inL[i] + inR[i]) * 0.5f;
    }
    // Both inputs are already mixed into mono_, so writing the left output cannot disturb a right
    // input sharing its buffer.
    processMono(m, outL);
    std::copy(outL, outL + blockSize_, outR);
}

void Jcm800::reset() {
    preamp_.reset();
    supply_.reset();
    tone_.reset();
    tone_.snapGains();
    powerAmp_.reset();
    for (BiQuad* section : {static_cast<BiQuad*>(&eqPeakMid_), static_cast<BiQuad*>(&eqHighPass_),
                            static_cast<BiQuad*>(&eqHighShelf_), static_cast<BiQuad*>(&eqPeakLow_)}) {
        section->reset();
    }
    dcBlocker_.reset();
    presence_.reset();
    presence_.snapGains();
}
