#pragma once

#include "pitch/Freqout/FreqoutNoteDetector.h"

// The feedback generator's note tracker: the per-frame note decision (FreqoutNoteDetector, its
// vote, release, hold and pitch window) under the generator's name for it, built with (window in
// semitones, sample rate) and stepped by process and setOnset. It adds no state and no arithmetic
// of its own, so the generator's notes are the detector's, to the bit. Plain value class.
class FreqoutNoteTracker : public FreqoutNoteDetector {
public:
    using FreqoutNoteDetector::FreqoutNoteDetector;
};
