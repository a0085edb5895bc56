#include "modulation/StepTremolo/StepTremolo.h"

#include <algorithm>
#include <cmath>



namespace {

// The step's glide time: 1 ms at the knob's bottom up to 150 ms at its top. Below the knob's range
// the taper dips under 0.001 / 0.149, and the time under 0: a time of 0 is a jump (the smoothers'
// cutoff is then infinite and their pole 0), but below 0 (-0 too, whose cutoff is -infinity) the
// pole passes 1 and the pan and gain smoothers run away for good. So the time is held at 0, where
// that fault begins; a NaN passes on for the setter to refuse.
float glideTimeSec(const StandardTaper& taper, float knob) {
    const float seconds = taper.calc(knob) * 0.149f + 0.001f;
    return seconds <= 0.0f ? 0.0f : seconds;
}

// A step's gain, 10^(depth x dB / 20), held at 10^(223.6 / 20), a mend: the gain glides into the
// pan stage, where it multiplies the pan gains before the signal, and those reach 2.2308507e27 at
// the widest pan range taken (a half width of 1e7, see updatePanRange). Their product overflows
// from 20 log10(3.4028235e38 / 2.2308507e27) = 223.667 dB: past it every step panned that far plays
// no number (a NaN in silence) while the setting stands. The hold sits there, rounded down to
// 223.6 dB so that the float power's last-bit rounding cannot cross it; a full-scale input then
// keeps the output finite (the gain alone would overflow only past 770.6 dB).
float stepGainOf(float taperedDepth, float db) {
    constexpr float kMostDb = 223.6f;
    const float gainDb = taperedDepth * db;
    return std::pow(10.0f, (gainDb < kMostDb ? gainDb : kMostDb) / 20.0f);
}

} // namespace

