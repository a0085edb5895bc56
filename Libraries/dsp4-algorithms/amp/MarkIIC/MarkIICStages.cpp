#include "amp/MarkIIC/MarkIICStages.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "common/ControlValues.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/MarkIICTables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/MarkIICCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kMarkIICPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

using ampstage::validBlock;

constexpr int kFactor3 = 3;
constexpr int kFactor4 = 4;

std::vector<float> buffer(int size) {
    return std::vector<float>(static_cast<std::size_t>(size > 0 ? size : 0), 0.0f);
}

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// A tube stage: its curve (no end rows, so the input is held to the curve's range) and a work
// buffer of oversampling x blockSize floats.
CurveStage<PiecewiseCubic> stageOf(const tables::FittedPiecewiseCubic<8>& c, int oversampling, int blockSize) {
    return CurveStage<PiecewiseCubic>(CurveStageSettings(), curveOf(c), oversampling, blockSize);
}

// One block through a tube stage, in place: copied into the stage's buffer (a NaN read as 0) and
// through its curve, eight samples a vector where the machine has them; calc() of each sample.
void runStage(CurveStage<PiecewiseCubic>& stage, float* block, int count) {
    stage.processLanesWide(block, block + count, block);
}

constexpr const char* kPreampTag = "RUVO_MarkIICClassAB";

// A gain knob as the smoothed gains take it: a linear gain as it comes (NaN as 0), never below 10^-5.
// Nothing caps it at 1: a value above 1 is a gain above unity.
float gainOf(float value) {
    return std::max(MarkIICPreamp::kMinimumGain, filtercontrols::finiteOrZero(value));
}

void scaleBySmoothed(SmoothedValue& gain, const float* in, float* out, int count) {
    if (gain.isSettled()) {
        // A resting smoother gives every sample the same gain.
        const float g = gain.getCurrent();
        for (int i = 0; i < count; ++i) {
            out[i] = g * in[i];
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = gain.process() * in[i];
    }
}

} // namespace

// The tone stack.

float* MarkIICTonestackVoicing::process(float* block) {
    if (tone_.gainsSettled()) {
        // Resting gains: the smoothing steps would leave them, so each sample takes process alone.
        for (int i = 0; i < size_; ++i) {
            block[i] = tone_.process(block[i]);
        }
        return block;
    }
    for (int i = 0; i < size_; ++i) {
        block[i] = tone_.processSmoothed(block[i]);
    }
    return block;
}

MarkIICTonestackTrebleShiftOn::MarkIICTonestackTrebleShiftOn(int blockSize, float sampleRate)
    : MarkIICTonestackVoicing(tables::kMarkIICTrebleShiftOnTable.data(), blockSize, sampleRate) {}

MarkIICTonestackTrebleShiftOff::MarkIICTonestackTrebleShiftOff(int blockSize, float sampleRate)
    : MarkIICTonestackVoicing(tables::kMarkIICTrebleShiftOffTable.data(), blockSize, sampleRate) {}

MarkIICTonestack::MarkIICTonestack(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), shiftOn_(blockSize_, sampleRate), shiftOff_(blockSize_, sampleRate),
      switch_(&shiftOn_, &shiftOff_, blockSize_, sampleRate), work_(buffer(blockSize_)) {}

void MarkIICTonestack::set(int control, float value, bool immediate) {
    ampblocks::setTone(shiftOn_.tone(), control, value, immediate);
    ampblocks::setTone(shiftOff_.tone(), control, value, immediate);
}

void MarkIICTonestack::setBass(float value, bool immediate) {
    set(1, value, immediate);
}

void MarkIICTonestack::setMid(float value, bool immediate) {
    set(2, value, immediate);
}

void MarkIICTonestack::setTreb(float value, bool immediate) {
    set(3, value, immediate);
}

void MarkIICTonestack::setTrebShift(bool on) {
    switch_.setEnabled(on);
    trebleShift_ = on;
    vlx::VelmarLogger::log("RUVO_MarkIICClassA", "trebShift(internal) set, %d", on ? 1 : 0);
}

