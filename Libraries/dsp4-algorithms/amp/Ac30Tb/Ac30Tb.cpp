/*
 * Mixes a stereo input to mono, runs it through a three-triode preamp at a raised rate, tone and
 * cut filters, a power amp with supply sag and a voicing chain, and writes the same signal to both
 * outputs. Setters pass each control to the block that owns it; where a control can glide, the
 * immediate flag makes it land at once. The preamp works in place on the shared work buffer, and
 * the power amp writes to a second buffer from which the supply works out its gains. A reset
 * clears filter histories and brings gliding gains to their targets.
 */
#include "amp/Ac30Tb/Ac30Tb.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/TubeStageRows.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/Ac30TbTables.h"
#include "tables/DR103Tables.h"
#include "tables/fitted/Ac30TbStagesCurves.h"
#include "tables/fitted/DR103StagesCurves.h"

namespace {

// The fullScale value at which the input passes unscaled; 8.4852 would double it.
constexpr float kLevelForUnitScale = 4.2426f;
constexpr float kVoicingGain = 0.63095734f; // 10^-0.2
constexpr float kOutputGain = 4.24f;

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

// b goes in three times, once among the coefficients and twice as the last two arguments, so
// changing a stage's b moves all three.
PowerAmpStage preampRecord(float a, float b, float c, float gain, float sampleRate, int blockSize) {
    return record(70.0f, Ac30TbPreamp::kOversampling, a, b, c, gain, false, sampleRate, blockSize, b, b);
}

} // namespace

// blockSize must not be negative, since it sizes the buffers directly; Ac30Tb limits it
// beforehand. Members initialise in their order in the class, so gainRate_ has to come before the
// filters and the network that take it.
Ac30TbPreamp::Ac30TbPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), gainRate_(kOversampling * sampleRate), brightLpf_(3184.7f, gainRate_),
      preGainHpf_(70.0f, gainRate_, 0.0f), outputHpf_(70.0f, sampleRate, 0.0f),
      gainNetwork_(tables::kAc30TbGainTable, blockSize, gainRate_),
      bright_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      v1_(resting<TubeStage>(
          preampRecord(12.0f, -1.9452f, 1e-6f, 0.738986f, sampleRate, blockSize),
          PiecewiseCubic(tables::kDR103PreampStage1Rows, tables::kDR103PreampBreakpoints.data(), 0.668344f, 1.0f),
          kOversampling * blockSize)),
      v2_(resting<TubeStage>(preampRecord(14.0f, -1.38013f, 0.7f, 5.484869f, sampleRate, blockSize),
                             fitted(tables::kAc30TbPreampStage2Curve), kOversampling * blockSize)),
      v3_(resting<TubeStage>(preampRecord(10.0f, -1.27739f, 0.7f, 4.017377f, sampleRate, blockSize),
                             fitted(tables::kDR103PreampStage3Curve), kOversampling * blockSize)),
      a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    gainNetwork_.calc(0.0f, gainRate_);
    gainNetwork_.snapGains();
}

// Works in place on block. v1, the bright blend, the gain network and the two later triodes run on
// the oversampled copy; the last high-pass runs at the base rate.
void Ac30TbPreamp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    Upsampler().upsample(block, a, n, kOversampling);
    v1_.process(a, a + count, a);
    // The low-passed copy goes to b so that a keeps the full-range signal for the blend.
    brightLpf_.processBlock(a, a + count, b);
    // Stepped once per block, to match the block rate its smoother was built with; w then holds
    // for the whole block.
    const float w = bright_.process();
    for (int i = 0; i < count; ++i) {
        // Crossfade from low-passed (w = 0) to full range (w = 1). With b = 0.2, a = 1 and w =
        // 0.25 the result is 0.15 + 0.25 = 0.4.
        a[i] = (1.0f - w) * b[i] + w * a[i];
    }
    preGainHpf_.processHighPass(a, a + count, a);
    gainNetwork_.processBlock(a, a + count, a);
    v2_.process(a, a + count, a);
    // Each curve after the gain network has its own filter with its own history, so harmonics from
    // v2 are reduced before v3 distorts them again.
    antiAlias_[0].process(a, a + count, a);
    v3_.process(a, a + count, a);
    antiAlias_[1].process(a, a + count, a);
    Downsampler().downsample(a, block, n, kOversampling);
    outputHpf_.processHighPass(block, block + n, block);
}

