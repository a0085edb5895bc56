#pragma once

// FablorDrive's tables: the two OneDli tones (row k at control k/4: low-band gain, mid-band gain,
// high-band gain, lower corner Hz, upper corner Hz) and the saturation curve of the driven path's
// magnitude, eight cubic segments ((a x + b) x + c) x + d over [0, 631], split at seven breakpoints (a
// sample on a breakpoint belongs to the lower segment; the eighth entry repeats the top of the range).
namespace tables {

extern const float kFablorDriveVoicingRows[5][5];
extern const float kFablorDriveTrebleRows[5][5];
extern const float kFablorDriveCurveBreakpoints[8];
extern const float kFablorDriveCurveRows[8][4];

} // namespace tables