void MarkIICTonestack::process(const float* in, float* out) {
    float* w = work_.data();
    std::copy(in, in + blockSize_, w);
    switch_.process(w);
    const float gain = trebleShift_ ? 1.0f : 1.5f;
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = w[i] * gain;
    }
}

// The preamp.

SmoothedGainStage::SmoothedGainStage(int blockSize, float rate, float floor)
    : blockSize_(validBlock(blockSize)), rate_(rate), value_(rate), floor_(floor) {}

void SmoothedGainStage::process(const float* first, const float* last, float* out) {
    scaleBySmoothed(value_, first, out, static_cast<int>(last - first));
}

void SmoothedGainStage::setTarget(float value, bool immediate) {
    value_.setTarget(std::max(floor_, filtercontrols::finiteOrZero(value)), immediate);
}

MarkIICBrightPushbuttonFilter::MarkIICBrightPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilters(&enabled_, &notEnabled_, blockSize, sampleRate), enabled_(blockSize, sampleRate),
      notEnabled_(blockSize, sampleRate) {}

void MarkIICBrightPushbuttonFilter::setVolume1(float value) {
    // The value goes to the bright table as it comes: outside 0..1, NaN included, the table holds it
    // to its ends and logs it.
    enabled_.voicing.calc(value, enabled_.rate);
    notEnabled_.volume.setTarget(gainOf(value));
}

MarkIICBrightPushbuttonFilter::FilterEnabled::FilterEnabled(int blockSize, float sampleRate)
    : size(blockSize), rate(sampleRate), voicing(tables::kMarkIICBrightTable, blockSize, sampleRate) {}

float* MarkIICBrightPushbuttonFilter::FilterEnabled::process(float* block) {
    voicing.processBlock(block, block + size, block);
    return block;
}

MarkIICLeadBrightPushbuttonFilter::MarkIICLeadBrightPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilters(&enabled_, &notEnabled_, blockSize, sampleRate), enabled_(blockSize, sampleRate),
      notEnabled_(blockSize) {}

float* MarkIICBrightPushbuttonFilter::FilterNotEnabled::process(float* block) {
    constexpr float kPad = MarkIICPreamp::kBrightOffLevel;
    if (volume.isSettled()) {
        const float gain = volume.getCurrent() * kPad;
        for (int i = 0; i < size; ++i) {
            block[i] *= gain;
        }
        return block;
    }
    for (int i = 0; i < size; ++i) {
        block[i] *= volume.process() * kPad;
    }
    return block;
}

MarkIICPreamp::MarkIICPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), hp1_(15.0f, sampleRate, 0.0f),
      hp2_(20.0f, kFactor4 * sampleRate, 0.0f), hp3_(15.0f, kFactor4 * sampleRate, 0.0f),
      lp1_(4668.0f, kFactor4 * sampleRate), hp4_(15.0f, kFactor4 * sampleRate, 0.0f),
      lp2_(2700.0f, kFactor4 * sampleRate), hp5_(15.0f, kFactor4 * sampleRate, 0.0f),
      hp6_(20.0f, kFactor4 * sampleRate, 0.0f), bassShift_(blockSize_, sampleRate, -6.0f, 800.0f, 0.45f),
      tonestack_(blockSize_, sampleRate), bright_(blockSize_, sampleRate),
      leadBright_(kFactor4 * blockSize_, kFactor4 * sampleRate), channel1Shelf_(8.0f, 2000.0f, 0.5f, sampleRate),
      deep_(kFactor4 * blockSize_, kFactor4 * sampleRate, -5.0f, 150.0f, 0.2f),
      leadDrive_(kFactor4 * blockSize_, kFactor4 * sampleRate, kMinimumGain), leadMaster_(kFactor4 * sampleRate),
      masterVolume_(blockSize_, sampleRate, kMinimumGain), leadEnable_(kFactor4 * sampleRate),
      v1_(stageOf(tables::kMarkIICV1Curve, kFactor3, blockSize_)),
      v2_(stageOf(tables::kMarkIICV2Curve, kFactor4, blockSize_)),
      v5_(stageOf(tables::kMarkIICV5Curve, kFactor4, blockSize_)),
      v6_(stageOf(tables::kMarkIICV6Curve, kFactor4, blockSize_)),
      v3_(stageOf(tables::kMarkIICV3Curve, kFactor4, blockSize_)),
      v4_(stageOf(tables::kMarkIICV4Curve, kFactor4, blockSize_)), a_(buffer(blockSize_)), b_(buffer(blockSize_)),
      c_(buffer(kFactor3 * blockSize_)), d_(buffer(kFactor4 * blockSize_)), e_(buffer(kFactor4 * blockSize_)) {
    setLeadMaster(0.3f, false);
}

