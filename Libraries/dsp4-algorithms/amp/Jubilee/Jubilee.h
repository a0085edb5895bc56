#pragma once

#include "amp/common/JubileeStages.h"

// The normal channel of a British two-channel head (amp/common/JubileeStages.h has the path): its
// preamp runs two shelves and three later triodes at three times the rate, the output gain is
// -44.5 dB and the master volume never falls below 0.001 once set.
class Jubilee : public JubileeChannel<JubileePreamp> {
public:
    Jubilee(int blockSize, float sampleRate, float level);
    // The channel's output scale, -44.5 dB, to the float's full precision: 0.005946035, a place
    // shorter, is the next float down and would move every output sample.
    static constexpr float kOutputScale = 0.0059460355f;
    // Logs the position under the channel's name.
    void setGain(float value, bool immediate) override;
};
