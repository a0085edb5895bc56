/*
 * Builds and runs the two oversampled halves of a small amplifier, the preamp and the push-pull
 * power amp, each working in place on a base-rate block. Both upsample, filter, pass whole spans
 * through curve stages and decimate again. Filters that sit between two curve stages run sample by
 * sample on local copies of their state, which must be written back after the loop. The outer
 * class only builds the parts and limits the knobs; the caller runs the stages in order over the
 * work buffer.
 */
#include "amp/Kelderan7W3/Kelderan7W3.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/SVStep.h"
#include "tables/fitted/Kelderan7W3StagesCurves.h"

namespace {

using ampstage::validBlock;

// Shared by all four setters, so the stages behind them only ever see a knob from 0 to 1.
float limitKnob(float knob) {
    return ampstage::clampTo(knob, 0.0f, 1.0f);
}

constexpr int kOversampling = 2;
constexpr int kFilterOrder = 12;
constexpr float kBellDb = 3.0f;
// The same bell serves at both rates: doubled inside the preamp and power amp, and at the base
// rate for the output, so each instance must be given the rate it runs at.
constexpr float kBellHz = 14520.0f;
constexpr float kBellQ = 1.0f;
// Each power tube's half after its curve, and what is left of the two rest levels.
const float kHalfGain = std::pow(10.0f, -0.175f);
constexpr float kPushPullOffset = 0.084f;

// A curve of N segments has N + 1 rows, hence the inclusive loop: 33 segments give 34 rows. Going
// from float to double is exact, so the fitted values do not change.
template <int N> std::array<typename CubicSpline<N, double>::Row, N + 1> widened(const tables::FittedSpline<N>& curve) {
    std::array<typename CubicSpline<N, double>::Row, N + 1> rows{};
    for (int r = 0; r <= N; ++r) {
        for (int c = 0; c < 4; ++c) {
            rows[static_cast<std::size_t>(r)][c] = static_cast<double>(curve.rows[r][c]);
        }
    }
    return rows;
}

// The coefficients come from rows but the range from curve, so both must belong to the same curve.
// The types only compare N: rows of one 64-segment curve with the range of another would still
// compile.
template <int N>
CurveStageAD2<N> curveStage(const CurveStageSettings& settings,
                            const std::array<typename CubicSpline<N, double>::Row, N + 1>& rows,
                            const tables::FittedSpline<N>& curve, int blockSize) {
    return CurveStageAD2<N>(settings, rows.data(), static_cast<double>(curve.lo), static_cast<double>(curve.hi),
                            kOversampling, blockSize);
}

// The triodes' bias never moves (attack and release coefficients 1, threshold 1); the power tubes'
// follows grid conduction above 9.66 (6.62 ms attack, 26.47 ms release).
CurveStageSettings triodeSettings(float rate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f, rate, 1.0f, 1.0f);
}
// The rate here is the oversampled one. With a 48 kHz base it is 96,000, where 6.62 ms spans about
// 636 samples; passing the base rate would halve both times in effect.
CurveStageSettings powerSettings(float rate) {
    return CurveStageSettings(9.66f, 0.00662f, 0.02647f, 1.0f, rate, 9.66f, 9.66f);
}

} // namespace

// The widened rows must stay declared before the stages, as each stage is constructed from a
// pointer into them.
Kelderan7W3Preamp::Kelderan7W3Preamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampler_(blockSize_, kOversampling, kFilterOrder),
      work_(static_cast<std::size_t>(blockSize_ * kOversampling)),
      triodeARows_(widened(tables::kKelderan7W3TriodeACurve)), triodeBRows_(widened(tables::kKelderan7W3TriodeBCurve)),
      stage1_(curveStage(triodeSettings(kOversampling * sampleRate), triodeARows_, tables::kKelderan7W3TriodeACurve,
                         blockSize_)),
      bell1_(kBellDb, kBellHz, kBellQ, kOversampling * sampleRate),
      tonestack_(blockSize_ * kOversampling, kOversampling * sampleRate),
      network_(blockSize_ * kOversampling, kOversampling * sampleRate),
      stage2_(curveStage(triodeSettings(kOversampling * sampleRate), triodeBRows_, tables::kKelderan7W3TriodeBCurve,
                         blockSize_)),
      bell2_(kBellDb, kBellHz, kBellQ, kOversampling * sampleRate) {}

// The buffer is read only by the upsampler and written only by the final decimation; everything
// between works in work_ at twice the length.
void Kelderan7W3Preamp::process(float* buffer) {
    const int n = blockSize_ * kOversampling;
    float* w = work_.data();
    sampler_.getUpsampler().upsample(buffer, w, blockSize_, kOversampling);
    // The chain between the resampling filters, over the whole block; the bell, the tone stack
    // (with its high-pass) and the interstage network in one pass, so that their recursions overlap.
    sampler_.getUpFilter()->process(w, w + n, w);
    stage1_.processSpanWide(w, w + n, w);
    // These steps carry the filter state through the loop, so the members they were made from are
    // out of date until the stores below.
    SVStep bell(bell1_);
    SVStep highPass(tonestack_.getHighPass());
    for (int i = 0; i < n; ++i) {
        // Reads from the inside out: bell, then tone stack with its high-pass, then interstage
        // network.
        w[i] = network_.processSample(tonestack_.processSample(bell(w[i]), highPass));
    }
    // Without these stores the next block would start from the state before this one and break the
    // waveform at the block boundary.
    bell.store(bell1_);
    highPass.store(tonestack_.getHighPass());
    stage2_.processSpanWide(w, w + n, w);
    bell2_.processInPlace(w, n);
    sampler_.getDownFilter()->process(w, w + n, w);
    sampler_.getDownsampler().downsample(w, buffer, blockSize_, kOversampling);
}

