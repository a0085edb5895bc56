/*
 * Runs a mono amplifier chain: scaled input, an oversampled three-stage preamp, tone and presence
 * networks, a push-pull power amp, a supply stage and four fixed equaliser sections. The constants
 * at the top parametrise the shared tube-stage and power-amp classes, and several classes here
 * only bind a table or a voicing to such a base. Controls act through table-driven networks whose
 * gains glide, so constructors and reset() snap them to their targets after setting them. The
 * filters keep state between blocks, so blocks must arrive in order.
 */
#include "amp/Kdz3/Kdz3.h"

#include <algorithm>

#include "dsp4-math/CurveStage.h"
#include "dsp4-math/HoldUpsample.h"
#include "dsp4-math/VectorOps.h"
#include "tables/Jcm800Tables.h"
#include "tables/Kdz3Tables.h"
#include "tables/PowerAmpCouplingConstants.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::kdz3 {
constexpr float kStage1CouplingHz = 40.0f;
// Defined from the first corner, so changing that one moves both.
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::kdz3

namespace {

// Midpoint position given to all three tone controls until a setter moves them.
constexpr float kStartPosition = 0.5f;
// Charging is about 6.5 times faster than discharging (3.1652 / 0.48438), so a stage's shift
// builds up quickly and recovers slowly.
constexpr float kChargeHz = 3.1652f;
constexpr float kDischargeHz = 0.48438f;

// The numbers that differ between the preamp stages. The curve is held by reference, so its table
// must outlive this struct; the tables used here are namespace-level objects.
struct PreampStageConstants {
    float spanVolts;
    float biasVolts;
    float shiftDepth; // carried, not used by the plain stages
    float gain;
    float curveScale;
    const tables::Kdz3Curve& curve;
};
// Entry 0, 1 and 2 feed stage1_, stage2_ and stage3_ in signal order, through the index given to
// preampStage.
const PreampStageConstants kPreampStages[3] = {
    {8.0f, -1.22602f, 0.000001f, 2.356283f, 0.988553f, tables::kKdz3PreampCurve1},
    {16.0f, -3.84589f, 0.7f, 44.513645f, 0.988553f, tables::kKdz3PreampCurve2},
    {40.0f, -3.12671f, 0.7f, 16.767838f, 0.501187f, tables::kKdz3PreampCurve3},
};

// Builds one stage from its row; index must be 0 to 2, as it is not checked. The buffer length is
// in oversampled samples, k times the block.
TubeStage preampStage(int index, int blockSize, float sampleRate) {
    constexpr int k = Kdz3Preamp::kFactor;
    const PreampStageConstants& c = kPreampStages[index];
    // The coupling pole is computed for the oversampled rate, where the stage runs, while the
    // stage parameters take the base rate, the block size and the factor separately.
    const PowerAmpStage params(couplingPoleFor(50.0f, k * sampleRate), c.spanVolts, c.biasVolts, c.shiftDepth,
                               kChargeHz, kDischargeHz, c.gain, false, sampleRate, static_cast<float>(blockSize),
                               static_cast<float>(k), c.biasVolts, c.biasVolts);
    // The stage is also given this curve's value at its own bias, so the resting output has to be
    // recomputed whenever the bias, the curve or its scale changes.
    const PiecewiseCubic curve(c.curve.rows, c.curve.breakpoints, c.curveScale, -1.0f, 1.0f);
    return TubeStage(params, curve, curve.calc(params.bias), k * blockSize);
}

// The power tubes: Jcm800's curves at a lower scale, 21.501822 into the grid, 40 Hz couplings.
const PushPullPowerAmp4x::Voicing kPowerVoicing{tables::kdz3::kStage1CouplingHz,
                                                tables::kdz3::kStage2CouplingHz,
                                                21.501822f,
                                                tables::kJcm800PowerCurveA,
                                                tables::kJcm800PowerCurveB,
                                                tables::kJcm800CurveBreakpoints,
                                                0.501187f,
                                                40.0f};

} // namespace

// The input coupling runs before the upsampling and so is designed for the base rate; the other
// filters are designed for the oversampled one. Swapping the rates would shift their corners by
// kFactor.
Kdz3Preamp::Kdz3Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledRate_(kFactor * sampleRate),
      inputCoupling_(84.0f, sampleRate, 0.0f), shelf_(0.0f, -6.0f, 320.0f, oversampledRate_),
      coupling2_(194.0f, oversampledRate_, 0.0f), coupling3_(84.0f, oversampledRate_, 0.0f),
      lowPass1_(2308.0f, oversampledRate_), lowPass2_(3150.0f, oversampledRate_),
      gainTone_(tables::kKdz3GainToneTable, blockSize_, oversampledRate_),
      stage1_(preampStage(0, blockSize_, sampleRate)), stage2_(preampStage(1, blockSize_, sampleRate)),
      stage3_(preampStage(2, blockSize_, sampleRate)), over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    // Designs the gain network for position 0, then snaps it so the first block does not glide
    // from unset gains.
    gainTone_.calc(0.0f, oversampledRate_);
    gainTone_.snapGains();
}

// A NaN is the one value not equal to itself, so it becomes 0; other values pass on unchanged.
void Kdz3Preamp::setGain(float value, bool immediate) {
    gain_ = value == value ? value : 0.0f;
    setOneDliControl(gainTone_, gain_, oversampledRate_, immediate);
}

