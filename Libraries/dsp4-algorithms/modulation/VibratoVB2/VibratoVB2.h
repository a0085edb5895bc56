#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "dsp4-math/BbdLine.h"
#include "dsp4-math/EqualPowerMixTaper.h"
#include "dsp4-math/LfoSine.h"
#include "dsp4-math/LinearRamp.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/UpSampleFilterTables.h"

// The vibrato's pre-emphasis before the line: a sixth-order analog prototype through the
// bilinear transform at the internal rate, s = c (1 - z^-1) / (1 + z^-1) with c = 2 x the rate and
// no prewarping (about -1 dB at 20 Hz, +7 dB at 1 kHz, +23 dB at 20 kHz, inverted). Its seven
// numerator and seven denominator coefficients are worked out once, in double; it runs in direct
// form I in double, y = ((b0 x + b1 x1 + ... + b6 x6) - (a1 y1 + ... + a6 y6)) / a0, float in and out.
// This is the vibrato's input filter, named for what it does: it lifts the highs ahead of the
// bucket line, and the de-emphasis output filter takes them down again.
class VibratoVB2PreEmphasis {
public:
    VibratoVB2PreEmphasis(int blockSize, float internalRate);

    // block[i] = H(block[i]) for count samples, in place.
    void process(float* block, int count);

    // One sample a call on local copies of the coefficients and histories (so they stay in
    // registers while the owner runs other stages in the same loop); store() hands the histories
    // back.
    class Steps {
    public:
        explicit Steps(const VibratoVB2PreEmphasis& filter)
            : b(filter.b), a(filter.a), xh(filter.xh), yh(filter.yh) {}

        float operator()(float input) {
            const double x = input;
            double sum = b[0] * x;
#pragma GCC unroll 8
            for (std::size_t j = 0; j < 6; ++j) {
                sum += b[j + 1] * xh[j];
            }
            double feedback = a[1] * yh[0];
#pragma GCC unroll 8
            for (std::size_t j = 1; j < 6; ++j) {
                feedback += a[j + 1] * yh[j];
            }
            const double y = (sum - feedback) / a[0];
#pragma GCC unroll 8
            for (std::size_t j = 5; j > 0; --j) {
                xh[j] = xh[j - 1];
                yh[j] = yh[j - 1];
            }
            xh[0] = x;
            yh[0] = y;
            return static_cast<float>(y);
        }

        void store(VibratoVB2PreEmphasis& filter) const {
            filter.xh = xh;
            filter.yh = yh;
        }

    private:
        std::array<double, 7> b;
        std::array<double, 7> a;
        std::array<double, 6> xh;
        std::array<double, 6> yh;
    };

private:
    [[maybe_unused]] int blockSize; // the owner's internal block; process runs whatever count it is given
    [[maybe_unused]] float sampleRate;
    double c;
    std::array<double, 7> b{};
    std::array<double, 7> a{};
    std::array<double, 6> xh{};
    std::array<double, 6> yh{};
};

// Pitch vibrato on a 1024-stage bucket-brigade line at twice the host rate: a sine sweeps the
// bucket clock around 119,846 Hz by a deviation per half-wave from two tables of rate and depth;
// pre-emphasis, line, a -3 dB shelf at 6 kHz, a gain and the de-emphasis output filter. The
// algorithm owns the engage fade the unit's bypass drives: the wet signal fades in over 70 ms
// and out over 18 ms (equal power against the dry mono sum), while the sweep rises over the rise
// time. Both outputs carry the same signal.
//
// Controls: rate 2.4..15 Hz, depth 0..1, rise time 0.001..10 s (NaN taken as 0, then limited),
// gliding once per block with 3.2 ms unless set immediately; bypass.
//
// The output filter exists for an internal rate of 88,200 Hz only: construction at a host rate
// other than 44,100 Hz throws vlx::Exception (the model database then builds its fallback unit).
// One owner thread; process allocates, locks, logs and throws nothing.
class VibratoVB2 {
public:
    static constexpr float kMinRateHz = 2.4f;
    static constexpr float kMaxRateHz = 15.0f;
    static constexpr float kRestClockHz = 119846.04f;
    // The line's output gain before the de-emphasis (about +2.68 dB).
    static constexpr float kWetGain = 1.3620725f;

    VibratoVB2(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);
    void setRiseTime(float seconds, bool immediate);
    // Called by the unit before its own bypass operation, so the fade starts on the same block. The
    // state alone: the fade runs from it, whether the bypass was set or loaded.
    void setBypass(bool value) { bypassed = value; }
    bool getBypass() const { return bypassed; }

    float getEngage() const { return engage.getValue(); }
    float getRateKnob() const { return rateKnob.getTarget(); }
    float getRateHz() const { return rateHz.getTarget(); }
    float getDepth() const { return depth.getTarget(); }
    float getRiseTime() const { return riseTime.getTarget(); }
    int getBlockSize() const { return blockSize; }

private:
    void processWet();

    int blockSize;
    float sampleRate;
    std::vector<float> monoBuffer;
    std::vector<float> wetBuffer;
    int oversampling;
    int resamplerFilter;
    int internalBlock;
    UpDownSampler resampler;
    std::vector<float> workBuffer;
    LfoSine lfo;
    std::vector<float> clockBuffer;
    SmoothedValue rateHz;
    SmoothedValue rateKnob;
    SmoothedValue depth;
    SmoothedValue riseTime;
    LinearRamp rise;
    StandardTaper riseTaper;
    bool bypassed = false;
    LinearRamp engage;
    // The fade's law, sqrt(1 - e) to the dry and sqrt(e) to the wet, is worked out inline as
    // sqrt(1 - e) and sqrt(e): the taper forms them from 2e - 1, which rounds differently.
    [[maybe_unused]] EqualPowerMixTaper engageMix;
    BbdLine bbd;
    SVHighShelf tone;
    VibratoVB2PreEmphasis preEmphasis;
    // The de-emphasis output filter: five direct-form-II sections in series over sosLength
    // internal samples, each section's (w1, w2) and its coefficients a1, a2, b2, b1, b0 (the
    // 88,200 Hz set). The constructor checks the rate once every member is built. Its treble floor
    // of about -16.5 dB from 4 to 12 kHz is what the coefficient set gives, and the set is kept
    // as it is: -15.56 dB at 4 kHz, -16.55 at 6 kHz, -16.87 at 8 kHz and -16.86 at 12 kHz.
    int sosLength;
    float sosState[5][2] = {};
    upsamplefilters::Section sosCoefs[5];
};
