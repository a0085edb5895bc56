#include "dist/SwordFuzz/SwordFuzz.h"

#include <algorithm>
#include <cmath>

#include "dist/common/DriveControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "tables/EndpointList.h"
#include "tables/SwordFuzzTables.h"
#include "tables/fitted/SwordFuzzCurves.h"

namespace {

constexpr int kFactor = 8;
constexpr int kFilterChoice = 10;
constexpr float kMinDrive = 100.0f;
constexpr float kDriveRange = 1975.0f;
constexpr float kSquelchPerKnob = 0.06f;
// The clipper's input before the drive is taken as the texture and squelch give it (a texture of
// 1e9 drives the sloped lower rail a thousand times harder than one of 1e6), held only where the
// oversampling filters would overflow: their states reach some 85 times their input, so an input
// from about 4e36 on (or an infinite blend of a texture near the largest float) would leave an
// infinity in them for good. 1e35 leaves them a factor of 40. inf - inf, a NaN, is taken as 0.
constexpr float kClipperInputLimit = 1e35f;
// The driven sample is held before the curve where its rows stop giving numbers. Past the curve's
// domain its rows go on (the lower one with its slight slope, -8.5e8 at the hold), but every row is a
// cubic in the input, evaluated in float as x x x times the row's cubic coefficient: from the next
// float up, 6.98146357e12, that cube is an infinity, and an infinity times the outer rows' zero
// coefficient is not a number, which the oversampling filters would then hold for good. So the hold
// is the largest float whose cube is finite. The knobs' own range never comes near: a drive of 2075
// takes the curve past its domain (2.5) from an input of about 0.0012.
constexpr float kCurveInputLimit = 6.98146305e12f;

CubicSpline<256, float> clipCurve() {
    const auto& c = tables::kSwordFuzzClipCurve;
    return CubicSpline<256, float>(c.rows, c.scale, c.lo, c.hi);
}

} // namespace

// A negative block size is held at 0 (a block of nothing), as it would size the buffers below and
// index them out of range.
SwordFuzz::SwordFuzz(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), monoBuffer(drive_controls::lengthOf(blockSize), 0.0f),
      oversamplingFactor(kFactor), filterChoice(kFilterChoice), oversampledLength(this->blockSize * kFactor),
      mainOversampler(this->blockSize, oversamplingFactor, filterChoice),
      mainBlock(drive_controls::lengthOf(blockSize), 0.0f),
      mainOversampled(drive_controls::lengthOf(oversampledLength), 0.0f),
      mainDecimated(drive_controls::lengthOf(blockSize), 0.0f),
      mainSpare(drive_controls::lengthOf(oversampledLength), 0.0f),
      referenceOversampler(this->blockSize, oversamplingFactor, filterChoice),
      referenceBlock(drive_controls::lengthOf(blockSize), 0.0f),
      referenceOversampled(drive_controls::lengthOf(oversampledLength), 0.0f),
      referenceDecimated(drive_controls::lengthOf(blockSize), 0.0f),
      referenceSpare(drive_controls::lengthOf(oversampledLength), 0.0f),
      texture(drive_controls::blockRate(blockSize, sampleRate)), fuzz(drive_controls::blockRate(blockSize, sampleRate)),
      level(drive_controls::blockRate(blockSize, sampleRate)),
      squelch(drive_controls::blockRate(blockSize, sampleRate)),
      weightHighPassFreq(drive_controls::blockRate(blockSize, sampleRate)),
      weightHighPassQ(0.7f, TimeConstantSec{0.01f}, drive_controls::blockRate(blockSize, sampleRate)),
      weightShelfGain(drive_controls::blockRate(blockSize, sampleRate)),
      sharpnessFreq(drive_controls::blockRate(blockSize, sampleRate)),
      sharpnessShelfGain(drive_controls::blockRate(blockSize, sampleRate)),
      weightHighPass(0.0f, 1000.0f, 1.15f, sampleRate), weightShelf(0.0f, 294.0f, kShelfQ, sampleRate),
      sharpnessLowPass(0.0f, 18000.0f, 0.4f, sampleRate), sharpnessShelf(0.0f, 3500.0f, kShelfQ, sampleRate),
      outputHighPass(0.0f, 10.0f, 0.7f, sampleRate), rectifierHighPass(0.0f, 11.0f, 0.7f, sampleRate),
      referenceWeightHighPass(0.0f, 1000.0f, 1.15f, sampleRate),
      referenceRectifierHighPass(0.0f, 11.0f, 0.7f, sampleRate), fuzzTaper(20.0f), mainCurve(clipCurve()),
      referenceCurve(clipCurve()) {
    weightHighPassFreqTaper.init(tables::endpoints(tables::kSwordFuzzWeightHpfFreqTaper));
    weightHighPassQTaper.init(tables::endpoints(tables::kSwordFuzzWeightHpfQTaper));
    weightShelfTaper.init(tables::endpoints(tables::kSwordFuzzWeightShelfGainTaper));
    sharpnessFreqTaper.init(tables::endpoints(tables::kSwordFuzzSharpnessLpfFreqTaper));
    sharpnessShelfTaper.init(tables::endpoints(tables::kSwordFuzzSharpnessShelfGainTaper));
}

