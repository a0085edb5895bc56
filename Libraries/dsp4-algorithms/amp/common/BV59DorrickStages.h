#pragma once

#include <vector>

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/UpDownSampler.h"

// The tube stages of the BV59Dorrick preamp (the BVCust59Dorrick preamp runs the same three): the
// two channels' input triodes at three times the rate and the driver at four times, each a fixed
// voicing, repetition upsampling through the anti-imaging cascade, its transfer curves (cubic
// splines evaluated in double, extended linearly beyond their ranges), its resting output removed,
// the anti-aliasing cascade, decimation and a one-pole high-pass. None has a control.
//
// Audio thread of the owning amp; every buffer is sized at construction and process() allocates
// nothing. Each call takes exactly blockSize samples; the input is only read (out may be in).

class BV59DorrickNormalStage;

// What the two channels' triodes share: the voicing's output at the base rate (base_), held three
// times into oversampled_, the anti-imaging and anti-aliasing cascades around the curve, then the
// decimation and the 5 Hz high-pass.
class BV59DorrickTriodeChannel {
protected:
    BV59DorrickTriodeChannel(int blockSize, float sampleRate);

    // The anti-imaging cascade, shape(block, count) and the anti-aliasing cascade, each over the
    // whole of oversampled_ in turn, then finish(out).
    template <typename Shape> void resampleAround(float* out, Shape&& shape) {
        float* const w = oversampled_.data();
        const int count = 3 * blockSize_;
        antiImaging_.process(w, w + count, w);
        shape(w, count);
        antiAliasing_.process(w, w + count, w);
        finish(out);
    }
    // The decimation into base_ and the high-pass out of it.
    void finish(float* out);

    int blockSize_;
    UpDownSampler::UpSampleFilter310 antiImaging_;
    UpDownSampler::UpSampleFilter310 antiAliasing_;
    std::vector<float> base_;
    std::vector<float> oversampled_;
    OnePoleHpf highPass_;
};

// The bright channel: -1 dB below 130 Hz and -0.5 dB above 4 kHz, then the triode (x0.8574783), a
// 5 Hz high-pass.
class BV59DorrickBrightStage : private BV59DorrickTriodeChannel {
public:
    BV59DorrickBrightStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);

private:
    friend void processBV59DorrickChannels(BV59DorrickBrightStage&, BV59DorrickNormalStage&, const float*, float*,
                                           float*);
    // The voicing and the holding into oversampled_, and the curve over a chunk of it.
    void voice(const float* in);
    void shape(float* chunk, int count);

    BqLowShelf lowShelf_;
    BqHighShelf highShelf_;
    CubicSpline<64, double> curve_;
    double restingOutput_;
};

// The normal channel: x1.021, -1.85 dB below 500 Hz, -2.2 dB above 1200 Hz and -2.85 dB above
// 6 kHz, -1 dB at 4800 Hz, then the triode (x1.08), a 5 Hz high-pass.
class BV59DorrickNormalStage : private BV59DorrickTriodeChannel {
public:
    BV59DorrickNormalStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // The triode's curve, as built.
    const CubicSpline<59, double>& getCurve() const { return curve_; }

private:
    friend void processBV59DorrickChannels(BV59DorrickBrightStage&, BV59DorrickNormalStage&, const float*, float*,
                                           float*);
    // The voicing and the holding into oversampled_, and the curve over a chunk of it.
    void voice(const float* in);
    void shape(float* chunk, int count);

    BqLowShelf lowShelf_;
    SVHighShelf shelf1200_;
    SVHighShelf shelf6000_;
    SVBell bell_;
    CubicSpline<59, double> curve_;
    double restingOutput_;
};

// Both channels' triodes on one input, as bright.process(in, brightOut) and
// normal.process(in, normalOut) give them bit for bit, the four resampling cascades side by side in
// the four lanes of one vector pass. The outputs must not overlap each other or in.
void processBV59DorrickChannels(BV59DorrickBrightStage& bright, BV59DorrickNormalStage& normal, const float* in,
                                float* brightOut, float* normalOut);

// The driver: x0.566, at four times the rate the first curve (negative grids pass, positive ones
// compress), +2.2 dB above 3 kHz, the second curve (an inverting triode), a 10 Hz high-pass.
class BV59DorrickDriverStage {
public:
    BV59DorrickDriverStage(int blockSize, float sampleRate);
    void process(const float* in, float* out);
    // The two curves, as built.
    const CubicSpline<79, double>& getCurve1() const { return curve1_; }
    const CubicSpline<50, double>& getCurve2() const { return curve2_; }

private:
    int blockSize_;
    UpDownSampler::UpSampleFilter410 antiImaging_;
    UpDownSampler::UpSampleFilter410 antiAliasing_;
    SVHighShelf shelf_;
    CubicSpline<79, double> curve1_;
    CubicSpline<50, double> curve2_;
    std::vector<float> base_;
    std::vector<float> oversampled_;
    OnePoleHpf highPass_;
};
