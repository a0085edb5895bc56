#include "dist/VariFuzz/VariFuzz.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/TransistorFuzzTables.h"
#include "tables/fitted/VariFuzzCurves.h"

namespace {

constexpr const char* kTag = "RUVO_VariFuzz";
constexpr int kFactor = 3;
constexpr float kInputReference = 4.2426f;
using varifuzz::kOutputScale;
constexpr float kInputCorners[] = {3948.0f, 1874.0f, 567.0f, 274.0f, 154.5f};
constexpr float kFallbackCorner = 10.0f;

// A negative block size is built as an empty block (its buffers one sample long), so that no
// buffer length turns negative.
int blockOf(int blockSize) {
    return std::max(blockSize, 0);
}

template <typename T, std::size_t N> std::array<T, N> arrayOf(const T (&values)[N]) {
    std::array<T, N> out{};
    std::copy(values, values + N, out.begin());
    return out;
}

const auto& kStage1 = tables::kVariFuzzStage1Curve;

} // namespace

VariFuzz::VariFuzz(int blockSize, float sampleRate) : VariFuzz(blockSize, sampleRate, 1.0f) {}

VariFuzz::VariFuzz(int blockSize, float sampleRate, float inputLevel)
    : inputScale(inputLevel / kInputReference), blockSize(blockOf(blockSize)), sampleRate(sampleRate),
      inputFilter(kFallbackCorner, sampleRate, 0.0f), trebleCut(varifuzz::kTrebleCutHz, kFactor * sampleRate),
      outputHighPass(83.0f, sampleRate, 0.0f), outputLowPass(15000.0f, sampleRate),
      stage1(kStage1.lo, kStage1.hi,
             {kStage1.breakpoints[0], kStage1.breakpoints[1], kStage1.breakpoints[2], kStage1.breakpoints[3],
              kStage1.breakpoints[4], kStage1.breakpoints[5], kStage1.breakpoints[6]},
             {arrayOf(kStage1.rows[0]), arrayOf(kStage1.rows[1]), arrayOf(kStage1.rows[2]), arrayOf(kStage1.rows[3]),
              arrayOf(kStage1.rows[4]), arrayOf(kStage1.rows[5]), arrayOf(kStage1.rows[6]), arrayOf(kStage1.rows[7])},
             kStage1.scale, blockOf(blockSize) * kFactor),
      stage2(varifuzz::kStage2Lower, varifuzz::kStage2Upper, tables::kTransistorFuzzStage2Breakpoints,
             tables::kTransistorFuzzStage2Rows, 1.0f, blockOf(blockSize) * kFactor),
      gainSmoother(drive_controls::blockRate(blockSize, sampleRate)),
      levelSmoother(drive_controls::blockRate(blockSize, sampleRate)),
      baseBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      upBuffer(drive_controls::lengthOf(blockOf(blockSize) * kFactor), 0.0f),
      monoBuffer(drive_controls::lengthOf(blockSize), 0.0f), gainTaper("t10"), levelTaper("t30") {
    vlx::VelmarLogger::log(kTag, "made it constructor....");
    setSourceImpedance(0.1f);
    gainSmoother.setImmediate(0.3f);
    levelSmoother.setImmediate(0.3f);
}

// Gain and level take a NaN knob as 0: the hold to 0..1 lets it through, the "t10" and "t30"
// tapers give NaN for it, and that would stay in the gain or level smoother for good.
void VariFuzz::setGain(float knob, bool immediate) {
    const float value = gainTaper.calc(drive_controls::cleanKnob(knob));
    vlx::VelmarLogger::log(kTag, "gain is = %f", static_cast<double>(value));
    gainSmoother.setTarget(value, immediate);
}

void VariFuzz::setLevel(float knob, bool immediate) {
    levelSmoother.setTarget(levelTaper.calc(drive_controls::cleanKnob(knob)), immediate);
}

void VariFuzz::setInputFilterMode(int mode) {
    inputFilter.setFreq(mode >= 0 && mode < 5 ? kInputCorners[mode] : kFallbackCorner);
}

