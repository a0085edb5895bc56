#pragma once

#include <vector>

// Knob tapers of ObsessiveDrive and its ObsessiveDriveToneStage, entry k at knob k/10. ObsessiveDrive copies
// the drive and shelf lists, the tone stage the tone, volume and capacitor lists into TaperPiecewiseLinear
// members in their constructors; the setters look them up when a control is set.
// Also described under the names ObsessiveDriveDrivePotTaper (kObsessiveDriveDriveTaper),
// ObsessiveDriveLowShelfGainTaper, ObsessiveDriveLowShelfFrequencyTaper, ObsessiveDriveToneStageTonePotTaper,
// ObsessiveDriveToneStageVolumePotTaper and ObsessiveDriveToneStageCapacitorTaper; the k-names below hold, as
// in the list of all seven ObsessiveDrive knob tapers, the unread one included (tests/TableAliases.h keeps
// the other names as references to these same lists).
// The lists are immutable vectors, built during static initialisation (no static initialiser reads
// them); their readers copy them when they are built.
namespace tables {

// Tone -> scale of the tone stage's 45 nF capacitor (used while the filter switch is at 0); never falls.
extern const std::vector<float> kObsessiveDriveToneCapTaper;
// Drive -> drive-potentiometer setting of the drive stage (times 1.84, as megohms).
extern const std::vector<float> kObsessiveDriveGainTaper;
// Drive -> corner of the output SVLowShelf, Hz: 100 at every entry.
extern const std::vector<float> kObsessiveDriveShelfFreqTaper;
// Drive -> gain of that low shelf, dB.
extern const std::vector<float> kObsessiveDriveShelfGainTaper;
// Read by no stage.
extern const std::vector<float> kObsessiveDriveAuxToneTaper;
// Tone -> tone-potentiometer wiper position of the tone stage (the stage holds it within 0.001..0.999).
extern const std::vector<float> kObsessiveDriveToneTaper;
// Volume -> volume-potentiometer wiper position of the tone stage.
extern const std::vector<float> kObsessiveDriveVolumeTaper;

} // namespace tables
