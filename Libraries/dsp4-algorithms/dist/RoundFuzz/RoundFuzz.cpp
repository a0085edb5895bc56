#include "dist/RoundFuzz/RoundFuzz.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/TransistorFuzzTables.h"

namespace {

constexpr const char* kTag = "RUVO_VariFuzz";
constexpr int kFactor = 3;
constexpr float kInputReference = 4.2426f;

} // namespace

RoundFuzz::RoundFuzz(int blockSize, float sampleRate) : RoundFuzz(blockSize, sampleRate, kInputReference) {}

RoundFuzz::RoundFuzz(int blockSize, float sampleRate, float inputReference)
    : inputScale(inputReference / kInputReference), sampleRate(sampleRate),
      blockSize(static_cast<float>(std::max(blockSize, 0))), inputHighPass(10.0f, sampleRate, 0.0f),
      interStageLowPass(1810.0f, kFactor * sampleRate), outputHighPass(83.0f, sampleRate, 0.0f),
      outputLowPass(15000.0f, sampleRate),
      stage1(tables::kTransistorFuzzStage1Lower, tables::kTransistorFuzzStage1Upper,
             tables::kTransistorFuzzStage1Breakpoints, tables::kTransistorFuzzStage1Rows, 1.0f,
             std::max(blockSize, 0) * kFactor),
      stage2(tables::kTransistorFuzzStage2Lower, tables::kTransistorFuzzStage2Upper,
             tables::kTransistorFuzzStage2Breakpoints, tables::kTransistorFuzzStage2Rows, 1.0f,
             std::max(blockSize, 0) * kFactor),
      gain(drive_controls::blockRate(blockSize, sampleRate)), level(drive_controls::blockRate(blockSize, sampleRate)),
      work(drive_controls::lengthOf(blockSize), 0.0f),
      oversampled(drive_controls::lengthOf(std::max(blockSize, 0) * kFactor), 0.0f) {
    gain.setImmediate(0.3f);
    level.setImmediate(0.3f);
    setSourceImpedance(0.1f);
}

// Gain and level take a NaN knob as 0: the hold to 0..1 lets it through, and the knob is the
// smoother's target as it stands, where a NaN would stay for good.
void RoundFuzz::setGain(float knob, bool immediate) {
    vlx::VelmarLogger::log(kTag, "gain is = %f", static_cast<double>(knob));
    gain.setTarget(drive_controls::cleanKnob(knob), immediate);
}

void RoundFuzz::setLevel(float knob, bool immediate) {
    level.setTarget(drive_controls::cleanKnob(knob), immediate);
}

// A NaN passes the hold unchanged and would make the source gain, and every later sample, NaN: it
// reads as the lowest setting.
void RoundFuzz::setSourceImpedance(float setting) {
    const float s = setting == setting ? std::clamp(setting, 0.1f, 1.0f) : 0.1f;
    sourceGain = 1.0f / (std::pow(s, 0.8293268f) * 2.0572581f + 0.9062141f);
    vlx::VelmarLogger::log(kTag, "Src Impedance Gain, %f", static_cast<double>(sourceGain));
}

void RoundFuzz::reset() {
    inputHighPass.reset();
    interStageLowPass.reset();
    outputHighPass.reset();
    outputLowPass.reset();
    antiImaging.reset();
    antiAliasing.reset();
    gain.setImmediate(gain.getTarget());
    level.setImmediate(level.getTarget());
}

void RoundFuzz::process(const float* begin, const float* end, float* out) {
    const float* in = begin;
    const int n = static_cast<int>(std::min<std::ptrdiff_t>(end - begin, static_cast<std::ptrdiff_t>(blockSize)));
    const int length = n * kFactor;
    const float g = gain.process();
    const float l = level.process();
    // The follower's coefficients, exp(-1/(fs x 0.002)) and exp(-1/(fs x 0.0021)), once a block.
    const float attack = std::exp(-1.0f / (sampleRate * kBiasAttackSeconds));
    const float release = std::exp(-1.0f / (sampleRate * kBiasReleaseSeconds));
    float* w = work.data();
    inputHighPass.processHighPass(in, in + n, w);
    drive_controls::scaleBlock(w, n, inputScale * sourceGain);
    float* os = oversampled.data();
    upsample3x(w, w + n, os);
    // The follower, the curves and the inter-stage low-pass treat their samples one after another,
    // so they run chunk by chunk between the two cascades' shared pass, each stage over the whole
    // chunk in turn: every stage sees its samples in order, as over the whole block. Each curve
    // stage copies the chunk into its work buffer first, so it may run in place.
    // The two cascades as passes of their own over the whole block give the same bits at 11 % more
    // instructions a block (155,200 against 139,700 at 512 samples, callgrind), so the shared pass
    // stays.
    UpDownSampler::filterAround(antiImaging, antiAliasing, os, length,
                                [this, g, attack, release](float* chunk, int samples) {
                                    float* const end = chunk + samples;
                                    float e = envelope;
                                    for (int i = 0; i < samples; ++i) {
                                        const float x = chunk[i];
                                        const float magnitude = std::fabs(x);
                                        const float e1 = e * (1.0f - attack) + magnitude * attack;
                                        const float e2 = e * (1.0f - release) + magnitude * release;
                                        e = std::max(e1, e2);
                                        chunk[i] = x + firstStageBias - e * kBiasDepth;
                                    }
                                    envelope = e;
                                    stage1.process(chunk, end, chunk);
                                    interStageLowPass.processBlock(chunk, end, chunk);
                                    for (int i = 0; i < samples; ++i) {
                                        chunk[i] *= g;
                                    }
                                    for (int i = 0; i < samples; ++i) {
                                        chunk[i] += secondStageOffset;
                                    }
                                    stage2.process(chunk, end, chunk);
                                });
    downsample3x(os, os + length, w);
    outputHighPass.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] *= kOutputScale;
    }
    outputLowPass.processBlock(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        out[i] = l * w[i];
    }
}
