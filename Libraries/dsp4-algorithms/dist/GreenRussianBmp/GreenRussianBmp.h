#pragma once

#include <cstdint>
#include <vector>

#include "dist/common/PolyShaperStage.h"
#include "dsp4-math/BlendTone.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSampler.h"

// Four-stage transistor fuzz of the big green kind: a band-limited, driven input (30 Hz to 630 Hz,
// two more 80 Hz high-passes and 1.2 kHz low-passes), two rational clip stages at 3x with a low
// shelf between them, the passive blend tone whose corners follow the mids knob, fixed voicing, and
// a dry/wet blend against 1.414 x the input. Mono: the unit writes its mono mix into getInputBuffer()
// (the dry block) and copies the result right. All buffers are sized at construction; process
// allocates nothing. One owner thread.
class GreenRussianBmp {
public:
    // The input scale multiplies the pre-gain and its inverse the output; the unit passes 1.
    GreenRussianBmp(int blockSize, float sampleRate, float inputScale);
    GreenRussianBmp(const GreenRussianBmp&) = delete;
    GreenRussianBmp& operator=(const GreenRussianBmp&) = delete;

    // Knobs 0..1, clamped. A NaN is ignored (the target kept): clamping passes a NaN through, and
    // in a smoother or a corner it would silence every block that follows.
    void setGain(float knob, bool immediate);
    void setOutputLevel(float knob, bool immediate);
    void setBlend(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    // Moves both tone corners at once: low-pass 1480 + 310 m Hz, high-pass 3400 - 1493 m Hz.
    void setMidsKnob(float knob);

    // The unit's mono mix goes into the dry block: the block step reads each input sample once, before
    // it writes that sample's dry copy over it, so the mix and the dry copy share the block with the
    // same bits as two, and the fuzz holds no block of its own for the unit.
    float* getInputBuffer() { return dry.data(); }
    // One block from in into out; out may be in, unless in is the input buffer (the dry block, which
    // the block step still reads after out is written).
    void process(const float* in, float* out);
    // Every filter cleared, every smoother at its target.
    void reset();

    // The pre-gain (block rate), the output level (every sample), the blend (block rate) and the
    // tone's knob (every sample), as they glide.
    const SmoothedValue& getGainSmoother() const { return gain; }
    const SmoothedValue& getLevelSmoother() const { return level; }
    const SmoothedValue& getBlendSmoother() const { return blend; }
    const SmoothedValue& getToneKnobSmoother() const { return tone.getKnobSmoother(); }

private:
    // A negative block size is taken as 0, so the buffers are never sized from a negative count.
    std::int32_t blockSize;
    float sampleRate;
    std::int32_t oversampledLength;
    float inputScale;
    float inverseInputScale;
    SmoothedValue gain;
    SmoothedValue level;
    SmoothedValue blend;
    StandardTaper gainTaper;
    StandardTaper levelTaper;
    OnePoleLag inputHpf;
    OnePoleLpf inputLpf;
    // The pre-gain's ends, 10^0.665 and 10^-1.05.
    float gainMax = 4.6238103f;
    float gainMin = 0.089125097f;
    UpDownSampler upDown;
    BqLowShelf lowShelf1;
    OnePoleLag hpfA;
    OnePoleLag hpfB;
    OnePoleLpf lpfA;
    OnePoleLpf lpfB;
    PolyShaperStage clip1;
    BqLowShelf lowShelfOs;
    PolyShaperStage clip2;
    BlendTone tone;
    BqLowShelf lowShelf2;
    SVBell bell;
    SVHighShelf highShelf1;
    SVHighShelf highShelf2;
    // The level at knob 1, 10^0.55.
    float levelMax = 3.5481339f;
    float mids = 0.5f;
    std::vector<float> oversampled;
    std::vector<float> dry;
};
