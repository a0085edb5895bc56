#pragma once

#include <cmath>
#include <vector>

#include "dsp4-math/AutoCorrelator.h"
#include "dsp4-math/BqLpf.h"
#include "dsp4-math/EqualPowerMixTaper.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/ShimmerPitchShifter.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "pitch/DiatonicPitch/DiatonicPitchComputer.h"
#include "pitch/DiatonicPitch/FadeDelayLine.h"

// Pitch-shifter core of the harmony, chromatic, micro-pitch and pedal shifters: a two-tap
// delay-line shifter whose grain is a whole number of detected periods (16 to 31 ms). In
// diatonic mode (the default) it detects the pitch class of the note played and shifts by the
// semitones that reach the requested scale step in the key and scale; in chromatic mode the
// shift is set directly and glides at 5 Hz. Ahead of the shifter sits a delay line of up to the
// maximum delay with feedback from the shifter's output (gated off while the delay is 0);
// behind it a two-pole high-trim low-pass from 500 Hz up to fs/2.1.
//
// Detection covers about 31.8 Hz to 1,016.7 Hz (a quarter tone beyond C1 and B5); outside it
// the last period and the last diatonic shift stay in force. A bad delay, key, scale or interval
// is corrected and logged, an unknown mode logged and ignored; a mix, feedback or high trim that
// is no finite number is ignored; nothing throws. Built on a control thread (it allocates its lines); one owner thread
// afterwards, and process and the block functions allocate and lock nothing. They log nothing but
// the limit of a faded delay change (changeDelay) to a time outside 0..the maximum, which the line
// applies, with its error record, on the sample its fade-out ends.
class DiatonicPitchShifter {
public:
    DiatonicPitchShifter(int blockSize, float sampleRate, float maxDelaySeconds);
    // detectionBuffer: blockSize floats of the caller's, the detection input of processBlock.
    DiatonicPitchShifter(int blockSize, float sampleRate, float maxDelaySeconds, const float* detectionBuffer);

    // One sample of the shifted signal, without the dry/wet mix.
    float process(float x, float detection);
    float process(float x) { return process(x, x); }
    // out = wet·shifted + dry·in, the detection input from the caller's buffer.
    void processBlock(const float* in, float* out, int count);
    void processBlockStereo(const float* inL, const float* inR, float* outL, float* outR, int count);
    // One step of the wet/dry smoother (for owners that mix themselves); returns the mix.
    float stepMixSmoother() { return wetDry.process(); }
    // The equal-power law: dry sqrt(1 - m), wet sqrt(m). Written in that form rather than through
    // EqualPowerMixTaper, whose (1 -+ (2m - 1)) / 2 form rounds otherwise. The mix is limited to
    // 0..1: setWetDry takes any finite mix, and past either end one of the square roots would be
    // NaN and silence the output.
    static void mixGains(float mix, float& dry, float& wet) {
        const float m = mix < 0.0f ? 0.0f : (mix > 1.0f ? 1.0f : mix);
        dry = std::sqrt(1.0f - m);
        wet = std::sqrt(m);
    }

    // 0 diatonic, 1 chromatic; anything else is logged and ignored. The core's one mode switch:
    // the pedal shifters and the chromatic shifter choose chromatic mode through it by this name.
    void setMode(int type);
    // Every setter takes the init flag. The interval, key, scale, feedback and trim setters ignore
    // it: the ratio always glides through the shifter's own smoother, the scale logic and the trim
    // corner apply from the next sample, and the feedback passes its gate either way. Their callers
    // (the units, the whammy and chromatic shifters) pass the value alone, so it may be left out.
    // The chromatic interval returns the ratio.
    float setChromaticPitchInterval(float semitones, bool immediate = false);
    void setDiatonicPitchInterval(int steps, bool /*immediate*/ = false) { setDiatonicPitchIntervalChecked(steps); }
    void setKey(int key, bool /*immediate*/ = false) { computer.setKey(key); }
    void setScale(int scale, bool /*immediate*/ = false) { computer.setScale(scale); }
    void setWetDry(float mix, bool immediate);
    void setFeedback(float amount, bool immediate = false);
    void setHighTrim(float position, bool immediate = false);
    // Limited to 0..the maximum delay with an error record. immediate (the init handler): the
    // delay jumps; otherwise it glides to the new time through the line's 10 Hz smoother, so the
    // echoes bend rather than restart. The units' knob, tap, tempo and division changes come here
    // with the flag clear; only their seamless tempo change takes the fade (changeDelay).
    void setSyncTime(float seconds, bool immediate);
    // The fade-out, clear and fade-in restart. The pitch units know this as their seamless time
    // setter (setSyncTimeSeamless); the core names its faded delay change changeDelay, and the
    // core's name holds for the core's operations, so the units' seamless tempo change calls it
    // under that name and no second name of the same operation is kept.
    void changeDelay(float seconds) { delayLine.changeDelay(seconds); }

