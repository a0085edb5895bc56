#include "amp/CorlanSablin/CorlanSablin.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/CorlanSablinCurves.h"

// The amp's power-supply gain, 0 dB as the single-precision power 10^0 taken at start-up. Unread, and
// there is no CorlanSablinPowerSupply to read it: this power amp sags on its own rule (processSag, with
// its own envelope, threshold and supply coefficients), and the amp has no table of three sag settings
// from which a second-generation supply could be built, so none is.
namespace tables {
const float kCorlanSablinPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

using ampstage::clampTo;
using ampstage::validBlock;

constexpr int kOversampling = 3;
constexpr float kKnee = 0.8182f;

template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& c) {
    return CubicSpline<N, float>(c.rows, c.scale, c.lo, c.hi);
}

float followCoef(double seconds, float rate) {
    return onepole::oneMinusExp(1.0 / (seconds * static_cast<double>(rate)));
}

// An output stage's bias shift at the tripled rate: threshold 21.4 (its release target 21.4 too, so
// the shift decays toward 0) and the coefficients 1 - exp(-1 / (3 fs t)) of the two times as they
// stand, in double. The settings' own constructor takes each time as a float, and a time such as
// 0.0648 s rounded to a float first lands a float step off its coefficient at 44.1 and 48 kHz.
CurveStageSettings outputStageSettings(double attackSec, double releaseSec, float oversampledRate) {
    CurveStageSettings s(21.4f, static_cast<float>(attackSec), static_cast<float>(releaseSec), 0.0f,
                         oversampledRate, 0.0f, 0.0f);
    s.attackCoef = followCoef(attackSec, oversampledRate);
    s.releaseCoef = followCoef(releaseSec, oversampledRate);
    return s;
}

} // namespace

CorlanSablinPreamp::CorlanSablinPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), oversampledRate_(kOversampling * sampleRate),
      attack_(followCoef(0.02025, oversampledRate_)), release_(followCoef(0.0345, oversampledRate_)),
      outputDcBlocker_(10.0f, sampleRate, 0.0f), instDcBlocker_(8.0f, oversampledRate_, 0.0f),
      micDcBlocker_(9.0f, oversampledRate_, 0.0f), trebleCut_(-2.0f, 18000.0f, 0.45f, oversampledRate_),
      lowPass_(15000.0f, oversampledRate_), instFirstStage_({}, splineOf(tables::kCorlanSablinInstrumentCurve), kOversampling, blockSize_),
      micFirstStage_({}, splineOf(tables::kCorlanSablinMicCurve), kOversampling, blockSize_),
      secondStage_({}, splineOf(tables::kCorlanSablinThirdStageCurve), kOversampling, blockSize_),
      tonestack_(kOversampling * blockSize_, oversampledRate_),
      instOver_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      micOver_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      instInput_(static_cast<std::size_t>(blockSize_), 0.0f), micInput_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void CorlanSablinPreamp::gridSettingsFor(float knob) {
    if (knob >= kKnee) {
        const float t = (knob - kKnee) * 5.50055f;
        release_ = followCoef(0.0345 + 0.1005 * static_cast<double>(t), oversampledRate_);
        maximumFactor_ = 1.0f + 0.70000005f * t;
        threshold_ = 2.91f - 1.82f * t;
        releaseThreshold_ = threshold_;
    } else {
        release_ = followCoef(0.0345, oversampledRate_);
        maximumFactor_ = 1.0f;
        threshold_ = 2.91f;
        releaseThreshold_ = 2.91f;
    }
}

void CorlanSablinPreamp::setInstKnob(float knob) {
    instKnob_ = knob;
    if (!(knob < micKnob_)) {
        gridSettingsFor(knob);
    }
}

void CorlanSablinPreamp::setMicKnob(float knob) {
    micKnob_ = knob;
    if (knob > instKnob_) {
        gridSettingsFor(knob);
    }
}

