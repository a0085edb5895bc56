#pragma once

#include <vector>

#include "dist/Plumes/PlumesCore.h"
#include "dist/Plumes/PlumesStages.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The Plumes overdrive: an op-amp gain stage whose clipped signal is added to the whole of its
// input, a three-way clipping switch (0 LEDs, 1 op-amp, 2 silicon diodes), a passive tone network
// and an output level, the non-linear part at four times the sample rate. Mono: the inputs are
// averaged and both outputs get the result.
//
// Until its setters run the knobs sit at 0.5 (before their maps) and the mode at 0, and the pedal
// already sounds. A knob setter takes a NaN as 0 and holds the knob to [0, 1]; a mode above 2
// selects 2. The setters log their values. One owner thread; process allocates nothing.
class Plumes : public PlumesCore<Plumes> {
public:
    Plumes(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setMode(unsigned mode);

    // The stages the knobs reach (the gain and tone networks' controls, the level) and the dry
    // share the gain sets (1 at every gain).
    const PlumesGainFilter& getGainFilter() const { return gainFilter; }
    const PlumesToneFilter& getToneFilter() const { return toneFilter; }
    const PlumesLevel& getLevelStage() const { return level; }
    const SmoothedValue& getBlendSmoother() const { return blendSmoother; }
    // The oversampler around the drive, as built for the block size.
    UpDownSampler& getOversampler() { return oversampler; }
    const OnePoleHpf& getDcBlocker() const { return dcBlocker; }

private:
    friend class PlumesCore<Plumes>;

    float sampleRate;
    int blockSize;
    std::vector<float> monoBuffer;
    int factor = 4;
    int filterChoice = 12;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> upBuffer;
    std::vector<float> dryBuffer;
    TaperPiecewiseLinear gainMap;
    TaperPiecewiseLinear toneMap;
    TaperPiecewiseLinear levelMap;
    TaperPiecewiseLinear blendMap;
    SmoothedValue blendSmoother;
    OnePoleHpf dcBlocker;
    PlumesGainFilter gainFilter;
    PlumesClipper clipper;
    PlumesToneFilter toneFilter;
    PlumesLevel level;
};
