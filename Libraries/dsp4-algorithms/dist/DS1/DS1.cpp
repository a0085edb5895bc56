#include "dist/DS1/DS1.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SamplePipeline.h"
#include "dsp4-math/SVStep.h"
#include "tables/fitted/DS1Curves.h"

using drive_controls::blockRate;
using drive_controls::lengthOf;

namespace {

constexpr float kRailOffset = DS1::kRailOffset;
// Oversampled samples a part of the core's pipelined pass.
constexpr int kCorePart = 32;

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// The curves after each of the core's recursions, eight values a vector over a part in place.
// The booster's transistor, its trim, then the op-amp's rails scaled by the drive.
DSP4_ALWAYS_INLINE inline void boosterAndRails(const PiecewiseCubic& booster, float boosterTrim,
                                               const PiecewiseCubic& rails, float* span, int m, float drive) {
    booster.calcBlockWide(span, span, m);
    for (int i = 0; i < m; ++i) {
        span[i] = span[i] * boosterTrim;
    }
    rails.calcBlockWide(span, span, m);
    for (int i = 0; i < m; ++i) {
        span[i] = (span[i] + kRailOffset) * drive;
    }
}

// The rails again after the core's filters.
DSP4_ALWAYS_INLINE inline void coreRails(const PiecewiseCubic& rails, float* span, int m) {
    rails.calcBlockWide(span, span, m);
    for (int i = 0; i < m; ++i) {
        span[i] = span[i] + kRailOffset;
    }
}

// The clipping diodes and their trim.
DSP4_ALWAYS_INLINE inline void diodes(const PiecewiseCubic& diode, float trim, float* span, int m) {
    diode.calcBlockWide(span, span, m);
    for (int i = 0; i < m; ++i) {
        span[i] = span[i] * trim;
    }
}

} // namespace

DS1ToneLevelPrototype ds1ToneLevelPrototype(double t, double l) {
    // The squares are taken first, then scaled: c·(t·t), not (c·t)·t.
    const double lift = 10.1 + l;
    const double t2 = t * t;
    const double l2 = l * l;
    return {{2.68e7 * l - 2e7 * t * l, 5306.4 * l - 968.0 * t * l, 2.03456 * t * l},
            {lift * (3.8212e6 + 3.56e5 * t - 4e5 * t2) - 3.58e6 * l2,
             lift * (3163.334496 + 551.9024 * t - 458.56 * t2) - 3115.912 * l2,
             0.47422496 * (lift - l2 + 2.02 * t + 0.2 * t * l) - 0.0844448 * t2 * lift}};
}

// A negative block size is taken as 0 (no samples), not used as a count.
DS1ToneLevel::DS1ToneLevel(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate), k(2.0 * static_cast<double>(this->sampleRate)),
      k2(k * k), tone(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      level(0.5f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)) {}

void DS1ToneLevel::apply(SmoothedValue& smoother, float position, bool clear, bool jump) {
    if (clear || jump) {
        smoother.setImmediate(position);
    } else {
        smoother.setTarget(position);
    }
    if (clear) {
        clearHistory();
    }
}

void DS1ToneLevel::clearHistory() {
    x1 = 0.0;
    x2 = 0.0;
    y1 = 0.0;
    y2 = 0.0;
}

void DS1ToneLevel::setTone(float position, bool clear, bool jump) {
    apply(tone, position, clear, jump);
}

void DS1ToneLevel::setLevel(float position, bool clear, bool jump) {
    apply(level, position, clear, jump);
}

