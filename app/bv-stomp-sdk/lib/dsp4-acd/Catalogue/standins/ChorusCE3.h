// The ChorusCE3 algorithm's stand-in, written by hand because its unit writes the stereo routing
// straight into the public `stereo` flag (the pedal has no setter for it).
#pragma once

#include "modulation/ChorusCE2/ChorusCE3Setters.h"

// The generated setters and pass-through process, plus the routing flag. Called on the thread
// that owns the unit that owns it.
class ChorusCE3 : public ChorusCE3Setters {
public:
    using ChorusCE3Setters::ChorusCE3Setters;

    // Stereo output routing (true) or mono (false); read at the start of every block, with no
    // smoothing. Written by the unit on the thread that owns it.
    bool stereo = false;
};
