#include "pitch/Freqout/FreqoutHarmonicSelector.h"

#include "tables/PitchTables.h"

FreqoutHarmonicSelector::FreqoutHarmonicSelector(float sampleRate) : sampleRate(sampleRate) {}

float FreqoutHarmonicSelector::select(int type, float frequency, float magnitude, bool active, float& direction) {
    // The owner passes 0 to 6; any other type reads as 1, as the owner stores it, rather than
    // indexing past the multiplier table.
    feedbackType = type >= 0 && type <= 6 ? type : 1;
    if (feedbackType <= 4) {
        multiplier = tables::kFreqoutMultipliers[static_cast<std::size_t>(feedbackType)];
    } else {
        const bool low = feedbackType == 5;
        const auto& strong = low ? tables::kFreqoutLowStrong : tables::kFreqoutHighStrong;
        const auto& weak = low ? tables::kFreqoutLowWeak : tables::kFreqoutHighWeak;
        // The magnitude edges are the decimal figures themselves: the float nearest 0.004 lies just
        // above it, so it is inside the hand-over band (0.004, 0.005], not its lower edge.
        const double m = magnitude;
        if (!lastActive && active) {
            const auto i = static_cast<std::size_t>(step);
            ++step;
            strongIndex = static_cast<float>(strong[i]);
            weakIndex = static_cast<float>(m >= 0.025 ? weak[i] : strong[i]);
        }
        if (m > 0.004 && m <= 0.005 && strongIndex != weakIndex && direction > 0.0f) {
            direction = -1.0f;
        }
        const float index = m >= 0.004 ? strongIndex : weakIndex;
        multiplier = tables::kFreqoutMultipliers[static_cast<std::size_t>(index)];
    }
    if (step == tables::kFreqoutSequenceSteps) {
        step = 0;
    }
    lastActive = active;
    return frequency * multiplier;
}
