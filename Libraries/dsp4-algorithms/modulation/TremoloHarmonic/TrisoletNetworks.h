#pragma once

#include "common/CircuitSection.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"

// The analog networks that turn the Trisolet tremolo's LFO into its four gain controls, each a
// fixed prototype in s through the bilinear transform (K = 2 fs), run in double precision.
// All-pass A: corner near 0.94 Hz; all-pass B: near 15.4 Hz (both with a real pole near 7.2 kHz);
// band-pass 2: poles near 0.79 Hz and 145 Hz, mid-band gain about 0.5; band-pass 3: inverting,
// poles near 0.79 Hz, 160 Hz and 7.2 kHz, mid-band gain about -0.49.
// Every network steps in direct form I in double, the sum grouped as (b0 x + b1 x1 + ...) - (a1 y1 +
// ...) and scaled by 1 / a0 (CircuitSection::GroupedSteps).
// One network of the tremolo's control path, built for a block size and a sample rate:
// process runs exactly one block (source and destination may be one buffer); reset zeroes the
// history; the fixed networks' updateCoefficients works their coefficients out again.
template <int Order> class TrisoletNetwork : public CircuitSection<Order> {
public:
    using CircuitSection<Order>::process;

    // blockSize samples from source to destination, each (b0 x + b1 x1 + ...) - (a1 y1 + ...) times
    // 1 / a0.
    void process(const float* source, float* destination) {
        typename CircuitSection<Order>::GroupedSteps steps(*this);
        for (int i = 0; i < blockSize; ++i) {
            destination[i] = steps(source[i]);
        }
        steps.store(*this);
    }
    void reset() { CircuitSection<Order>::clear(); }
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

protected:
    TrisoletNetwork(int blockSize, float sampleRate)
        : CircuitSection<Order>(sampleRate), blockSize(blockSize), sampleRate(sampleRate) {}

private:
    int blockSize;
    float sampleRate;
};

class TrisoletAllpassA : public TrisoletNetwork<2> {
public:
    TrisoletAllpassA(int blockSize, float sampleRate);
    void updateCoefficients();
};

class TrisoletAllpassB : public TrisoletNetwork<2> {
public:
    TrisoletAllpassB(int blockSize, float sampleRate);
    void updateCoefficients();
};

class TrisoletBandPass2 : public TrisoletNetwork<2> {
public:
    TrisoletBandPass2(int blockSize, float sampleRate);
    void updateCoefficients();
};

class TrisoletBandPass3 : public TrisoletNetwork<3> {
public:
    TrisoletBandPass3(int blockSize, float sampleRate);
    void updateCoefficients();
};

// The intensity's gain and low-pass on the LFO: H(s) = 100000 d / (127000 + (29210 d - 23000 d^2
// + 596.9) s + (131.318 d - 103.4 d^2) s^2), d the smoothed "t30r" of the knob (0..1), redesigned
// once per block. d starts at 0: silence until the intensity is set.
class TrisoletIntensityFilter : public CircuitSection<2> {
public:
    TrisoletIntensityFilter(int blockSize, float sampleRate);
    // Zeroes the history.
    void reset() { clear(); }

    // blockSize samples in place.
    void process(float* buffer);
    // process's once-a-block redesign alone, for an owner that runs the filter in its own pass.
    void design();
    void setIntensity(float knob, bool immediate);

private:
    int blockSize;
    float sampleRate;
    StandardTaper taper;
    SmoothedValue intensity;
};
