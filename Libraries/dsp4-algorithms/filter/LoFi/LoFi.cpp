#include "filter/LoFi/LoFi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>

#include "common/ControlValues.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/SVFour.h"
#include "tables/EndpointList.h"
#include "tables/LoFiTables.h"

namespace {

using filtercontrols::finiteOrZero;

constexpr float kMaxDelayFraction = 0.49f;

// ms x fs / 1000 rounded once from double: formed in float it rounds three times and can land a float
// step beside the quotient at some rates (8005 Hz for 4.73 ms, for instance).
float msToSamples(double ms, float sampleRate) {
    return static_cast<float>(ms * static_cast<double>(sampleRate) / 1000.0);
}

// 32-bit xorshift (13, 17, 5); the state's low 31 bits mapped into [-1, 1).
float drawXorshift(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0x7fffffffu) * 0x1.0p-30f - 1.0f;
}

// A negative block size gives empty buffers rather than a vector length that cannot be made.
std::size_t framesOf(int count) {
    return static_cast<std::size_t>(std::max(count, 0));
}

} // namespace

LoFi::LoFi(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate),
      dryGain(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      wetGain(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      wobbleDepth(TimeConstantSec{0.3f}, sampleRate), dropoutFloor(SmoothedValue::kDefaultCutoffHz, sampleRate),
      noiseGain(SmoothedValue::kDefaultCutoffHz, sampleRate), driveGain(SmoothedValue::kDefaultCutoffHz, sampleRate),
      driveOutput(SmoothedValue::kDefaultCutoffHz, sampleRate),
      leftDelay(static_cast<std::size_t>(0.5f * sampleRate), FractionalDelay::kLinear),
      rightDelay(static_cast<std::size_t>(0.5f * sampleRate), FractionalDelay::kLinear),
      slowWobble(0.2765f, 0.0f, sampleRate, 1.0f, 0.0f), wobbleSampleRate(sampleRate), wobbleIncrement(1.0f / sampleRate),
      leftFlutter(5.0f, 0.0f, sampleRate, 1.0f, 0.0f), rightFlutter(5.1f, 0.0f, sampleRate, 1.0f, 0.0f),
      wobbleSmoother(0.0f, 4.44f, 0.707f, sampleRate), shortestDelay(msToSamples(4.73, sampleRate)),
      longestDelay(msToSamples(7.65, sampleRate)), wowSpan(msToSamples(40.2, sampleRate)),
      profileEq(blockSize, sampleRate), profiles(tables::kLoFiProfiles),
      noiseSource(-1.0f, 1.0f),
      leftHissLowPass(0.0f, 3471.0f, 0.7f, sampleRate), leftHissHighPass(0.0f, 813.0f, 0.7f, sampleRate),
      rightHissLowPass(0.0f, 3471.0f, 0.7f, sampleRate), rightHissHighPass(0.0f, 813.0f, 0.7f, sampleRate),
      noiseKnobTaper("t30r"), dropoutSampleRate(sampleRate), dropoutIncrement(1.0f / sampleRate), dropoutSmoother(0.0f, 40.0f, 0.707f, sampleRate),
      mixTaper("t35", 0.5f), wobbleDepthTaper("t30"), dropoutDepthTaper("t50"), dropoutRateTaper("t30"),
      leftPreEmphasis(15.0f, 5000.0f, 0.707f, sampleRate), rightPreEmphasis(15.0f, 5000.0f, 0.707f, sampleRate),
      leftDeEmphasis(-15.0f, 5000.0f, 0.707f, sampleRate), rightDeEmphasis(-15.0f, 5000.0f, 0.707f, sampleRate),
      inputLeft(framesOf(blockSize)), inputRight(framesOf(blockSize)), driveLeft(framesOf(blockSize)),
      driveRight(framesOf(blockSize)), tapeLeft(framesOf(blockSize)), tapeRight(framesOf(blockSize)),
      eqLeft(framesOf(blockSize)), eqRight(framesOf(blockSize)) {
    profileLevelTaper.init(tables::endpoints(tables::kLoFiProfileLevelDbTaper));
    noiseLevelTaper.init(tables::endpoints(tables::kLoFiNoiseLevelDbTaper));
    wobbleRateTaper.init(tables::endpoints(tables::kLoFiWobbleRateHzTaper));
    driveGainTaper.init(tables::endpoints(tables::kLoFiDriveGainTaper));
    driveOutputTaper.init(tables::endpoints(tables::kLoFiDriveOutputDbTaper));
    profileEq.setLevelDB(0.0f, true);
    profileEq.setFilter1Type(0);
    profileEq.setFilter1Order(1);
    profileEq.setFilter2Type(2);
    profileEq.setFilter3Type(2);
    profileEq.setFilter4Type(3);
    profileEq.setFilter5Type(4);
    profileEq.setFilter5Order(1);
    for (auto bypass :
         {&FiveBandParamEQ::setFilter1Bypass, &FiveBandParamEQ::setFilter2Bypass, &FiveBandParamEQ::setFilter3Bypass,
          &FiveBandParamEQ::setFilter4Bypass, &FiveBandParamEQ::setFilter5Bypass}) {
        (profileEq.*bypass)(false, true);
    }
}

LoFi::~LoFi() = default;

void LoFi::setMix(float x, bool immediate) {
    float dry = 1.0f;
    float wet = 1.0f;
    mixTaper.calc(finiteOrZero(x), dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}

// A depth whose "t30" value is no finite number (an infinite knob, or one past about 52 where the
// curve overflows) is refused and the depth kept: its smoother would hold the infinity for good, and
// the delays with it at their longest, whatever depth came after. Every finite depth is taken.
void LoFi::setWobbleDepth(float x, bool immediate) {
    const float depth = wobbleDepthTaper.calc(finiteOrZero(x));
    if (!std::isfinite(depth)) {
        return;
    }
    wobbleDepth.setTarget(depth, immediate);
}

void LoFi::setWobbleRate(float x) {
    const std::optional<int> hundredths = filtercontrols::hundredthsOf(x);
    if (!hundredths || *hundredths == lastWobbleRate) {
        return;
    }
    lastWobbleRate = *hundredths;
    wobbleRateHz = wobbleRateTaper.calc(finiteOrZero(x));
    wobbleIncrement = wobbleRateHz / wobbleSampleRate;
}

// An infinite depth is refused and the floor kept: its taper would give no number; so is a depth
// whose floor is no finite number.
void LoFi::setDropoutDepth(float x, bool immediate) {
    if (std::isinf(x)) {
        return;
    }
    const float floor = 1.0f - dropoutDepthTaper.calc(finiteOrZero(x));
    if (!std::isfinite(floor)) {
        return;
    }
    dropoutFloor.setTarget(floor, immediate);
}

void LoFi::setDropoutRate(float x) {
    const std::optional<int> hundredths = filtercontrols::hundredthsOf(x);
    if (!hundredths || *hundredths == lastDropoutRate) {
        return;
    }
    lastDropoutRate = *hundredths;
    dropoutRateHz = dropoutRateTaper.calc(finiteOrZero(x)) * 75.6f + 4.4f;
    // The phase wraps by one subtraction a step, which brings it back below 1 only while it steps by
    // at most a whole cycle a sample. A larger step (a rate past the sample rate, from a knob past
    // about 4.6; "t30" turns infinite past about 52) would leave the phase growing, or infinite, for
    // good, drawing a new target every sample whatever rate came after. A step below 0 (a rate below
    // 0 Hz, from a knob below about -0.13) draws no target, but walks the phase down without end:
    // after 2^24 samples or fewer the steps of a later low rate no longer move it, and the dropouts
    // never come back. So the step is held within 0..1 cycle a sample: above, a new target every
    // sample; below, the phase stands still and no target is drawn, as before, until a rate above 0
    // moves it on from where it stood. Every rate from 0 Hz to the sample rate steps as it comes.
    dropoutIncrement = std::clamp(dropoutRateHz / dropoutSampleRate, 0.0f, 1.0f);
}

void LoFi::setNoiseLevel(float x, bool immediate) {
    const float db = noiseLevelTaper.calc(noiseKnobTaper.calc(finiteOrZero(x)));
    noiseGain.setTarget(std::pow(10.0f, db / 20.0f), immediate);
}

// A drive whose gain or output level is no finite number would leave its glide infinite for good:
// it is refused and the drive kept.
void LoFi::setDrive(float x, bool immediate) {
    const float gain = driveGainTaper.calc(finiteOrZero(x));
    const float output = std::pow(10.0f, driveOutputTaper.calc(finiteOrZero(x)) / 20.0f);
    if (!std::isfinite(gain) || !std::isfinite(output)) {
        return;
    }
    driveGain.setTarget(gain, immediate);
    driveOutput.setTarget(output, immediate);
}

// The position picks two of the seven profile rows by index: it is held to 0..1 so that the rows
// read stay inside the table.
void LoFi::setProfile(float x, bool immediate) {
    const float position = 6.0f * std::clamp(finiteOrZero(x), 0.0f, 1.0f);
    const std::size_t row = std::min(static_cast<std::size_t>(position), std::size_t{6});
    const float t = position - static_cast<float>(row);
    const tables::LoFiProfile& from = profiles[row];
    const tables::LoFiProfile& to = profiles[std::min(row + 1, std::size_t{6})];
    for (std::size_t i = 0; i < currentProfile.size(); ++i) {
        currentProfile[i] = tables::kLoFiProfileIsFrequency[i] ? from[i] * std::pow(to[i] / from[i], t)
                                                               : from[i] + (to[i] - from[i]) * t;
    }
    const std::array<float, 13>& p = currentProfile;
    profileEq.setFilter1Frequency(p[0], immediate);
    profileEq.setFilter1Q(p[1], immediate);
    // Bands 2 to 4 take frequency, Q, then gain.
    profileEq.setFilter2Frequency(p[2], immediate);
    profileEq.setFilter2Q(p[4], immediate);
    profileEq.setFilter2GainDB(p[3], immediate);
    profileEq.setFilter3Frequency(p[5], immediate);
    profileEq.setFilter3Q(p[7], immediate);
    profileEq.setFilter3GainDB(p[6], immediate);
    profileEq.setFilter4Frequency(p[8], immediate);
    profileEq.setFilter4Q(p[10], immediate);
    profileEq.setFilter4GainDB(p[9], immediate);
    profileEq.setFilter5Frequency(p[11], immediate);
    profileEq.setFilter5Q(p[12], immediate);
    profileEq.setLevelDB(profileLevelTaper.calc(finiteOrZero(x)), immediate);
}

// Both pre-emphasis shelves side by side in one vector, both de-emphasis shelves in another, each
// rounding as its own step would; the shaping (a library call) runs between them sample by sample.
void LoFi::driveBlock() {
    const float gain = driveGain.process();
    const float output = driveOutput.process();
    const bool sine = sineDrive;
    // A drive far out of range takes the shaper's argument past the largest float, where the sine
    // (or the gain 0 times an infinity) gives no number; the de-emphasis would keep it for good.
    // Such a sample is 0; every other one is as the shape gives it.
    const auto shape = [gain, output, sine](float x) {
        const float y = (sine ? std::sin(gain * x) : std::tanh(gain * x)) * output;
        return y == y ? y : 0.0f;
    };
    svfour::Steps pre({&leftPreEmphasis, &rightPreEmphasis});
    svfour::Steps de({&leftDeEmphasis, &rightDeEmphasis});
    const std::size_t n = inputLeft.size();
    for (std::size_t i = 0; i < n; ++i) {
        const svfour::Four emphasised = pre({inputLeft[i], inputRight[i], 0.0f, 0.0f});
        const svfour::Four driven = de({shape(emphasised[0]), shape(emphasised[1]), 0.0f, 0.0f});
        driveLeft[i] = driven[0];
        driveRight[i] = driven[1];
    }
    pre.store();
    de.store();
}

// The modulation, hiss and dropout sample by sample as one pass over the block: the two smoothers
// of the random values and the two hiss high-passes step side by side in one vector, the two hiss
// low-passes in another, each filter rounding as its own step would. The pass leaves each sample's
// two delays, its two hiss terms and its dropout gain; the delay lines then take the block
// (written first and read as one run where their delays allow it).
// The wobble's random target, drawn anew (with a new random rate) at each wrap of its phase.
DSP4_ALWAYS_INLINE inline void LoFi::advanceWobble() {
    wobblePhase += wobbleIncrement;
    if (wobblePhase >= 1.0f) {
        wobblePhase -= 1.0f;
        wobbleValue = drawXorshift(wobbleState);
        const float u2 = drawXorshift(wobbleState);
        randomRateHz = wobbleRateHz * (0.5f + 0.75f * (u2 + 1.0f));
        wobbleIncrement = (randomRateHz + wobbleRateHz) / wobbleSampleRate;
    }
}

// The dropout's random target, drawn anew at each wrap of its phase.
DSP4_ALWAYS_INLINE inline void LoFi::advanceDropout() {
    dropoutPhase += dropoutIncrement;
    if (dropoutPhase >= 1.0f) {
        dropoutPhase -= 1.0f;
        dropoutValue = dropoutScale * drawXorshift(dropoutState) + dropoutOffset;
    }
}

// A channel's delay (samples): the sweep by its flutter and the slow wobble, plus the wow, held
// inside the line, at most longestRead (0.49 x the sample rate).
DSP4_ALWAYS_INLINE inline float LoFi::tapeDelay(float flutter, float slow, float wow, float longestRead) const {
    const float sweep = longestDelay - shortestDelay;
    return std::clamp(shortestDelay + sweep * (flutterWeight * flutter + slow + 1.0f) / 2.0f + wow, 0.0f, longestRead);
}

// Each sample's delays, hiss and dropout gain for the block. The random targets' smoothers and the
// hiss filters run as lanes of two four-lane steps.
void LoFi::tapeBlock() {
    const std::size_t n = driveLeft.size();
    svfour::Steps first({&wobbleSmoother, &dropoutSmoother, &leftHissHighPass, &rightHissHighPass});
    svfour::Steps second({&leftHissLowPass, &rightHissLowPass});
    int overflowed = 0;
    // The longest delay a channel takes, inside the line.
    const float longestRead = kMaxDelayFraction * sampleRate;
    // One sample at a time: the sample's random targets, delays, hiss and dropout gain, then each
    // channel's delay line read at its delay, plus its hiss, times the dropout gain.
    for (std::size_t i = 0; i < n; ++i) {
        const float depth = wobbleDepth.process();
        const float floor = dropoutFloor.process();
        const float noise = noiseGain.process();
        const float slow = slowWobble.process();
        advanceWobble();
        advanceDropout();
        const float hissInLeft = noiseSource.next();
        const float hissInRight = noiseSource.next();
        const svfour::Four smooth =
            first({wobbleScale * wobbleValue + wobbleOffset, dropoutValue, hissInLeft, hissInRight});
        const svfour::Four hissOut = second({smooth[2], smooth[3], 0.0f, 0.0f});

        const float wander = smooth[0];
        const float wow = (wowBase + (wowSpan - wowBase) * (wander + 1.0f) / 2.0f) * depth;
        const float delayLeft = tapeDelay(leftFlutter.process(), slow, wow, longestRead);
        const float delayRight = tapeDelay(rightFlutter.process(), slow, wow, longestRead);
        const float hissLeft = noise * hissOut[0];
        const float hissRight = noise * hissOut[1];
        const float dropoutGain = (smooth[1] + 1.0f) * (1.0f - floor) / 2.0f + floor;

        tapeLeft[i] = dropoutGain * (leftDelay.process(driveLeft[i], delayLeft) + hissLeft);
        overflowed |= static_cast<int>(!(std::fabs(tapeLeft[i]) <= std::numeric_limits<float>::max()));
        tapeRight[i] = dropoutGain * (rightDelay.process(driveRight[i], delayRight) + hissRight);
        overflowed |= static_cast<int>(!(std::fabs(tapeRight[i]) <= std::numeric_limits<float>::max()));
    }
    first.store();
    second.store();
    // A dropout depth far out of range gives gains whose product with the tape passes the largest
    // float; the profile EQ would take the infinities into its states for good. Such a block is
    // silence from here on; a finite block is left as it is.
    if (overflowed != 0) {
        std::fill(tapeLeft.begin(), tapeLeft.end(), 0.0f);
        std::fill(tapeRight.begin(), tapeRight.end(), 0.0f);
    }
}

void LoFi::process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const std::size_t n = inputLeft.size();
    std::copy(inLeft, inLeft + n, inputLeft.begin());
    std::copy(inRight, inRight + n, inputRight.begin());
    driveBlock();
    tapeBlock();
    profileEq.process(tapeLeft.data(), tapeRight.data(), eqLeft.data(), eqRight.data());
    // Every control far out of range at once can leave a finite tape block near the largest float
    // that the profile's bands carry past it; their states would then hold an infinity or a NaN for
    // good, which the last sample of the block shows. The bands start again from rest and the wet
    // block is silence; a finite block is left as it is.
    if (n > 0 && !(std::isfinite(eqLeft[n - 1]) && std::isfinite(eqRight[n - 1]))) {
        profileEq.reset();
        std::fill(eqLeft.begin(), eqLeft.end(), 0.0f);
        std::fill(eqRight.begin(), eqRight.end(), 0.0f);
    }
    for (std::size_t i = 0; i < n; ++i) {
        outLeft[i] = wet * eqLeft[i] + dry * inLeft[i];
        outRight[i] = dry * inRight[i] + wet * eqRight[i];
    }
}
