#include "reverb/BVShimmer/BVShimmer.h"

#include <algorithm>
#include <cmath>

#include "reverb/common/ReverbParts.h"

using reverb_parts::orZero;

namespace {

constexpr float kMaxPeriodMs = 200.0f;
constexpr float kRatioSmoothingHz = 1000.0f;
constexpr float kFeedbackHighPassHz = 120.0f;
constexpr float kFeedbackHighPassQ = 0.4f;
constexpr float kMaxFeedback = 0.64f;
constexpr float kPitchDeadZone = 0.05f;
constexpr float kPitchNearUnison = 0.06f;

// A pitch ratio of exactly 1 would leave the feedback loop a plain echo of the hall.
float awayFromUnison(float semitones) {
    if (std::fabs(semitones) <= kPitchDeadZone) {
        return std::signbit(semitones) ? -kPitchNearUnison : kPitchNearUnison;
    }
    return semitones;
}

} // namespace

BVShimmer::BVShimmer(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), hall(blockSize, sampleRate), hallOut(2, 0.0f),
      shifterL(sampleRate, static_cast<int>(std::ceil(sampleRate * kMaxPeriodMs / 1000.0f)), kRatioSmoothingHz),
      shifterR(sampleRate, static_cast<int>(std::ceil(sampleRate * kMaxPeriodMs / 1000.0f)), kRatioSmoothingHz),
      hpfL(0.0f, kFeedbackHighPassHz, kFeedbackHighPassQ, sampleRate),
      hpfR(0.0f, kFeedbackHighPassHz, kFeedbackHighPassQ, sampleRate), mixTaper("t35", 0.5f), blendTaper("t35", 0.5f),
      dryGain(sampleRate / static_cast<float>(blockSize)), wetGain(sampleRate / static_cast<float>(blockSize)),
      voiceGainL(sampleRate / static_cast<float>(blockSize)), voiceGainR(sampleRate / static_cast<float>(blockSize)) {
    hall.setPreDelay(0.0f);
    hall.setDiffusion(0.5f);
    hall.setHallSize(50.0f);
    hall.setMix(1.0f);
    hall.setHighShelfGaindB(0.0f);
    hall.setLowShelfGaindB(0.0f);
    hall.setModulationDepth(5.0f);
    shifterL.setPitch(12.04f);
    shifterR.setPitch(11.96f);
    // The voices' grain length, floor(200 ms) in samples. The shifter's grain-length setter is its
    // window length (setWindowLength), the name the shifter itself gives it; the reverbs that call it
    // the grain period mean the same setter, so no second name is kept for it.
    const float period = std::floor(sampleRate * kMaxPeriodMs / 1000.0f);
    shifterL.setWindowLength(period);
    shifterR.setWindowLength(period);
}

void BVShimmer::process(float* inL, float* inR, float* outL, float* outR) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float voiceL = voiceGainL.process();
    const float voiceR = voiceGainR.process();
    hall.stepLowShelf();
    float* out = hallOut.data();
    for (int i = 0; i < blockSize; ++i) {
        hall.processSample(inL[i] + pitchFeedback * feedbackL, inR[i] + pitchFeedback * feedbackR, out);
        outL[i] = dry * inL[i] + wet * out[0];
        outR[i] = wet * out[1] + dry * inR[i];
        feedbackL = hpfL.processSample(voiceL * shifterL.process(out[0]));
        feedbackR = hpfR.processSample(voiceR * shifterR.process(out[1]));
    }
}

void BVShimmer::setDecay(float value, bool /*immediate*/) {
    hall.setDecay(value);
}

// Passed on as it comes: the hall's damping takes only poles in 0..1 and leaves a NaN or an
// infinity out, so the pole stays where it was.
void BVShimmer::setHighCut(float value, bool /*immediate*/) {
    hall.setDamping(0.5f * value);
}

// Mix and pitch blend reach their "t35" laws as they come, infinities too (past 0..1 the far side's
// gain goes on below 0, down to t35 of minus infinity, -0.41: a finite gain on the output). Only a
// NaN, which the law would pass into a smoother for good, acts as 0.
void BVShimmer::setMix(float value, bool immediate) {
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(orZero(value), dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}

// Passed on as it comes: a voice keeps its last pitch for an interval with no finite ratio (a NaN,
// or one far up), and minus infinity is the ratio 0 it gives.
void BVShimmer::setPitch1(float semitones, bool /*immediate*/) {
    shifterL.setPitch(awayFromUnison(semitones));
}

void BVShimmer::setPitch2(float semitones, bool /*immediate*/) {
    shifterR.setPitch(awayFromUnison(semitones));
}

void BVShimmer::setPitchBlend(float value, bool immediate) {
    float left = 0.0f;
    float right = 0.0f;
    blendTaper.calc(orZero(value), left, right);
    voiceGainL.setTarget(left, immediate);
    voiceGainR.setTarget(right, immediate);
}

// Taken within -1..1 (a negative knob turns the shifted repeats over), held past it, an infinity
// too, a mend of a runaway: the shifted repeats go back into the hall, and at full decay that loop
// rings up without bound. Where it begins depends on the voices: with octave and fifth intervals
// from a knob of about 1.12 (or -1.03), but with both voices at the dead zone's +-0.06 semitones,
// the blend at 0.5 and no high cut already from about 0.75 (or -0.75), inside the knob's own
// travel. The hold cannot move inside that travel, and past it more voicings run away (octaves
// from about 1.12), so it stays at the travel's ends. A NaN, which the hold would pass on into the
// loop, is 0.
void BVShimmer::setPitchFbk(float value, bool /*immediate*/) {
    pitchFeedback = kMaxFeedback * std::clamp(orZero(value), -1.0f, 1.0f);
}
