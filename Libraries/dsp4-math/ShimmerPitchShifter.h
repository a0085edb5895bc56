#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/SmoothedValue.h"

// Two-tap delay-line pitch shifter. Both taps change their delay by (1 - ratio) samples per
// sample, so they read faster (ratio above 1, pitch up) or slower than the line is written;
// a tap that leaves its range jumps by one window, and the taps are crossfaded so that the one
// nearer the middle of the window is heard. The window length is the user's: a whole number of
// detected periods (pitch-synchronous splicing) or a fixed grain.
//
// The line holds 2·halfLength samples (at least 2: a half length below 1 would leave no line to
// read); a window above halfLength is held there (a longer one would leave the line) and one of 0
// or below is taken as 1 sample (the cross-fade divides by it, and below 0 the taps would run away
// from the line without bound); any other window is taken as it comes. A pitch with no finite ratio
// (NaN, or more than about 1536 semitones up) and a window that is not a finite number are ignored:
// once inside a smoother they would stay there and silence the voice for good. Built on a control
// thread (it allocates); one owner thread afterwards, and process, reset and the setters allocate,
// lock and log nothing.
class ShimmerPitchShifter {
public:
    ShimmerPitchShifter(float sampleRate, int halfLength, float pitchCutoffHz);

    // Ratio 2^(semitones/12); the delay change per sample (1 - ratio) glides through the
    // pitch smoother. Returns the ratio.
    float setPitch(float semitones);
    void setPitchSmoothing(float cutoffHz) { rate.setCutoffHz(cutoffHz); }
    // The pitch glide's one-pole weight per sample.
    float getPitchSmoothingWeight() const { return rate.getInputWeight(); }
    // Reached through a 30 Hz smoother.
    void setWindowLength(float samples);

    float process(float x);

    // Silences the line and lets every smoother jump to its target; the tap geometry stays.
    void reset();

    float getDelayA() const { return delayA; }
    float getDelayB() const { return delayB; }
    // The window length at the last tap jump (or re-anchoring).
    float getLastWindow() const { return lastWindow; }
    float getWindow() const { return window.getCurrent(); }
    // The window length the smoother is heading for (samples).
    float getWindowTarget() const { return window.getTarget(); }
    // The ratio the pitch smoother is heading for.
    float getTargetRatio() const { return 1.0f - rate.getTarget(); }
    // The weight tap A's gain is heading for (tap B's is its complement).
    float getCrossfadeTarget() const { return gainA.getTarget(); }
    // The two taps' gains as they stand.
    float getGainA() const { return gainA.getCurrent(); }
    float getGainB() const { return gainB.getCurrent(); }

private:
    float readTap(float delay) const;

    [[maybe_unused]] float sampleRate;
    std::int32_t length;
    std::vector<float> buffer;
    std::int32_t writeIndex = 0;
    float delayA = 0.0f;
    float delayB;
    float lastWindow;
    SmoothedValue gainA;
    SmoothedValue gainB;
    SmoothedValue window;
    SmoothedValue rate; // the smoothed 1 - ratio
    float jumpTolerance = 0.1f;
};
