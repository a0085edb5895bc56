#pragma once

#include "reverb/common/FdnBase.h"

// The Arena reverb: the sixteen-line network of fdn::FdnBase with a long decay (3.8 s at low
// frequencies, 0.8 s at Nyquist). WetLvl is in dB (-60..0); Decay and Tone arrive as 0..1 and
// span the network's ranges linearly, 6000..10000 Hz for the line low-passes and 2000..8000 Hz
// for the tone; Dwell and Diffuse 0..1 are clamped to 0.5..0.9999 and 0.9441..0.99885. The third
// constructor argument, which the unit passes as 1, is not used: the reverb is built from its
// block size and sample rate, and the default lets it be built from those two alone as well.
class Arena final : public fdn::FdnBase {
public:
    Arena(int blockSize, float sampleRate, float unused = 1.0f);

    // WetLvl is the network's setLevel (dB), at once with its flag or gliding. Decay, Dwell, Diffuse
    // and Tone take the value alone, as each reaches the network at once or glides by the
    // network's own smoothers, so the unit's init and set make the same call for them.
    void setWetLvl(float db, bool immediate) { setLevel(db, immediate); }
    // 0..1 across 6000..10000 Hz for the line low-passes and 2000..8000 Hz for the tone. Handed to
    // the network as they come, every value of the unit's 0..1 knobs would lie below those bounds
    // and pin both filters at their lower ends, so neither control would be heard; the knob spans
    // the bounds instead.
    void setDecay(float value);
    void setTone(float value);
};
