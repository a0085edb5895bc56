/*
 * One upward pass lists a spectrum's local maxima in the caller's arrays and keeps their count
 * until the next search.
 */
#include "pitch/Freqout/FindPeaks.h"

#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

FindPeaks::FindPeaks(int binLimit, int found, float threshold)
    : binLimit(binLimit), found(found), threshold(threshold) {}

int FindPeaks::findpeaks(const float* magnitudes, int lower, int upper, std::int32_t* bins, float* values) {
    found = 0;
    if (lower < 2) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Lower Bin Bound violates basic function of findpeaks.");
        lower = 2;
    }
    if (upper > binLimit - 2) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "Upper Bin Bound violates basic function of findpeaks.");
        upper = binLimit - 2;
    }
    for (int c = lower; c < upper; ++c) {
        const float m = magnitudes[c];
        // Strict on the left only, so a flat top counts once: 1, 3, 3, 2 gives the first 3.
        if (m >= magnitudes[c + 1] && m > magnitudes[c - 1] && m > threshold) {
            // Neighbouring bins never both pass, so half the range, rounded up, is room enough.
            bins[found] = c;
            values[found] = m;
            ++found;
        }
    }
    return found;
}
