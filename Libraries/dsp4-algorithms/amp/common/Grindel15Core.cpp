#include "amp/common/Grindel15Core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/Grindel15Tables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/Grindel15StagesCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kGrindel15PowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

constexpr const char* kTag = "RUVO_Grindel15";

PiecewiseCubic curve(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// The lower half of the push-pull pair runs the output tube's curve negated: its own rows, each
// coefficient the upper half's negated, at the same output scale (1). Negation is exact, so every
// value is the upper curve's negated bit for bit.
const tables::FittedPiecewiseCubic<8>& lowerPowerCurve() {
    static const tables::FittedPiecewiseCubic<8> lower = [] {
        tables::FittedPiecewiseCubic<8> c = tables::kGrindel15PowerCurve;
        for (auto& row : c.rows) {
            for (float& k : row) {
                k = -k;
            }
        }
        return c;
    }();
    return lower;
}

CurveStage<PiecewiseCubic> staticStage(const tables::FittedPiecewiseCubic<8>& c, int blockSize) {
    return CurveStage<PiecewiseCubic>(CurveStageSettings(), curve(c), Grindel15Preamp::kOversampling, blockSize);
}

} // namespace

Grindel15Gain::Grindel15Gain(const float (*table)[5], int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), network_(table, blockSize, sampleRate) {}

Grindel15Preamp::Grindel15Preamp(int blockSize, float sampleRate, int structure)
    : blockSize_(blockSize), structure_(structure), storedStructure_(structure),
      stage1_(staticStage(tables::kGrindel15PreampStage1Curve, blockSize)),
      stage2_(staticStage(tables::kGrindel15PreampStage2Curve, blockSize)),
      stage3_(staticStage(tables::kGrindel15PreampStage3Curve, blockSize)),
      stage4_(staticStage(tables::kGrindel15PreampStage4Curve, blockSize)),
      highPass200_(kStage1HighPassHz, kOversampling * sampleRate, 0.0f),
      lowPass5599_(kLowPass1Hz, kOversampling * sampleRate),
      highPass250_(kStage2HighPassHz, kOversampling * sampleRate, 0.0f),
      coupling2_(kCouplingHz, kOversampling * sampleRate, 0.0f), lowPass9000_(kLowPass2Hz, kOversampling * sampleRate),
      midShelf_(kMidShelfDb, kMidShelfHz, kMidShelfQ, kOversampling * sampleRate),
      coupling3_(kCouplingHz, kOversampling * sampleRate, 0.0f), lowPass8127_(kLowPass3Hz, kOversampling * sampleRate),
      coupling4_(kCouplingHz, kOversampling * sampleRate, 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      gainNetwork_(tables::kGrindel15GainTable, kOversampling * blockSize, kOversampling * sampleRate),
      gainNetworkBright_(tables::kGrindel15GainBrightTable, kOversampling * blockSize, kOversampling * sampleRate),
      bright_(&gainNetworkBright_, &gainNetwork_, kOversampling * blockSize, kOversampling * sampleRate) {}

void Grindel15Preamp::process(float* block) {
    if (structure_ == 2) {
        processHigh(block, block + blockSize_, block);
    } else if (structure_ >= 1) {
        processMed(block, block + blockSize_, block);
    } else {
        processLow(block, block + blockSize_, block);
    }
}

void Grindel15Preamp::processLow(const float* first, const float* /*last: blockSize samples*/, float* out) {
    runFrame<0>(first, out);
}

void Grindel15Preamp::processMed(const float* first, const float* /*last: blockSize samples*/, float* out) {
    runFrame<1>(first, out);
}

void Grindel15Preamp::processHigh(const float* first, const float* /*last: blockSize samples*/, float* out) {
    runFrame<2>(first, out);
}

template <int Structure> void Grindel15Preamp::runFrame(const float* first, float* out) {
    const int n = blockSize_;
    float* x = oversampled_.data();
    float* end = x + kOversampling * n;
    // Every step a pass over the whole oversampled buffer, in place.
    upsample4x(first, first + n, x);
    processSosCascade3(resampling_[kAntiImaging], x, end, x);
    stage1_.processWithEnds(x, end, x);
    highPass200_.processHighPass(x, end, x);
    bright_.process(x);
    if constexpr (Structure == 2) {
        lowPass5599_.processBlock(x, end, x);
        highPass250_.processHighPass(x, end, x);
        stage2_.processWithEnds(x, end, x);
        coupling2_.processHighPass(x, end, x);
        lowPass9000_.processBlock(x, end, x);
        midShelf_.processInPlace(x, static_cast<int>(end - x));
        stage3_.processWithEnds(x, end, x);
        coupling3_.processHighPass(x, end, x);
    } else if constexpr (Structure == 1) {
        lowPass9000_.processBlock(x, end, x);
        midShelf_.processInPlace(x, static_cast<int>(end - x));
        stage3_.processWithEnds(x, end, x);
        coupling3_.processHighPass(x, end, x);
    }
    lowPass8127_.processBlock(x, end, x);
    stage4_.processWithEnds(x, end, x);
    coupling4_.processHighPass(x, end, x);
    processSosCascade3(resampling_[kAntiAliasing], x, end, x);
    downsample4x(x, end, out);
}

void Grindel15Preamp::setGain(float gain) {
    gainNetwork_.setGain(gain);
    gainNetworkBright_.setGain(gain);
}

void Grindel15Preamp::reset() {
    highPass200_.reset();
    lowPass5599_.reset();
    highPass250_.reset();
    coupling2_.reset();
    lowPass9000_.reset();
    midShelf_.reset();
    coupling3_.reset();
    lowPass8127_.reset();
    coupling4_.reset();
    for (UpDownSampler::UpSampleFilter46& record : resampling_) {
        record.reset();
    }
    gainNetwork_.reset();
    gainNetworkBright_.reset();
    bright_.reset();
}

BiasShiftShaper Grindel15PowerAmp::half(const tables::FittedPiecewiseCubic<8>& c, float sampleRate, int blockSize) {
    // At the algorithm's own rate (not the threefold one the halves run at), formed in double from
    // the double times and rounded once.
    const double rate = static_cast<double>(sampleRate);
    return BiasShiftShaper(curve(c), kShiftThreshold, onepole::oneMinusExp(1.0 / (rate * kShiftAttackSec)),
                           onepole::oneMinusExp(1.0 / (rate * kShiftReleaseSec)),
                           static_cast<std::size_t>(kOversampling * blockSize));
}

Grindel15PowerAmp::Grindel15PowerAmp(int blockSize, float sampleRate)
    : inputShelf_(kShelfDb, kShelfHz, kShelfQ, sampleRate), halfA_(half(lowerPowerCurve(), sampleRate, blockSize)),
      halfB_(half(tables::kGrindel15PowerCurve, sampleRate, blockSize)),
      a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f), input_(static_cast<std::size_t>(blockSize), 0.0f),
      blockSize_(blockSize) {}

