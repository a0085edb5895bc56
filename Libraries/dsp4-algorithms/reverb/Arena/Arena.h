#pragma once

#include "reverb/common/FdnBase.h"

// The Arena reverb: the sixteen-line network of fdn::FdnBase with a long decay (3.8 s at low
// frequencies, 0.8 s at Nyquist). WetLvl is in dB (-60..0); Decay and Tone arrive as 0..1 and
// span the network's ranges linearly, 6000..10000 Hz for the line low-passes and 2000..8000 Hz
// for the tone; Dwell and Diffuse 0..1 are clamped to 0.5..0.9999 and 0.9441..0.99885. The third
// constructor argument, which the unit passes as 1, is not used.
class Arena final : public fdn::FdnBase {
public:
    Arena(int blockSize, float sampleRate, float unused = 1.0f);

    // The unit's control table calls setWetLevel and hands every setter its init flag, so that is
    // the form kept here beside the network's own names (setLevel, and setWetLvl on the Arena); the
    // flag of Decay, Dwell, Diffuse and Tone is not used, as those reach the network at once or
    // glide by the network's own smoothers.
    void setWetLevel(float db, bool immediate) { setLevel(db, immediate); }
    void setWetLvl(float db, bool immediate) { setLevel(db, immediate); }
    void setDecay(float value, bool immediate);
    void setDwell(float value, bool /*immediate*/) { FdnBase::setDwell(value); }
    void setDiffuse(float value, bool /*immediate*/) { FdnBase::setDiffuse(value); }
    void setTone(float value, bool immediate);
};
