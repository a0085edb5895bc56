#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TwoBandTone.h"
#include "dsp4-math/UpDownSampler.h"

// Transistor fuzz with a blendable upper octave: at 3x, a 20 Hz follower of the rectified signal
// leaves |v| - envelope, which carries the doubled frequency, and the octave knob adds 16 o times
// it before the drive (45 x gain), a clip to [-1, 1] and a fixed, strongly asymmetric 19-segment
// transistor curve. Back at the base rate a 200 Hz high-pass, a two-band tone (1 kHz crossover,
// each band from -12 dB to 0 dB) and the level follow; one result goes to both outputs. The
// smoothers step once per block. All buffers are sized at construction; process allocates nothing.
// One owner thread.
class Fuzz {
public:
    // The input is scaled by inputScale / 4.2426. The fuzz unit builds its algorithm with the block
    // size, the rate and an input scale of 1.0: the third argument is the algorithm's own, with no
    // control behind it.
    Fuzz(int blockSize, float sampleRate, float inputScale);
    Fuzz(const Fuzz&) = delete;
    Fuzz& operator=(const Fuzz&) = delete;

    // 0.001..1, clamped with an error record. A NaN is ignored: it would pass both bounds and stay
    // in the smoother for good, muting every later block.
    void setGain(float knob, bool immediate);
    // -60..0 dB, clamped with an error record; a NaN is ignored.
    void setLevel(float dB, bool immediate);
    // 0..1, clamped with an error record; the octave weight is half the knob.
    void setOctaveLevel(float knob, bool immediate);
    // 0..1: the band's gain runs from 0.25119 (-12 dB) to 1; always glides (20 ms).
    void setLowTone(float knob);
    void setHighTone(float knob);

    void process(float* in1, float* in2, float* out1, float* out2);
    // The tone alone over [first, last) into out.
    void applyTone(const float* first, const float* last, float* out);
    // Filters cleared, smoothers at their targets.
    void reset();

    // The transistor curve, for the tests of its segments.
    static float applyShaper(float y);

    // Read-backs of the control smoothers, the base-rate high-pass and the oversampled follower.
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getOctaveSmoother() const { return octave; }
    const SmoothedValue& getLevelSmoother() const { return level; }
    const OnePoleLag& getHighPass() const { return highPass; }
    const OnePoleLag& getEnvelope() const { return envelope; }

    // The input scale's divisor, the drive at gain 1, the octave term's weight at octave knob 1 (16
    // times the internal 0.5), and the tone law's floor and span.
    static constexpr float kFullScaleDivisor = 4.2426f;
    static constexpr float kDrive = 45.0f;
    static constexpr float kOctaveWeight = 16.0f;
    static constexpr float kToneFloor = 0.25119f;
    static constexpr float kToneSpan = 0.74881f;

private:
    std::int32_t blockSize;
    float inputGain;
    UpDownSampler::UpSampleFilter36 antiImaging;
    UpDownSampler::UpSampleFilter36 antiAliasing;
    SmoothedValue gain;
    SmoothedValue octave;
    SmoothedValue level;
    OnePoleLag highPass;
    TwoBandTone tone;
    // Follows the rectified oversampled signal (20 Hz at three times the rate).
    OnePoleLag envelope;
    std::vector<float> work;
    std::vector<float> oversampled;
    std::vector<float> mono;
};
