#include "amp/OrangeRockerverb50MKIII/OrangeRockerverb50MKIII.h"

#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/Exception.h"
#include "tables/OrangeRockerverb50MKIIITables.h"
#include "tables/fitted/OrangeRockerverb50MKIIICurves.h"

namespace {

using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

constexpr int kOversampling = 4;
// The preamp's oversampling filter pair: order 10 (UpDownSampler's 410 pair).
constexpr int kOversamplingFilter = 10;

template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& c) {
    return CubicSpline<N, float>(c.rows, c.scale, c.lo, c.hi);
}

// Above 1 gives 1; below 0, and NaN, give 0.
float clampKnob(float knob) {
    if (knob > 1.0f) {
        return 1.0f;
    }
    return knob >= 0.0f ? knob : 0.0f;
}

// The first-stage sections for 44,100 Hz, as a1, a2, b2, b1, b0: together they invert the polarity,
// delay by one sample and shape the response gently (-1.6 dB at 20 Hz, +0.2 dB at 100 to 200 Hz,
// -1.9 dB at 20 kHz). The preamp's first stage is this whole cascade, its three sections run over
// the block one after the other: the first row alone would be another filter (a flat -0.65 dB up to
// 1 kHz, without the low cut and the lift above), so all three are kept.
constexpr float kFirstStage[3][BiQuad::kNumCoefficients] = {
    {-0.0784103349f, 2.17399991e-12f, 0.00825434923f, -0.863703251f, -0.0f},
    {-1.66135848f, 0.674808025f, 0.655517101f, -1.64039826f, 1.0f},
    {-1.99581158f, 0.995817065f, 0.996797204f, -1.99679255f, 1.0f},
};

template <int N>
CurveStage<CubicSpline<N, float>> stageOf(const CurveStageSettings& settings, const tables::FittedSpline<N>& curve,
                                          int blockSize) {
    return CurveStage<CubicSpline<N, float>>(settings, splineOf(curve), kOversampling, blockSize);
}

CurveStageSettings plainStageSettings(float sampleRate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f, kOversampling * sampleRate, 1.0f, 1.0f);
}

CurveStageSettings powerStageSettings(float sampleRate) {
    return CurveStageSettings(9.66f, 0.00662f, 0.02647f, 1.0f, kOversampling * sampleRate, 9.66f, 9.66f);
}

} // namespace

OrangeRockerverb50MKIIIPreamp::OrangeRockerverb50MKIIIPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), gainTaperA_(taperOf(tables::kOrangeRockerverbGainTaperA)),
      gainTaperB_(taperOf(tables::kOrangeRockerverbGainTaperB)),
      trebleTaper_(taperOf(tables::kOrangeRockerverbTrebleTaper)),
      midTaper_(taperOf(tables::kOrangeRockerverbMidTaper)), bassTaper_(taperOf(tables::kOrangeRockerverbBassTaper)),
      volumeTaper_(taperOf(tables::kOrangeRockerverbVolumeTaper)), oversampledLength_(kOversampling * blockSize_),
      oversampler_(blockSize_, kOversampling, kOversamplingFilter), output_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(oversampledLength_), 0.0f), inputShelf_(3.0f, 60.0f, 0.707f, sampleRate),
      outputShelf_(3.0f, 40.0f, 0.25f, sampleRate),
      stage1_(stageOf(plainStageSettings(sampleRate), tables::kOrangeRockerverbPreampCurve1, blockSize_)),
      stage2_(stageOf(plainStageSettings(sampleRate), tables::kOrangeRockerverbPreampCurve2, blockSize_)),
      stage3_(stageOf(plainStageSettings(sampleRate), tables::kOrangeRockerverbPreampCurve3, blockSize_)),
      stage4_(stageOf(plainStageSettings(sampleRate), tables::kOrangeRockerverbPreampCurve4, blockSize_)),
      gainBell_(0.0f, 175.0f, 0.6f, sampleRate), brightShelf_(0.0f, 500.0f, 2.0f, sampleRate),
      gainFilter1_(oversampledLength_, kOversampling * sampleRate),
      gainFilter2_(oversampledLength_, kOversampling * sampleRate),
      coupling_(oversampledLength_, kOversampling * sampleRate),
      tonestack_(oversampledLength_, kOversampling * sampleRate), mid_(kOversampling * sampleRate),
      gain_(0.0f, TimeConstantSec{0.2f}, ampstage::blockRate(sampleRate, blockSize_)), gainLaw_("t20r") {
    for (int i = 0; i < 3; ++i) {
        firstStage_[i].setCoefficients(kFirstStage[i]);
    }
    setGain(0.5f, true);
    setTreble(0.5f, true);
    setMid(0.5f, true);
    setBass(0.5f, true);
    setVolume(0.5f, true);
}