// A number outside 1..6 reads the nearest stage, so that no number reads outside the six.
const OnePoleLag& MarkIICPreamp::getHighPass(int n) const {
    const OnePoleLag* const stages[] = {&hp1_, &hp2_, &hp3_, &hp4_, &hp5_, &hp6_};
    return *stages[std::clamp(n, 1, 6) - 1];
}

void MarkIICPreamp::setVolume1(float value) {
    vlx::VelmarLogger::log(kPreampTag, "volume1 set (internal), %f", static_cast<double>(value));
    bright_.setVolume1(value);
}

void MarkIICPreamp::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "bass set (internal), %f", static_cast<double>(value));
    tonestack_.setBass(value, immediate);
}

void MarkIICPreamp::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "mid set (internal), %f", static_cast<double>(value));
    tonestack_.setMid(value, immediate);
}

void MarkIICPreamp::setTreb(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "treb set (internal), %f", static_cast<double>(value));
    tonestack_.setTreb(value, immediate);
}

void MarkIICPreamp::setLeadDrive(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "lead drive set (internal), %f", static_cast<double>(value));
    leadDrive_.setTarget(value, immediate);
}

void MarkIICPreamp::setLeadMaster(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "lead master set (internal), %f", static_cast<double>(value));
    leadMaster_.setTarget(gainOf(value), immediate);
}

void MarkIICPreamp::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kPreampTag, "master volume set (internal), %f", static_cast<double>(value));
    masterVolume_.setTarget(value, immediate);
}

void MarkIICPreamp::setLeadEnable(bool on) {
    leadEnable_.setTarget(on ? 1.0f : 0.0f);
}

void MarkIICPreamp::setBassShift(bool on) {
    bassShift_.setEnabled(!on);
}

void MarkIICPreamp::setDeep(bool on) {
    deep_.setEnabled(!on);
}

void MarkIICPreamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    const int n3 = kFactor3 * n;
    const int n4 = kFactor4 * n;
    float* a = a_.data();
    float* b = b_.data();
    float* c = c_.data();
    float* d = d_.data();
    float* e = e_.data();
    std::copy(first, first + n, a);
    bassShift_.process(a);
    upsample3x(a, a + n, c);
    runStage(v1_, c, n3);
    processSosCascade3(antiAlias3_, c, c + n3, c);
    downsample3x(c, c + n3, a);
    hp1_.processHighPass(a, a + n, a);
    tonestack_.process(a, a);
    bright_.process(a);

    upsample4x(a, a + n, d);
    runStage(v2_, d, n4);
    hp2_.processHighPass(d, d + n4, d);

    leadDrive_.process(d, d + n4, e);
    lp1_.processBlock(e, e + n4, e);
    runStage(v3_, e, n4);
    hp3_.processHighPass(e, e + n4, e);
    leadBright_.process(e);
    lp2_.processBlock(e, e + n4, e);
    runStage(v4_, e, n4);
    hp4_.processHighPass(e, e + n4, e);

    // The rhythm path: -19.625 dB, then its shelf.
    ampstage::scale(d, n4, kRhythmLevel);
    channel1Shelf_.process(d, d + n4, d);

    if (leadEnable_.isSettled()) {
        // A resting fade gives every sample the same step (the current value), so its steps are
        // skipped: the same bits as stepping it once a sample.
        const float lead = leadEnable_.getCurrent();
        for (int i = 0; i < n4; ++i) {
            d[i] += lead * e[i];
        }
    } else {
        for (int i = 0; i < n4; ++i) {
            d[i] += leadEnable_.process() * e[i];
        }
    }
    runStage(v5_, d, n4);
    hp5_.processHighPass(d, d + n4, d);
    scaleBySmoothed(leadMaster_, d, d, n4);
    deep_.process(d);
    runStage(v6_, d, n4);
    hp6_.processHighPass(d, d + n4, d);
    processSosCascade3(antiAlias4_, d, d + n4, d);
    downsample4x(d, d + n4, b);
    masterVolume_.process(b, b + n, out);
}

