#pragma once

#include <vector>

#include "dsp4-math/LfoPWM.h"
#include "dsp4-math/LfoSawtooth.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLpfWithZero.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "modulation/TremoloHarmonic/TrisoletNetworks.h"

// One channel's low band: a -5.85 dB shelf above 625 Hz, a 142 Hz low-pass with zero and a 30 Hz
// high-pass, then -5.6 dB.
class TrisoletLowBand {
public:
    TrisoletLowBand(int blockSize, float sampleRate);

    // blockSize samples; the output may be the input.
    void process(const float* input, float* output);

    int blockSize;
    float fs;
    OnePoleLpfWithZero lowPass;
    OnePoleHpf highPass;
    SVHighShelf shelf;
};

// The tremolo's two phase networks, the all-pass networks A and B under the tremolo's names for
// them: the same filters, with nothing added.
class TrisoletPhaseNetworkA : public TrisoletAllpassA {
public:
    using TrisoletAllpassA::TrisoletAllpassA;
};

class TrisoletPhaseNetworkB : public TrisoletAllpassB {
public:
    using TrisoletAllpassB::TrisoletAllpassB;
};

// Stereo harmonic tremolo: each channel is split into a low and a high band, and the four band
// signals are scaled by four differently filtered copies of one LFO (triangle, square or
// sawtooth), each squashed into 0..1 by a rational tanh, so the bands pulse against each other and
// the channels differ in phase. The LFO first passes the intensity's gain and low-pass (0: no
// tremolo, every band at 0.5, a static two-band EQ), then the phase and band-pass networks.
//
// Controls: rate 0.975..10.8 Hz (limited; NaN is the lowest), gliding with 3.2 ms once per block
// unless set immediately; intensity 0..1; LFO shape 1 square, 2 sawtooth, anything else triangle,
// from the next block. Built for one block size and sample rate; one owner thread; process
// allocates, locks and logs nothing.
class TrisoletTremolo {
public:
    static constexpr float kMinRateHz = 0.975f;
    static constexpr float kMaxRateHz = 10.8f;

    TrisoletTremolo(int blockSize, float sampleRate);

    // blockSize samples per buffer; the outputs may be the inputs.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    void setRate(float hz, bool immediate);
    void setIntensity(float knob, bool immediate) { intensityFilter.setIntensity(knob, immediate); }
    void setLfoShape(int type);

    // The four band gains of the last sample (low left, high left, low right, high right), read
    // from the modulation buffers, which hold the gains after a block (0 before the first; a
    // tremolo built for no samples has none and reads 0).
    float getBandGain(int k) const {
        const std::vector<float>& m = gains[k < 0 ? 0 : (k > 3 ? 3 : k)];
        return m.empty() ? 0.0f : m.back();
    }
    float getSampleRate() const { return fs; }
    // The LFO the shape chose, and the rate's glide.
    const Lfo& getActiveLfo() const { return *activeLfo; }
    const SmoothedValue& getRateSmoother() const { return rate; }

    // A modulation sample as a band gain: a rational tanh, held to -1..1, then 0..1.
    static float bandGain(float m);

private:
    struct HighBand {
        HighBand(int blockSize, float sampleRate);
        int blockSize;
        float fs;
        OnePoleHpf highPass;
        SVHighShelf shelf;
    };
    struct ChannelSteps;

    void splitLfo();
    void mixBands(const float* inL, const float* inR, float* outL, float* outR);

    float fs;
    int blockSize;
    // The four band LFOs, then (as gains) the band gains: low left, high left, low right, high right.
    std::vector<float> gains[4];
    // Each block's four band signals times their gains: high left, high right, low left, low right.
    std::vector<float> bands[4];
    LfoTriangle triangle;
    LfoSawtooth sawtooth;
    LfoPWM square;
    Lfo* activeLfo;
    TrisoletIntensityFilter intensityFilter;
    TrisoletPhaseNetworkA allpassA;
    TrisoletPhaseNetworkB allpassB;
    TrisoletBandPass3 bandPass3A;
    TrisoletBandPass3 bandPass3B;
    TrisoletBandPass2 bandPass2A;
    TrisoletBandPass2 bandPass2B;
    HighBand highBands[2];
    TrisoletLowBand lowBands[2];
    SmoothedValue rate;
};
