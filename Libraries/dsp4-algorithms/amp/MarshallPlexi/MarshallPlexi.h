#pragma once

#include <vector>

#include "amp/MarshallPlexi/MarshallPlexiPreamp.h"
#include "amp/common/MarshallPlexiPowerAmp.h"
#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqPeak2.h"

// A two-channel amp: the stereo input's mean, the preamp (two channel triodes mixed by their volume
// pots and bright networks, a gain stage of two cascaded curves, the passive tone stack and an
// output EQ), the push-pull power amp with its presence control, a fixed output EQ (-3.9 dB above
// 7000 Hz, +1 dB at 500 Hz) and the trim 0.07310344 (-22.72 dB), the same block on both outputs.
// Volume 2 acts on channel 1's bass shelf as well as on channel 2's level.
//
// A plain class: the units call its setters (knob 0..1, NaN read as 0; jump sets the smoothers at
// once) on their control path and process on their audio thread, on exactly blockSize samples.
// Nothing is allocated after construction.
class MarshallPlexi {
public:
    MarshallPlexi(int blockSize, float sampleRate);

    void setVolume1(const float& value, bool jump) { preamp_.setVolume1(value, jump); }
    void setVolume2(const float& value, bool jump) { preamp_.setVolume2(value, jump); }
    void setTreble(const float& value, bool jump) { preamp_.setTreble(value, jump); }
    void setMiddle(const float& value, bool jump) { preamp_.setMiddle(value, jump); }
    void setBass(const float& value, bool jump) { preamp_.setBass(value, jump); }
    void setPresence(const float& value, bool jump) { powerAmp_.setPresence(value, jump); }

    // The outputs are written last: they may be the input arrays.
    void process(const float* inL, const float* inR, float* outL, float* outR);

    static constexpr float kOutputGain = 0.07310344f;

private:
    int blockSize_;
    MarshallPlexiPreamp preamp_;
    MarshallPlexiPowerAmp powerAmp_;
    BqHighShelf outputShelf_;
    BqPeak2 outputPeak_;
    std::vector<float> mono_;
    std::vector<float> work_;
};