void OrangeRockerverb50MKIIIPreamp::setGain(float knob, bool immediate) {
    gainFilter1_.setPosition(gainTaperB_.calc(knob), immediate);
    gainFilter2_.setPosition(gainTaperA_.calc(knob), immediate);
    gain_.setTarget(gainLaw_.calc(knob), immediate);
}

void OrangeRockerverb50MKIIIPreamp::setBass(float knob, bool immediate) {
    tonestack_.setBass(bassTaper_.calc(knob), immediate);
}

void OrangeRockerverb50MKIIIPreamp::setMid(float knob, bool immediate) {
    mid_.setTarget(knob, immediate);
    tonestack_.setMid(midTaper_.calc(knob), immediate);
}

void OrangeRockerverb50MKIIIPreamp::setTreble(float knob, bool immediate) {
    tonestack_.setTreble(trebleTaper_.calc(knob), immediate);
}

void OrangeRockerverb50MKIIIPreamp::setVolume(float knob, bool immediate) {
    tonestack_.setVolume(volumeTaper_.calc(knob), immediate);
}

void OrangeRockerverb50MKIIIPreamp::process(float* first, float* last, float* out) {
    const int n = blockSize_;
    // Every step reads and writes n samples of the range: a shorter range would be read and written
    // past its end, so it is left as it is.
    if (last - first < n) {
        return;
    }
    inputShelf_.process(first, first + n, first);
    for (BiQuad& section : firstStage_) {
        section.process(first, first + n, first);
    }
    const float g = gain_.process();
    gainBell_.setGainDB(4.0f * g + 2.0f);
    gainBell_.setFreq(175.0f - 170.0f * g);
    gainBell_.process(first, first + n, first);

    float* over = oversampled_.data();
    const int m = oversampledLength_;
    Upsampler().upsample(first, over, n, kOversampling);
    oversampler_.getUpFilter()->process(over, over + m, over);
    float* const overEnd = over + m;
    const unsigned count = static_cast<unsigned>(m);
    stage1_.process(over, overEnd, over);
    vectorScale(over, over, kStage1Scale, count);
    gainFilter1_.process(over, m);
    stage2_.process(over, overEnd, over);
    vectorScale(over, over, kStage2Scale, count);
    gainFilter2_.process(over, m);
    stage3_.process(over, overEnd, over);
    vectorScale(over, over, kStage3Scale, count);
    coupling_.process(over, m);
    stage4_.process(over, overEnd, over);
    const float mid = mid_.process();
    vectorScale(over, over, midLevel(mid), count);
    tonestack_.process(over, m);
    oversampler_.getDownFilter()->process(over, over + m, over);

    float* base = output_.data();
    Downsampler().downsample(over, base, n, kOversampling);
    outputShelf_.process(base, base + n, base);
    brightShelf_.setGain(-2.5f * g);
    brightShelf_.process(base, base + n, base);
    vectorScale(out, base, kOutputScale, static_cast<unsigned>(n));
}

