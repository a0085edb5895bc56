/*
 * Carries the signal of one amp from the first preamp triode to the two outputs, each stage
 * rewriting the caller's block in place. The preamps interleave triodes, which run at three times
 * the rate in a work buffer they share, with gain steps and filters at the base rate. The output
 * chain then takes the block through the coupling high-pass, the push-pull power amp and the
 * supply, and writes it scaled to left and right. Filters, grid shifts and the power amp's
 * feedback keep their state between calls, so one instance serves one signal and its blocks must
 * arrive in order.
 */
#include "amp/common/BVAlcornStages.h"

#include "amp/common/PushPullLoop.h"
#include "amp/common/StageHelpers.h"

#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"

namespace {

using ampstage::scale;
using ampstage::validBlock;

// Sizes the work buffers and sets the rate of the grid shifts. Changing it alone is not enough:
// the power amp's two filter types are fixed in the header for three times the rate.
constexpr int kOversampling = 3;

PiecewiseCubic curveOf(const tables::BVAlcornPowerCurve& c) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

// The grid-conduction shift of a power-amp branch: attack 6.95 ms and release 28.8 ms at the
// oversampled rate, threshold 55, resting at 55 below the threshold.
CurveStageSettings shiftSettings(float sampleRate) {
    // The times are in seconds and the shift advances once per oversampled sample, so the rate
    // passed is three times the base, 144000 at 48000. With the base rate, attack and release
    // would run three times too fast.
    return CurveStageSettings(55.0f, 0.00695f, 0.0288f, 0.0f, kOversampling * sampleRate, 0.0f, 0.0f);
}

} // namespace

// Members initialise in their declared order, so the checked blockSize_ is ready before the
// resampler and the curve take their sizes from it.
BVAlcornTriodeStage::BVAlcornTriodeStage(int blockSize, float sampleRate, const tables::BVAlcornTriodeCurve& c)
    : blockSize_(validBlock(blockSize)), resampler_(blockSize_, kOversampling, 10),
      curve_(kOversampling * blockSize_, c.inputScale, c.minimum, c.maximum, c.rows, c.breakpoints, 1.0f),
      dcBlocker_(5.0f, sampleRate, 0.0f) {}

void BVAlcornTriodeStage::process(float* block, float* work) {
    const int n = blockSize_;
    float* end = work + kOversampling * n;
    resampler_.getUpsampler().upsample(block, work, n, kOversampling);
    resampler_.getUpFilter()->process(work, end, work);
    const int samples = static_cast<int>(end - work);
    // The curve has to sit between the two filters: the first removes the images left by repeating
    // samples, the second the harmonics above the base band that decimation would fold back into
    // it.
    curve_.processCentredLanes(work, samples);
    resampler_.getDownFilter()->process(work, end, work);
    resampler_.getDownsampler().downsample(work, block, n, kOversampling);
    dcBlocker_.processHighPass(block, block + n, block);
}

// The work buffer needs no clearing, since each process() refills it from the block before reading
// it.
void BVAlcornTriodeStage::reset() {
    resampler_.getUpFilter()->reset();
    resampler_.getDownFilter()->reset();
    dcBlocker_.reset();
}

BVAlcornPowerAmp::BVAlcornPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), outputHighPass_(10.0f, sampleRate, 0.0f),
      inputHighPass_(28.0f, sampleRate, 0.0f), a1_(curveOf(tables::kBVAlcornPowerA1)),
      b1_(curveOf(tables::kBVAlcornPowerB1)), a2_(curveOf(tables::kBVAlcornPowerA2)),
      b2_(curveOf(tables::kBVAlcornPowerB2)), shiftA_(shiftSettings(sampleRate)), shiftB_(shiftSettings(sampleRate)),
      over_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {
    // The shift rests 55 below the active threshold: at 0 while the threshold is 55.
    shiftA_.recoveryLevel = 55.0f;
    shiftB_.recoveryLevel = 55.0f;
}

