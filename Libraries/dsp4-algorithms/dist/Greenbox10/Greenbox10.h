#pragma once

#include <cstdint>
#include <vector>

#include "dist/Greenbox10/Greenbox10ClipStage.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Circuit-modelled overdrive of the green-pedal family with a three-way bass switch and a clean blend.
// The mono sum of both inputs is high-passed at 18 Hz and split: the clean path scaled by the tapered
// level, the driven path through the 5x clip stage and the tone and level network; the blend mixes them,
// a 4 Hz high-pass and a high shelf following the tone knob end the chain, and both outputs carry the
// result. All buffers are sized at construction; process allocates nothing. One owner thread.
class Greenbox10 {
public:
    Greenbox10(int blockSize, float sampleRate);
    Greenbox10(const Greenbox10&) = delete;
    Greenbox10& operator=(const Greenbox10&) = delete;

    // Knobs 0..1, clamped before their tapers. Drive and tone also hand the clamped knob itself to smoothers, where a
    // NaN (which passes the clamp) would stay for good: those two ignore a NaN. The level goes only through its taper,
    // whose lookup takes a NaN as position 0.
    void setDrive(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // The driven path's share, as it comes; a NaN, an infinity or a share past +-1e30 (where the mix
    // would overflow) is ignored and the last share stays: see the definition.
    void setBlend(float value, bool immediate);
    // 0 "Stock", 1 "Bass+", 2 "Bass++"; always glides.
    void setBassMode(int mode);

    // One block of blockSize samples per buffer; outputs may be inputs.
    void process(float* in1, float* in2, float* out1, float* out2);
    // The same chain on one channel, without the averaging.
    void processMono(const float* in, float* out);

    // The output shelf as last tuned (as built before the first block).
    const SVHighShelf& getOutputShelf() const { return outputShelf; }

private:
    void run(float* buffer);

    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> input;
    OnePoleHpf inputHpf;
    Greenbox10ClipStage clipStage;
    Greenbox10ToneStage toneStage;
    OnePoleHpf outputHpf;
    float drive = 0.5f;
    float tone = 0.5f;
    SmoothedValue blend;
    SmoothedValue level;
    std::vector<float> dry;
    TaperPiecewiseLinear driveTaper;
    TaperPiecewiseLinear toneTaper;
    TaperPiecewiseLinear levelTaper;
    SVHighShelf outputShelf;
    TaperPiecewiseLinear shelfGain;
    TaperPiecewiseLinear shelfFrequency;
    TaperPiecewiseLinear shelfQ;
    SmoothedValue toneSmoothed;
};
