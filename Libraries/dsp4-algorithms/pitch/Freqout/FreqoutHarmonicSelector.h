#pragma once

#include <cstdint>

// Chooses, once per block, the multiple of the played frequency the feedback tone sounds at:
// types 0 to 4 a fixed multiple (0.5, 1, 2, 3, 5), types 5 ("low") and 6 ("high") a 20-step
// sequence that takes its next entry on every new note, with a weaker multiple for quiet notes
// (under a magnitude of 0.004) and the envelope sent down in the hand-over band between the
// two. Plain value class.
class FreqoutHarmonicSelector {
public:
    explicit FreqoutHarmonicSelector(float sampleRate);

    // feedbackType 0 to 6 (other values select 1); may set direction to -1.
    float select(int feedbackType, float frequency, float magnitude, bool active, float& direction);
    float getMultiplier() const { return multiplier; }

private:
    [[maybe_unused]] float sampleRate; // kept with the construction values; the choice needs no rate
    std::int32_t step = 0;
    bool lastActive = false;
    float strongIndex = 1.0f;
    float weakIndex = 1.0f;
    float multiplier = 1.0f;
    std::int32_t feedbackType = 1;
};
