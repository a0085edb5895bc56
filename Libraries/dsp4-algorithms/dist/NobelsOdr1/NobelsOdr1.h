#pragma once

#include <cstdint>
#include <vector>

#include "dist/NobelsOdr1/NobelsOdr1Stages.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// Overdrive as a chain on the mono sum of both inputs, between two 5 Hz DC blockers: the input voicing
// (JRockettDude's), the 5x clipping stage, a diode stage, the spectrum voicing and a fixed output
// filter; the level comes last and both outputs carry the result. Buffers are sized at construction;
// process allocates nothing. One owner thread.
class NobelsOdr1 {
public:
    NobelsOdr1(int blockSize, float sampleRate);
    NobelsOdr1(const NobelsOdr1&) = delete;
    NobelsOdr1& operator=(const NobelsOdr1&) = delete;

    // Knobs held within 0..1. Drive, spectrum and bass cut go to their stages' smoothers as they are clamped, and a
    // NaN passes the clamp and would stay in a smoother for good: those setters ignore a NaN. The level goes through
    // its taper, whose lookup takes a NaN as position 0.
    void setDrive(float knob, bool immediate);
    void setSpectrum(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    // The switch: on cuts the bass; always glides.
    void setBassCutEnable(bool on);
    // The continuous form of the switch, 0 (cut) to 1 (full bass).
    void setBassCut(float value, bool immediate);

    // One block of blockSize samples per buffer; the inputs are only read, and the outputs may be them.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    // The output level's smoother after the last block (a linear gain).
    float getLevel() const { return level.getCurrent(); }

private:
    std::int32_t blockSize;
    float sampleRate;
    std::vector<float> work;
    TaperPiecewiseLinear levelTaper;
    OnePoleHpf inputDcBlocker;
    NobelsOdr1InputStage inputStage;
    NobelsOdr1ClipStage clipStage;
    NobelsOdr1DiodeStage diodeStage;
    NobelsOdr1SpectrumStage spectrumStage;
    NobelsOdr1OutputFilter outputFilter;
    SmoothedValue level;
    OnePoleHpf outputDcBlocker;
};
