#pragma once

#include "reverb/common/FdnBase.h"

// The Ambient reverb: the sixteen-line network of fdn::FdnBase with a short decay (0.6 s at low
// frequencies, 0.15 s at Nyquist). Level is in dB (-60..0), Decay and Tone in Hz (clamped to
// 600..10000 Hz), Dwell and Diffuse 0..1 (clamped to 0.3..0.9999 and 0.8913..0.99885). The third
// constructor argument, which the unit passes as 1, is not used: the reverb is built from its
// block size and sample rate, and the default lets it be built from those two alone as well.
class Ambient final : public fdn::FdnBase {
public:
    Ambient(int blockSize, float sampleRate, float unused = 1.0f);

    // The network's setters serve as they stand: setLevel (dB) jumps with its flag or glides; Decay,
    // Dwell, Diffuse and Tone take the value alone, as each reaches the network at once or glides
    // by the network's own smoothers, so the unit's init and set make the same call for them.
};
