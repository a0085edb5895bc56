#pragma once

#include <string>

#include "dsp4-acd/Acds/pitch/SynthPresetUnit.h"
#include "dsp4-acd/Catalogue/effects/guitarsynthlite.h"

// The light guitar synth: its fifteen built-in sounds (from "Sword Walker" to "Soaring Lead") and
// the custom snapshot, whose division glides like a set.
class ACD_GuitarSynthLite : public AcdSynthPresetUnit<ACD_GuitarSynthLiteModel> {
public:
    static const acd::SynthPresetTable& presetTable();

    ACD_GuitarSynthLite(std::string name, int blockSize, float sampleRate);
};
