#pragma once

#include "reverb/common/FdnBase.h"

// The Ambient reverb: the sixteen-line network of fdn::FdnBase with a short decay (0.6 s at low
// frequencies, 0.15 s at Nyquist). Level is in dB (-60..0), Decay and Tone in Hz (clamped to
// 600..10000 Hz), Dwell and Diffuse 0..1 (clamped to 0.3..0.9999 and 0.8913..0.99885). The third
// constructor argument, which the unit passes as 1, is not used.
class Ambient final : public fdn::FdnBase {
public:
    Ambient(int blockSize, float sampleRate, float unused = 1.0f);

    // The unit's control table calls setWetLevel and hands every setter its init flag, so that is
    // the form kept here beside the network's own names (setLevel, and setWetLvl on the Arena); the
    // flag of Decay, Dwell, Diffuse and Tone is not used, as those reach the network at once or
    // glide by the network's own smoothers.
    void setWetLevel(float db, bool immediate) { setLevel(db, immediate); }
    void setDecay(float hz, bool /*immediate*/) { FdnBase::setDecay(hz); }
    void setDwell(float value, bool /*immediate*/) { FdnBase::setDwell(value); }
    void setDiffuse(float value, bool /*immediate*/) { FdnBase::setDiffuse(value); }
    void setTone(float hz, bool /*immediate*/) { FdnBase::setTone(hz); }
};
