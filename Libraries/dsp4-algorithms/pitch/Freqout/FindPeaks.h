#pragma once

#include <cstdint>

// The local maxima of a magnitude spectrum between two bins, above a fixed threshold.
class FindPeaks {
public:
    FindPeaks(int binLimit, int found, float threshold);

    // Bins c in [lower, upper) with mag[c] >= mag[c + 1], mag[c] > mag[c - 1] and mag[c] above
    // the threshold, into bins and values in ascending order; returns their count. The lower
    // bound is raised to at least 2 and the upper one lowered to at most binLimit - 2 (logged).
    int findpeaks(const float* magnitudes, int lower, int upper, std::int32_t* bins, float* values);
    int getFound() const { return found; }

private:
    std::int32_t binLimit;
    std::int32_t found;
    float threshold;
};
