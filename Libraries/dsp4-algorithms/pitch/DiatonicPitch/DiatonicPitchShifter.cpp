#include "pitch/DiatonicPitch/DiatonicPitchShifter.h"

#include <algorithm>
#include <cmath>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/DelayReverbTables.h"

namespace {

// The detection range: a quarter tone below C1 (32.703 Hz) up to a quarter tone above B5.
using tables::kPitchTrackerMaxFreqHz;
using tables::kPitchTrackerMinFreqHz;

int maxPeriodFor(float sampleRate) {
    return static_cast<int>(std::ceil(sampleRate / kPitchTrackerMinFreqHz));
}

float maxGrainLengthAt(float sampleRate) {
    return sampleRate / kPitchTrackerMinFreqHz;
}

float minGrainLengthAt(float sampleRate) {
    return sampleRate / (std::exp2(23.0f / 24.0f) * kPitchTrackerMinFreqHz);
}

// The grain rule, kept apart so that the per-sample path has it inline.
int grainMultipleRule(float p, float q, int multiple, float minLength, float maxLength) {
    const float w = static_cast<float>(multiple);
    if (p <= 2.0f * q && p >= 0.5f * q && w * p < maxLength && w * p > minLength) {
        return multiple;
    }
    int next = 1;
    while (static_cast<float>(next) * p < minLength) {
        if (static_cast<float>(next + 1) * p < maxLength) {
            ++next;
        } else {
            break;
        }
    }
    return next;
}

} // namespace

DiatonicPitchShifter::DiatonicPitchShifter(int blockSize, float sampleRate, float maxDelaySeconds)
    : DiatonicPitchShifter(blockSize, sampleRate, maxDelaySeconds, nullptr) {}

DiatonicPitchShifter::DiatonicPitchShifter(int blockSize, float sampleRate, float maxDelaySeconds,
                                           const float* detectionBuffer)
    : sampleRate(sampleRate), blockSize(blockSize), maxPeriod(maxPeriodFor(sampleRate)), maxLag(maxPeriod - 1),
      detectedPeriod(static_cast<float>(maxPeriod - 1)), grainLength(static_cast<float>(maxPeriod - 1)),
      detectionFilter(0.0f, 5000.0f, 0.707f, sampleRate), delayLine(maxDelaySeconds, sampleRate),
      detector(sampleRate, maxPeriod, 0, 4, -66.32f), shifter(sampleRate, maxPeriod, 10000.0f),
      // The high trim's ceiling fs / 2.1 rounded once from double: divided in float by 2.1f it lands
      // a float step high at 48000 and 96000 Hz (22857.1445 Hz, not 22857.1426).
      highTrimCeiling(static_cast<float>(static_cast<double>(sampleRate) / 2.1)), trim1(highTrimCeiling, sampleRate),
      trim2(highTrimCeiling, sampleRate), highTrimTaper("t10"), wetDry(50.0f, sampleRate), feedbackGate(50.0f, sampleRate),
      detectionBuffer(detectionBuffer) {}

float DiatonicPitchShifter::getMaxGrainLength() const {
    return maxGrainLengthAt(sampleRate);
}

float DiatonicPitchShifter::getMinGrainLength() const {
    return minGrainLengthAt(sampleRate);
}

int DiatonicPitchShifter::grainMultipleFor(float period, float previousPeriod, int multiple, float minLength,
                                           float maxLength) {
    return grainMultipleRule(period, previousPeriod, multiple, minLength, maxLength);
}

void DiatonicPitchShifter::updateGrain() {
    const float p = detectedPeriod;
    grainMultiple = grainMultipleRule(p, previousPeriod, grainMultiple, minGrainLengthAt(sampleRate),
                                      maxGrainLengthAt(sampleRate));
    previousPeriod = p;
    grainLength = static_cast<float>(grainMultiple) * p;
    // The voice's grain-length target (its window length): setWindowLength is the shifter's own
    // name for its one grain-length setter, so the core calls it by that name.
    shifter.setWindowLength(grainLength);
}

float DiatonicPitchShifter::process(float x, float detection) {
    const float delayed = delayLine.process(x + feedbackState);
    detector.process(detectionFilter.processSample(detection));

    // A NaN period fails every test and leaves the last one in force.
    const float p = detector.getPeriod();
    if (p > 0.0f && p >= sampleRate / kPitchTrackerMaxFreqHz && p <= static_cast<float>(maxLag)) {
        detectedPeriod = p;
    }
    updateGrain();

    if (diatonic) {
        const float pitchClass = detector.getPitchClass();
        if (pitchClass != -1.0f) {
            shifter.setPitch(computer.getPitchShift(pitchClass));
        }
    }
    const float y = shifter.process(delayed);

    feedbackGate.setTarget(delayLine.getDelaySeconds() != 0.0f ? feedbackGain : 0.0f);
    feedbackState = feedbackGate.process() * y;

    return trim2.process(trim1.process(y));
}

