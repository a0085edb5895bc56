#pragma once

#include "pitch/Freqout/FreqoutPitchTracker.h"

// The feedback generator's analyser: the pitch analysis of one frame a hop (FreqoutPitchTracker,
// its window, transform, peak votes and phase refinement) under the generator's name for it, built
// with (hop, FFT size, sample rate) and run by analyze. It adds no state and no arithmetic of its
// own, so the generator finds the pitches the analysis finds, to the bit. Threading as
// FreqoutPitchTracker.
class FreqoutAnalyzer : public FreqoutPitchTracker {
public:
    using FreqoutPitchTracker::FreqoutPitchTracker;
};
