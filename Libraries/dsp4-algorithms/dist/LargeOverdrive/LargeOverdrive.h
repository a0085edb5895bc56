#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/ThreeBandTone.h"
#include "dsp4-math/UpDownSampler.h"

// A constant second-order section in direct form II (a BiquadDf2), coefficients stored a1, a2, b2,
// b1, b0. The class keeps the name and storage order the large overdrive's own design gives it; its
// block call is the direct-form section's processRange.
class FixedBiquad {
public:
    FixedBiquad(float a1, float a2, float b2, float b1, float b0) : a1(a1), a2(a2), b2(b2), b1(b1), b0(b0) {}

    // [first, last) into out; out may be first.
    void processRange(const float* first, const float* last, float* out) {
        for (; first != last; ++first, ++out) {
            const float w = *first - a1 * w1 - a2 * w2;
            *out = b0 * w + b1 * w1 + b2 * w2;
            w2 = w1;
            w1 = w;
        }
    }
    void reset() {
        w1 = 0.0f;
        w2 = 0.0f;
    }

private:
    // The two states, then the coefficients in their stored order.
    float w1 = 0.0f;
    float w2 = 0.0f;
    float a1;
    float a2;
    float b2;
    float b1;
    float b0;
};

// Odd second-order rational curve y = sign(x) (p0 b^2 + p1 b + p2) / (q0 b^2 + q1 b + q2), b = |x|,
// whose denominator coefficients can be moved between a low and a high multiple of their base values.
// Coefficients are indexed from the b^2 term down, so index 2 is the constant term: the drive's gain
// moves q2 and with it the small-signal slope p1 / |q2| (about 10.9 at gain 0, 875 at gain 1).
// Indexed the other way (index 0 the constant term, index 2 the b^2 term), the gain's index 2 would
// move the b^2 term; the drive's coefficient table and the curve's values at gain 0 and 1 only belong
// together when indexed from the b^2 term down, and moving the b^2 term would leave the small-signal
// slope where it is and take the gain control's drive away, so that order holds. Each polynomial is
// evaluated nested, highest power first, (k0 b + k1) b + k2, as the waveshaper's block code
// evaluates it, and not as a sum of its powers (k0 b^2 + k1 b + k2, which rounds differently at some
// inputs).
// With the large overdrive's table the denominator has a zero near b = 16: 15.91876 at the top of the
// gain range (q2 = -0.0010214), 16.0 at its foot (q2 = -0.081712). Up to it the curve is what its law
// gives, however loud (7.4 at b = 14, 34 at 15.5, 758 at 15.9); at the zero itself the sample is an
// infinity or a NaN, which the down filter's states would keep for good, and every later output with
// them. So the input magnitude is held at kLargestInput, the largest float at which the denominator is
// still negative at every gain the coefficient setter lets through (0..1): there it is -4.6e-7 at the
// most and the curve at most 3.2e7, a finite sample the filters pass and recover from. Signals at
// normal levels (the input scaled by 0.2357 and band-limited) never come near the hold.
class RationalExtended {
public:
    static constexpr float kLargestInput = 15.9187593f;

    RationalExtended();

    // Coefficient 0..2 from a control 0..1 (clamped); a higher index is logged and ignored. Inline,
    // so that the drive's per-sample settings cost no call.
    void setDenominatorCoefficient(int index, float control) {
        // An index above the curve's order is reported and ignored; a negative one would write
        // before the table, so it is refused the same way.
        if (index < 0 || index > 2) {
            reportBeyondOrder();
            return;
        }
        const auto i = static_cast<std::size_t>(index);
        const float c = std::clamp(control, 0.0f, 1.0f);
        denominator[i] = (low[3 + i] + (high[3 + i] - low[3 + i]) * c) * kBase[3 + i];
    }
    float process(float x) const;
    // [first, last) into out; out may be first.
    void process(const float* first, const float* last, float* out) const;
    // The working denominator q0, q1, q2 (the b^2 term first).
    const std::array<float, 3>& getDenominator() const { return denominator; }