// The graphic equaliser.

MarkIICGraphicEQPushbuttonFilter::Filter::Filter(int blockSize, float sampleRate)
    : size(blockSize),
      eq(blockSize, sampleRate, tables::kMarkIICGraphicEqBands, PalomarFiveBandEq::Start::fromSilence) {
    eq.setGain(0.0f, false);
}

MarkIICGraphicEQPushbuttonFilter::MarkIICGraphicEQPushbuttonFilter(int blockSize, float sampleRate)
    : PushbuttonFilter(&filter_, validBlock(blockSize), sampleRate), filter_(validBlock(blockSize), sampleRate) {}

void MarkIICGraphicEQPushbuttonFilter::setBand(int band, float gainDb) {
    if (band >= 0 && band < 5) {
        filter_.eq.setBand(static_cast<std::size_t>(band), gainDb, false);
    }
}

// The power amp.

namespace {

constexpr float kShiftThreshold = 54.64362f;

CurveStageSettings outputShift(float sampleRate) {
    CurveStageSettings s;
    s.attackCoef = onepole::oneMinusExp(1.0 / (0.0032 * static_cast<double>(sampleRate)));
    s.releaseCoef = onepole::oneMinusExp(1.0 / (0.0126 * static_cast<double>(sampleRate)));
    s.threshold = kShiftThreshold;
    s.recoveryLevel = kShiftThreshold;
    s.levelA = 52.0f;
    s.levelB = 56.0f;
    return s;
}

// The class-A output tubes clamp to their curves' own range ends (-81.11295 .. 79.650635 and
// -81.11247 .. 79.651344): the curve tables give those ends to eight digits, and the curves are
// fitted over them, so the tables' ends hold over the shaper's seven-digit 79.65063 and 79.65134,
// which are the next floats inward and would cut off the curves' last sliver.
const tables::FittedPiecewiseCubic<8>& outputCurveC(bool classAB) {
    return classAB ? tables::kMarkIICClassABOutputCurveC : tables::kMarkIICClassAOutputCurveC;
}

const tables::FittedPiecewiseCubic<8>& outputCurveD(bool classAB) {
    return classAB ? tables::kMarkIICClassABOutputCurveD : tables::kMarkIICClassAOutputCurveD;
}

} // namespace

template <bool ClassAB>
MarkIICPushPullPowerAmp<ClassAB>::MarkIICPushPullPowerAmp(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), dcBlocker_(15.0f, sampleRate, 0.0f),
      stageA_(CurveStageSettings(), curveOf(tables::kMarkIICPhaseCurveA), kOversampling, validBlock(blockSize)),
      stageB_(CurveStageSettings(), curveOf(tables::kMarkIICPhaseCurveB), kOversampling, validBlock(blockSize)),
      stageC_(outputShift(sampleRate), curveOf(outputCurveC(ClassAB)), kOversampling, validBlock(blockSize)),
      stageD_(outputShift(sampleRate), curveOf(outputCurveD(ClassAB)), kOversampling, validBlock(blockSize)),
      presence_(tables::kMarkIICPresenceTable, validBlock(blockSize), kOversampling * sampleRate),
      blockSize_(validBlock(blockSize)), over_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

