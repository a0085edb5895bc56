#pragma once

#include "amp/common/JubileeStages.h"

// The rhythm channel of the head: two clipping triodes ahead of the normal channel's last two, an output
// gain of -29.6 dB and the rhythm-clip switch.
class JubileeClip : public JubileeChannel<JubileeClipPreamp> {
public:
    JubileeClip(int blockSize, float sampleRate, float level);
    // The channel's output scale, -29.6 dB, to the float's full precision: 0.03313479, a place
    // shorter, is the next float down and would move every output sample.
    static constexpr float kOutputScale = 0.033134792f;
    // Logs the position under the channel's name.
    void setGain(float value, bool immediate) override;
    void setRhythmClip(bool on) { preamp_.setRhythmClip(on); }
    // The preamp's rhythm-clip pair: (1, 0) as built, (0, 1) with the switch on, 0.02 s at three
    // times the rate.
    const SmoothedPair& rhythmClip() const { return preamp_.rhythmClip(); }
};
