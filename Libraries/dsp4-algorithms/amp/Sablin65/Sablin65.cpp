/*
 * Runs the mono Sablin65 chain on a stereo block and copies the scaled result to both outputs.
 * Unlike Sablin57, it has its gain control inside the preamp, between two triodes, and all three
 * tone knobs ahead of the power amp, so each of these knobs also changes how hard a later stage is
 * driven. Nothing but the output gain follows the head's fixed equaliser. Setters only store
 * targets or parameters in the stages, which the next processed block picks up.
 */
#include "amp/Sablin65/Sablin65.h"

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
namespace tables::sablin65 {
// The other three stages copy this value and move with it; the 70 Hz OnePoleLag in the power amp's
// constructor is a literal of its own.
constexpr float kStage1CouplingHz = 70.0f;
constexpr float kStage2CouplingHz = kStage1CouplingHz;
constexpr float kStage3CouplingHz = kStage1CouplingHz;
constexpr float kStage4CouplingHz = kStage1CouplingHz;
} // namespace tables::sablin65

namespace {

constexpr float kLevelForUnitGain = 4.2426f;
constexpr float kOutputGain = 1.8928571f; // +5.54 dB

using tubestagerows::fitted;
using tubestagerows::record;
using tubestagerows::resting;

} // namespace

// Two 30 Hz high-passes exist because they run at different rates: stageHighPass_ on the
// oversampled signal, highPass30_ after decimation. They cannot be swapped: at 48 kHz, one built
// for 48000 but run at 144000 would have its corner near 90 Hz.
Sablin65Preamp::Sablin65Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), oversampledRate_(kOversampling * sampleRate),
      stageHighPass_(30.0f, kOversampling * sampleRate, 0.0f), highPass30_(30.0f, sampleRate, 0.0f),
      gainNetwork_(tables::kSablin65GainNetworkTable, blockSize, kOversampling * sampleRate),
      stage1_(resting<TubeStage>(record(30.0f, kOversampling, 3.0f, -1.22602f, 0.01f, 2.955944f, false, sampleRate,
                                        blockSize, -1.22602f, -1.22602f),
                                 fitted(tables::kSablin65PreampStage1Curve), kOversampling * blockSize)),
      stage2_(resting<TubeStage>(record(30.0f, kOversampling, 3.5f, -1.58561f, 0.01f, 1.80752f, false, sampleRate,
                                        blockSize, -1.58561f, -1.58561f),
                                 fitted(tables::kSablin65PreampStage2Curve), kOversampling * blockSize)),
      highPass100_(100.0f, sampleRate, 0.0f), oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    // Puts the network at knob 0, matching gain_, and lands it there, so the first block starts at
    // that setting without a glide.
    gainNetwork_.calc(0.0f, oversampledRate_);
    gainNetwork_.snapGains();
}

void Sablin65Preamp::process(float* block) {
    const int n = blockSize_;
    float* x = oversampled_.data();
    float* end = x + kOversampling * n;
    Upsampler().upsample(block, x, n, kOversampling);
    stage1_.process(x, end, x);
    // Strips the first triode's highest harmonics before the second curve can mix them into new
    // products. filter1_ and filter2_ are separate objects because each remembers its own signal's
    // past.
    filter1_.process(x, end, x);
    // Takes out the offset the first triode leaves, so a turn of the gain knob does not scale a
    // constant level along with the signal.
    stageHighPass_.processHighPass(x, end, x);
    gainNetwork_.processBlock(x, end, x);
    stage2_.process(x, end, x);
    // Must come before decimation, which would fold whatever lies above half the base rate back
    // into the band.
    filter2_.process(x, end, x);
    Downsampler().downsample(x, block, n, kOversampling);
    highPass30_.processHighPass(block, block + n, block);
    highPass100_.processHighPass(block, block + n, block);
}

