/*
 * Runs a mono block through a preamp and a power amp, with buffers sized at construction. The
 * stereo entry averages its inputs, has the preamp fill a block that the power amp reworks in
 * place, then scales and inverts the result; the mono entry shares the same chain and states. Knob
 * targets are set between blocks and advance one smoother step per block, so the filter settings
 * hold still within a block. A reset clears what the filters remember but leaves the knobs where
 * they are.
 */
#include "amp/HiwattDR103CanMod/HiwattDR103CanMod.h"
#include "common/WidenedSpline.h"

#include <cmath>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/VectorOps.h"
#include "tables/EndpointList.h"
#include "tables/fitted/HiwattDR103CanModStagesCurves.h"

namespace {

using ampstage::scale;
using ampstage::taperOf;
using ampstage::validBlock;

// Sizes the oversampled buffer and sets both the resampling and the offset of the kept sample. The
// filter type of up_ and down_ is chosen separately in the header, so changing this value alone
// leaves those filters as they were.
constexpr int kPowerOversampling = 5;

} // namespace

HiwattDR103CanModPreamp::HiwattDR103CanModPreamp(int blockSize, float sampleRate)
    : bright_(blockSize, sampleRate), normal_(blockSize, sampleRate), third_(blockSize, sampleRate),
      tonestack_(blockSize, sampleRate), work_(static_cast<std::size_t>(validBlock(blockSize))) {
    bright_.setVolume(0.5f, true);
    normal_.setVolume(0.5f, true);
}

void HiwattDR103CanModPreamp::process(const float* in, float* out) {
    // Everything between the first stage and the tone stack stays in work_, so out is not written
    // until in has been read, and both may be one buffer.
    float* w = work_.data();
    bright_.process(in, w);
    normal_.process(w, w);
    third_.process(w, w);
    tonestack_.process(w, out);
}

