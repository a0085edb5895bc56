/*
 * Defines the wave-morph synth's five sounds and custom snapshot as one constant table, shared by
 * every instance through the preset base.
 */
#include "dsp4-acd/Acds/pitch/ACD_WaveMorphSynth.h"

#include <utility>

// Rows hold 19 values in name order; ratehz's 17 counts the names through lfodepth. Built-in rows
// pair rate 0 with a division, while the custom snapshot keeps rate 1 beside "half". The flag is
// true here, false in both guitar synths.
const acd::SynthPresetTable& ACD_WaveMorphSynth::presetTable() {
    // clang-format off
    static const acd::SynthPresetTable table{
        {"wavemorph", "attack", "lpffc", "lpfq", "envamount", "envsensitivity", "envdestination", "osc1waveform",
         "osc1pitch", "synthfreezemode", "synthfreeze", "synthfreezeglissando", "spread", "mix", "lfodestination",
         "lfoshape", "lfodepth", "pitchwheel", "mastervolume"},
        {{"ratehz", 17}},
        {
            {{0, 0.15f, 20000, 1.5f, 0, 0.9f, 1, 3, -12, 1, 0, 0.4f, 0.73f, 1, 0, 1, 1, 0.5f, 1}, {{0, "half"}}},             // Amplify
            {{0, 0, 8000, 2.2f, 1, 0.9f, 1, 1, -24, 1, 0, 0.4f, 1, 1, 0, 1, 1, 0.5f, 0.95f}, {{0, "half"}}},                 // Dubstep
            {{0, 0.15f, 20000, 1.5f, 0, 0.9f, 1, 5, -24, 1, 0, 0.4f, 1, 1, 0, 1, 1, 0.5f, 1}, {{0, "half"}}},                // Vocaloid
            {{0, 0.15f, 20000, 1.5f, 0, 0.9f, 1, 4, -12, 1, 1, 0.4f, 1, 1, 0, 1, 1, 0.5f, 1}, {{0, "whole"}}},               // Crystallis
            {{0, 0.72f, 5980, 2.4f, 0, 0.84f, 0, 3, -12, 0, 0, 0, 1, 1, 0, 3, 0.24f, 0.5f, 1}, {{0, "eighthNoteTriplet"}}}, // Grunge
        },
        {{0, 0.2f, 20000, 1.5f, 0, 0.9f, 0, 0, -12, 1, 0, 0.5f, 0.7f, 1, 0, 1, 1, 0.5f, 1}, {{1, "half"}}},
        true,
        {}, // preset links every other control in declaration order
    };
    // clang-format on
    return table;
}

// The static table is built on the first construction and reused by later ones.
ACD_WaveMorphSynth::ACD_WaveMorphSynth(std::string name, int blockSize, float sampleRate)
    : AcdSynthPresetUnit(presetTable(), std::move(name), blockSize, sampleRate) {}
