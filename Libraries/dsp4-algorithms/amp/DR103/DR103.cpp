/*
 * Turns a stereo block into one mono amp signal and writes it to both outputs. The mixed input
 * passes the preamp, a DC blocker, tone network, presence, push-pull power amp, supply sag, output
 * equaliser and mid contour, in that order. Preamp and power amp each raise the rate by
 * kOversampling and return to the base rate before handing on, so everything between and after
 * them runs at the base rate. Buffers are sized at construction, and each process call handles
 * exactly that block size.
 */
#include "amp/DR103/DR103.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/TubeStageRows.h"
#include "tables/DR103Tables.h"
#include "tables/PowerAmpCouplingConstants.h"
#include "tables/fitted/DR103StagesCurves.h"

// The coupling corners of the power amp's tube stages, one per stage in build order (all the same): its
// constructor reads each when it builds that stage.
namespace tables::dr103 {
constexpr float kStage1CouplingHz = 35.0f;
// Taken from the first stage's corner, so that one edit moves both halves of the push-pull pair
// together.
constexpr float kStage2CouplingHz = kStage1CouplingHz;
} // namespace tables::dr103

namespace {

// The level that gives an input gain of 1; a level of 2.1213 gives 2.1213 / 4.2426 = 0.5.
constexpr float kLevelForUnitGain = 4.2426f;
constexpr float kOutputGain = 32.121212f; // +30.14 dB

} // namespace

// Filters inside the oversampled section are built with kOversampling times the sample rate, while
// preFilter_ and outputHighPass_ get the base rate. A filter moved across the rate change needs
// its rate changed too, or its corner shifts by that factor.
DR103Preamp::DR103Preamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), preFilter_(3800.0f, sampleRate), stageHighPass_(20.0f, kOversampling * sampleRate, 0.0f),
      outputHighPass_(20.0f, sampleRate, 0.0f),
      gainNetwork_(tables::kDR103GainNetworkTable, blockSize, kOversampling * sampleRate),
      stage1_(tubestagerows::resting<TubeStage>(
          tubestagerows::record(20.0f, kOversampling, 12.0f, -1.9452f, 0.000001f, 0.738986f, false, sampleRate,
                                blockSize, -1.9452f, -1.9452f),
          PiecewiseCubic(tables::kDR103PreampStage1Rows, tables::kDR103PreampBreakpoints.data(), 0.668344f, 1.0f),
          kOversampling * blockSize)),
      stage2_(tubestagerows::resting<TubeStage>(
          tubestagerows::record(20.0f, kOversampling, 14.0f, -1.38013f, 0.7f, 0.964014f, false, sampleRate, blockSize,
                                -1.38013f, -1.38013f),
          tubestagerows::fitted(tables::kDR103PreampStage2Curve), kOversampling * blockSize)),
      stage3_(tubestagerows::resting<TubeStage>(
          tubestagerows::record(20.0f, kOversampling, 10.0f, -1.27739f, 0.7f, 0.505758f, false, sampleRate, blockSize,
                                -1.27739f, -1.27739f),
          tubestagerows::fitted(tables::kDR103PreampStage3Curve), kOversampling * blockSize)),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      base_(static_cast<std::size_t>(blockSize), 0.0f), oversampledRate_(kOversampling * sampleRate) {
    // calc sets where the gains are heading and snapGains puts them there at once, so the first
    // block already plays knob 0 instead of gliding to it.
    gainNetwork_.calc(0.0f, oversampledRate_);
    gainNetwork_.snapGains();
}

// The whole input is read into base_ before out is written, so in may be out; DR103::process
// relies on this.
void DR103Preamp::process(const float* in, float* out) {
    const int n = blockSize_;
    const int over = kOversampling * n;
    float* x = oversampled_.data();
    preFilter_.processBlock(in, in + n, base_.data());
    Upsampler().upsample(base_.data(), x, n, kOversampling);
    stage1_.process(x, x + over, x);
    stageHighPass_.processHighPass(x, x + over, x);
    // The gain network sits after the first stage, so the knob sets how hard stages 2 and 3 are
    // driven while stage 1 sees the same level at every setting.
    gainNetwork_.processBlock(x, x + over, x);
    stage2_.process(x, x + over, x);
    filter1_.process(x, x + over, x);
    stage3_.process(x, x + over, x);
    // This filter has to act before the downsampling: once samples are dropped, content above half
    // the base rate has already folded into the audible band.
    filter2_.process(x, x + over, x);
    Downsampler().downsample(x, base_.data(), n, kOversampling);
    outputHighPass_.processHighPass(base_.data(), base_.data() + n, out);
}

