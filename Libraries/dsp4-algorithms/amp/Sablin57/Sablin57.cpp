/*
 * Carries a stereo block through the mono Sablin57 chain and writes the same scaled result to both
 * outputs. The head runs everything from input gain to the fixed equaliser and returns its work
 * buffer, which the post tone then shapes in place. The knobs land at different points of that
 * path: gain and treble act before the power amp, bass and mid after it, and bias inside it.
 * Curves and filters keep state between blocks, so blocks must arrive in order, with a reset where
 * the signal breaks off.
 */
#include "amp/Sablin57/Sablin57.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/TubeStageRows.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/SablinTables.h"
#include "tables/fitted/SablinStagesCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::sablin57 {
// Stages 2 to 4 copy this value, so changing it moves all four corners. The 10 Hz OnePoleLag in
// the power amp's constructor is a separate literal and does not follow.
constexpr float kStage1CouplingHz = 10.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::sablin57

namespace {

// Divides the constructor's level: 4.2426 gives an input gain of 1, 2.1213 gives 0.5.
constexpr float kLevelForUnitGain = 4.2426f;
constexpr float kOutputGain = 4.6152987f; // +13.28 dB

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

} // namespace

// The triode's bias and both ends of its bias range are the same -2.20205, so this stage has one
// fixed operating point. The two high-passes are built for the plain sample rate because they run
// after decimation.
Sablin57Preamp::Sablin57Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize),
      stage_(resting<TubeStage>(
          record(10.0f, kOversampling, 6.0f, -2.20205f, 0.7f, 1.108323f, false, sampleRate, blockSize, -2.20205f,
                 -2.20205f),
          PiecewiseCubic(tables::kSablin57PreampRows, tables::kSablin57PreampBreakpoints.data(), 0.841395f, 1.0f),
          kOversampling * blockSize)),
      highPass10_(10.0f, sampleRate, 0.0f), highPass135_(135.0f, sampleRate, 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {}

void Sablin57Preamp::process(float* block) {
    const int n = blockSize_;
    float* x = oversampled_.data();
    float* end = x + kOversampling * n;
    // Each input sample becomes three: a block of 64 fills 192 samples of the scratch buffer,
    // which the next steps rework in place.
    Upsampler().upsample(block, x, n, kOversampling);
    stage_.process(x, end, x);
    // The triode's curve adds harmonics above half the base rate. They have to be filtered out
    // here, before decimation, or they would fold back into the audible band.
    antiAliasing_.process(x, end, x);
    Downsampler().downsample(x, block, n, kOversampling);
    highPass10_.processHighPass(block, block + n, block);
    highPass135_.processHighPass(block, block + n, block);
}

void Sablin57Preamp::reset() {
    stage_.reset();
    highPass10_.reset();
    antiAliasing_.reset();
    highPass135_.reset();
}

// All four stages carry the range -20 to -10, but setBias reaches only the two output tubes; the
// drivers stay at -1.61952 and -0.46232.
Sablin57PowerAmp::Sablin57PowerAmp(int blockSize, float sampleRate)
    : core_(blockSize, Core::Split::splitAfter, OnePoleLag(10.0f, kOversampling * sampleRate, 0.0f),
            resting<TubeStage>(record(tables::sablin57::kStage1CouplingHz, kOversampling, 9.0f, -1.61952f, 0.7f, 1.64793f, false, sampleRate,
                                      blockSize, -20.0f, -10.0f),
                               fitted(tables::kSablin57PowerStageACurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::sablin57::kStage2CouplingHz, kOversampling, 7.0f, -0.46232f, 2.5f, 7.71919f, false, sampleRate,
                                      blockSize, -20.0f, -10.0f),
                               fitted(tables::kSablin57PowerStageBCurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::sablin57::kStage3CouplingHz, kOversampling, 40.0f, -16.4109f, 2.0f, 1.937301f, false, sampleRate,
                                      blockSize, -20.0f, -10.0f),
                               fitted(tables::kSablin57PowerStageCCurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::sablin57::kStage4CouplingHz, kOversampling, 40.0f, -16.4109f, 2.0f, 1.937301f, false, sampleRate,
                                      blockSize, -20.0f, -10.0f),
                               fitted(tables::kSablin57PowerStageDCurve), kOversampling * blockSize)) {}

// Both output tubes start from the same values and get the same knob, so the pair stays matched;
// moving one alone would unbalance the difference the transformer takes.
void Sablin57PowerAmp::setBias(float knob) {
    tubestagerows::setBiasKnob(core_.outputA().params(), knob);
    tubestagerows::setBiasKnob(core_.outputB().params(), knob);
}

Sablin57::Sablin57(int blockSize, float sampleRate, float level)
    : head_(blockSize, sampleRate, level / kLevelForUnitGain, tables::kSablin57ToneTable.data(),
            FourBiquadCascade(BqHpf(-0.01f, 10.0f, 0.85f, sampleRate), BqPeak(-0.01f, 2150.0f, 0.19f, sampleRate),
                                   BqPeak(1.41f, 82.5f, 1.24f, sampleRate),
                                   BqHighShelf(4.44f, 1650.0f, 2.03f, sampleRate), std::max(blockSize, 0))),
      postTone_(ampblocks::toneBlock(tables::kSablin57PostTone), std::max(blockSize, 0), sampleRate) {}

// Gain is control 2 of the tone interpolator behind the preamp, so it changes the drive into the
// power amp and not into the preamp's triode.
void Sablin57::setGain(float value, bool immediate) {
    ampblocks::setTone(head_.tone(), 2, value, immediate);
}

// Bass and mid sit behind the power amp and its sag, so turning them alters neither distortion nor
// sag.
void Sablin57::setBass(float value, bool immediate) {
    postTone_.setControl1(value, immediate);
}

void Sablin57::setMid(float value, bool immediate) {
    postTone_.setControl2(value, immediate);
}

void Sablin57::setTreb(float value, bool immediate) {
    ampblocks::setTone(head_.tone(), 3, value, immediate);
}

void Sablin57::setBias(float value, bool /*immediate: the bias moves at once*/) {
    head_.powerAmp().setBias(value);
}

void Sablin57::setSag(int index, bool /*immediate*/) {
    head_.supply().setSag(index);
}

void Sablin57::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = head_.blockSize();
    // Returns with the output arrays untouched.
    if (n < 1) {
        return;
    }
    // The loop below reads only this buffer and no longer the inputs.
    float* w = head_.process(inL, inR);
    postTone_.processBlock(w, w + n, w); // its gains step once per block
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}

void Sablin57::reset() {
    head_.reset();
    postTone_.reset();
    // Lands the bass and mid gains on their targets, so the first block after a reset does not
    // glide.
    postTone_.snapGains();
}