void DS1ToneLevel::process(float* block) {
    const double t = tone.process();
    const double l = level.process();
    const DS1ToneLevelPrototype h = ds1ToneLevelPrototype(t, l);
    const auto& p = h.numerator;
    const auto& d = h.denominator;
    b0 = p[0] + p[1] * k + p[2] * k2;
    b1 = 2.0 * p[0] - 2.0 * p[2] * k2;
    b2 = p[0] - p[1] * k + p[2] * k2;
    a0 = d[0] + d[1] * k + d[2] * k2;
    a1 = 2.0 * d[0] - 2.0 * d[2] * k2;
    a2 = d[0] - d[1] * k + d[2] * k2;
    // The history in locals, so it stays in registers over the block.
    double xm1 = x1, xm2 = x2, ym1 = y1, ym2 = y2;
    for (int i = 0; i < blockSize; ++i) {
        const double x = block[i];
        const double y = (b0 * x + b1 * xm1 + b2 * xm2 - a1 * ym1 - a2 * ym2) / a0;
        xm2 = xm1;
        xm1 = x;
        ym2 = ym1;
        ym1 = y;
        block[i] = static_cast<float>(y);
    }
    x1 = xm1;
    x2 = xm2;
    y1 = ym1;
    y2 = ym2;
}

// A negative block size is taken as 0 and a factor below 1 as 1: with a factor of 0 the oversampled
// filters would be designed at 0 Hz, their coefficients not numbers, and every output with them.
DS1::DS1(int blockSize, float sampleRate, int oversamplingFactor, int filterOrder)
    : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)), factor(std::max(oversamplingFactor, 1)),
      filterOrder(filterOrder), oversampledSize(this->blockSize * factor), sampler(blockSize, factor, this->filterOrder),
      oversampled(lengthOf(oversampledSize)), mono(lengthOf(blockSize)), inputBell(1.5f, 222.0f, 1.19f, sampleRate),
      drive(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      highPassHz(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      lowPassHz(SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      boosterHighPass(500.0f, sampleRate, this->blockSize),
      boosterLowPass(40000.0f, sampleRate * static_cast<float>(factor), oversampledSize),
      curveA(curveOf(tables::kDS1BoosterCurve)), curveB(curveOf(tables::kDS1RailsCurve)),
      coreLowPass(60000.0f, sampleRate * static_cast<float>(factor), oversampledSize),
      coreHighPass(23.0f, sampleRate * static_cast<float>(factor), oversampledSize),
      trackingHighPass(72.0f, sampleRate * static_cast<float>(factor), oversampledSize),
      coreHighShelf(0.5f, 1000.0f, 0.707f, sampleRate * static_cast<float>(factor)),
      coreLowShelf(1.25f, 500.0f, 0.707f, sampleRate * static_cast<float>(factor)),
      curveC(curveOf(tables::kDS1DiodeCurve)), toneLevel(blockSize, sampleRate),
      outHighShelf600(3.0f, 600.0f, 0.707f, sampleRate), outLowShelf700(0.75f, 700.0f, 0.707f, sampleRate),
      outLowPass16k(0.0f, 16000.0f, 0.707f, sampleRate), outBell190(0.5f, 190.0f, 1.58f, sampleRate),
      outHighShelf1410(-0.6f, 1410.0f, 0.707f, sampleRate), outLowPass18k(0.0f, 18000.0f, 0.707f, sampleRate),
      outBell60(2.0f, 60.0f, 2.11f, sampleRate), outLowShelf45(-2.0f, 45.0f, 0.707f, sampleRate) {
    distortionTaper.init({0.0f, 0.01f, 0.015f, 0.15f, 1.0f});
    toneTaper.init({0.0f, 0.15f, 0.5f, 0.82f, 1.0f});
    levelTaper.init({0.0f, 0.422f, 1.0f});
    setDistortion(0.0f, true);
    setLevel(1.0f, true);
    setTone(0.0f, true);
}

void DS1::setDistortion(float knob, bool immediate) {
    const float c = distortionTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    const float d = 22.1f * c + 1.0f;
    drive.setTarget(d, immediate);
    highPassHz.setTarget(87.0f * c + 3.0f);
    lowPassHz.setTarget(60000.0f - 42600.0f * c);
}

void DS1::setTone(float knob, bool immediate) {
    toneLevel.setTone(std::clamp(toneTaper.calc(std::clamp(knob, 0.0f, 1.0f)), 0.01f, 0.99f), false, immediate);
}

void DS1::setLevel(float knob, bool immediate) {
    float l = levelTaper.calc(std::clamp(knob, 0.0f, 1.0f));
    if (l < 0.01f) {
        l = 0.01f;
    } else if (l >= 0.99f) {
        l = 0.9999f;
    }
    toneLevel.setLevel(l, false, immediate);
}

void DS1::process(float* inL, float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        mono[static_cast<std::size_t>(i)] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processBlock(mono.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

void DS1::processBlock(const float* in, float* out) {
    const int n = blockSize;
    SVStep bell(inputBell);
    for (int i = 0; i < n; ++i) {
        out[i] = bell(in[i]);
    }
    bell.store(inputBell);
    processCore(out);
    toneLevel.process(out);
    // The eight output filters in series and the trim: one skewed pass, four filters a vector.
    SVCore* const voicing[] = {&outHighShelf600, &outLowShelf700, &outLowPass16k,    &outLowShelf45,
                               &outBell60,       &outLowPass18k,  &outHighShelf1410, &outBell190};
    processSVChainScaled(voicing, out, n, outputTrim);
}

// The trim and the booster's high-pass in one pass on a local copy of the filter's state, so it
// stays in a register.
DSP4_ALWAYS_INLINE inline void DS1::runInputStage(float* block) {
    OnePoleHpf boosterHigh = boosterHighPass;
    for (int i = 0; i < blockSize; ++i) {
        block[i] = boosterHigh.process(block[i] * boosterInputTrim);
    }
    boosterHighPass = boosterHigh;
}

// Three stages pipelined, a part apart in one loop, so their recursions overlap: the booster's
// low-pass, then the core's four filters and its high shelf, then its low shelf, each on local copies
// of its filters (their states stay in registers), each followed by its curves. Each stage sees its
// samples in order, as in one pass per stage.
DSP4_ALWAYS_INLINE inline void DS1::runBoosterAndCore(float* chunk, int count, float driveGain) {
    OnePoleLpfWithZero booster = boosterLowPass;
    OnePoleHpf high = coreHighPass;
    OnePoleHpf tracking = trackingHighPass;
    OnePoleLpfWithZero low = coreLowPass;
    SVStep highShelf(coreHighShelf);
    SVStep lowShelf(coreLowShelf);
    eachSamplePipelined<kCorePart>(
        chunk, count,
        pipelineStage([&](float x) { return booster.process(x); },
                      [&](float* span, int m) { boosterAndRails(curveA, boosterOutputTrim, curveB, span, m, driveGain); }),
        pipelineStage([&](float x) { return highShelf(low.process(tracking.process(high.process(x)))); },
                      [&](float* span, int m) { coreRails(curveB, span, m); }),
        pipelineStage([&](float x) { return lowShelf(x); }, [&](float* span, int m) { diodes(curveC, diodeTrim, span, m); }));
    boosterLowPass = booster;
    coreHighPass = high;
    trackingHighPass = tracking;
    coreLowPass = low;
    highShelf.store(coreHighShelf);
    lowShelf.store(coreLowShelf);
}

void DS1::processCore(float* block) {
    const float driveGain = drive.process();
    trackingHighPass.setFreq(highPassHz.process());
    coreLowPass.setFreq(lowPassHz.process());
    runInputStage(block);
    float* os = oversampled.data();
    sampler.getUpsampler().upsample(block, os, blockSize, factor);
    // The up filter, the booster and the clipping core, then the down filter, each over the whole
    // oversampled block in turn.
    sampler.getUpFilter()->process(os, os + oversampledSize, os);
    runBoosterAndCore(os, oversampledSize, driveGain);
    sampler.getDownFilter()->process(os, os + oversampledSize, os);
    sampler.getDownsampler().downsample(os, block, blockSize, factor);
}