void CorlanSablinPreamp::process(const float* instrumentFirst, const float* /*instrumentLast*/, const float* mic,
                                 float* out) {
    const int n = blockSize_;
    const float* instrument = instrumentFirst;
    const std::size_t m = instOver_.size();
    float* a = instOver_.data();
    float* b = micOver_.data();
    float* instCopy = instInput_.data();
    float* micCopy = micInput_.data();
    std::copy(instrument, instrument + n, instCopy);
    std::copy(mic, mic + n, micCopy);
    // The two paths' up filters side by side in vector lanes, their curves eight values per vector,
    // their DC blockers in one loop on local states.
    Upsampler().upsample(instCopy, a, n, kOversampling);
    Upsampler().upsample(micCopy, b, n, kOversampling);
    UpDownSampler::UpSampleFilter310::processPair(instAntiImaging_, a, a, micAntiImaging_, b, b, static_cast<int>(m));
    instFirstStage_.process(a, a + m, a);
    micFirstStage_.process(b, b + m, b);
    {
        OnePoleLag::HighPassStep instDc(instDcBlocker_);
        OnePoleLag::HighPassStep micDc(micDcBlocker_);
        for (std::size_t i = 0; i < m; ++i) {
            a[i] = instDc(a[i]);
            b[i] = micDc(b[i] * kMicBoost);
        }
        instDc.store(instDcBlocker_);
        micDc.store(micDcBlocker_);
    }
    tonestack_.process(a, b, a);
    trebleCut_.process(a, a + m, a);
    lowPass_.processBlock(a, a + m, a);
    // The grid-conduction shift, then the curve eight values per vector.
    processBiasShift(a, m);
    secondStage_.process(a, a + m, a);
    // A volume far past its travel (from about 1e6) moves the shift so far that the second stage's
    // cubic leaves the float range: such samples go out as 0, so that the decimation filters never
    // hold an infinity, and the shift starts again from rest, once a block.
    bool overflow = false;
    for (std::size_t i = 0; i < m; ++i) {
        overflow |= !(std::fabs(a[i]) <= std::numeric_limits<float>::max());
    }
    if (overflow) {
        for (std::size_t i = 0; i < m; ++i) {
            a[i] = std::fabs(a[i]) <= std::numeric_limits<float>::max() ? a[i] : 0.0f;
        }
    }
    // A non-finite sample must not hold the shift at NaN for good.
    if (overflow || !std::isfinite(shift_) || !std::isfinite(factor_)) {
        shift_ = 0.0f;
        factor_ = 1.0f;
    }
    antiAliasing_.process(a, a + m, a);
    Downsampler().downsample(a, instCopy, n, kOversampling);
    outputDcBlocker_.processHighPass(instCopy, instCopy + n, out);
}

// On local states; release moves the shift toward the difference of the two thresholds.
void CorlanSablinPreamp::processBiasShift(float* block, std::size_t count) {
    float shift = shift_;
    float factor = factor_;
    const float threshold = threshold_;
    const float releaseTarget = threshold_ - releaseThreshold_;
    const float maximumFactor = maximumFactor_;
    const float attack = attack_;
    const float release = release_;
    for (std::size_t i = 0; i < count; ++i) {
        const float x = block[i];
        if (x - shift > threshold) {
            factor += (maximumFactor - factor) * attack;
            shift += (x - threshold - 2.0f * shift) * attack;
        } else {
            factor += (1.0f - factor) * release;
            shift += (releaseTarget - shift) * release;
        }
        block[i] = x - shift * factor;
    }
    shift_ = shift;
    factor_ = factor;
}