void DR103Preamp::setGain(float value, bool immediate) {
    gain_ = value;
    // calc holds the knob within 0..1 and takes NaN as 0.
    gainNetwork_.calc(value, oversampledRate_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

// Both stages get the same settings and differ in their curve rows. The master smoother is stepped
// once per block, so its rate is blocks per second: 48000 Hz in blocks of 64 gives 750. The max
// keeps a block size of 0 from dividing by zero. The master starts at 0, so no signal reaches the
// stages until setMasterVolume raises it.
DR103PowerAmp::DR103PowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize), dcBlocker_(35.0f, sampleRate, 0.0f),
      stageA_(tubestagerows::resting<TubeStageBiasShift>(
          tubestagerows::record(tables::dr103::kStage1CouplingHz, kOversampling, 30.0f, -15.0f, 3.0f, 365.15329f, true, sampleRate, blockSize,
                                -11.0f, -19.0f),
          PiecewiseCubic(tables::kDR103PowerStageARows, tables::kDR103PowerBreakpoints.data(), 0.841395f, 1.0f),
          kOversampling * blockSize)),
      stageB_(tubestagerows::resting<TubeStageBiasShift>(
          tubestagerows::record(tables::dr103::kStage2CouplingHz, kOversampling, 30.0f, -15.0f, 3.0f, 365.15329f, true, sampleRate, blockSize,
                                -11.0f, -19.0f),
          PiecewiseCubic(tables::kDR103PowerStageBRows, tables::kDR103PowerBreakpoints.data(), 0.841395f, 1.0f),
          kOversampling * blockSize)),
      master_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(std::max(blockSize, 1))),
      masterTaper_("t30"), u_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      v_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f), base_(static_cast<std::size_t>(blockSize), 0.0f) {}

void DR103PowerAmp::process(const float* in, float* out) {
    const int n = blockSize_;
    const int over = kOversampling * n;
    // One gain serves the whole block. Stepping the smoother per sample would make it settle
    // blockSize times too fast for the rate it was built with.
    const float g = master_.process();
    for (int i = 0; i < n; ++i) {
        base_[i] = in[i] * g;
    }
    float* u = u_.data();
    float* v = v_.data();
    Upsampler().upsample(base_.data(), u, n, kOversampling);
    filter3_.process(u, u + over, u);
    // The mirrored copy must be taken before stageA_ overwrites u.
    for (int i = 0; i < over; ++i) {
        v[i] = -u[i];
    }
    stageA_.process(u, u + over, u);
    stageB_.process(v, v + over, v);
    // Half the difference of the two branches: what they share cancels and what is opposite adds.
    // With u = -0.4 and v = 0.6 the result is 0.5, and it stays 0.5 if both rise by 0.2.
    for (int i = 0; i < over; ++i) {
        u[i] = (v[i] - u[i]) * 0.5f;
    }
    filter4_.process(u, u + over, u);
    Downsampler().downsample(u, base_.data(), n, kOversampling);
    dcBlocker_.processHighPass(base_.data(), base_.data() + n, out);
}

// The knob reaches the taper as it comes, beyond 0..1 too. A level that is not a finite number is
// ignored and the master keeps its setting: a NaN knob gives a NaN level, and the exponential taper
// overflows to infinity past a knob of about 52; either would stay in the master smoother for good.
void DR103PowerAmp::setMasterVolume(float value, bool immediate) {
    const float g = masterTaper_.calc(value);
    if (!std::isfinite(g)) {
        return;
    }
    master_.setTarget(g, immediate);
}

