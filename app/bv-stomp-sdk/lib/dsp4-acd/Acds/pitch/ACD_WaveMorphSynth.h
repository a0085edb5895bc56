#pragma once

#include <string>

#include "dsp4-acd/Acds/pitch/SynthPresetUnit.h"
#include "dsp4-acd/Catalogue/effects/wavemorphsynth.h"

// The wave-morph synth: its five built-in sounds ("Amplify", "Dubstep", "Vocaloid",
// "Crystallis", "Grunge") and the custom snapshot, whose division lands at once.
class ACD_WaveMorphSynth : public AcdSynthPresetUnit<ACD_WaveMorphSynthModel> {
public:
    static const acd::SynthPresetTable& presetTable();

    ACD_WaveMorphSynth(std::string name, int blockSize, float sampleRate);
};
