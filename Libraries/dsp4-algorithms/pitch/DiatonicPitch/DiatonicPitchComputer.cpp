#include "pitch/DiatonicPitch/DiatonicPitchComputer.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/PitchTables.h"

namespace {

constexpr int kDegreeEntries = 12;
// Degrees -7 to 20: one octave below the key to three above.
constexpr int kStepEntries = 28;
constexpr int kLowestDegree = -7;

struct ScaleTables {
    // degree[c]: the highest degree whose position lies at or below the chromatic offset c
    // from the key, so that a note outside the scale counts as the scale note below it.
    std::array<std::array<int, kDegreeEntries>, DiatonicPitchComputer::NUM_SCALES> degree{};
    // step[d + 7]: semitones of degree d above the key, 12·floor(d/7) + pattern[d mod 7].
    std::array<std::array<int, kStepEntries>, DiatonicPitchComputer::NUM_SCALES> step{};
};

// Built once from the scales' patterns (constant data, so ready before this runs).
const ScaleTables kTables = [] {
    ScaleTables t;
    for (int s = 0; s < DiatonicPitchComputer::NUM_SCALES; ++s) {
        const auto& pattern = tables::kDiatonicScaleSteps[static_cast<std::size_t>(s)];
        for (int c = 0; c < kDegreeEntries; ++c) {
            int degree = 0;
            for (int d = 1; d < tables::kScaleDegrees; ++d) {
                if (pattern[static_cast<std::size_t>(d)] <= c) {
                    degree = d;
                }
            }
            t.degree[static_cast<std::size_t>(s)][static_cast<std::size_t>(c)] = degree;
        }
        for (int e = 0; e < kStepEntries; ++e) {
            const int d = e + kLowestDegree;
            int octave = d / tables::kScaleDegrees;
            int index = d % tables::kScaleDegrees;
            if (index < 0) {
                index += tables::kScaleDegrees;
                --octave;
            }
            t.step[static_cast<std::size_t>(s)][static_cast<std::size_t>(e)] =
                12 * octave + pattern[static_cast<std::size_t>(index)];
        }
    }
    return t;
}();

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
    // A non-finite pitch class names no note (its rounding to an index would be undefined): no shift.
    if (!std::isfinite(pitchClass)) {
        return 0.0f;
    }
    // roundf rounds halves away from zero. An offset of 12 (a pitch class of 11.5 over key 0 rounds
    // up to it) is taken as the key's own row, 0: the rows hold the offsets 0..11 only, and 12 would
    // read past them.
    const float rounded = std::round(std::fmod(pitchClass - static_cast<float>(key), 12.0f));
    int offset = static_cast<int>(rounded) % NUM_CHROMATIC_PITCHES;
    if (offset < 0) {
        offset += NUM_CHROMATIC_PITCHES;
    }
    const auto& degrees = kTables.degree[static_cast<std::size_t>(scale)];
    const auto& steps = kTables.step[static_cast<std::size_t>(scale)];
    const int degree = degrees[static_cast<std::size_t>(offset)];
    return static_cast<float>(steps[static_cast<std::size_t>(degree + interval - kLowestDegree)] -
                              steps[static_cast<std::size_t>(degree - kLowestDegree)]);
}
