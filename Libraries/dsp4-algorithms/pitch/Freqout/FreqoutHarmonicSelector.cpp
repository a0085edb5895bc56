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
        if (!lastActive && active) {
            const auto i = static_cast<std::size_t>(step);
            ++step;
            strongIndex = static_cast<float>(strong[i]);
            weakIndex = static_cast<float>(magnitude >= 0.025f ? weak[i] : strong[i]);
        }
        if (magnitude > 0.004f && magnitude <= 0.005f && strongIndex != weakIndex && direction > 0.0f) {
            direction = -1.0f;
        }
        const float index = magnitude >= 0.004f ? strongIndex : weakIndex;
        multiplier = tables::kFreqoutMultipliers[static_cast<std::size_t>(index)];
    }
    if (step == tables::kFreqoutSequenceSteps) {
        step = 0;
    }
    lastActive = active;
    return frequency * multiplier;
}
