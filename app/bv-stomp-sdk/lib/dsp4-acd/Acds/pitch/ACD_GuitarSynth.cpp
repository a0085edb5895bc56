/*
 * Supplies the full guitar synth's sounds as one constant table and hands it to the shared preset
 * base, which takes it by way of the constructor. The table holds data only: control names, the
 * place of each LFO rate, fifteen built-in rows, the custom snapshot, a flag and the order in
 * which controls are linked to the preset. Values are tied to controls purely by position, so the
 * name list and the rows have to change together.
 */
#include "dsp4-acd/Acds/pitch/ACD_GuitarSynth.h"

#include <utility>

// A row's numbers follow the 28 names in order: Sword Walker's 0.4 is attack, 2760 lpffc, and its
// last, 0.88, mastervolume. A control added in the middle needs a value at the same place in all
// fifteen rows and the custom snapshot, or later values shift onto the wrong controls. The number
// beside each rate counts the names before it: 21 run through filterlfodepth, 25 through
// pitchlfodepth, 27 through volumelfodepth, so these move too. Rows pair a rate with "off", or 0
// with a division; the custom snapshot holds both, such as 2 with "quarter". The closing list
// names all 34 controls: 28 values, three rates, three divisions.
const acd::SynthPresetTable& ACD_GuitarSynth::presetTable() {
    // Several sounds were voiced with one of two values; these take the first of each pair (Glide
    // Synth's second waveform 2, Vibraphone's envelope amount 0, Broken Computer's cutoff 4450 Hz
    // and third level 0.25, and the volume LFO shape 3 of Mello Cello, Organ, Synth Bass and
    // Soaring Lead). Each sound's rates are the filter, pitch and volume LFO's, in that order.
    // clang-format off
    static const acd::SynthPresetTable table{
        {"attack", "lpffc", "lpfq", "lpfenvamount", "lpfenvsensitivity", "osc1waveform", "osc1level", "osc1pitch",
         "osc2waveform", "osc2level", "osc2pitch", "osc3waveform", "osc3level", "osc3pitch", "synthfreezemode",
         "synthfreeze", "synthfreezeglissando", "spread", "mix", "filterlfoshape", "filterlfodepth", "detune",
         "pitchwheel", "pitchlfoshape", "pitchlfodepth", "volumelfoshape", "volumelfodepth", "mastervolume"},
        {{"ratehz1", 21}, {"ratehz2", 25}, {"ratehz3", 27}},
        {
            {{0.4f, 2760, 2, 0.8f, 0.95f, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0.4f, 0.7f, 1, 1, 0.1f, 0.25f, 0.5f, 1, 0.07f, 1, 0, 0.88f}, {{1, "off"}, {0.09f, "off"}, {6.94f, "off"}}}, // Sword Walker
            {{0, 4400, 3, 1, 0.95f, 1, 1, -24, 0, 0.8f, -24, 2, 1, -12, 0, 0, 0.25f, 0.25f, 1, 1, 0.05f, 0, 0.5f, 1, 0, 1, 0, 0.73f}, {{2.5f, "off"}, {7, "off"}, {7, "off"}}}, // Massive Bass
            {{1, 10000, 2, 1, 0.8f, 0, 1, -5, 2, 1, 0, 1, 1, 7, 1, 1, 0.5f, 0.7f, 1, 1, 0.03f, 0.25f, 0.5f, 1, 0.05f, 3, 0.1f, 0.9f}, {{17.88f, "off"}, {6, "off"}, {20, "off"}}}, // Glide Synth
            {{0.25f, 10000, 2.2f, 1, 0.94f, 6, 1, -12, 11, 0.55f, 0, 9, 1, -12, 1, 0, 0.5f, 0.66f, 1, 4, 0.11f, 0.5f, 0.5f, 4, 0.05f, 4, 1, 1}, {{8, "off"}, {6, "off"}, {18, "off"}}}, // Corrupt Transmission
            {{0.4f, 100, 4, 0.25f, 0.88f, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0.4f, 0.7f, 1, 1, 0.2f, 0.25f, 0.5f, 1, 0, 1, 0, 0.7f}, {{1, "off"}, {0.09f, "off"}, {7, "off"}}}, // Wub
            {{0, 12000, 1.2f, 0, 0.8f, 4, 1, 0, 5, 0.07f, 0, 6, 0, 0, 1, 0, 0.5f, 0.7f, 1, 1, 0, 0.25f, 0.5f, 0, 0.05f, 3, 0.1f, 1}, {{8, "off"}, {4, "off"}, {16, "off"}}}, // Vibraphone
            {{0, 20000, 1, 0, 0.85f, 5, 1, 0, 1, 0.6f, 0, 11, 0.25f, 0, 1, 0, 0.5f, 0.7f, 1, 1, 0, 0.2f, 0.5f, 1, 0.1f, 3, 0.1f, 0.75f}, {{8, "off"}, {1, "off"}, {16, "off"}}}, // 8-Bit Bell
            {{0.25f, 5000, 0.8f, 0.75f, 0.8f, 0, 1, 0, 0, 0.6f, 0, 2, 0.25f, 0, 1, 1, 0.5f, 0.7f, 1, 3, 0.95f, 0.5f, 0.5f, 3, 0.1f, 1, 0, 1}, {{0, "dottedSixteenthNote"}, {0, "dottedSixteenthNote"}, {7, "off"}}}, // Shark Tooth
            {{0.2f, 3800, 2.4f, 0.85f, 0.88f, 7, 1, 0, 7, 0.05f, 12, 11, 0.1f, 0, 1, 0, 0.5f, 0.7f, 1, 1, 0.03f, 0.5f, 0.5f, 1, 0.1f, 0, 0.1f, 1}, {{8, "off"}, {4, "off"}, {4, "off"}}}, // Mello Flute
            {{0.5f, 5000, 2.4f, 0.85f, 0.92f, 8, 1, -12, 8, 0.2f, -24, 11, 0.05f, 0, 1, 0, 0.5f, 0.7f, 1, 1, 0.01f, 0.5f, 0.5f, 1, 0.1f, 3, 0, 1}, {{8, "off"}, {4, "off"}, {8, "off"}}}, // Mello Cello
            {{0, 4450, 2.2f, 1, 0.96f, 1, 1, 0, 1, 0.5f, 12, 1, 0.25f, -12, 0, 0, 0.5f, 0.7f, 1, 1, 0.25f, 0.5f, 0.5f, 2, 1, 2, 0.25f, 0.73f}, {{20, "off"}, {10, "off"}, {10, "off"}}}, // Broken Computer
            {{0.2f, 20000, 2.4f, 0.85f, 0.92f, 9, 1, -12, 9, 0.3f, -12, 9, 0.11f, 12, 1, 0, 0.5f, 0.7f, 1, 1, 0, 0.22f, 0.5f, 1, 0.07f, 3, 0.07f, 1}, {{8, "off"}, {8, "off"}, {8, "off"}}}, // Organ
            {{0.07f, 8200, 0.1f, 0.4f, 0.9f, 10, 1, -24, 10, 0.77f, -12, 9, 0.25f, -24, 0, 0, 0.25f, 0.25f, 1, 1, 0, 0.2f, 0.5f, 1, 0.05f, 3, 0.07f, 1}, {{8, "off"}, {4, "off"}, {8, "off"}}}, // Synth Bass
            {{0.25f, 100, 1.8f, 1, 0.9f, 4, 1, 0, 3, 0.1f, 0, 8, 0, 0, 1, 0, 0.5f, 0.7f, 1, 3, 0.69f, 0.5f, 0.5f, 1, 0.05f, 1, 0, 1}, {{0, "eighthNoteTriplet"}, {0, "eighthNoteTriplet"}, {7, "off"}}}, // Marble Spill
            {{0.25f, 4440, 1.5f, 1, 0.94f, 0, 1, 0, 1, 1, 0, 2, 1, 0, 1, 0, 0.5f, 1, 1, 1, 0.25f, 0.22f, 0.5f, 1, 0.05f, 3, 0.07f, 0.9f}, {{4, "off"}, {6, "off"}, {8, "off"}}}, // Soaring Lead
        },
        {{0.75f, 1800, 3.68f, 0.85f, 0.8f, 0, 1, -12, 8, 1, 7, 1, 1, -24, 0, 0, 0, 0.5f, 1, 1, 0.36f, 0.12f, 0.5f, 4, 0.1f, 1, 0.8f, 0.85f},
         {{2, "quarter"}, {2, "quarter"}, {8, "sixteenthNote"}}},
        false,
        {"mix", "mastervolume", "spread", "detune", "pitchwheel", "attack", "lpffc", "lpfq", "lpfenvamount",
         "lpfenvsensitivity", "osc1waveform", "osc2waveform", "osc3waveform", "osc1level", "osc2level", "osc3level",
         "osc1pitch", "osc2pitch", "osc3pitch", "filterlfoshape", "filterlfodepth", "ratehz1", "pitchlfoshape",
         "pitchlfodepth", "ratehz2", "volumelfoshape", "volumelfodepth", "ratehz3", "synthfreeze",
         "synthfreezeglissando", "synthfreezemode", "noteDivision1", "noteDivision2", "noteDivision3"},
    };
    // clang-format on
    return table;
}

// The table function is static, so it can run here before the base and its parameters exist. Its
// table is built on the first call and lives until the program ends, so the reference stays valid
// for the unit's whole life, and all instances read the same constant data. The name is moved into
// the base and must not be read afterwards in this constructor.
ACD_GuitarSynth::ACD_GuitarSynth(std::string name, int blockSize, float sampleRate)
    : AcdSynthPresetUnit(presetTable(), std::move(name), blockSize, sampleRate) {}