// Both stages take the same knob value, which keeps the two halves of the pair biased alike.
void DR103PowerAmp::setBias(float value) {
    tubestagerows::setBiasKnob(stageA_.params(), value);
    tubestagerows::setBiasKnob(stageB_.params(), value);
}

// A negative block size becomes 0, and the parts are given blockSize_ rather than the argument, so
// none is built with a negative length.
DR103::DR103(int blockSize, float sampleRate, float level)
    : blockSize_(std::max(blockSize, 0)), sampleRate_(sampleRate), inputGain_(level / kLevelForUnitGain),
      preamp_(blockSize_, sampleRate), tone_(tables::kDR103ToneTable.data(), blockSize_, sampleRate),
      presence_(tables::kDR103PresenceTable, blockSize_, sampleRate), supply_(sampleRate),
      powerAmp_(blockSize_, sampleRate),
      outputEq_(BqHpf(-12.6f, 30.0f, 0.7f, sampleRate), BqHighShelf(12.5f, 3010.0f, 4.0f, sampleRate),
                BqPeak(-2.5f, 1040.0f, 0.39f, sampleRate), BqPeak(2.5f, 94.0f, 0.71f, sampleRate), blockSize_),
      midContour_(ampblocks::toneBlock(tables::kDR103MidContour), blockSize_, sampleRate),
      dcBlocker_(10.0f, sampleRate, 0.0f), powerOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      sagGains_(static_cast<std::size_t>(blockSize_), 1.0f), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void DR103::setGain(float value, bool immediate) {
    preamp_.setGain(value, immediate);
}

// The tone network numbers its controls: 1 is bass, 2 mid and 3 treble.
void DR103::setBass(float value, bool immediate) {
    ampblocks::setTone(tone_, 1, value, immediate);
}

// Mid moves two networks, the tone network before the power amp and the contour near the end of
// the chain, so both must get the same value. tone_.setControl2 takes no immediate flag, hence the
// separate snapGains, which has to follow the new setting.
void DR103::setMid(float value, bool immediate) {
    tone_.setControl2(value);
    midContour_.setControl2(value, immediate);
    if (immediate) {
        tone_.snapGains();
    }
}

void DR103::setTreb(float value, bool immediate) {
    ampblocks::setTone(tone_, 3, value, immediate);
}

void DR103::setBias(float value, bool /*immediate: the bias moves at once*/) {
    powerAmp_.setBias(value);
}

void DR103::setSag(int index, bool /*immediate*/) {
    supply_.selectSettings(index);
}

void DR103::setMasterVolume(float value, bool immediate) {
    powerAmp_.setMasterVolume(value, immediate);
}

// The base rate is the right one here, since presence_ runs between the two oversampled sections.
void DR103::setPresence(float value, bool immediate) {
    presence_.calc(value, sampleRate_);
    if (immediate) {
        presence_.snapGains();
    }
}

void DR103::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    // With an empty block the output buffers are left untouched.
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    // Both inputs are read in full here and the outputs are written only in the last loop, so an
    // output may share an input's buffer. Equal sides keep their level: 0.4 and 0.4 mix to 0.4
    // before inputGain_.
    for (int i = 0; i < n; ++i) {
        w[i] = (0.5f * inL[i] + 0.5f * inR[i]) * inputGain_;
    }
    preamp_.process(w, w);
    dcBlocker_.processHighPass(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = tone_.processSmoothed(w[i]);
    }
    presence_.processBlock(w, w + n, w);
    // The power amp writes to a buffer of its own because the supply needs that signal twice:
    // first to work out the sag gains, then as the samples they are applied to.
    powerAmp_.process(w, powerOut_.data());
    supply_.processBlock(powerOut_.data(), powerOut_.data() + n, sagGains_.data());
    supply_.applyBlock(sagGains_.data(), powerOut_.data(), powerOut_.data() + n, w);
    outputEq_.process(w, w + n, w);
    midContour_.processBlock(w, w + n, w); // its gains step once per block
    for (int i = 0; i < n; ++i) {
        // Applied after every other step, this gain changes only the loudness, not how hard any
        // stage is driven; nothing here limits the result.
        const float y = w[i] * kOutputGain;
        outL[i] = y;
        outR[i] = y;
    }
}