CorlanSablinPowerAmp::CorlanSablinPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), inputDcBlocker_(35.0f, sampleRate, 0.0f),
      presence_(3.0f, 18000.0f, 0.42f, sampleRate),
      driveA_({}, splineOf(tables::kCorlanSablinPowerACurve), kOversampling, blockSize_),
      driveB_({}, splineOf(tables::kCorlanSablinPowerBCurve), kOversampling, blockSize_),
      outputA_(outputStageSettings(0.0128, 0.0648, kOversampling * sampleRate),
               splineOf(tables::kCorlanSablinOutputACurve), kOversampling, blockSize_),
      outputB_(outputStageSettings(0.000342, 0.053735, kOversampling * sampleRate),
               splineOf(tables::kCorlanSablinOutputBCurve), kOversampling, blockSize_),
      sagThreshold_(TimeConstantSec{0.0032f}, sampleRate), base_(static_cast<std::size_t>(blockSize_), 0.0f),
      over_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f), branchWorkA_(over_.size(), 0.0f),
      branchWorkB_(over_.size(), 0.0f) {
    sagThreshold_.setImmediate(18.0f);
}

void CorlanSablinPowerAmp::updateSag(bool immediate) {
    float threshold = 18.0f;
    if (instKnob_ > kKnee && micKnob_ > kKnee) {
        const float f = (instKnob_ + micKnob_) * 0.5f;
        threshold = 176.0f * f - 121.0f * (f * f) - 45.0f;
    }
    sagThreshold_.setTarget(threshold, immediate);
}

void CorlanSablinPowerAmp::setInstKnob(float knob, bool immediate) {
    instKnob_ = clampTo(knob, 0.0001f, 0.9999f);
    updateSag(immediate);
}

void CorlanSablinPowerAmp::setMicKnob(float knob, bool immediate) {
    micKnob_ = clampTo(knob, 0.0001f, 0.9999f);
    updateSag(immediate);
}

void CorlanSablinPowerAmp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    const float* block = first;
    const std::size_t m = over_.size();
    float* base = base_.data();
    float* c = over_.data();
    inputDcBlocker_.processHighPass(block, block + n, base);
    presence_.process(base, base + n, base);
    Upsampler().upsample(base, c, n, kOversampling);
    // Between the cascades, each over the whole block: the droop first on local states, then each
    // branch's curve eight values per vector, its output stage's shift and curve
    // (processWithBiasShift), and the sum; the states are checked once a block, after them.
    const int samples = static_cast<int>(m);
    antiImaging_.process(c, c + samples, c);
    processSag(c, samples);
    float* a = branchWorkA_.data();
    float* bb = branchWorkB_.data();
    driveA_.process(c, c + samples, a);
    driveB_.process(c, c + samples, bb);
    for (int i = 0; i < samples; ++i) {
        a[i] *= kDriveGain;
        bb[i] *= kDriveGain;
    }
    outputA_.processWithBiasShift(a, a + samples, a);
    outputB_.processWithBiasShift(bb, bb + samples, bb);
    for (int i = 0; i < samples; ++i) {
        c[i] = bb[i] + a[i] - kPairOffset;
    }
    antiAliasing_.process(c, c + samples, c);
    // A non-finite sample would hold the droop's recursive states at NaN for the unit's life: once a
    // block they start again from rest.
    if (!std::isfinite(droopShift_) || !std::isfinite(droopFactor_) || !std::isfinite(droopSmoothed_)) {
        droopShift_ = 0.0f;
        droopFactor_ = 1.0f;
        droopSmoothed_ = 0.0f;
        droopThreshold_ = 27.0f;
    }
    Downsampler().downsample(c, base, n, kOversampling);
    processLimiter(base, out);
}