    // The base coefficients p0, p1, p2, q0, q1, q2 and the interpolation rows (low row, then high
    // row, each for p0..q2).
    static constexpr std::array<float, 6> kBase{0.0f, -0.8936129808f, 0.0f, 0.062823f, -1.0f, -0.005107f};
    static constexpr std::array<float, 12> kRows{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 16.0f,
                                                 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.2f};

private:
    static void reportBeyondOrder();

    // The working numerator p0..p2 and denominator q0..q2, copies of kBase at construction, and the
    // low and high multipliers for p0..q2, copies of kRows' two rows. The base values are read from
    // kBase itself, the class's one constant table, so no member points at it: the curve's state is
    // these eighteen floats and nothing else.
    std::array<float, 3> numerator;
    std::array<float, 3> denominator;
    std::array<float, 6> low;
    std::array<float, 6> high;
};

// Overdrive with a three-band tone: the input scaled and high-passed (200 Hz), a symmetric rational
// soft clipper at 3x whose knee follows the smoothed gain (the gain steps once per input sample and
// sets the knee each time; the block runs with the last one), a 1 kHz low-pass,
// a three-band splitter (300 Hz and 1080 Hz) with -30..0 dB band gains and the smoothed level. Mono:
// the unit writes its mono mix into getInputBuffer() and copies the result right. All buffers are
// sized at construction; process allocates nothing. One owner thread.
class LargeOverdrive {
public:
    // The drive unit builds it with the input level 1.0 (an input scale of 0.23570).
    LargeOverdrive(int blockSize, float sampleRate, float inputLevel);
    LargeOverdrive(const LargeOverdrive&) = delete;
    LargeOverdrive& operator=(const LargeOverdrive&) = delete;

    // Knobs 0..1, clamped; a NaN knob is taken as 1, as the drive's control law reads it.
    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setLowTone(float knob, bool immediate);
    void setMidTone(float knob, bool immediate);
    void setHighTone(float knob, bool immediate);

    float* getInputBuffer() { return input.data(); }
    // The tone's splits and band gains (-30 dB to 10^(-0.000001/20) = 0.99999988, starting toward
    // -120 dB), as the drive builds its tone from them.
    static const ThreeBandTone::Parameters& toneSettings();
    // [first, last) into out, at most one block; out may be first.
    void process(const float* first, const float* last, float* out);
    // Filters cleared, smoothers at their targets.
    void reset();

    // The input level is divided by this (the unit's level 1 gives a scale of 0.23570).
    static constexpr float kFullScaleDivisor = 4.2426f;
    // The two fixed sections' coefficients in their stored order a1, a2, b2, b1, b0: the bilinear
    // first-order high-pass at 200 Hz and low-pass at 1000 Hz for a 44100 Hz rate (they do not
    // follow the rate).
    static constexpr std::array<float, 5> kInputHighPass{-0.97190326f, 0.0f, 0.0f, -0.9859516f, 0.9859516f};
    static constexpr std::array<float, 5> kOutputLowPass{-0.86678845f, 0.0f, 0.0f, 0.066605777f, 0.066605777f};

private:
    float inputScale;
    std::int32_t blockSize;
    SmoothedValue gain;
    SmoothedValue level;
    FixedBiquad inputHighPass;
    FixedBiquad outputLowPass;
    UpDownSampler::UpSampleFilter36 upFilter;
    UpDownSampler::UpSampleFilter36 downFilter;
    RationalExtended shaper;
    ThreeBandTone tone; // LowTone, MidTone, HighTone are its first, second and third controls
    std::vector<float> block;
    std::vector<float> oversampled;
    // The third n-sample buffer, which the algorithm itself never reads: the drive unit's block
    // mixes its two inputs into it (getInputBuffer) and hands it to process as the block's range.
    std::vector<float> input;
};
