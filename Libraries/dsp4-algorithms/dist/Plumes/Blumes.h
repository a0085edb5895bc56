#pragma once

#include <vector>

#include "dist/Plumes/PlumesCore.h"
#include "dist/Plumes/PlumesStages.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Blumes overdrive: the Plumes design with other gain and tone networks and knob maps, and a
// dry share that follows the gain: none up to a mapped gain of 0.1, all of it from 0.4 up. Mono:
// the inputs are averaged and both outputs get the result.
//
// Until its setters run the knobs sit at 0.5 (before their maps) and the mode at 0. A knob setter
// takes a NaN as 0 and holds the knob to [0, 1]; a mode above 2 selects 2. One owner thread;
// process allocates nothing.
class Blumes : public PlumesCore<Blumes> {
public:
    Blumes(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setMode(unsigned mode);

    // The stages the knobs reach (the gain and tone networks' controls, the level, the dry share)
    // and the DC blocker.
    const BlumesGainFilter& getGainFilter() const { return gainFilter; }
    const BlumesToneFilter& getToneFilter() const { return toneFilter; }
    const PlumesLevel& getLevelStage() const { return level; }
    const SmoothedValue& getBlendSmoother() const { return blendSmoother; }
    // The oversampler around the drive, as built for the block size.
    UpDownSampler& getOversampler() { return oversampler; }
    const OnePoleHpf& getDcBlocker() const { return dcBlocker; }

private:
    friend class PlumesCore<Blumes>;

    float sampleRate;
    int blockSize;
    std::vector<float> monoBuffer;
    int factor = 4;
    int filterChoice = 12;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> upBuffer;
    std::vector<float> dryBuffer;
    StandardTaper gainMap;
    StandardTaper toneMap;
    StandardTaper levelMap;
    TaperPiecewiseLinear blendMap;
    SmoothedValue blendSmoother;
    OnePoleHpf dcBlocker;
    BlumesGainFilter gainFilter;
    PlumesClipper clipper;
    BlumesToneFilter toneFilter;
    PlumesLevel level;
};
