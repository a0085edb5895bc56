#pragma once

#include <cstdint>

#include "dsp4-math/BqPeak.h"
#include "dsp4-math/SmoothedValue.h"

// The control arithmetic the parametric tone stacks share; each stack holds its own four smoothers
// (the three band amplitudes, targets 1, and the middle frequency, target 500 Hz, all starting at
// 0). A knob k sets the amplitude 10^((30 k - 15) / 40), unclamped; a knob whose amplitude is not
// finite, or so small that it is no longer a normal float (k below about -50), is ignored: the
// peak's design divides by the amplitude, so either would leave every later block NaN.
struct KestrilControls {
    static float amplitudeForKnob(float knob);
    static void setAmplitude(SmoothedValue& amplitude, float knob);
    // Whether a middle frequency lies outside 20 .. 20000 Hz (a NaN too): the stack that is handed it
    // writes "unexpected valueHz == <Hz>" from its own setter, so that the record's source and line
    // are that setter's, and applies it all the same.
    static bool isUnexpectedMidFreq(float hz);
    // The middle frequency applied, reported or not, kept within 10 Hz .. half the sample rate less
    // 10 Hz, where the peak's float design stays stable (the top mirrors the bottom, see the source).
    // Below about 4e-5 of the rate (1.7 Hz at 44.1 kHz, 3.7 Hz at 96 kHz) the design's cosine rounds
    // to 1 and its poles sit on z = 1, where the band can integrate what reaches it without bound (at
    // 96 kHz a band held at 3 Hz passed 1e16). Above that point and below 10 Hz the poles lie a few
    // float steps inside z = 1: the band's output comes in coarse steps, and a later move of the
    // frequency rings out louder the lower it was (from 3 Hz eight times, from 2 Hz twenty times
    // louder than from 10 Hz, at 44.1 kHz). 10 Hz stays above the z = 1 point at every rate up to
    // about 250 kHz. A NaN is ignored.
    static void setMidFreq(SmoothedValue& midFreq, float hz, float sampleRate);
    // The four targets set, the states left at 0.
    static void start(SmoothedValue& low, SmoothedValue& mid, SmoothedValue& high, SmoothedValue& midFreq);
    // Every smoother to its target.
    static void snap(SmoothedValue& low, SmoothedValue& mid, SmoothedValue& high, SmoothedValue& midFreq);

    static constexpr double kInputTrim = 0.177827941; // -15 dB
    static constexpr float kInitialMidFreqHz = 500.0f;
};

// A three-band parametric tone control: low, middle and high peaking sections in series behind
// a fixed -15 dB input pad, a knob's band at A^2 = 10^((30 k - 15) / 20) at its centre:
// -15 .. +15 dB over 0..1. The amplitudes and the middle frequency glide through 3.2 ms
// smoothers stepped every sample, each step re-tuning the three sections; the smoothers start
// at 0 (the bands glide in from amplitude 0 and 0 Hz unless the owner resets). With every knob
// at 0.5 the whole control is a -15 dB gain. KestrilPEQDouble is the block-rate form with a
// double-precision low band.
//
// Each band takes one step of the biquad section, the section's own direct-form-II step with its
// feed-forward taps summed oldest first (b2·s2 + b1·s1 + b0·w), not a newest-first sum of the tone
// stack's own: the step belongs to the section, and the stack runs it as the section defines it for
// all its single-precision owners. The two orders part in the last bit only (checked: a flat stack
// settles DC at 0.177734494 one way and 0.177734405 the other; the double form at 0.177825928 both
// ways), so neither brings DC to the pad's figure below.
//
// The pad itself is exact (a unit impulse's first output is 0.177827941 as a float), but a flat
// stack does not hold DC at that figure: each band runs the biquad sections' own single-precision
// step (feed-forward taps summed oldest first), and the low band's poles sit so close to z = 1 that
// its state carries about 7400 times the input (near 1315 behind the pad). Its output, the sum of
// taps that size, comes in steps of their float spacing, 2^-13: it settles at 1456 x 2^-13 =
// 0.177734375, and the stack DC 0.05 % low, at 0.1777345 (-0.0046 dB). The smoothers hold 1, the
// knob law gives 1 at 0.5 and a flat band's taps are equal, so nothing else is lost. The double
// form's double low band brings that to 0.1778259, the float middle band's share (its state near 37
// at 500 Hz, steps of 2^-18). Both are the float steps' own results and stand.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates.
class KestrilPEQ {
public:
    // Gain dB, frequency Hz, Q; a record of four floats' room.
    struct alignas(16) Band {
        float gainDb;
        float freqHz;
        float q;
    };

    KestrilPEQ(std::int32_t blockSize, float sampleRate, const Band& low, const Band& mid, const Band& high);

    // blockSize samples, in place.
    void process(float* block);

    void setBass(float knob) { KestrilControls::setAmplitude(lowAmplitude_, knob); }
    void setMid(float knob) { KestrilControls::setAmplitude(midAmplitude_, knob); }
    void setTreble(float knob) { KestrilControls::setAmplitude(highAmplitude_, knob); }
    // Outside 20 .. 20000 Hz it writes "unexpected valueHz == <Hz>" and is applied all the same.
    void setMidFreq(float hz);
    virtual void reset();

private:
    std::int32_t blockSize_;
    BqPeak low_;
    BqPeak mid_;
    BqPeak high_;
    float midQ_;
    SmoothedValue lowAmplitude_;
    SmoothedValue midAmplitude_;
    SmoothedValue highAmplitude_;
    SmoothedValue midFreq_;
};
