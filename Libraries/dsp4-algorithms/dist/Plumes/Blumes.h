#pragma once

#include "dist/Plumes/PlumesCore.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/TaperPiecewiseLinear.h"

// The Blumes overdrive: the Plumes design with other gain and tone networks and knob maps, and a
// dry share that follows the gain: none up to a mapped gain of 0.1, all of it from 0.4 up. Mono:
// the inputs are averaged and both outputs get the result.
//
// Until its setters run the knobs sit at 0.5 (before their maps) and the mode at 0. A knob setter
// takes a NaN as 0 and holds the knob to [0, 1]; a mode above 2 selects 2. One owner thread;
// process allocates nothing.
class Blumes {
public:
    Blumes(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setLevel(float knob, bool immediate);
    void setMode(int mode);

    void process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
        core.process(inLeft, inRight, outLeft, outRight);
    }

private:
    PlumesCore<BlumesGainFilter, BlumesToneFilter> core;
    StandardTaper gainMap;
    StandardTaper toneMap;
    StandardTaper levelMap;
    TaperPiecewiseLinear blendMap;
};
