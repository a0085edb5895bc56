#pragma once

#include <vector>

// Knob tapers of ObsessiveDrive and its ObsessiveDriveToneStage, entry k at knob k/10. ObsessiveDrive copies
// the drive and shelf lists, the tone stage the tone, volume and capacitor lists into TaperPiecewiseLinear
// members in their constructors; the setters look them up when a control is set.
// Also known as ObsessiveDriveDrivePotTaper (kObsessiveDriveDriveTaper),
// ObsessiveDriveLowShelfGainTaper, ObsessiveDriveLowShelfFrequencyTaper, ObsessiveDriveToneStageTonePotTaper,
// ObsessiveDriveToneStageVolumePotTaper and ObsessiveDriveToneStageCapacitorTaper; the k-names below hold, as
// for all seven ObsessiveDrive knob tapers, the unread one included (tests/TableAliases.h keeps
// the other names as references to these same lists).
// The lists are defined here, in the header the ObsessiveDrive sources include, in this order: inline
// immutable vectors, one object each for the whole program, built during static initialisation (no static
// initialiser reads them); their readers copy them when they are built.
namespace tables {

// Tone -> scale of the tone stage's 45 nF capacitor (used while the filter switch is at 0); never falls.
inline const std::vector<float> kObsessiveDriveToneCapTaper{0.85f, 0.85f, 0.87f, 0.9f, 0.95f, 1.0f,
                                                            1.0f,  1.0f,  1.0f,  1.0f, 1.0f};
// Drive -> drive-potentiometer setting of the drive stage (times 1.84, as megohms).
inline const std::vector<float> kObsessiveDriveGainTaper{0.005f, 0.015f, 0.046f, 0.07f, 0.09f, 0.14f,
                                                         0.25f,  0.39f,  0.61f,  0.77f, 0.83f};
// Drive -> corner of the output SVLowShelf, Hz: 100 at every entry.
inline const std::vector<float> kObsessiveDriveShelfFreqTaper{100.0f, 100.0f, 100.0f, 100.0f, 100.0f, 100.0f,
                                                              100.0f, 100.0f, 100.0f, 100.0f, 100.0f};
// Drive -> gain of that low shelf, dB.
inline const std::vector<float> kObsessiveDriveShelfGainTaper{1.0f,  1.0f,  0.0f,  0.0f,  0.0f, -1.0f,
                                                              -1.0f, -1.5f, -1.5f, -1.5f, -1.5f};
// Read by no stage.
inline const std::vector<float> kObsessiveDriveAuxToneTaper{0.17f, 0.17f,  0.17f, 0.17f,  0.17f, 0.17f,
                                                            0.07f, 0.065f, 0.05f, 0.035f, 0.01f};
// Tone -> tone-potentiometer wiper position of the tone stage (the stage holds it within 0.001..0.999).
inline const std::vector<float> kObsessiveDriveToneTaper{0.06f, 0.16f, 0.26f, 0.36f, 0.47f, 0.57f,
                                                         0.66f, 0.74f, 0.85f, 0.9f,  0.95f};
// Volume -> volume-potentiometer wiper position of the tone stage.
inline const std::vector<float> kObsessiveDriveVolumeTaper{0.0f,  0.06f, 0.17f, 0.3f,  0.41f, 0.52f,
                                                           0.62f, 0.75f, 0.88f, 0.98f, 1.0f};

} // namespace tables