template <bool ClassAB> void MarkIICPushPullPowerAmp<ClassAB>::setPresence(float value, bool immediate) {
    // The knob goes on as it comes; a control outside 0..1, NaN included, is the presence network's
    // to hold (a NaN reads as its lower end).
    setOneDliControl(presence_, 0.7f * value + 0.3f, kOversampling * sampleRate_, immediate);
}

template <bool ClassAB> void MarkIICPushPullPowerAmp<ClassAB>::setBiasShiftThreshold(float x) {
    CurveStageSettings& c = stageC_.settings();
    CurveStageSettings& d = stageD_.settings();
    const float t = c.levelA + (c.levelB - c.levelA) * ampstage::clampTo(x, 0.0f, 1.0f);
    c.threshold = c.recoveryLevel = t;
    d.threshold = d.recoveryLevel = t;
}

template <bool ClassAB>
void MarkIICPushPullPowerAmp<ClassAB>::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    float* w = over_.data();
    // The held inputs through the anti-imaging cascade, the loop sample by sample, its outputs
    // through the anti-aliasing cascade: neither cascade is inside the loop, and each still takes
    // its samples one after another, so they run chunk by chunk around it with the values of one
    // filter step per sub-step; the last sample of every three is kept. The same bits as the loop
    // drawn one input sample at a time (three passes of up filter, loop and down filter each), which
    // costs about 18 % more instructions per block of the whole amp (class A 138k against 116k,
    // class AB 144k against 122k, 64-sample blocks), so the chunked form stays.
    Upsampler().upsample(first, w, n, kOversampling);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 6.4 % more instructions a block (301,100 against 283,000 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(upFilter_, downFilter_, w, kOversampling * n, [this](float* c, int samples) {
        const PiecewiseCubic& curveA = stageA_.curve();
        const PiecewiseCubic& curveB = stageB_.curve();
        const PiecewiseCubic& curveC = stageC_.curve();
        const PiecewiseCubic& curveD = stageD_.curve();
        CurveStageSettings& shiftC = stageC_.settings();
        CurveStageSettings& shiftD = stageD_.settings();
        float loop = loop_;
        float u = loopInput_;
        float halfC = halfC_;
        float halfD = halfD_;
        for (int j = 0; j < samples; ++j) {
            u = c[j] - presence_.process(loop);
            // The loop needs no guard against NaN: every curve holds its input, NaN included, to its
            // range, so each half's output, and with them the loop, stay finite whatever comes in.
            if constexpr (ClassAB) {
                halfC = curveC.calcPrecise(biasShiftStep(shiftC, 0.76f * curveA.calc(u)));
                halfD = curveD.calcPrecise(biasShiftStep(shiftD, 0.76f * curveB.calc(u)));
                loop = halfC + halfD;
            } else {
                halfC = curveC.calc(biasShiftStep(shiftC, curveA.calc(u)));
                halfD = curveD.calc(biasShiftStep(shiftD, curveB.calc(u)));
                loop = halfC + halfD + 0.21962811f;
            }
            c[j] = loop;
        }
        loop_ = loop;
        loopInput_ = u;
        halfC_ = halfC;
        halfD_ = halfD;
    });
    for (int i = 0; i < n; ++i) {
        const float v = w[kOversampling * i + kOversampling - 1];
        out[i] = v - dcBlocker_.process(v);
    }
}

template class MarkIICPushPullPowerAmp<false>;
template class MarkIICPushPullPowerAmp<true>;

MarkIICPowerSupply::MarkIICPowerSupply(float sampleRate)
    : PowerSupply2(tables::kMarkIICSagRows[1][0], tables::kMarkIICSagRows[1][1], tables::kMarkIICSagRows[1][2],
                   tables::kMarkIICSagRows[1][3], sampleRate, tables::kMarkIICPowerSupplyGain) {}

void MarkIICPowerSupply::setSag(int setting) {
    ampblocks::setSagPreset(*this, tables::kMarkIICSagRows, setting);
}