// Works in place on the base-rate block, with over_ holding the oversampled signal between the
// hold and the downsampling.
void Kdz3Preamp::process(float* block) {
    const int n = blockSize_;
    float* w = over_.data();
    float* const end = w + kFactor * n;
    inputCoupling_.processHighPass(block, block + n, block);
    // Each sample is held kFactor times, with NaN flushed first, since one would otherwise lodge
    // in the feedback of the recursive filters that follow.
    holdEach<kFactor>(w, n, [block](int i) { return flushNaN(block[i]); });
    antiImaging_.process(w, end, w);
    stage1_.process(w, end, w);
    shelf_.process(w, end, w);
    coupling2_.processHighPass(w, end, w);
    // The gain control sits between the first and second stages, so it sets how hard the last two
    // are driven but leaves the first one's drive alone.
    gainTone_.processBlock(w, end, w);
    stage2_.process(w, end, w);
    lowPass1_.processBlock(w, end, w);
    lowPass2_.processBlock(w, end, w);
    coupling3_.processHighPass(w, end, w);
    stage3_.process(w, end, w);
    // Has to precede the downsampling, which would otherwise fold the stages' upper harmonics into
    // the audible band.
    antiAliasing_.process(w, end, w);
    Downsampler().downsample(w, block, n, kFactor);
}

void Kdz3Preamp::reset() {
    inputCoupling_.reset();
    antiImaging_.reset();
    shelf_.reset();
    coupling2_.reset();
    coupling3_.reset();
    lowPass1_.setState(0.0f);
    lowPass2_.setState(0.0f);
    gainTone_.reset();
    // Snapping after the reset lets the next block start at the target gains instead of gliding to
    // them. The stored gain_ is kept.
    gainTone_.snapGains();
    antiAliasing_.reset();
}

Kdz3Tonestack::Kdz3Tonestack(int blockSize, float sampleRate)
    : ThreeDli(tables::kKdz3ToneStack.data(), blockSize, sampleRate) {}

Kdz3Presence::Kdz3Presence(int blockSize, float sampleRate)
    : OneDli(tables::kKdz3PresenceTable, blockSize, sampleRate) {}

Kdz3PowerAmp::Kdz3PowerAmp(int blockSize, float sampleRate)
    : PushPullPowerAmp4x(blockSize, sampleRate, kPowerVoicing) {}

// The level is divided by kLevelForUnitScale, so a level equal to that constant gives an input
// gain of 1 and twice it gives 2.
Kdz3::Kdz3(int blockSize, float sampleRate, float level)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), inputGain_(level / kLevelForUnitScale),
      preamp_(blockSize_, sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f),
      tone_(blockSize_, sampleRate),
      presence_(blockSize_, sampleRate), supply_(sampleRate),
      powerAmp_(blockSize_, sampleRate), eqHighPass_(-4.43f, 30.0f, 0.75f, sampleRate),
      eqPeakMid_(-4.18f, 2150.0f, 0.19f, sampleRate), eqPeakLow_(3.46f, 128.0f, 2.11f, sampleRate),
      eqHighShelf_(3.2f, 2700.0f, 0.71f, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      powerOut_(static_cast<std::size_t>(blockSize_), 0.0f) {
    tone_.setControl1(kStartPosition);
    tone_.setControl2(kStartPosition);
    tone_.setControl3(kStartPosition);
    // Must come after the three control calls, since it jumps to the targets they set.
    tone_.snapGains();
}

// Both inputs are read into work_ before any output is written, so the buffers may be shared.
void Kdz3::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* x = work_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = (inL[i] * 0.5f + inR[i] * 0.5f) * inputGain_;
    }
    preamp_.process(x);
    dcBlocker_.processHighPass(x, x + n, x);
    for (int i = 0; i < n; ++i) {
        // Tone and presence run sample by sample, in series, so both advance their gliding gains
        // at the base rate.
        x[i] = presence_.process(tone_.processSmoothed(x[i]));
    }
    // Written to a second buffer; the loop below then reads p and fills x again.
    powerAmp_.process(x, p);
    for (int i = 0; i < n; ++i) {
        // The supply's value is updated from this sample and then applied to the same sample, so
        // the reaction has no one-sample delay.
        x[i] = supply_.apply(p[i], supply_.process(p[i]));
    }
    // The casts give the four different filter types one pointer type, which the braced list needs
    // for its element type to be deduced.
    for (BiQuad* section : {static_cast<BiQuad*>(&eqHighPass_), static_cast<BiQuad*>(&eqPeakMid_),
                            static_cast<BiQuad*>(&eqPeakLow_), static_cast<BiQuad*>(&eqHighShelf_)}) {
        section->process(x, x + n, x);
    }
    vectorScale(outL, x, kOutputLevel, n);
    std::copy(outL, outL + n, outR);
}

// Clears signal history between unrelated passages of audio. work_ needs no clearing, because
// process() overwrites it in full before reading it.
void Kdz3::reset() {
    preamp_.reset();
    dcBlocker_.reset();
    tone_.reset();
    tone_.snapGains();
    presence_.reset();
    presence_.snapGains();
    supply_.reset();
    powerAmp_.reset();
    for (BiQuad* section : {static_cast<BiQuad*>(&eqHighPass_), static_cast<BiQuad*>(&eqPeakMid_),
                            static_cast<BiQuad*>(&eqPeakLow_), static_cast<BiQuad*>(&eqHighShelf_)}) {
        section->reset();
    }
}