void BVAlcornPowerAmp::process(float* block) {
    inputHighPass_.processHighPass(block, block + blockSize_, block);
    pushpull::runLoop<kOversampling>(
        block, blockSize_, over_.data(), inputHighPass_, inputFilter_, outputFilter_, feedback_, shiftA_, shiftB_,
        [this](float v) {
            // Both branches start from the same v but keep separate shifts. Each biasShiftStep
            // call advances its branch's running state, so it must happen exactly once per pass; a
            // second call would shorten the attack and release. The returned sum becomes the
            // feedback that the next pass subtracts.
            const float u = a1_.calcWithEnds(v);
            const float wA = a2_.calcWithEnds(biasShiftStep(shiftA_, u));
            const float w = b1_.calcWithEnds(v);
            const float wB = b2_.calcWithEnds(biasShiftStep(shiftB_, w));
            return wA + wB + 0.0519205f;
        },
        [](float o) { return 1.3f * o; });
    outputHighPass_.processHighPass(block, block + blockSize_, block);
}

void BVAlcornPowerAmp::setBias(float x) {
    // A NaN threshold would turn the grid shift, and with it every later sample, into NaN for good.
    if (std::isnan(x)) {
        return;
    }
    // Linear in x: 0 gives 65, 0.5 gives 52 and 1 gives 39. Both branches get the same threshold,
    // while their running shifts carry on undisturbed.
    shiftA_.threshold = 65.0f + (39.0f - 65.0f) * x;
    shiftB_.threshold = shiftA_.threshold;
}

BVAlcornPowerSupply::BVAlcornPowerSupply(float threshold, int blockSize, float sampleRate)
    : PowerSupply2(0.001f, 0.092f, threshold, 1.2f, sampleRate, 1.0f), blockSize_(validBlock(blockSize)),
      threshold_(threshold) {}

// The argument is ignored, yet the call has an effect: it replaces the 1 ms attack set at
// construction with 10 ms. The threshold comes from the member because each amp may build its
// supply with its own value.
void BVAlcornPowerSupply::setSag(int /*setting*/) {
    setAttackTime(0.01f);
    setReleaseTime(0.092f);
    setThreshold(threshold_);
    setRatio(1.2f);
}

// The tank must receive its copy of the convolver before the pointer is moved into convolver_.
// This holds because reverb_ is declared ahead of convolver_; swapping the two members would hand
// the tank an empty pointer. logTag is kept as a bare pointer, so its string must outlive the
// preamp, as a literal does.
BVAlcornVibratoPreamp::BVAlcornVibratoPreamp(int blockSize, float sampleRate, bool effects,
                                             std::shared_ptr<BVReverbConvolver> convolver, const char* logTag,
                                             const char* tonestackTag)
    : blockSize_(validBlock(blockSize)), logTag_(logTag), stage1_(blockSize_, sampleRate, tables::kBVAlcornTriode1),
      stage2_(blockSize_, sampleRate, tables::kBVAlcornTriode2),
      stage3_(blockSize_, sampleRate, tables::kBVAlcornTriode3),
      tonestack_(blockSize_, sampleRate, BVAlcornTonestack::Channel::vibrato, tonestackTag),
      shelf_(4.0f, 9000.0f, 4.0f, sampleRate),
      reverb_(effects ? std::make_unique<AmpReverbTank>(blockSize_, sampleRate, convolver) : nullptr),
      convolver_(effects ? std::move(convolver) : nullptr), tremolo_(effects ? std::make_unique<AmpVibrato>(blockSize_, sampleRate) : nullptr),
      returnLowPass_(10000.0f, sampleRate), work_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      send_(static_cast<std::size_t>(blockSize_), 0.0f), return_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void BVAlcornVibratoPreamp::process(float* block) {
    const int n = blockSize_;
    float* work = work_.data();
    stage1_.process(block, work);
    scale(block, n, 1.2099015f); // 10^0.08275
    tonestack_.process(block);
    scale(block, n, 1.6772585f); // 10^0.2246
    stage2_.process(block, work);
    scale(block, n, 0.8165824f); // 10^-0.088
    if (reverb_) {
        for (int i = 0; i < n; ++i) {
            // The send is taken before the dry signal is cut by 26.38 dB below, so the tank is fed
            // about 26 times the level that goes on to triode 3 (1.2589254 / 0.047973345). It
            // needs its own buffer because the block still holds the dry signal.
            send_[static_cast<std::size_t>(i)] = 1.2589254f * block[i]; // 10^0.1
        }
        reverb_->process(send_.data(), return_.data());
    }
    scale(block, n, 0.047973345f); // 10^-1.319
    if (reverb_) {
        for (int i = 0; i < n; ++i) {
            // Added after the cut, so the return keeps its own level, and ahead of triode 3, so
            // dry and reverberated sound are distorted together.
            block[i] += returnLowPass_.process(return_[static_cast<std::size_t>(i)]);
        }
    }
    stage3_.process(block, work);
    shelf_.process(block, block + n, block);
    scale(block, n, 1.0839269f); // 10^0.035
    if (tremolo_) {
        tremolo_->process(block);
    }
    scale(block, n, 0.5158222f); // 10^-0.2875
}

