#include "pitch/DiatonicPitch/DiatonicPitchComputer.h"

#include <cmath>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/PitchTables.h"

namespace {

// The highest degree whose step lies at or below the chromatic offset (0..11) from the key.
int degreeOf(const std::array<int, tables::kScaleDegrees>& steps, int offset) {
    int degree = 0;
    for (int d = 1; d < tables::kScaleDegrees; ++d) {
        if (steps[d] <= offset) {
            degree = d;
        }
    }
    return degree;
}

// Semitones of degree d (any integer) above the key: 12·floor(d/7) + steps[d mod 7].
int stepOf(const std::array<int, tables::kScaleDegrees>& steps, int degree) {
    int octave = degree / tables::kScaleDegrees;
    int index = degree % tables::kScaleDegrees;
    if (index < 0) {
        index += tables::kScaleDegrees;
        --octave;
    }
    return 12 * octave + steps[index];
}

} // namespace

void DiatonicPitchComputer::setKey(int value) {
    if (value < 0 || value >= NUM_CHROMATIC_PITCHES) {
        VLX_LOG_ERROR("key < 0 || key >= NUM_CHROMATIC_PITCHES, %d", value);
        value = 0;
    }
    key = value;
}

void DiatonicPitchComputer::setScale(int value) {
    if (value < 0 || value >= NUM_SCALES) {
        VLX_LOG_ERROR("scale < 0 || scale >= NUM_SCALES, %d", value);
        value = 0;
    }
    scale = value;
}

void DiatonicPitchComputer::setInterval(int value) {
    if (value < -7 || value > 14) {
        VLX_LOG_ERROR("interval < -7 || interval > 14, %d", value);
        value = 0;
    }
    interval = value;
}

float DiatonicPitchComputer::getPitchShift(float pitchClass) const {
    if (!std::isfinite(pitchClass)) {
        return 0.0f;
    }
    // roundf rounds halves away from zero.
    const float rounded = std::round(std::fmod(pitchClass - static_cast<float>(key), 12.0f));
    int offset = static_cast<int>(rounded) % NUM_CHROMATIC_PITCHES;
    if (offset < 0) {
        offset += NUM_CHROMATIC_PITCHES;
    }
    const auto& steps = tables::kDiatonicScaleSteps[static_cast<unsigned>(scale)];
    const int degree = degreeOf(steps, offset);
    return static_cast<float>(stepOf(steps, degree + interval) - stepOf(steps, degree));
}