OrangeRockerverb50MKIIIPowerAmp::OrangeRockerverb50MKIIIPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), oversampledLength_(kOversampling * blockSize_),
      half1_(static_cast<std::size_t>(oversampledLength_), 0.0f),
      half2_(static_cast<std::size_t>(oversampledLength_), 0.0f),
      driver1_(stageOf(plainStageSettings(sampleRate), tables::kOrangeRockerverbDriverCurve1, blockSize_)),
      driver2_(stageOf(plainStageSettings(sampleRate), tables::kOrangeRockerverbDriverCurve2, blockSize_)),
      power1_(stageOf(powerStageSettings(sampleRate), tables::kOrangeRockerverbPowerCurve1, blockSize_)),
      power2_(stageOf(powerStageSettings(sampleRate), tables::kOrangeRockerverbPowerCurve2, blockSize_)),
      dcBlocker_(2.0f, sampleRate, 0.0f) {}

void OrangeRockerverb50MKIIIPowerAmp::process(float* block) {
    const int n = blockSize_;
    const int m = oversampledLength_;
    float* a = half1_.data();
    float* b = half2_.data();
    scale(block, n, 2.5674381f); // 10^0.4095, +8.19 dB
    Upsampler().upsample(block, a, n, kOversampling);
    // Both halves between the cascades, each cascade and half over the whole block in turn.
    antiImaging_.process(a, a + m, a);
    float* const y = b;
    for (int i = 0; i < m; ++i) {
        y[i] = a[i];
    }
    constexpr float kDriverTrim = 0.96605086f; // 10^-0.015, -0.3 dB
    driver1_.processLanes(a, a + m, a);
    scale(a, m, kDriverTrim);
    power1_.processBiasedLanes(a, a + m, a);
    driver2_.processLanes(y, y + m, y);
    scale(y, m, kDriverTrim);
    power2_.processBiasedLanes(y, y + m, y);
    for (int i = 0; i < m; ++i) {
        a[i] = a[i] + y[i] + 0.08089113f; // cancels the two power tubes' idle outputs
    }
    antiAliasing_.process(a, a + m, a);
    Downsampler().downsample(a, block, n, kOversampling);
    dcBlocker_.processHighPass(block, block + n, block);
}

OrangeRockerverb50MKIII::OrangeRockerverb50MKIII(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), input_(static_cast<std::size_t>(blockSize_), 0.0f),
      preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate) {
    // The first-stage sections are designed for this rate only; NaN fails the test as well.
    if (!(sampleRate == kSampleRate)) {
        // Reported at line 18 of this source, the line its records have always carried.
        throw vlx::Exception(VLX_SOURCE_PATH, 18,
                             "Unsupported sample rate, please implement firstStageSOSFilt for your sample rate ");
    }
}

void OrangeRockerverb50MKIII::setGain(float knob, bool immediate) {
    preamp_.setGain(clampKnob(knob), immediate);
}

void OrangeRockerverb50MKIII::setBass(float knob, bool immediate) {
    preamp_.setBass(clampKnob(knob), immediate);
}

void OrangeRockerverb50MKIII::setMid(float knob, bool immediate) {
    preamp_.setMid(clampKnob(knob), immediate);
}

void OrangeRockerverb50MKIII::setTreble(float knob, bool immediate) {
    preamp_.setTreble(clampKnob(knob), immediate);
}

void OrangeRockerverb50MKIII::setVolume(float knob, bool immediate) {
    preamp_.setVolume(clampKnob(knob), immediate);
}

void OrangeRockerverb50MKIII::process(float* first, float* last, float* out) {
    const int n = blockSize_;
    // A range shorter than the block is left as it is, as the preamp leaves it.
    if (last - first < n) {
        return;
    }
    preamp_.process(first, last, out);
    powerAmp_.process(out);
    vectorScale(out, out, 0.014845938f, static_cast<unsigned>(n)); // -36.57 dB
    for (int i = 0; i < n; ++i) {
        out[i] = -out[i];
    }
}
