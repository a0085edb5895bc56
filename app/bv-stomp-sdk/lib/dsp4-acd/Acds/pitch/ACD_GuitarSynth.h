#pragma once

#include <string>

#include "dsp4-acd/Acds/pitch/SynthPresetUnit.h"
#include "dsp4-acd/Catalogue/effects/guitarsynth.h"

// The three-oscillator guitar synth: its fifteen built-in sounds (from "Sword Walker" to "Soaring
// Lead") and the custom snapshot over the three LFOs (filter, pitch and volume), each with a tempo
// object of its own; a tap sets the filter LFO's rate, a tempo change all three.
class ACD_GuitarSynth : public AcdSynthPresetUnit<ACD_GuitarSynthModel> {
public:
    static const acd::SynthPresetTable& presetTable();

    ACD_GuitarSynth(std::string name, int blockSize, float sampleRate);
};