// The detection input is the caller's buffer; a core built without one (its first constructor)
// detects on the input itself rather than read through a null pointer.
void DiatonicPitchShifter::processBlock(const float* in, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const float detection = detectionBuffer != nullptr ? detectionBuffer[i] : in[i];
        const float x = in[i];
        const float shifted = process(x, detection);
        mixGains(stepMixSmoother(), dryGain, wetGain);
        out[i] = wetGain * shifted + dryGain * x;
    }
}

void DiatonicPitchShifter::processBlockStereo(const float* inL, const float* inR, float* outL, float* outR, int count) {
    for (int i = 0; i < count; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        const float a = (l + r) * 0.5f;
        const float shifted = process(a, detectionBuffer != nullptr ? detectionBuffer[i] : a);
        mixGains(stepMixSmoother(), dryGain, wetGain);
        outL[i] = wetGain * shifted + dryGain * l;
        outR[i] = wetGain * shifted + dryGain * r;
    }
}

void DiatonicPitchShifter::setMode(int type) {
    if (type == 0) {
        shifter.setPitchSmoothing(10000.0f);
        diatonic = true;
    } else if (type == 1) {
        shifter.setPitchSmoothing(5.0f);
        diatonic = false;
    } else {
        VLX_LOG_ERROR("type %d not recognized", type);
    }
}

float DiatonicPitchShifter::setChromaticPitchInterval(float semitones, bool) {
    const float ratio = shifter.setPitch(semitones);
    if (diatonic) {
        VLX_LOG_WARN("setChromaticPitchInterval called in Diatonic mode");
    }
    return ratio;
}

void DiatonicPitchShifter::setDiatonicPitchIntervalChecked(int steps) {
    computer.setInterval(steps);
    if (!diatonic) {
        VLX_LOG_WARN("setDiatonicPitchInterval called in Chromatic mode");
    }
}

// A non-finite mix would stay in the wet/dry smoother for good; the last mix stays.
void DiatonicPitchShifter::setWetDry(float mix, bool immediate) {
    if (!std::isfinite(mix)) {
        return;
    }
    wetDry.setTarget(mix, immediate);
}

// The gain is half the amount, taken as it comes over the control's 0..1 and past it (a non-finite
// amount keeps the last). The shifted signal goes back into the delay at that gain through a core
// of unit gain, so the loop's gain is the feedback gain: from +-1 on (an amount of +-2 and beyond)
// nothing leaves the loop and the output grows without bound (at 1 exactly a steady input piles
// up, measured rising by 19 every 5 s through a 0.1 s delay, and past it each pass comes back
// louder). The gain is held at the largest float under 1 either way, a mend of that runaway; every
// gain under it settles.
void DiatonicPitchShifter::setFeedback(float amount, bool) {
    constexpr float kLargestLoopGain = 0.99999994f; // the largest float under 1
    if (std::isfinite(amount)) {
        feedbackGain = std::clamp(0.5f * amount, -kLargestLoopGain, kLargestLoopGain);
    }
}

void DiatonicPitchShifter::setHighTrim(float position, bool) {
    // A non-finite position gives no corner and would leave the trims' states NaN.
    if (!std::isfinite(position)) {
        return;
    }
    // Taken as it comes: past 1 the corner rises beyond the ceiling (the trims then pass all),
    // below 0 the taper keeps it above about 240 Hz.
    const float cutoff = 500.0f + (highTrimCeiling - 500.0f) * highTrimTaper.calc(position);
    trim1.setFreqFast(cutoff);
    trim2.setFreqFast(cutoff);
}

void DiatonicPitchShifter::setSyncTime(float seconds, bool immediate) {
    delayLine.setDelay(seconds, immediate);
}

void DiatonicPitchShifter::reset() {
    detectionFilter.reset();
    delayLine.reset();
    detector.reset();
    shifter.reset();
    trim1.reset();
    trim2.reset();
    wetDry.setCurrent(wetDry.getTarget());
    feedbackGate.setCurrent(feedbackGate.getTarget());
    feedbackState = 0.0f;
}