// The tremolo runs inside the oversampled loop and gets the doubled length and rate, while the DC
// blocker follows decimation and gets the base rate.
Kelderan7W3PowerAmp::Kelderan7W3PowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampler_(blockSize_, kOversampling, kFilterOrder),
      tremoloBuffer_(static_cast<std::size_t>(blockSize_ * kOversampling)),
      a_(static_cast<std::size_t>(blockSize_ * kOversampling)),
      b_(static_cast<std::size_t>(blockSize_ * kOversampling)), phaseARows_(widened(tables::kKelderan7W3PhaseACurve)),
      phaseBRows_(widened(tables::kKelderan7W3PhaseBCurve)), powerARows_(widened(tables::kKelderan7W3PowerACurve)),
      powerBRows_(widened(tables::kKelderan7W3PowerBCurve)),
      phaseA_(curveStage(triodeSettings(kOversampling * sampleRate), phaseARows_, tables::kKelderan7W3PhaseACurve,
                         blockSize_)),
      bellA_(kBellDb, kBellHz, kBellQ, kOversampling * sampleRate),
      phaseB_(curveStage(triodeSettings(kOversampling * sampleRate), phaseBRows_, tables::kKelderan7W3PhaseBCurve,
                         blockSize_)),
      bellB_(kBellDb, kBellHz, kBellQ, kOversampling * sampleRate),
      powerA_(curveStage(powerSettings(kOversampling * sampleRate), powerARows_, tables::kKelderan7W3PowerACurve,
                         blockSize_)),
      powerB_(curveStage(powerSettings(kOversampling * sampleRate), powerBRows_, tables::kKelderan7W3PowerBCurve,
                         blockSize_)),
      dcBlocker_(5.0f, sampleRate, 0.0f), tremolo_(blockSize_ * kOversampling, kOversampling * sampleRate) {
    // Start every stage from a rest input of 0 (the power tubes' bias stays 0).
    phaseA_.processSample(0.0f);
    phaseB_.processSample(0.0f);
    // The results are dropped; the calls matter for the state they leave. The power tubes use the
    // biased variant here because process() does too.
    powerA_.processSampleBiased(0.0f);
    powerB_.processSampleBiased(0.0f);
}

void Kelderan7W3PowerAmp::process(float* buffer) {
    const int n = blockSize_ * kOversampling;
    float* a = a_.data();
    float* b = b_.data();
    float* t = tremoloBuffer_.data();
    // The tremolo's rate and intensity are taken once a block; then the halves run between the
    // resampling filters over the whole block, the tremolo's control signal and both bells in one
    // pass so that their recursions overlap.
    tremolo_.start();
    sampler_.getUpsampler().upsample(buffer, a, blockSize_, kOversampling);
    sampler_.getUpFilter()->process(a, a + n, a);
    float* half = b;
    float* control = t;
    // Has to happen before the first phase stage, which overwrites a in place: both halves need
    // the same unshaped drive.
    std::copy(a, a + n, half);

    phaseA_.processSpanWide(a, a + n, a);
    phaseB_.processSpanWide(half, half + n, half);
    SVStep stepA(bellA_);
    SVStep stepB(bellB_);
    for (int i = 0; i < n; ++i) {
        // One step per oversampled sample, shared by both halves. A second call for the other half
        // would advance the tremolo twice and give the tubes different control values.
        const float c = tremolo_.step();
        // Kept so that getTremoloBuffer() can show the signal until the next block replaces it.
        control[i] = c;
        a[i] = stepA(a[i]) + c;
        half[i] = stepB(half[i]) + c;
    }
    stepA.store(bellA_);
    stepB.store(bellB_);
    powerA_.processSpanBiasedWide(a, a + n, a);
    powerB_.processSpanBiasedWide(half, half + n, half);

    for (int i = 0; i < n; ++i) {
        // The halves are added, not subtracted, because their curves already have opposite
        // polarity. With 0.5 and 0.3 the result is 0.8 x 0.6683 + 0.084, about 0.619.
        a[i] = a[i] * kHalfGain + half[i] * kHalfGain + kPushPullOffset;
    }
    sampler_.getDownFilter()->process(a, a + n, a);
    sampler_.getDownsampler().downsample(a, buffer, blockSize_, kOversampling);
    // Runs on the decimated block and takes out whatever constant part the offset above leaves.
    dcBlocker_.processHighPass(buffer, buffer + blockSize_, buffer);
}

// The output bell and shelf are built for the base rate, since they follow the power amp's
// decimation.
Kelderan7W3::Kelderan7W3(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), work_(static_cast<std::size_t>(blockSize_)),
      preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate), bell_(kBellDb, kBellHz, kBellQ, sampleRate),
      lowShelf_(-0.75f, 90.0f, 0.707f, sampleRate) {}

// A value of 1.3 is limited to 1 and comes back as 10 on the panel scale; 0.5 comes back as 5.5.
float Kelderan7W3::setVolume(float value, bool immediate) {
    return preamp_.setVolume(limitKnob(value), immediate);
}

float Kelderan7W3::setTone(float value, bool immediate) {
    return preamp_.setTone(limitKnob(value), immediate);
}

float Kelderan7W3::setSpeed(float value, bool immediate) {
    return powerAmp_.setSpeed(limitKnob(value), immediate);
}

float Kelderan7W3::setIntensity(float value, bool immediate) {
    return powerAmp_.setIntensity(limitKnob(value), immediate);
}
