/*
 * Runs a guitar amp one fixed-size block at a time: stereo input is averaged to mono and scaled,
 * then passes through an oversampled preamp, tone and presence filters, a push-pull power amp,
 * supply sag and fixed voicing, and the result is copied to both outputs. The tube stages are
 * built from grid volts and fitted curves by small helpers at the top. Setters only move filter
 * targets or tube bias, which the next block picks up. Filter memory, gain glides and the supply's
 * envelope carry over between blocks, so blocks must arrive in order.
 */
#include "amp/Morvel57/Morvel57.h"

#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "tables/Morvel57Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/TubeCurves.h"
#include "tables/fitted/Morvel57PowerAmpCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::morvel57 {
// The other three corners are defined from this one, so changing it retunes all four power-amp
// stages; the preamp triodes use kCouplingHz instead.
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::morvel57

namespace {

using ampstage::validBlock;

constexpr float kCouplingHz = 10.0f;
// Shared by three blockers, in the preamp, between preamp and tone stack, and in the power amp.
// Each is designed at the base rate.
constexpr float kDcBlockerHz = 10.0f;

// The length of a block at three times the rate: 64 samples need 192.
std::size_t oversampledSize(int blockSize) {
    return static_cast<std::size_t>(3 * validBlock(blockSize));
}

// A stage record: grid span a and resting grid volts b of the stage (its resting curve input is
// 2b / a + 1), its gain, and the grid volts at bias knob 0 and 1. The Morvel57 stages run without
// the grid-conduction shift.
PowerAmpStage stageRecord(float couplingHz, float vSpan, float restVolts, float gain, float biasLow, float biasHigh,
                          float sampleRate, int blockSize) {
    // The factor 3 sets the coupling pole and the stage's own rate. It has to agree with
    // kOversampling and with the 3 * blockSize length given to each tube stage, or the 10 Hz
    // corner shifts.
    return PowerAmpStage(tables::couplingCoefficient(couplingHz, sampleRate, 3), vSpan, restVolts, 0.0f, 0.0f, 0.0f, gain,
                         false, sampleRate, static_cast<float>(validBlock(blockSize)), 3.0f, biasLow, biasHigh);
}

PiecewiseCubic fittedCurve(const tables::FittedPiecewiseCubic<8>& curve) {
    return PiecewiseCubic(curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi);
}

const ThreeBandTone::Parameters kOutputFilter{100.0f, 2000.0f, 0.5f, 0.5f, 0.5f, 0.01f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f};

} // namespace

// Members initialise in the header's declaration order, so blockSize_ and oversampledRate_ must
// stay declared ahead of the filter, triodes and buffer that read them. Both triodes pass their
// resting volts as both bias limits, which leaves a bias knob no range here. Their resting curve
// inputs are 2 * -2.0 / 8.1 + 1 = 0.506 and 2 * -1.6 / 8.1 + 1 = 0.605.
Morvel57Preamp::Morvel57Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledRate_(3.0f * sampleRate),
      dcBlocker_(kDcBlockerHz, sampleRate, 0.0f), gainEq_(tables::kMorvel57PreampGainEq, blockSize_, oversampledRate_),
      triode1_(stageRecord(kCouplingHz, 8.1f, -2.0f, 1.569043f, -2.0f, -2.0f, sampleRate, blockSize_),
               PiecewiseCubic(tables::kPreampTriodeCurveRows, tables::kPreampTriodeCurveBreakpoints, 0.944061f, 1.0f),
               0.05348f, 3 * blockSize_),
      triode2_(
          stageRecord(kCouplingHz, 8.1f, -1.6f, 1.048661f, -1.6f, -1.6f, sampleRate, blockSize_),
          PiecewiseCubic(tables::kMorvel57TriodeCurveRows, tables::kMorvel57TriodeCurveBreakpoints, 0.668344f, 1.0f),
          0.165321f, 3 * blockSize_),
      oversampled_(oversampledSize(blockSize_), 0.0f) {
    // Gives the filter a mid-knob design with its gains already landed, so the first block does
    // not glide in.
    setGain(0.5f, true);
}

void Morvel57Preamp::process(float* block) {
    float* a = oversampled_.data();
    const std::size_t n = oversampled_.size();
    Upsampler().upsample(block, a, blockSize_, kOversampling);
    gainEq_.processBlock(a, a + n, a);
    triode1_.process(a, a + n, a);
    triode2_.process(a, a + n, a);
    // Has to come before decimation: at a 48 kHz base rate, whatever the triodes generate above 24
    // kHz would otherwise fold back into the audible band.
    antiAlias_.process(a, a + n, a);
    Downsampler().downsample(a, block, blockSize_, kOversampling);
    // Designed for the base rate, so it runs after decimation; on the 3x buffer its 10 Hz corner
    // would sit near 30 Hz.
    dcBlocker_.processHighPass(block, block + blockSize_, block);
}

// Designs at the oversampled rate because process runs this filter on the 3x buffer.
void Morvel57Preamp::setGain(float position, bool immediate) {
    // The interpolator reads a NaN as 0 and holds its position to 0..1 itself.
    gainEq_.calc(position, oversampledRate_);
    if (immediate) {
        gainEq_.snapGains();
    }
}

void Morvel57Preamp::reset() {
    dcBlocker_.reset();
    gainEq_.reset();
    gainEq_.snapGains();
    antiAlias_.reset();
}