// presence_ advances once per block, so it is given the block rate: 48000 Hz at 512 samples makes
// 93.75 steps a second. An empty block divides by 1 instead of 0. blockSize_ has to stay the first
// member declared, because the later ones are sized from it.
HiwattDR103CanModPowerAmp::HiwattDR103CanModPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), curveA_(widened_spline::splineOf<91, tables::kHiwattDR103CanModPowerACurve>()),
      curveB_(widened_spline::splineOf<61, tables::kHiwattDR103CanModPowerBCurve>()),
      curveC_(widened_spline::splineOf<61, tables::kHiwattDR103CanModPowerBCurve>()), curveD_(widened_spline::splineOf<91, tables::kHiwattDR103CanModPowerDCurve>()),
      shelf1_(-1.8f, 950.0f, 3.1f, sampleRate), shelf2_(13.1f, 8100.0f, 1.55f, sampleRate),
      tapers_{taperOf(tables::kHiwattDR103CanModPresenceTapers.shelf1GainDb),
              taperOf(tables::kHiwattDR103CanModPresenceTapers.shelf1Freq),
              taperOf(tables::kHiwattDR103CanModPresenceTapers.shelf1Q),
              taperOf(tables::kHiwattDR103CanModPresenceTapers.shelf2GainDb),
              taperOf(tables::kHiwattDR103CanModPresenceTapers.shelf2Freq),
              taperOf(tables::kHiwattDR103CanModPresenceTapers.shelf2Q)},
      presence_(TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      dcBlocker_(10.0f, sampleRate, 0.0f), work_(static_cast<std::size_t>(blockSize_)),
      oversampled_(static_cast<std::size_t>(kPowerOversampling * blockSize_)) {
    // Places the smoother at the middle directly, so the first block does not begin with a glide.
    presence_.setImmediate(0.5f);
}

void HiwattDR103CanModPowerAmp::setPresence(float value, bool immediate) {
    // As it comes: the shelves' tapers take it within 0..1.
    presence_.setTarget(ampstage::finiteControl(value), immediate);
}

// Relies on the order of the constructor's list: entries 0 to 2 are gain, frequency and Q of the
// first shelf, 3 to 5 those of the second.
std::array<HiwattDR103CanModPowerAmp::ShelfSettings, 2> HiwattDR103CanModPowerAmp::presenceShelves(float p) const {
    return {ShelfSettings{tapers_[0].calc(p), tapers_[1].calc(p), tapers_[2].calc(p)},
            ShelfSettings{tapers_[3].calc(p), tapers_[4].calc(p), tapers_[5].calc(p)}};
}

void HiwattDR103CanModPowerAmp::process(float* buffer) {
    // Takes the one smoother step of this block. A second call for the same block would make the
    // presence glide twice as fast.
    const std::array<ShelfSettings, 2> shelves = presenceShelves(presence_.process());
    shelf1_.setGain(shelves[0].gainDb);
    shelf1_.setFreq(shelves[0].freq);
    shelf1_.setQ(shelves[0].q);
    shelf2_.setGain(shelves[1].gainDb);
    shelf2_.setFreq(shelves[1].freq);
    shelf2_.setQ(shelves[1].q);
    float* w = work_.data();
    const int n = blockSize_;
    shelf1_.process(buffer, buffer + n, w);
    shelf2_.process(w, w + n, w);
    // The exponent is decibels over 20: -21.13 / 20 = -1.0565, a factor of about 0.088. It sets
    // the level at which the signal meets the curves, so moving it behind them would change the
    // distortion.
    scale(w, n, std::pow(10.0f, -1.0565f));
    // Five passes a sample: the same input into the anti-imaging filter each time, the curves, the
    // anti-aliasing filter; the fifth pass's result goes on.
    float* o = oversampled_.data();
    const int up = kPowerOversampling * n;
    Upsampler().upsample(w, o, n, kPowerOversampling);
    // The up filter over the whole block, the stage, then the down filter give the same bits at 9 %
    // more instructions a block (397,200 against 364,400 at 512 samples, callgrind), so the shared
    // pass stays.
    UpDownSampler::filterAround(up_, down_, o, up, [this](float* c, int count) {
        // count can be just a part of the oversampled block. The loop carries nothing from one
        // sample to the next, so where the chunks are cut does not matter.
        for (int i = 0; i < count; ++i) {
            // D(B(a)) + D(C(a)), where curve C is curve B's table: C(a) is B(a) to the bit, so the sum
            // is twice the one half, two lookups a pass fewer.
            c[i] = 2.0f * double_curve::at(curveD_, double_curve::at(curveB_, double_curve::at(curveA_, c[i])));
        }
    });
    // With n = 2 the buffer holds 10 samples, and starting at index 4 in steps of 5 keeps o[4] and
    // o[9], the last one still inside the buffer.
    Downsampler().downsample(o + kPowerOversampling - 1, w, n, kPowerOversampling);
    dcBlocker_.processHighPass(w, w + n, buffer);
}

HiwattDR103CanMod::HiwattDR103CanMod(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate), block_(static_cast<std::size_t>(blockSize_)),
      mono_(static_cast<std::size_t>(blockSize_)), output_(static_cast<std::size_t>(blockSize_)) {}

void HiwattDR103CanMod::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* m = mono_.data();
    float* p = block_.data();
    for (int i = 0; i < blockSize_; ++i) {
        m[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    float* o = output_.data();
    preamp_.process(m, p);
    powerAmp_.process(p);
    scaleBlockFunction(o, p, outputGain_, blockSize_);
    for (int i = 0; i < blockSize_; ++i) {
        const float y = -o[i];
        outL[i] = y;
        outR[i] = y;
    }
}

// For the same signal on both sides, process returns the negative of this. Both use block_, the
// smoothers and the filter states, so mixing calls to the two continues one signal history, not
// two.
void HiwattDR103CanMod::processMono(const float* in, float* out) {
    float* p = block_.data();
    preamp_.process(in, p);
    powerAmp_.process(p);
    scaleBlockFunction(out, p, outputGain_, blockSize_);
}

// The block buffers need no clearing, since each is filled before it is read in the next block.
void HiwattDR103CanMod::reset() {
    preamp_.reset();
    powerAmp_.reset();
}

void HiwattDR103CanModPreamp::reset() {
    bright_.reset();
    normal_.reset();
    third_.reset();
    tonestack_.reset();
}

// presence_ is left out on purpose of the states: its position and any glide under way carry on,
// and the next process call sets the shelves from it again.
void HiwattDR103CanModPowerAmp::reset() {
    up_.reset();
    down_.reset();
    shelf1_.reset();
    shelf2_.reset();
    dcBlocker_.reset();
}