StepTremolo::StepTremolo(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), stepLength(0.0f, TimeConstantSec{0.01f}, sampleRate),
      panGain(sampleRate), smoothTaper("t10"), depthTaperInner("t30"), depthTaperOuter("t30r"), glitchTaper("t40r"),
      mixTaper("t35", 0.5f), dry(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      wet(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate) {
    stepLength.setTarget(static_cast<float>(static_cast<int>(sampleRate * 0.25f)));
    stereo = 0.5f;
    panGain.setGlideTime(glideTimeSec(smoothTaper, 0.1f));
    numSteps = std::max(std::min(maxSteps, 4), 1);
    setDepth(1.0f, true);
    randomizeChance = 0.0f;
    setMix(1.0f);
}

std::uint32_t StepTremolo::nextRandom() {
    std::uint32_t x = rngState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rngState = x;
    return x;
}

void StepTremolo::process(float inL, float inR, float& outL, float& outR) {
    const float length = stepLength.process();
    const int stepEnd = static_cast<int>(length * speedFactor);
    const int played = sampleCounter++;
    if (played >= stepEnd || restartFlag) {
        // The pan takes the exact draw, in [0, 1), and is rounded to float once: a draw rounded to
        // float first would be 1 for the words within 128 of 2^32 (a pan past the range's top) and
        // would round the pan twice more on the way.
        const float pan = static_cast<float>(panMin + (panMax - panMin) * nextUniform());
        panGain.setGainTarget(stepGains[static_cast<std::size_t>(currentStep)]);
        panGain.setPanTarget(pan);
        speedFactor = 1.0f;
        if (glitchChance > nextUniform() && !restartFlag) {
            const double u = nextUniform();
            if (static_cast<int>(length) != 0) {
                speedFactor = glitchFactor(u);
            }
        }
        previousStep = currentStep;
        currentStep = currentStep + 1 >= numSteps ? 0 : currentStep + 1;
        sampleCounter = 0;
        if (randomizeChance > nextUniform() && !restartFlag) {
            const int k = static_cast<int>(nextRandom() % static_cast<std::uint32_t>(numSteps));
            if (k == previousStep) {
                currentStep = currentStep + 1 >= numSteps ? 0 : currentStep + 1;
            } else {
                currentStep = k;
            }
        }
        restartFlag = false;
    }
    panGain.process(inL, inR, outL, outR);
    const float d = dry.process();
    const float w = wet.process();
    outL = w * outL + d * inL;
    outR = w * outR + d * inR;
}

// Whole samples of seconds x sampleRate, taken as they come. A NaN is refused (the last length
// kept). A glitch doubles the length before the block cuts it to whole samples, and that int
// conversion is defined only below 2^31: the length is held to -2^30 .. 2^30 - 64 (the largest
// float under 2^30), where the doubled length would leave the int range (about six hours a step).
void StepTremolo::setSyncTime(float seconds, bool immediate) {
    constexpr float kMostSamples = 1073741760.0f;   // 2^30 - 64: doubled, 2^31 - 128
    constexpr float kLeastSamples = -1073741824.0f; // -2^30: doubled, the int range's bottom itself
    const float samples = seconds * sampleRate;
    if (std::isnan(samples)) {
        return;
    }
    const float held = std::clamp(samples, kLeastSamples, kMostSamples);
    stepLength.setTarget(static_cast<float>(static_cast<int>(held)), immediate);
}

// Past 0..1 the range reaches beyond both sides, as the law gives. The pan law's sine fit grows as
// the fourth power of the position (its cosine fit as the cube), so from a position of about 6e9
// the gains are no finite number and the output is none; and the gains multiply the step's level
// before the signal. The pan gains and the step level share the float's range: a half width past
// 1e7 is refused and the last range kept, where every pan gain stays within 2.2308507e27, and the
// step level's hold (stepGainOf) takes the rest of the range, up to where the product overflows.
void StepTremolo::updatePanRange() {
    constexpr float kWidestHalf = 1.0e7f;
    const float half = 0.5f * stereo * depthShaped;
    if (!(std::fabs(half) <= kWidestHalf)) {
        return;
    }
    panMax = 0.5f + half;
    panMin = 0.5f - half;
}

// The depth sets no smoother: the step gains and the pan range take it at once.
// The knob is taken as it comes; one whose mapping has no finite value (a NaN, an infinity, a depth
// below the logarithmic taper's reach) is refused and the last setting kept: it would leave the step
// gains, the pan range and so the smoothers no number for good.
void StepTremolo::setDepth(float knob, bool /*immediate*/) {
    const float shaped = depthTaperOuter.calc(knob);
    const float tapered = depthTaperInner.calc(shaped * knob);
    if (!std::isfinite(shaped) || !std::isfinite(tapered)) {
        return;
    }
    depthShaped = shaped;
    depthTapered = tapered;
    updatePanRange();
    for (int i = 0; i < kMaxSteps; ++i) {
        stepGains[static_cast<std::size_t>(i)] = stepGainOf(depthTapered, stepDb[i]);
    }
}

// A knob past 0..1 (an infinity too) follows the law: the far side's gain is the taper's value
// there. Only gains that are no number (from a NaN knob) are refused, the last mix kept: in the
// smoothers they would leave the output no number for good.
void StepTremolo::setMix(float knob) {
    float dryGain = 0.0f;
    float wetGain = 0.0f;
    mixTaper.calc(knob, dryGain, wetGain);
    if (std::isfinite(dryGain) && std::isfinite(wetGain)) {
        dry.setTarget(dryGain);
        wet.setTarget(wetGain);
    }
}

void StepTremolo::setNumSteps(int count) {
    numSteps = std::min(std::max(count, 1), maxSteps);
}

// The chances are only compared with a draw in [0, 1), so any value is taken as it comes: one of 1
// or more always passes, a NaN never does.
void StepTremolo::setRandomizeOrder(float knob) {
    randomizeChance = knob * knob;
}

void StepTremolo::setRestartSequence(bool restart) {
    if (restart) {
        currentStep = 0;
        restartFlag = true;
    }
}

void StepTremolo::setSpeedGlitch(float knob) {
    const float t = glitchTaper.calc(knob);
    glitchChance = t * t;
}

// A level is refused (the last kept) unless it is finite. -infinity dB is refused too, though it
// is a gain of 0 at any depth above 0: at depth 0 the gain's exponent is 0 x -infinity, no number,
// and that step's gain (and the output) would be no number for good, now or at the next setDepth.
void StepTremolo::setStepGainDB(int step, float db) {
    if (!std::isfinite(db)) {
        return;
    }
    stepDb[step] = db;
    stepGains[static_cast<std::size_t>(step)] = stepGainOf(depthTapered, stepDb[step]);
}

void StepTremolo::setStepSmoothness(float knob) {
    // An infinite time (from an infinite knob) is taken: it holds the pan and gain where they are.
    // A NaN one is refused, the last kept: it would leave both smoothers no number for good.
    const float seconds = glideTimeSec(smoothTaper, knob);
    if (!std::isnan(seconds)) {
        panGain.setGlideTime(seconds);
    }
}

// A knob that is no finite number is refused and the last stereo width kept: a NaN would make the
// pan range, and with it the pan smoother, no number for good; an infinity, stored, would give every
// later depth a range of no finite width (or no number, infinity x 0 at depth 0), which the range's
// bound refuses, so no depth could move the range until a finite width came.
void StepTremolo::setStereo(float knob) {
    if (!std::isfinite(knob)) {
        return;
    }
    stereo = knob;
    updatePanRange();
}