// The stages are passed in signal order: driver 1, driver 2, output tube A, output tube B. The
// drivers rest at 0.640 and 0.868 of their curves (for the first, 2 * -1.61952 / 9 + 1). A and B
// share one stage record and differ in curve and output offset.
Morvel57PowerAmp::Morvel57PowerAmp(int blockSize, float sampleRate)
    : core_(blockSize, Core::Split::splitAfter, OnePoleLag(kDcBlockerHz, sampleRate, 0.0f),
            SymmetricTubeStage(
                stageRecord(tables::morvel57::kStage1CouplingHz, 9.0f, -1.61952f, 2.8179851f, -20.0f, -10.0f, sampleRate, validBlock(blockSize)),
                PiecewiseCubic(tables::kMorvel57TriodeCurveRows, tables::kMorvel57TriodeCurveBreakpoints, 0.944061f,
                               1.0f),
                0.158403f, 3 * validBlock(blockSize)),
            SymmetricTubeStage(
                stageRecord(tables::morvel57::kStage2CouplingHz, 7.0f, -0.46232f, 5.1306748f, -20.0f, -10.0f, sampleRate, validBlock(blockSize)),
                fittedCurve(tables::kMorvel57Driver2Curve), -0.631535f, 3 * validBlock(blockSize)),
            SymmetricTubeStage(
                stageRecord(tables::morvel57::kStage3CouplingHz, 40.0f, -16.4109f, 1.754155f, -20.0f, -10.0f, sampleRate, validBlock(blockSize)),
                fittedCurve(tables::kMorvel57OutputACurve), 0.594016f, 3 * validBlock(blockSize)),
            SymmetricTubeStage(
                stageRecord(tables::morvel57::kStage4CouplingHz, 40.0f, -16.4109f, 1.754155f, -20.0f, -10.0f, sampleRate, validBlock(blockSize)),
                fittedCurve(tables::kMorvel57OutputBCurve), 0.578981f, 3 * validBlock(blockSize))) {}

void Morvel57PowerAmp::setBias(float knob) {
    // A non-finite knob would give a NaN or infinite bias, which the tubes carry into every later
    // sample for good; the last bias stays.
    if (!std::isfinite(knob)) {
        return;
    }
    // Both output tubes get the same knob so the pair stays on one bias; the drivers keep theirs,
    // although their records carry the same -20 and -10 V limits.
    core_.outputA().params().setBiasKnob(knob);
    core_.outputB().params().setBiasKnob(knob);
}

// A level of 4.2426 gives an input gain of 1, and 8.4852 gives 2.
Morvel57::Morvel57(int blockSize, float sampleRate, float level)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), inputGain_(level / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate), dcBlocker_(kDcBlockerHz, sampleRate, 0.0f),
      toneStack_(tables::kMorvel57TonestackTable.data(), blockSize_, sampleRate),
      presence_(tables::kMorvel57PresenceEq, blockSize_, sampleRate), powerSupply_(sampleRate),
      powerAmp_(blockSize_, sampleRate), shelf_(4.44f, 1650.0f, 2.03f, sampleRate),
      lowCut_(-0.01f, 10.0f, 0.85f, sampleRate), presenceCut_(-0.01f, 2150.0f, 0.19f, sampleRate),
      lowPeak_(1.41f, 82.5f, 1.24f, sampleRate), outputFilter_(kOutputFilter, blockSize_, sampleRate),
      powerOut_(static_cast<std::size_t>(blockSize_), 0.0f), sagGains_(static_cast<std::size_t>(blockSize_), 0.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Morvel57::setBass(float value, bool immediate) {
    toneStack_.setControl1(value);
    if (immediate) {
        // Lands the gains of the whole tone stack, so an immediate bass change also ends a glide
        // still running from the middle or treble knob.
        toneStack_.snapGains();
    }
}

void Morvel57::setMid(float value, bool immediate) {
    toneStack_.setControl2(value);
    // The middle knob drives two filters, one before the power amp and one at the very end, so
    // both must be updated together.
    outputFilter_.setControl2(value, immediate);
    if (immediate) {
        toneStack_.snapGains();
        outputFilter_.snapGains();
    }
}

void Morvel57::setTreb(float value, bool immediate) {
    toneStack_.setControl3(value);
    if (immediate) {
        toneStack_.snapGains();
    }
}

void Morvel57::setPresence(float value, bool immediate) {
    // The interpolator reads a NaN as 0 and holds its position to 0..1 itself.
    presence_.calc(value, sampleRate_);
    if (immediate) {
        presence_.snapGains();
    }
}

void Morvel57::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Morvel57::setSag(int value, bool /*immediate*/) {
    powerSupply_.setSag(value);
}

// Both inputs are read in full before either output is written, so the outputs may be the input
// arrays.
void Morvel57::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = (inL[i] * 0.5f + inR[i] * 0.5f) * inputGain_;
    }
    preamp_.process(w);
    dcBlocker_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = presence_.process(toneStack_.processSmoothed(w[i]));
    }
    float* p = powerOut_.data();
    powerAmp_.process(w, p);
    // The sag gains are worked out for the whole block from the power amp's output and then
    // applied to that same block. The result goes back into work_, whose earlier contents are no
    // longer needed.
    powerSupply_.processBlock(p, p + n, sagGains_.data());
    powerSupply_.applyBlock(sagGains_.data(), p, p + n, w);
    shelf_.process(w, w + n, w);
    lowCut_.process(w, w + n, w);
    presenceCut_.process(w, w + n, w);
    lowPeak_.process(w, w + n, w);
    outputFilter_.processBlock(w, w + n, w); // its gains step once per block
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

// Knob settings survive, since snapping lands the gains on their current targets. The work buffers
// need no clearing because process refills them before reading.
void Morvel57::reset() {
    preamp_.reset();
    dcBlocker_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    presence_.reset();
    presence_.snapGains();
    powerSupply_.reset();
    powerAmp_.reset();
    shelf_.reset();
    lowCut_.reset();
    presenceCut_.reset();
    lowPeak_.reset();
    outputFilter_.reset();
    outputFilter_.snapGains();
}