void Sablin65Preamp::setGain(float value, bool immediate) {
    // Keeps the knob as given, while the network works with the held value: after setGain(1.5),
    // getGain() returns 1.5 and the network stands at 1.
    gain_ = value;
    // calc holds the knob within 0..1 and takes NaN as 0.
    gainNetwork_.calc(value, oversampledRate_);
    // Without immediate, the network glides to the new gains while blocks are processed.
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

// Clears signal history but not the knob: gain_ and the network's last target survive, and
// snapGains lands on that target.
void Sablin65Preamp::reset() {
    stageHighPass_.reset();
    highPass30_.reset();
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    stage1_.reset();
    stage2_.reset();
    highPass100_.reset();
    filter1_.reset();
    filter2_.reset();
}

// The two drivers have identical parameters but separately fitted curves, and so do the two output
// tubes. The range -6 to -20 is given to all four, yet setBias moves only the outputs, leaving the
// drivers at -1.3434.
Sablin65PowerAmp::Sablin65PowerAmp(int blockSize, float sampleRate)
    : core_(blockSize, Core::Split::splitFirst, OnePoleLag(70.0f, sampleRate, 0.0f),
            resting<TubeStage>(record(tables::sablin65::kStage1CouplingHz, kOversampling, 25.0f, -1.3434f, 0.7f, 7.033281f, false, sampleRate,
                                      blockSize, -6.0f, -20.0f),
                               fitted(tables::kSablin65PowerStageACurve), kOversampling * blockSize),
            resting<TubeStage>(record(tables::sablin65::kStage2CouplingHz, kOversampling, 25.0f, -1.3434f, 0.7f, 7.033281f, false, sampleRate,
                                      blockSize, -6.0f, -20.0f),
                               fitted(tables::kSablin65PowerStageBCurve), kOversampling * blockSize),
            resting<TubeStageBiasShift>(record(tables::sablin65::kStage3CouplingHz, kOversampling, 40.0f, -12.863f, 0.01f, 5.984757f, true,
                                               sampleRate, blockSize, -6.0f, -20.0f),
                                        fitted(tables::kSablin65PowerStageCCurve), kOversampling * blockSize),
            resting<TubeStageBiasShift>(record(tables::sablin65::kStage4CouplingHz, kOversampling, 40.0f, -12.863f, 0.01f, 5.984757f, true,
                                               sampleRate, blockSize, -6.0f, -20.0f),
                                        fitted(tables::kSablin65PowerStageDCurve), kOversampling * blockSize)) {}

// The range runs from -6 to -20, so turning the knob up makes the bias more negative, the opposite
// of Sablin57. Both tubes must move together to stay matched.
void Sablin65PowerAmp::setBias(float knob) {
    tubestagerows::setBiasKnob(core_.outputA().params(), knob);
    tubestagerows::setBiasKnob(core_.outputB().params(), knob);
}

// The fixed equaliser dips around 2150 Hz, lifts around 128 Hz and above 2700 Hz, and cuts below
// 60 Hz.
Sablin65::Sablin65(int blockSize, float sampleRate, float level)
    : head_(blockSize, sampleRate, level / kLevelForUnitGain, tables::kSablin65ToneTable.data(),
            FourBiquadCascade(BqPeak(-4.18f, 2150.0f, 0.19f, sampleRate), BqHpf(-0.01f, 60.0f, 0.74f, sampleRate),
                                   BqHighShelf(3.2f, 2700.0f, 0.71f, sampleRate),
                                   BqPeak(2.92f, 128.0f, 2.11f, sampleRate), std::max(blockSize, 0))) {}

// Sets the level into the preamp's second triode; the first triode's drive does not depend on it.
void Sablin65::setGain(float value, bool immediate) {
    head_.preamp().setGain(value, immediate);
}

// Bass, mid and treble are controls 1, 2 and 3 of one interpolator; swapping the numbers would
// swap the knobs.
void Sablin65::setBass(float value, bool immediate) {
    ampblocks::setTone(head_.tone(), 1, value, immediate);
}

void Sablin65::setMid(float value, bool immediate) {
    ampblocks::setTone(head_.tone(), 2, value, immediate);
}

void Sablin65::setTreb(float value, bool immediate) {
    ampblocks::setTone(head_.tone(), 3, value, immediate);
}

void Sablin65::setBias(float value, bool /*immediate: the bias moves at once*/) {
    head_.powerAmp().setBias(value);
}

void Sablin65::setSag(int index, bool /*immediate*/) {
    head_.supply().setSag(index);
}

void Sablin65::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = head_.blockSize();
    // Leaves the outputs unwritten when there is no block to process.
    if (n < 1) {
        return;
    }
    const float* w = head_.process(inL, inR);
    for (int i = 0; i < n; ++i) {
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}
