#pragma once

#include <vector>

#include "dist/TubeScreamer/TubeScreamerStages.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The TubeScreamer op-amp overdrive with diodes in its feedback path. The input loses its DC at
// 15.6 Hz; the clipping stage works on the band above about 740 Hz at five times the sample rate,
// with "overdrive" morphing between three clipping curves and setting the gains around them; the
// tone and volume network follows ("tone" through its taper, "level" as the volume pot). A dry path,
// the input scaled by "level" through a taper of -60 to +20.75 dB, is blended back in by "blend"
// (1 all dry, 0 all processed), and a 20 Hz high-pass ends the chain. Both outputs carry the result
// of the mono sum of the inputs.
//
// Built at overdrive, tone and level 0.5 and blend 0. A setter holds a knob to 0..1; a NaN overdrive
// or level acts as 0 (it would stay in a smoother for good), a NaN tone is passed on and its taper
// reads it at position 0, the pot's very end; the blend is applied as it comes, outside 0..1 too
// (it then over- or under-mixes), a NaN or infinity, which would stay in its smoother for good, as
// the nearer end of 0..1. Drive, tone and volume move once per block, the dry level and the blend
// every sample (3.2 ms). The processed path's filters keep their history through every setter.
//
// One owner thread; process allocates nothing. A call handles one block of the construction size.
class TubeScreamer {
public:
    TubeScreamer(int blockSize, float sampleRate);

    void setOverdrive(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setBlend(float value, bool immediate);

    // One block; both outputs receive the same signal. An output may be its own input.
    void process(const float* inL, const float* inR, float* outL, float* outR);
    // The same path on one channel.
    void processMono(const float* in, float* out);

    // Read-backs: the input lag and the output high-pass as built, and the dry path's level where
    // its smoother stands.
    const OnePoleLag& getInputDcBlocker() const { return inputDcBlocker; }
    const OnePoleHpf& getOutputHighPass() const { return outputHighPass; }
    float getDryLevel() const { return dryLevel.getCurrent(); }
    // The blend's glide, stepped every sample.
    const SmoothedValue& getBlendSmoother() const { return blend; }

private:
    void processBlock(float* out);

    int blockSize;
    [[maybe_unused]] float sampleRate;
    std::vector<float> work;
    std::vector<float> dry;
    OnePoleLag inputDcBlocker;
    OnePoleHpf outputHighPass;
    TubeScreamerClipper clipper;
    TubeScreamerToneStage toneStage;
    TaperPiecewiseLinear levelTaper;
    SmoothedValue dryLevel;
    SmoothedValue blend;
    // The last overdrive and tone knobs received (held to 0..1).
    [[maybe_unused]] float lastOverdrive = 0.5f;
    [[maybe_unused]] float lastTone = 0.5f;
};