void Ac30TbPreamp::setGain(float value, bool immediate) {
    gain_ = value;
    // The network runs on the oversampled block, so it is designed at gainRate_, not at the base
    // rate.
    gainNetwork_.calc(value, gainRate_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

void Ac30TbPreamp::reset() {
    brightLpf_.reset();
    preGainHpf_.reset();
    outputHpf_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    // Ends a glide at its target, so a reset keeps the switch setting.
    bright_.setImmediate(bright_.getTarget());
}

// blockSize_ is limited to 0 or more first, and the blocks and buffers after it are sized from the
// limited value.
Ac30Tb::Ac30Tb(int blockSize, float sampleRate, float fullScale)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), inputScale_(fullScale / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate), supply_(sampleRate),
      tone_(tables::kAc30TbToneTable.data(), blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      voicing_(BqPeak(4.0f, 1120.0f, 0.6f, sampleRate), BqHpf(0.0f, 20.0f, 0.74f, sampleRate),
               BqHighShelf(2.2f, 2700.0f, 0.71f, sampleRate), BqPeak(1.92f, 128.0f, 2.11f, sampleRate), blockSize_),
      dcBlock_(10.0f, sampleRate, 0.0f), cut_(tables::kAc30TbCutTable, blockSize_, sampleRate),
      mid_(ampblocks::toneBlock(tables::kAc30TbMidTone), blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), power_(static_cast<std::size_t>(blockSize_), 0.0f),
      gains_(static_cast<std::size_t>(blockSize_), 1.0f) {
    cut_.calc(0.0f, sampleRate);
    mid_.snapGains();
}

void Ac30Tb::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

void Ac30Tb::setBass(float value, bool immediate) {
    ampblocks::setTone(tone_, 1, value, immediate);
}

// Mid does not belong to tone_, which takes bass as control 1 and treble as control 3. It drives
// the separate mid_ block, which runs after the power amp and the voicing, so it shapes the
// distorted signal.
void Ac30Tb::setMid(float value, bool immediate) {
    mid_.setControl2(value, immediate);
}

void Ac30Tb::setTreb(float value, bool immediate) {
    ampblocks::setTone(tone_, 3, value, immediate);
}

// The power amp takes the bias without the flag, so immediate makes no difference here.
void Ac30Tb::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Ac30Tb::setSag(int index, bool /*immediate*/) {
    supply_.setSag(index);
}

void Ac30Tb::setMasterVolume(float value, bool immediate) {
    powerAmp_.setMasterVolume(value, immediate);
}

void Ac30Tb::setCut(float value, bool immediate) {
    // cut_ is run sample by sample at the base rate, unlike the preamp's gain network, hence
    // sampleRate_.
    cut_.calc(value, sampleRate_);
    if (immediate) {
        cut_.snapGains();
    }
}

// Writes two log lines per call, the same state as an integer and as a floating-point number, so
// it is not meant for a per-block path.
void Ac30Tb::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log("DspUnitAmp", "Bright(internal) set, %d", on ? 1 : 0);
    vlx::VelmarLogger::log("DspUnitAmp", "Bright(float, internal) set, %f", on ? 1.0 : 0.0);
    preamp_.setBright(on, immediate);
}

// The inputs are read in the first loop and the outputs written in the last, so an output may
// share a buffer with an input.
void Ac30Tb::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* x = work_.data();
    float* p = power_.data();
    for (int i = 0; i < n; ++i) {
        // Averaging keeps the level of a signal present on both sides: 0.6 and 0.2 give 0.4 before
        // scaling.
        x[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputScale_;
    }
    preamp_.process(x);
    dcBlock_.processHighPass(x, x + n, x);
    for (int i = 0; i < n; ++i) {
        x[i] = cut_.process(tone_.processSmoothed(x[i]));
    }
    powerAmp_.process(x, p);
    // The gains are worked out from the power amp's output and then applied to that same block,
    // with the result back in x. The order matters, as applyBlock reads what this call has just
    // written.
    supply_.processBlock(p, p + n, gains_.data());
    supply_.applyBlock(gains_.data(), p, p + n, x);
    scaleBlockFunction(x, x, kVoicingGain, n);
    voicing_.process(x, x + n, x);
    mid_.processBlock(x, x + n, x); // its gains step once per block
    for (int i = 0; i < n; ++i) {
        // Together with the voicing gain this makes 0.63095734 × 4.24, about 2.675 or +8.5 dB.
        const float y = x[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

// Snapping after the resets keeps an unfinished glide from running on into the next signal. The
// work buffers need no clearing, because each block fills them before reading them.
void Ac30Tb::reset() {
    preamp_.reset();
    supply_.reset();
    tone_.reset();
    tone_.snapGains();
    powerAmp_.reset();
    voicing_.reset();
    dcBlock_.reset();
    cut_.reset();
    cut_.snapGains();
    mid_.reset();
    mid_.snapGains();
}
