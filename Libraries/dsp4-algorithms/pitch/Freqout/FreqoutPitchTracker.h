#pragma once

#include <array>
#include <cstdint>

#include "pitch/Freqout/FrequencyDomainDataClass.h"

// The state of the feedback-tone generator's pitch analysis: the hop and FFT sizes, the spectral
// frame, the time between two frames, and the arrays with which the analysis votes for the
// strongest peak bin across frames (per-bin hit counts and summed magnitudes, the bins that pass
// the vote). It has no operation but its construction: the analysis (FreqoutAnalyzer) reads and
// writes these members directly, as the frame's.
//
// The three vote arrays have kVoteBins entries whatever the FFT size; the peak bins index them.
// Built on a control thread (the frame plans its transform there); one owner thread afterwards.
class FreqoutPitchTracker {
public:
    static constexpr int kVoteBins = 1024;

    FreqoutPitchTracker(int hopSize, int fftSize, float sampleRate);

    std::int32_t hopSize;
    std::int32_t fftSize;
    float sampleRate;
    // True while a note is being tracked.
    bool tracking = false;
    // Frames accumulated since the vote arrays were last cleared.
    std::int32_t framesSinceReset = 0;
    FrequencyDomainDataClass frame;
    // hopSize / sampleRate, the time between two frames.
    float hopPeriod;
    // Into the frame's peak lists and magnitudes while an analysis runs; null otherwise.
    float* peakMagnitudeView = nullptr;
    std::int32_t* peakBinView = nullptr;
    float* magnitudeView = nullptr;
    alignas(32) std::array<std::int32_t, kVoteBins> binHits{};
    alignas(32) std::array<float, kVoteBins> binMagnitudeSums{};
    alignas(32) std::array<std::int32_t, kVoteBins> candidateBins{};
    // The bin chosen for the latest frame, and the one chosen before it.
    std::int32_t currentBin = 0;
    std::int32_t previousBin = 0;
};
