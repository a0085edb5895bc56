#pragma once

#include "amp/MarkIIC/MarkIICAmp.h"

// The MarkIIC's lead channel through the class-AB power amp: volume 1 fixed at 1, the lead path faded
// in with the gain knob as its drive, the lead master at 0.55 and its own lead-bright switch; the
// output is -41 dB. The rest of the amp interface logs "<setter> not implemented".
class MarkIICClassAB : public MarkIICAmp<MarkIICClassABPowerAmp> {
public:
    MarkIICClassAB(int blockSize, float sampleRate, float level);

    // The lead drive (a linear gain, never below 10^-5); immediate jumps it.
    void setGain(float value, bool immediate) override;
    void setLeadBright(bool on) { preamp().setLeadBright(on); }

    static constexpr float kOutputGain = 0.008907563f; // -41 dB
};