void BVAlcornVibratoPreamp::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setBrightSw(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    tonestack_.setBrightSw(on, immediate);
}

BVAlcornNormalPreamp::BVAlcornNormalPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), stage1_(blockSize_, sampleRate, tables::kBVAlcornTriode1),
      stage2_(blockSize_, sampleRate, tables::kBVAlcornTriode2),
      tonestack_(blockSize_, sampleRate, BVAlcornTonestack::Channel::normal, "BVAlcornNormalTonestack"),
      shelf6k_(0.0f, 6000.0f, 3.0f, sampleRate), shelf15k_(0.0f, 15000.0f, 3.5f, sampleRate),
      lift_(3.0f, 6000.0f, 0.5f, sampleRate), work_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {}

void BVAlcornNormalPreamp::process(float* block) {
    const int n = blockSize_;
    float* work = work_.data();
    stage1_.process(block, work);
    scale(block, n, 2.3621094f); // 10^0.3733
    lift_.process(block, block + n, block);
    tonestack_.process(block);
    stage2_.process(block, work);
    shelf6k_.process(block, block + n, block);
    shelf15k_.process(block, block + n, block);
    // The two factors multiply to about 0.3497, which is the -9.127 dB total of the channel.
    scale(block, n, 0.77179152f * 0.45305403f); // 10^-0.1125 x 10^-0.34385
}

void BVAlcornNormalPreamp::setBrightSw(bool on, bool immediate) {
    vlx::VelmarLogger::log("BVAlcornNormalPreamp", "setBrightSw(%d, %d)", on ? 1 : 0, immediate ? 1 : 0);
    tonestack_.setBrightSw(on, immediate);
}

BVAlcornOutputChain::BVAlcornOutputChain(int blockSize, float sampleRate, float couplingHz, bool inverted)
    : blockSize_(validBlock(blockSize)), coupling_(couplingHz, sampleRate, 0.0f), powerAmp_(blockSize_, sampleRate),
      powerSupply_(13.0f, blockSize_, sampleRate), outputScale_(inverted ? -0.032868218f : 0.032868218f) {}

void BVAlcornOutputChain::process(float* block, float* outL, float* outR) {
    coupling_.processHighPass(block, block + blockSize_, block);
    powerAmp_.process(block);
    powerSupply_.process(block);
    for (int i = 0; i < blockSize_; ++i) {
        // The sample is read before either output is written, so outL or outR may be the block
        // itself. The block is overwritten in any case and otherwise ends up holding the supply's
        // unscaled output.
        const float y = block[i] * outputScale_;
        outL[i] = y;
        outR[i] = y;
    }
}