void Grindel15PowerAmp::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* t = input_.data();
    float* a = a_.data();
    float* b = b_.data();
    for (int i = 0; i < n; ++i) {
        t[i] = first[i] * kInputPad;
    }
    inputShelf_.processInPlace(t, n);
    upsample3x(t, t + n, a);
    processSosCascade3(inFilter_, a, a + count, a);
    for (int i = 0; i < count; ++i) {
        b[i] = kPushPullDrive * a[i];
        a[i] = -kPushPullDrive * a[i];
    }
    halfA_.process(a, a + count, a);
    halfB_.process(b, b + count, b);
    for (int i = 0; i < count; ++i) {
        a[i] = a[i] + b[i];
    }
    processSosCascade3(outFilter_, a, a + count, a);
    downsample3x(a, a + count, out);
}

void Grindel15PowerAmp::setBias(float v) {
    // Both halves' levels at bias 0 and at bias 1 are 0, so any finite v puts them back at rest; a
    // non-finite one gives 0 times infinity (NaN) on the line between them and changes nothing.
    if (!std::isfinite(v)) {
        return;
    }
    halfA_.setOffset(0.0f);
    halfB_.setOffset(0.0f);
}

void Grindel15PowerAmp::reset() {
    inFilter_.reset();
    outFilter_.reset();
    inputShelf_.reset();
    // Only the filters: the halves' bias shifts are the tubes' grid charge, not a filter state, and
    // carry on from where the passage left them.
}

