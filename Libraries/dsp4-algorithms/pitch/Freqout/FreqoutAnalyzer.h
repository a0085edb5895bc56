#pragma once

#include <array>
#include <cstdint>

#include "pitch/Freqout/FreqoutPitchTracker.h"

// The feedback generator's pitch analysis, one frame per hop, over the analysis state it is built
// on (FreqoutPitchTracker): the frame is windowed and transformed, the peaks between 70 Hz and
// 1.5 kHz are listed, and while a note sounds they vote across frames (per-bin hit counts and
// summed magnitudes, cleared every 20 frames) so that a fundamental counted often enough wins over
// a stronger harmonic. The chosen bin's frequency is refined from its phase advance over one hop.
//
// Built on a control thread with its frame; analyze allocates and locks nothing (the peak
// search's bounds are fixed at construction, within the vote arrays). It logs nothing either,
// except at a rate whose 70 Hz bin lies below bin 2 or whose 1.5 kHz bin lies past the peak
// finder's limit, where each frame's search logs the finder's record.
class FreqoutAnalyzer : public FreqoutPitchTracker {
public:
    FreqoutAnalyzer(int hopSize, int fftSize, float sampleRate);

    // samples: fftSize of them, oldest first. Returns the frequency in Hz; level is the largest
    // peak's magnitude (0 without peaks, the frequency then 82 Hz).
    float analyze(const float* samples, float& level);

    bool isTracking() const { return tracking; }
    int getCurrentBin() const { return currentBin; }
    int getPreviousBin() const { return previousBin; }
    const std::array<std::int32_t, kVoteBins>& getBinHits() const { return binHits; }
    const std::array<float, kVoteBins>& getBinMagnitudeSums() const { return binMagnitudeSums; }
    const std::array<std::int32_t, kVoteBins>& getCandidateBins() const { return candidateBins; }
    // The spectral frame of the last analysis (its magnitudes, spectra and flags).
    const FrequencyDomainDataClass& getFrame() const { return frame; }

private:
    void clearVotes();
    void endViews();
    // Windows the frame, keeps the last spectrum and computes this one's magnitudes.
    void transform(const float* samples, int n);
    int largestPeak(int count) const;
    // Starts tracking above the note-on level and stops (clearing the votes) below note-off.
    void gateNote(float peakLevel);
    void castVotes(int count);
    int electBin(int fallbackBin);
    int firstAudiblePeak(int count, int fallbackBin) const;
    float refine(int bin) const;

    // The bins searched, 70 Hz up to 1500 Hz, formed from the frame size and the rate on each
    // analysis.
    int lowerBin() const;
    int upperBin() const;
};
