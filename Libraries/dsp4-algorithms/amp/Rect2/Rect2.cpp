#include "amp/Rect2/Rect2.h"

#include <algorithm>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqHpf.h"
#include "dsp4-math/BqPeak.h"
#include "amp/common/TubeStageRows.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/Jcm800Tables.h"
#include "tables/MonsterLiteTables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/Rect2Tables.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::rect2 {
constexpr float kStage1CouplingHz = 60.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::rect2

namespace {

constexpr int kFactor = Rect2Preamp::kFactor;
constexpr float kCouplingHz = 70.0f;
constexpr float kLowPassHz = 1595.0f;
constexpr float kDcBlockerHz = 10.0f;
constexpr float kStartPosition = 0.5f;

TubeStage triode(int index, float sampleRate, int blockSize) {
    const tables::MonsterLiteTriode& t = tables::kMonsterLiteTriodes[index];
    const PowerAmpStage record = tubestagerows::record(kCouplingHz, kFactor, t.vSpan, t.restVolts, t.shiftDepth, t.gain,
                                                       false, sampleRate, blockSize, t.restVolts, t.restVolts);
    const tables::FittedPiecewiseCubic<8>& c = *t.curve;
    return TubeStage(record, PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi),
                     tables::kRect2PreampOutputOffsets[index], kFactor * blockSize);
}

// Jcm800's power tubes, coupled at 60 Hz into the grids and at 60 Hz out of the pair.
const PushPullPowerAmp4x::Voicing kPowerVoicing{tables::rect2::kStage1CouplingHz,
                                                tables::rect2::kStage2CouplingHz,
                                                22.515167f,
                                                tables::kJcm800PowerCurveA,
                                                tables::kJcm800PowerCurveB,
                                                tables::kJcm800CurveBreakpoints,
                                                0.841395f,
                                                60.0f};

// This file's own block scaling, out[i] = gain·in[i] over the block, and the pointer through which
// the output level reaches it: each amp file keeps its own copy (the bits of scaleBlock).
void scaleBlockOfRect2(float* out, const float* in, float gain, int count) {
    if (count > 0) {
        vectorScale(out, in, gain, static_cast<unsigned>(count));
    }
}
constexpr ScaleBlockFunction rect2ScaleBlock = scaleBlockOfRect2;

} // namespace

Rect2Preamp::Rect2Preamp(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate),
      highPassA_(kCouplingHz, kFactor * sampleRate, 0.0f), highPassB_(kCouplingHz, sampleRate, 0.0f),
      lowPass_(kLowPassHz, kFactor * sampleRate), triode1_(triode(0, sampleRate, blockSize_)),
      triode2_(triode(1, sampleRate, blockSize_)), triode3_(triode(2, sampleRate, blockSize_)),
      triode4_(triode(3, sampleRate, blockSize_)),
      gainControl_(tables::kMonsterLitePreampGainEq, blockSize_, kFactor * sampleRate),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    gainControl_.calc(gain_, sampleRate_);
    gainControl_.snapGains();
}

void Rect2Preamp::setGain(float value, bool immediate) {
    // Kept as it comes; the gain table's interpolator holds the position to 0..1 (NaN as 0).
    gain_ = value;
    setOneDliControl(gainControl_, value, sampleRate_, immediate);
}

void Rect2Preamp::process(float* block) {
    const int n = blockSize_;
    const int m = kFactor * n;
    float* o = oversampled_.data();
    Upsampler().upsample(block, o, n, kFactor);
    triode1_.process(o, o + m, o);
    antiAlias1_.process(o, o + m, o);
    highPassA_.processHighPass(o, o + m, o);
    gainControl_.processBlock(o, o + m, o);
    triode2_.process(o, o + m, o);
    triode3_.process(o, o + m, o);
    lowPass_.processBlock(o, o + m, o);
    triode4_.process(o, o + m, o);
    antiAlias2_.process(o, o + m, o);
    Downsampler().downsample(o, block, n, kFactor);
    highPassB_.processHighPass(block, block + n, block);
}

void Rect2Preamp::reset() {
    highPassA_.reset();
    highPassB_.reset();
    lowPass_.setState(0.0f);
    for (TubeStage* t : {&triode1_, &triode2_, &triode3_, &triode4_}) {
        t->reset();
    }
    antiAlias1_.reset();
    antiAlias2_.reset();
    gainControl_.reset();
    gainControl_.snapGains();
}

const PushPullPowerAmp4x::Voicing& Rect2::powerVoicing() {
    return kPowerVoicing;
}

Rect2::Rect2(int blockSize, float sampleRate, float level)
    : blockSize_(ampstage::validBlock(blockSize)), sampleRate_(sampleRate), inputScale_(level / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate), supply_(sampleRate),
      tone_(tables::kRect2TonestackTable.data(), blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate, kPowerVoicing),
      voicing_(BqPeak(-2.93f, 2150.0f, 0.21f, sampleRate), BqHpf(-0.01f, 10.0f, 1.4f, sampleRate),
               BqHighShelf(2.46f, 2700.0f, 0.74f, sampleRate), BqPeak(3.22f, 105.0f, 1.2f, sampleRate), blockSize_),
      dcBlocker_(kDcBlockerHz, sampleRate, 0.0f), presence_(tables::kRect2PresenceTable, blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), powerOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      sagGains_(static_cast<std::size_t>(blockSize_), 0.0f), mono_(static_cast<std::size_t>(blockSize_), 0.0f) {
    presence_.calc(kStartPosition, sampleRate);
    // The power amp's master starts at its middle through the setter, record included.
    Rect2::setMasterVolume(kStartPosition, false);
}

void Rect2::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log("Rect2PowAmp", "setMasterVolume(%4.3f, %d)", static_cast<double>(value), immediate ? 1 : 0);
    powerAmp_.setMasterVolume(value, immediate);
}

void Rect2::processMono(const float* in, float* out) {
    const int n = blockSize_;
    float* x = work_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = in[i] * inputScale_;
    }
    preamp_.process(x);
    dcBlocker_.processHighPass(x, x + n, x);
    // The tone stack's step that also glides its band gains: a setter without the immediate flag
    // only moves their targets, which the plain step would never reach.
    for (int i = 0; i < n; ++i) {
        x[i] = presence_.process(tone_.processSmoothed(x[i]));
    }
    powerAmp_.process(x, p);
    supply_.processBlock(p, p + n, sagGains_.data());
    supply_.applyBlock(sagGains_.data(), p, p + n, x);
    voicing_.process(x, x + n, x);
    rect2ScaleBlock(out, x, kOutputLevel, n);
}

void Rect2::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* m = mono_.data();
    for (int i = 0; i < n; ++i) {
        m[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processMono(m, m);
    std::copy(m, m + n, outL);
    std::copy(m, m + n, outR);
}

// The preamp's filters and tube couplings, the supply's envelope, the tone stack, the power amp's DC
// blocker, filter sets and master glide, the output biquads, the DC blocker and the presence. The
// power amp's two tube halves keep their couplings and bias shifts: the reset clears no more.
void Rect2::reset() {
    preamp_.reset();
    supply_.reset();
    tone_.reset();
    tone_.snapGains();
    powerAmp_.reset();
    voicing_.reset();
    dcBlocker_.reset();
    presence_.reset();
    presence_.snapGains();
}