// On local states: attack toward a factor of 2.2 above the threshold, release toward 1; the
// threshold follows the smoothed supply level.
void CorlanSablinPowerAmp::processSag(float* block, int count) {
    float shift = droopShift_;
    float factor = droopFactor_;
    float threshold = droopThreshold_;
    float smoothed = droopSmoothed_;
    // The poles themselves, each within a float step of its exponential; the steps take 1 - b, 1 - c
    // and 1 - d from them as the sag's law writes it.
    const float b = std::exp(-1.0f / (sampleRate_ * 0.00394f));
    const float cRelease = std::exp(-1.0f / (sampleRate_ * 0.0503f));
    const float d = std::exp(-1.0f / (sampleRate_ * 0.05f));
    for (int i = 0; i < count; ++i) {
        const float x = block[i];
        float level = 27.0f;
        if (x - shift > threshold) {
            factor += (2.2f - factor) * (1.0f - b);
            shift += (x - threshold - 2.0f * shift) * (1.0f - b);
            level = 27.0f - factor * shift;
        } else {
            factor += (1.0f - factor) * (1.0f - cRelease);
            shift += (threshold - 27.0f - shift) * (1.0f - cRelease);
        }
        smoothed = d * smoothed + (1.0f - d) * level;
        threshold = smoothed;
        block[i] = x - factor * shift;
    }
    droopShift_ = shift;
    droopFactor_ = factor;
    droopThreshold_ = threshold;
    droopSmoothed_ = smoothed;
}

void CorlanSablinPowerAmp::processLimiter(const float* in, float* out) {
    for (int i = 0; i < blockSize_; ++i) {
        const float ceiling = sagThreshold_.process();
        const float level = std::fabs(1.3f * in[i]);
        out[i] = in[i] * ((ceiling / (level > ceiling ? level : ceiling) + 0.1f) * 0.9090909f);
    }
}

CorlanSablin::CorlanSablin(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), instGain_(TimeConstantSec{0.0032f}, sampleRate),
      micGain_(TimeConstantSec{0.0032f}, sampleRate), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), outputShelf_(kOutputShelfDb, kOutputShelfHz, kOutputShelfQ, sampleRate),
      output_(static_cast<std::size_t>(blockSize_), 0.0f), input_(static_cast<std::size_t>(blockSize_), 0.0f),
      instrument_(static_cast<std::size_t>(blockSize_), 0.0f), mic_(static_cast<std::size_t>(blockSize_), 0.0f) {
    applyInputRouting(true);
}

CorlanSablinInputWeights corlanSablinInputWeights(bool routingFlag, int routingType) {
    // Rows by type 1, 2, 3 and any other; each as (flag set, flag clear).
    static constexpr CorlanSablinInputWeights kRows[4][2] = {
        {{0.476f, 0.0f}, {0.0f, 0.476f}},
        {{0.883f, 0.803f}, {0.806f, 0.884f}},
        {{0.709f, 0.238f}, {0.238f, 0.709f}},
        {{0.954f, 0.0f}, {0.0f, 0.952f}},
    };
    const int row = routingType >= 1 && routingType <= 3 ? routingType - 1 : 3;
    return kRows[row][routingFlag ? 0 : 1];
}

void CorlanSablin::applyInputRouting(bool immediate) {
    const CorlanSablinInputWeights weights = corlanSablinInputWeights(routingFlag_, routingType_);
    instGain_.setTarget(weights.instrument, immediate);
    micGain_.setTarget(weights.mic, immediate);
}

// The preamp's grid settings take the volume as it comes; the tone stack and the power amp hold it
// to 0.0001..0.9999 themselves.
void CorlanSablin::setInstVolume(float value, bool immediate) {
    preamp_.tonestack().setInstVolume(value, immediate);
    preamp_.setInstKnob(value);
    powerAmp_.setInstKnob(value, immediate);
}

void CorlanSablin::setMicVolume(float value, bool immediate) {
    preamp_.tonestack().setMicVolume(value, immediate);
    preamp_.setMicKnob(value);
    powerAmp_.setMicKnob(value, immediate);
}

void CorlanSablin::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    for (int i = 0; i < n; ++i) {
        instrument_[static_cast<std::size_t>(i)] = instGain_.process() * first[i];
        mic_[static_cast<std::size_t>(i)] = micGain_.process() * first[i];
    }
    float* o = output_.data();
    preamp_.process(instrument_.data(), instrument_.data() + n, mic_.data(), o);
    powerAmp_.process(o, o + n, o);
    for (int i = 0; i < n; ++i) {
        o[i] *= kOutputTrim;
    }
    outputShelf_.process(o, o + n, out);
}
