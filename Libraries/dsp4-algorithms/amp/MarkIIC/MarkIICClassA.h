#pragma once

#include "amp/MarkIIC/MarkIICAmp.h"

// The MarkIIC's first channel through the class-A power amp: the gain knob is volume 1 (the bright
// voicing and the bright-off level), the lead path stays faded out and the lead master at 1; the
// output is +1.83 dB. The rest of the amp interface logs "<setter> not implemented".
class MarkIICClassA : public MarkIICAmp<MarkIICClassAPowerAmp> {
public:
    MarkIICClassA(int blockSize, float sampleRate, float level);

    // Volume 1; the flag makes no difference.
    void setGain(float value, bool /*immediate*/) override { preamp().setVolume1(value); }

    static constexpr float kOutputGain = 1.2349889f; // +1.83 dB
};