Grindel15Core::Grindel15Core(int blockSize, float sampleRate, float inputLevel, int structure, float trim,
                             bool inverted)
    : preamp_(validBlock(blockSize), sampleRate, structure), powerAmp_(validBlock(blockSize), sampleRate),
      powerSupply_(sampleRate), toneStack_(tables::kGrindel15ToneTable.data(), validBlock(blockSize), sampleRate),
      masterGain_(sampleRate), lowShelf_(kLowShelfDb, kLowShelfHz, kLowShelfQ, sampleRate),
      work_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f),
      input_(static_cast<std::size_t>(validBlock(blockSize)), 0.0f), blockSize_(validBlock(blockSize)),
      sampleRate_(sampleRate), inputLevel_(inputLevel), trim_(trim), inverted_(inverted) {
    vlx::VelmarLogger::log(kTag, "Gain Structure set to , %d", structure);
}

void Grindel15Core::setGain(float value, bool /*immediate: the gain networks always glide*/) {
    preamp_.setGain(value);
    vlx::VelmarLogger::log(kTag, "Gain set to , %f", static_cast<double>(value));
}

void Grindel15Core::setBass(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 1, value, immediate);
}

void Grindel15Core::setMid(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 2, value, immediate);
}

void Grindel15Core::setTreb(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 3, value, immediate);
}

Grindel15PowerSupply::Grindel15PowerSupply(float sampleRate)
    : PowerSupply2(tables::kGrindel15Sag[1][0], tables::kGrindel15Sag[1][1], tables::kGrindel15Sag[1][2],
                   tables::kGrindel15Sag[1][3], sampleRate, tables::kGrindel15PowerSupplyGain) {}

void Grindel15PowerSupply::setSag(int setting) {
    ampblocks::setSagPreset(*this, tables::kGrindel15Sag, setting);
}

void Grindel15Core::setSag(int index, bool /*immediate*/) {
    powerSupply_.setSag(index);
}

void Grindel15Core::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Master Volume set to , %f", static_cast<double>(value));
    // A NaN passes the clamp below unchanged and would hold the master smoother, and with it every
    // later block, at NaN for the unit's life; it leaves the master where it was.
    if (std::isnan(value)) {
        return;
    }
    const float v = std::min(std::max(value, 0.001f), 1.0f);
    vlx::VelmarLogger::log(kTag, "Master Volume set to , %f", static_cast<double>(v));
    masterGain_.setTarget(v, immediate);
}

void Grindel15Core::setBright(int on) {
    preamp_.setBright((on & 0xff) != 0);
}

void Grindel15Core::setGainStructure(int index) {
    preamp_.setGainStructure(index);
    vlx::VelmarLogger::log(kTag, "Gain Structure set to , %d", preamp_.gainStructure());
}

void Grindel15Core::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    const int n = blockSize_;
    // An amp built for a block size below 1 holds empty buffers: there is nothing to run, and the
    // stages would be handed their null data.
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputLevel_ * first[i];
    }
    preamp_.process(w);
    toneStack_.processBlock(w, w + n, w);
    lowShelf_.processInPlace(w, n);
    // The master volume between its two fixed gains: the gain before it over the block, one step of
    // the master smoother per sample in sample order, then the gain after it over the block.
    for (int i = 0; i < n; ++i) {
        w[i] *= Grindel15Core::kPreMaster;
    }
    for (int i = 0; i < n; ++i) {
        w[i] *= masterGain_.process();
    }
    for (int i = 0; i < n; ++i) {
        w[i] *= Grindel15Core::kPostMaster;
    }
    powerAmp_.process(w, w + n, w);
    powerSupply_.processBlock(w, w + n, w);
    // The structure's output trim over the work buffer (through the amp algorithms' block-scaler
    // variable, as the AC30, Lirrow and BE100 fixed gains; the same code as the direct call), the
    // buffer into the output, then the medium structure's change of polarity.
    scaleBlockFunction(w, w, trim_, n);
    std::copy(w, w + n, out);
    if (inverted_) {
        for (int i = 0; i < n; ++i) {
            out[i] = -out[i];
        }
    }
}

// The amp has no output equaliser to clear (its block ends with the sag and the trim), and the
// master smoother is left where it stands.
void Grindel15Core::reset() {
    preamp_.reset();
    powerAmp_.reset();
    powerSupply_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    lowShelf_.reset();
}
