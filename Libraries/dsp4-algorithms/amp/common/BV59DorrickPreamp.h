#pragma once

#include <vector>

#include "amp/common/BV59DorrickNetworks.h"
#include "amp/common/BV59DorrickStages.h"
#include "dsp4-math/BqPeak2.h"

// The BV59Dorrick preamp (the BVCust59Dorrick preamp is the same): the input into both channels'
// triodes, the volume network mixing them, the driver, the tone stack and -0.4 dB at 800 Hz.
//
// Audio thread of the owning amp; process() allocates nothing and takes exactly blockSize samples.
class BV59DorrickPreamp {
public:
    BV59DorrickPreamp(int blockSize, float sampleRate);

    // source into destination; they may be the same array.
    void process(const float* source, float* destination);

    void setBrightVolume(float knob, bool immediate) { volumeNetwork_.setBrightVolume(knob, immediate); }
    void setNormalVolume(float knob, bool immediate) { volumeNetwork_.setNormalVolume(knob, immediate); }
    void setTreble(float knob, bool immediate) { toneNetwork_.setTreble(knob, immediate); }
    void setMiddle(float knob, bool immediate) { toneNetwork_.setMiddle(knob, immediate); }
    void setBass(float knob, bool immediate) { toneNetwork_.setBass(knob, immediate); }

private:
    int blockSize_;
    BV59DorrickBrightStage brightStage_;
    BV59DorrickNormalStage normalStage_;
    BV59DorrickVolumeNetwork volumeNetwork_;
    BV59DorrickDriverStage secondStage_;
    BV59DorrickTonestack toneNetwork_;
    BqPeak2 outputPeak_;
    std::vector<float> bright_;
    std::vector<float> normal_;
    std::vector<float> mix_;
};