    void reset();

    float getLevelDb() const { return detector.getLevelDb(); }
    float getMidiNote() const { return detector.getNote(); }
    float getPitchClass() { return detector.getPitchClass(); }
    float getFrequency() const { return detector.getFrequency(); }
    // The detector's own period (lag x decimation): 0 while it finds no pitch, and any period it
    // finds, taken or not. The period the grain follows (the last one inside the tracked range)
    // is getDetectedPeriod.
    float getPeriod() const { return detector.getPeriod(); }
    float getDetectedPeriod() const { return detectedPeriod; }
    float getGrainLength() const { return grainLength; }
    // The grain's bounds in samples: fs / fmin, the period of the lowest tracked frequency, and
    // fs / (2^(23/24) fmin), that of a semitone short of an octave above it: 1,388.0 and 714.3 at
    // 44.1 kHz. process applies them each sample by the rule grainMultipleFor gives.
    float getMaxGrainLength() const;
    float getMinGrainLength() const;
    // The grain rule: the whole number of periods in a grain for the period p, given the period and
    // the multiple last judged. The multiple stands while p stays within an octave of that period
    // and the grain strictly inside the bounds; otherwise it is counted up from 1 while the grain
    // is shorter than minLength and one period more stays shorter than maxLength.
    static int grainMultipleFor(float period, float previousPeriod, int multiple, float minLength, float maxLength);
    int getBlockSize() const { return blockSize; }
    // The pitch ratio the shifter glides to.
    float getTargetRatio() const { return shifter.getTargetRatio(); }
    // The per-sample weights of the pitch glide and of the mix smoother, and the mix it heads for.
    float getPitchSmoothingWeight() const { return shifter.getPitchSmoothingWeight(); }
    float getMixSmoothingWeight() const { return wetDry.getInputWeight(); }
    float getWetDryTarget() const { return wetDry.getTarget(); }
    int getGrainMultiple() const { return grainMultiple; }
    // The feedback gain the gate heads for while a delay is set, and the two high-trim sections.
    float getFeedbackGain() const { return feedbackGain; }
    // The gate that opens the feedback while a delay is set.
    const SmoothedValue& getFeedbackGate() const { return feedbackGate; }
    const OnePoleLpf& getTrim(int section) const { return section == 0 ? trim1 : trim2; }
    bool isDiatonic() const { return diatonic; }
    const DiatonicPitchComputer& getComputer() const { return computer; }
    const FadeDelayLine& getDelayLine() const { return delayLine; }
    const AutoCorrelator& getDetector() const { return detector; }
    const BqLpf& getDetectionFilter() const { return detectionFilter; }

private:
    void setDiatonicPitchIntervalChecked(int steps);
    void updateGrain();

    float sampleRate;
    int blockSize;
    int maxPeriod;
    int maxLag;
    float detectedPeriod;
    float grainLength;
    BqLpf detectionFilter;
    std::vector<float> detectionScratch;
    FadeDelayLine delayLine;
    AutoCorrelator detector;
    ShimmerPitchShifter shifter;
    float highTrimCeiling;
    OnePoleLpf trim1;
    OnePoleLpf trim2;
    StandardTaper highTrimTaper;
    SmoothedValue wetDry;
    SmoothedValue feedbackGate;
    float feedbackState = 0.0f;
    float feedbackGain = 0.0f;
    DiatonicPitchComputer computer;
    bool diatonic = true;
    const float* detectionBuffer = nullptr;
    // The mix law, held in its place; mixGains works its sqrt(1 - m), sqrt(m) out inline.
    [[maybe_unused]] EqualPowerMixTaper mixLaw;
    // The gains of the last mixed sample of the block functions.
    float dryGain = 0.5f;
    float wetGain = 0.5f;
    // The grain-length rule's own pair (the period it last judged and the whole number of periods
    // in a grain), kept by each core after the fields above.
    float previousPeriod = 0.0f;
    int grainMultiple = 1;
};
