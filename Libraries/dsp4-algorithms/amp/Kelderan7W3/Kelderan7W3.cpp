#include "amp/Kelderan7W3/Kelderan7W3.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/SVStep.h"
#include "tables/fitted/Kelderan7W3StagesCurves.h"

namespace {

using ampstage::validBlock;

float limitKnob(float knob) {
    return ampstage::clampTo(knob, 0.0f, 1.0f);
}

constexpr int kOversampling = 2;
constexpr int kFilterOrder = 12;
constexpr float kBellDb = 3.0f;
constexpr float kBellHz = 14520.0f;
constexpr float kBellQ = 1.0f;
// Each power tube's half after its curve, and what is left of the two rest levels.
const float kHalfGain = std::pow(10.0f, -0.175f);
constexpr float kPushPullOffset = 0.084f;

template <int N> std::array<typename CubicSpline<N, double>::Row, N + 1> widened(const tables::FittedSpline<N>& curve) {
    std::array<typename CubicSpline<N, double>::Row, N + 1> rows{};
    for (int r = 0; r <= N; ++r) {
        for (int c = 0; c < 4; ++c) {
            rows[static_cast<std::size_t>(r)][c] = static_cast<double>(curve.rows[r][c]);
        }
    }
    return rows;
}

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
CurveStageSettings powerSettings(float rate) {
    return CurveStageSettings(9.66f, 0.00662f, 0.02647f, 1.0f, rate, 9.66f, 9.66f);
}

} // namespace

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

void Kelderan7W3Preamp::process(float* buffer) {
    const int n = blockSize_ * kOversampling;
    float* w = work_.data();
    sampler_.getUpsampler().upsample(buffer, w, blockSize_, kOversampling);
    // Every stage treats its samples one after another, so the chain runs chunk by chunk between
    // the resampling filters; the bell, the tone stack (with its high-pass) and the interstage
    // network in one pass, so that their recursions overlap.
    sampler_.filterAround(w, n, [this](float* chunk, int count) {
        stage1_.processSpanWide(chunk, chunk + count, chunk);
        SVStep bell(bell1_);
        SVStep highPass(tonestack_.getHighPass());
        for (int i = 0; i < count; ++i) {
            chunk[i] = network_.processSample(tonestack_.processSample(bell(chunk[i]), highPass));
        }
        bell.store(bell1_);
        highPass.store(tonestack_.getHighPass());
        stage2_.processSpanWide(chunk, chunk + count, chunk);
        bell2_.processInPlace(chunk, count);
    });
    sampler_.getDownsampler().downsample(w, buffer, blockSize_, kOversampling);
}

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
    powerA_.processSampleBiased(0.0f);
    powerB_.processSampleBiased(0.0f);
}

void Kelderan7W3PowerAmp::process(float* buffer) {
    const int n = blockSize_ * kOversampling;
    float* a = a_.data();
    float* b = b_.data();
    float* t = tremoloBuffer_.data();
    // The tremolo's rate and intensity are taken once a block; then the halves run chunk by chunk
    // between the resampling filters, the tremolo's control signal and both bells in one pass so
    // that their recursions overlap.
    tremolo_.start();
    sampler_.getUpsampler().upsample(buffer, a, blockSize_, kOversampling);
    sampler_.filterAround(a, n, [this, a, b, t](float* chunk, int count) {
        const std::ptrdiff_t offset = chunk - a;
        float* half = b + offset;
        float* control = t + offset;
        std::copy(chunk, chunk + count, half);

        phaseA_.processSpanWide(chunk, chunk + count, chunk);
        phaseB_.processSpanWide(half, half + count, half);
        SVStep stepA(bellA_);
        SVStep stepB(bellB_);
        for (int i = 0; i < count; ++i) {
            const float c = tremolo_.step();
            control[i] = c;
            chunk[i] = stepA(chunk[i]) + c;
            half[i] = stepB(half[i]) + c;
        }
        stepA.store(bellA_);
        stepB.store(bellB_);
        powerA_.processSpanBiasedWide(chunk, chunk + count, chunk);
        powerB_.processSpanBiasedWide(half, half + count, half);

        for (int i = 0; i < count; ++i) {
            chunk[i] = chunk[i] * kHalfGain + half[i] * kHalfGain + kPushPullOffset;
        }
    });
    sampler_.getDownsampler().downsample(a, buffer, blockSize_, kOversampling);
    dcBlocker_.processHighPass(buffer, buffer + blockSize_, buffer);
}

Kelderan7W3::Kelderan7W3(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), work_(static_cast<std::size_t>(blockSize_)),
      preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate), bell_(kBellDb, kBellHz, kBellQ, sampleRate),
      lowShelf_(-0.75f, 90.0f, 0.707f, sampleRate) {}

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
