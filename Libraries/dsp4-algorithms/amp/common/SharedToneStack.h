#pragma once

#include "dsp4-math/ThreeDli.h"
#include "tables/AcousticSimTables.h"

// The three-band tone stack on the shared tone table (control 1 bass, 2 middle, 3 treble) that the
// Lirrow and the acoustic simulators are built with.
inline ThreeDli buildSharedToneStack(int blockSize, float sampleRate) {
    return ThreeDli(tables::kSharedThreeBandToneTable.data(), blockSize, sampleRate);
}
