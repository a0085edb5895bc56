#pragma once

#include <vector>

#include "dsp4-math/BqHpf.h"
#include "dsp4-math/FirstOrderShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// Two-transistor germanium fuzz: an input high-pass whose resonance rises with the fuzz knob, then
// at 3x a level-following bias shift (positive half-waves about 0.8, negative about 1.2), the first
// inverting transistor curve, a 10 Hz DC blocker, a shelf whose treble cut opens with the knob, the
// drive and the second inverting curve; back at the base rate a DC blocker, two fixed-centre shelves
// (the first one's bass follows the knob), a 3.2 kHz low-pass and the level. Mono, buffered: the
// unit writes its mono mix into getInputBuffer() and reads getOutputBuffer(). All buffers are sized at
// construction; process allocates nothing. One owner thread.
class GeFuzzFace {
public:
    GeFuzzFace(int blockSize, float sampleRate);
    GeFuzzFace(const GeFuzzFace&) = delete;
    GeFuzzFace& operator=(const GeFuzzFace&) = delete;

    // Knobs 0..1 (the tapers clamp); a NaN is ignored. The knob's filter settings always glide.
    void setGain(float knob, bool immediate);
    void setLevel(float knob, bool immediate);

    float* getInputBuffer() { return input.data(); }
    float* getOutputBuffer() { return output.data(); }
    // One block from in into out.
    void process(const float* in, float* out);
    // [first, last) into out, at most one block.
    void process(const float* first, const float* last, float* out);

private:
    int blockSize;
    BqHpf inputHighPass;
    SmoothedValue highPassQ;
    OnePoleLag oversampledDcBlocker;
    FirstOrderShelf oversampledShelf;
    SmoothedValue oversampledShelfNyquistDb;
    OnePoleLag dcBlocker;
    FirstOrderShelf shelf2;
    FirstOrderShelf shelf3;
    SmoothedValue shelf2DcDb;
    OnePoleLpf lowPass;
    PiecewiseCubic stage1;
    PiecewiseCubic stage2;
    UpDownSampler::UpSampleFilter36 antiImaging;
    UpDownSampler::UpSampleFilter36 antiAliasing;
    SmoothedValue gain;
    SmoothedValue level;
    StandardTaper gainTaper;
    StandardTaper levelTaper;
    std::vector<float> work;
    std::vector<float> oversampled;
    std::vector<float> input;
    std::vector<float> output;
    float biasRise;
    float biasFall;
    float biasState = 0.0f;
};