// A NaN setting is taken as 0.1, the construction setting: the hold to 0.1..1 lets it through, and
// the gain it gives would leave every later output not a number.
void VariFuzz::setSourceImpedance(float setting) {
    const float x = setting == setting ? std::min(std::max(setting, 0.1f), 1.0f) : 0.1f;
    sourceImpedanceGain = 1.0f / (std::pow(x, 0.8293268f) * 2.0572581f + 0.9062141f);
    vlx::VelmarLogger::log(kTag, "Src Impedance Gain, %f", static_cast<double>(sourceImpedanceGain));
}

void VariFuzz::reset() {
    inputFilter.reset();
    trebleCut.reset();
    outputHighPass.reset();
    outputLowPass.reset();
    upFilter.reset();
    downFilter.reset();
    gainSmoother.setImmediate(gainSmoother.getTarget());
    levelSmoother.setImmediate(levelSmoother.getTarget());
}

// A range longer than the construction block runs in pieces of that size: the buffers hold one
// block, and a longer range would run past them.
void VariFuzz::process(const float* first, const float* last, float* out) {
    drive_controls::inPieces(first, last, out, blockSize,
                             [this](const float* in, float* o, int count) { processBlock(in, o, count); });
}

void VariFuzz::processBlock(const float* in, float* out, int count) {
    const int n = std::min(count, blockSize);
    const int length = n * kFactor;
    const float gain = gainSmoother.process();
    const float level = levelSmoother.process();
    // The follower's coefficients from the base rate, although it runs at three times the rate.
    const float p = std::exp(-1.0f / (VariFuzz::kBiasAttackSeconds * sampleRate));
    const float q = std::exp(-1.0f / (VariFuzz::kBiasReleaseSeconds * sampleRate));
    float* base = baseBuffer.data();
    inputFilter.processHighPass(in, in + n, base);
    // The trim times the source gain, formed first, then one multiply a sample (see VariFuzz.h).
    drive_controls::scaleBlock(base, n, inputScale * sourceImpedanceGain);
    float* up = upBuffer.data();
    upsample3x(base, base + n, up);
    // The follower, the curves and the treble cut treat their samples one after another, so they run
    // chunk by chunk between the up and down filters' shared pass (the same values as the up filter
    // over the whole block, then these steps, then the down filter, which as passes of their own
    // cost 12 % more instructions a block: 156,000 against 139,700 at 512 samples, callgrind).
    const float bias1 = stage1Bias;
    const float bias2 = stage2Bias;
    // Each stage runs over the whole chunk in turn, the curves through their own scratch blocks
    // (processCopy), so they may run in place.
    const auto stages = [this, gain, p, q, bias1, bias2](float* chunk, int samples) {
        float* const end = chunk + samples;
        float e = envelope;
        for (int i = 0; i < samples; ++i) {
            const float x = chunk[i];
            const float magnitude = std::fabs(x);
            const float e1 = e * (1.0f - p) + magnitude * p;
            const float e2 = e * (1.0f - q) + magnitude * q;
            e = std::max(e1, e2);
            chunk[i] = x + bias1 - e * VariFuzz::kBiasDepth;
        }
        envelope = e;
        stage1.processCopy(chunk, end, chunk);
        trebleCut.processBlock(chunk, end, chunk);
        for (int i = 0; i < samples; ++i) {
            chunk[i] *= gain;
        }
        for (int i = 0; i < samples; ++i) {
            chunk[i] += bias2;
        }
        stage2.processCopy(chunk, end, chunk);
    };
    UpDownSampler::filterAround(upFilter, downFilter, up, length, stages);
    downsample3x(up, up + length, base);
    outputHighPass.processHighPass(base, base + n, base);
    for (int i = 0; i < n; ++i) {
        base[i] *= kOutputScale;
    }
    outputLowPass.processBlock(base, base + n, base);
    for (int i = 0; i < n; ++i) {
        out[i] = level * base[i];
    }
}