// Fuzz, level, squelch and texture go on as they come, outside 0..1 too (a NaN or an infinity, which
// would stay in a smoother for good, as the nearer end of 0..1). A fuzz whose drive 20^v overflows
// (v above about 29.6) is ignored: an infinite drive times a silent sample is not a number.
void SwordFuzz::setFuzz(float knob, bool immediate) {
    const float drive = kMinDrive + kDriveRange * fuzzTaper.calc(drive_controls::finiteKnob(knob));
    if (std::isfinite(drive)) {
        fuzz.setTarget(drive, immediate);
    }
}

void SwordFuzz::setLevel(float knob, bool immediate) {
    level.setTarget(0.5f * drive_controls::finiteKnob(knob), immediate);
}

// Weight and Sharpness go to their tapers as they come: the lookup clamps the knob to 0..1 (a NaN
// lands at 0, an infinity at the nearer end), so the results are always finite.
void SwordFuzz::setSharpness(float knob, bool immediate) {
    sharpnessFreq.setTarget(sharpnessFreqTaper.calc(knob), immediate);
    sharpnessShelfGain.setTarget(sharpnessShelfTaper.calc(knob), immediate);
}

void SwordFuzz::setSquelch(float knob, bool immediate) {
    squelch.setTarget(kSquelchPerKnob * drive_controls::finiteKnob(knob), immediate);
}

void SwordFuzz::setTexture(float knob, bool immediate) {
    texture.setTarget(drive_controls::finiteKnob(knob), immediate);
}

void SwordFuzz::setWeight(float knob, bool immediate) {
    weightHighPassFreq.setTarget(weightHighPassFreqTaper.calc(knob), immediate);
    weightHighPassQ.setTarget(weightHighPassQTaper.calc(knob), immediate);
    weightShelfGain.setTarget(weightShelfTaper.calc(knob), immediate);
}

void SwordFuzz::process(float* inL, float* inR, float* outL, float* outR) {
    float* mono = monoBuffer.data();
    for (int i = 0; i < blockSize; ++i) {
        mono[i] = (inL[i] + inR[i]) * 0.5f;
    }
    process(mono, outL);
    std::copy(outL, outL + blockSize, outR);
}

void SwordFuzz::process(const float* in, float* out) {
    const int n = blockSize;
    const float t = texture.process();
    const float d = fuzz.process();
    const float l = level.process();
    const float u = squelch.process();
    squelchOffset = u;
    weightHighPass.setFreq(weightHighPassFreq.process());
    weightHighPass.setQ(weightHighPassQ.process());
    weightShelf.setGainDB(weightShelfGain.process());
    sharpnessLowPass.setFreq(sharpnessFreq.process());
    sharpnessShelf.setGainDB(sharpnessShelfGain.process());

    float* main = mainBlock.data();
    float* reference = referenceBlock.data();
    weightHighPass.process(in, in + n, main);
    // The rectified copy through its high-pass as one block (the filter's input does not depend on
    // its output), then the blend. It runs in the main path's decimated block, which is free until
    // the decimation below fills it.
    float* rectified = mainDecimated.data();
    for (int i = 0; i < n; ++i) {
        rectified[i] = std::fabs(main[i]);
    }
    rectifierHighPass.processInPlace(rectified, n);
    for (int i = 0; i < n; ++i) {
        const float blended = t * rectified[i] + (1.0f - t) * main[i] - u;
        main[i] = blended == blended ? std::clamp(blended, -kClipperInputLimit, kClipperInputLimit) : 0.0f;
        reference[i] = std::clamp(-u, -kClipperInputLimit, kClipperInputLimit);
    }

    // The main and reference paths through their oversamplers side by side: four cascades a pass.
    const auto clip = [&](CubicSpline<256, float>& curve) {
        return [&curve, d](float* chunk, int count) {
            // std::clamp's two selects, written so that the loop runs in vector lanes.
            for (int i = 0; i < count; ++i) {
                const float y = d * chunk[i];
                const float low = y < -kCurveInputLimit ? -kCurveInputLimit : y;
                chunk[i] = kCurveInputLimit < low ? kCurveInputLimit : low;
            }
            curve.calcBlockWide(chunk, chunk, count);
        };
    };
    float* mainUp = mainOversampled.data();
    float* referenceUp = referenceOversampled.data();
    mainOversampler.getUpsampler().upsample(main, mainUp, n, kFactor);
    referenceOversampler.getUpsampler().upsample(reference, referenceUp, n, kFactor);
    // Each sampler's up filter over the whole block, its curve, then its down filter give the same
    // bits at 5.2 % more instructions a block (466,500 against 443,700 at 512 samples, callgrind),
    // so the shared pass stays.
    UpDownSampler::filterAroundTwo(mainOversampler, mainUp, clip(mainCurve), referenceOversampler, referenceUp,
                                   clip(referenceCurve), oversampledLength);
    float* mainDown = mainDecimated.data();
    float* referenceDown = referenceDecimated.data();
    mainOversampler.getDownsampler().downsample(mainUp, mainDown, n, kFactor);
    referenceOversampler.getDownsampler().downsample(referenceUp, referenceDown, n, kFactor);

    for (int i = 0; i < n; ++i) {
        out[i] = mainDown[i] - referenceDown[i];
    }
    // The four output filters in series, side by side in skewed lanes (the same as in turn).
    processSVChain<4>({&sharpnessShelf, &sharpnessLowPass, &weightShelf, &outputHighPass}, out, n);
    drive_controls::scaleBlock(out, n, l);
}
