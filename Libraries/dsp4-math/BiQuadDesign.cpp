/*
 * Caps a design frequency below half the sample rate and returns lower values unchanged; a
 * replacement is logged under the caller's file and line, except in the shelf variant given a null
 * file.
 */
#include "dsp4-math/BiQuadDesign.h"

#include "dsp4-utility/VelmarLogger.h"

namespace bqdesign {

float truncateFreqHz(float freqHz, float sampleRate, const char* file, int line) {
    // Threshold and replacement differ: at 44100 Hz, 21900 passes unchanged while 22050 becomes
    // 21829.5.
    if (freqHz >= 0.5f * sampleRate) {
        const float limited = nyquistLimitHz(sampleRate);
        vlx::VelmarLogger::logAt("Warn", file, line, "truncating freqHz=%fHz to %fHz", freqHz, limited);
        return limited;
    }
    return freqHz;
}

float shelfFreqLimitHz(float sampleRate) {
    return sampleRate * 0.99f * 0.5f;
}

float truncateShelfFreqHz(float freqHz, float sampleRate, const char* file, int line) {
    const float limit = shelfFreqLimitHz(sampleRate);
    // Compares with the limit itself, so 21900 at 44100 Hz is cut here.
    if (freqHz > limit) {
        if (file != nullptr) {
            vlx::VelmarLogger::logAt("Warn", file, line, "truncating freqHz=%fHz to %fHz", freqHz, limit);
        }
        return limit;
    }
    return freqHz;
}

double truncateFreqHz(double freqHz, double sampleRate, const char* file, int line) {
    // A NaN frequency fails this comparison and is returned as it came.
    if (freqHz >= 0.5 * sampleRate) {
        const double limited = 0.99 * 0.5 * sampleRate;
        vlx::VelmarLogger::logAt("Warn", file, line, "truncating freqHz=%fHz to %fHz", freqHz, limited);
        return limited;
    }
    return freqHz;
}

} // namespace bqdesign
