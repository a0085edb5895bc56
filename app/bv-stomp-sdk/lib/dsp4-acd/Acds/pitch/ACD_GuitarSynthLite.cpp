/*
 * Gives the light guitar synth its constant sound table and passes it to the same preset base as
 * the full synth. The sounds keep the full synth's names and row order, but each row has one
 * oscillator and one LFO with a destination, so rows cannot be copied between the two tables.
 */
#include "dsp4-acd/Acds/pitch/ACD_GuitarSynthLite.h"

#include <utility>

// Each row has 17 values in name order, then one rate and division; the 15 beside ratehz counts
// the names up to and including lfodepth. Corrupt Transmission reads lfodestination 2, lfoshape 4,
// lfodepth 1 and rate 18, the shape, depth and rate the full synth gives its volume LFO. Row names
// exist only as trailing comments, so move a row and its comment together. A new control also
// needs an entry in the closing link list, which now names all 19.
const acd::SynthPresetTable& ACD_GuitarSynthLite::presetTable() {
    // Two sounds were voiced with one of two values; these take the first of each pair
    // (Vibraphone's envelope amount 0, Broken Computer's cutoff 4450 Hz).
    // clang-format off
    static const acd::SynthPresetTable table{
        {"attack", "lpffc", "lpfq", "lpfenvamount", "lpfenvsensitivity", "oscwaveform", "oscpitch", "synthfreezemode",
         "synthfreeze", "synthfreezeglissando", "spread", "mix", "lfodestination", "lfoshape", "lfodepth",
         "pitchwheel", "mastervolume"},
        {{"ratehz", 15}},
        {
            {{0.4f, 2760, 2, 0.8f, 0.95f, 0, 0, 1, 0, 0.4f, 0.7f, 1, 0, 1, 0.1f, 0.5f, 0.92f}, {{1, "off"}}},             // Sword Walker
            {{0, 4400, 3, 1, 0.95f, 1, -24, 0, 0, 0.25f, 0.25f, 1, 0, 1, 0.05f, 0.5f, 0.77f}, {{2, "off"}}},            // Massive Bass
            {{1, 10000, 2, 1, 0.8f, 0, 0, 1, 1, 0.5f, 0.7f, 1, 0, 1, 0.03f, 0.5f, 1}, {{18, "off"}}},                   // Glide Synth
            {{0.25f, 10000, 2.2f, 1, 0.94f, 1, -12, 1, 0, 0.5f, 0.66f, 1, 2, 4, 1, 0.5f, 1}, {{18, "off"}}},            // Corrupt Transmission
            {{0.4f, 100, 4, 0.25f, 0.88f, 0, 0, 1, 0, 0.4f, 0.7f, 1, 0, 1, 0.2f, 0.5f, 0.77f}, {{1, "off"}}},           // Wub
            {{0, 12000, 1.2f, 0, 0.8f, 4, 0, 1, 0, 0.5f, 0.7f, 1, 1, 1, 0.05f, 0.5f, 1}, {{4, "off"}}},                 // Vibraphone
            {{0, 20000, 1, 0, 0.85f, 6, 0, 1, 0, 0.5f, 0.7f, 1, 1, 1, 0.1f, 0.5f, 0.8f}, {{1, "off"}}},                 // 8-Bit Bell
            {{0.25f, 5000, 0.8f, 0.75f, 0.8f, 0, 0, 1, 1, 0.5f, 0.7f, 1, 0, 3, 0.95f, 0.5f, 1}, {{0, "dottedSixteenthNote"}}}, // Shark Tooth
            {{0.2f, 3800, 2.4f, 0.85f, 0.88f, 7, 0, 1, 0, 0.5f, 0.7f, 1, 1, 1, 0.1f, 0.5f, 1}, {{4, "off"}}},          // Mello Flute
            {{0.5f, 5000, 2.4f, 0.85f, 0.92f, 8, -12, 1, 0, 0.5f, 0.7f, 1, 1, 1, 0.1f, 0.5f, 1}, {{4, "off"}}},        // Mello Cello
            {{0, 4450, 2.2f, 1, 0.96f, 1, -12, 0, 0, 0.5f, 0.7f, 1, 1, 2, 1, 0.5f, 0.77f}, {{10, "off"}}},              // Broken Computer
            {{0.2f, 20000, 2.4f, 0.85f, 0.92f, 9, -12, 1, 0, 0.5f, 0.7f, 1, 1, 1, 0.07f, 0.5f, 1}, {{8, "off"}}},      // Organ
            {{0.07f, 8200, 0.1f, 0.4f, 0.9f, 10, -24, 0, 0, 0.25f, 0.25f, 1, 1, 1, 0.05f, 0.5f, 1}, {{4, "off"}}},     // Synth Bass
            {{0.25f, 100, 1.8f, 1, 0.9f, 4, 0, 1, 0, 0.5f, 0.7f, 1, 0, 3, 0.69f, 0.5f, 1}, {{0, "eighthNoteTriplet"}}}, // Marble Spill
            {{0.25f, 4440, 1.5f, 1, 0.94f, 3, 0, 1, 0, 0.5f, 1, 1, 0, 1, 0.25f, 0.5f, 1}, {{4, "off"}}},              // Soaring Lead
        },
        {{0.34f, 447, 2.9f, 0.2f, 0.8f, 6, -12, 0, 0, 0.5f, 0.7f, 1, 0, 3, 0.69f, 0.5f, 1}, {{6, "eighthNoteTriplet"}}},
        false,
        {"mix", "mastervolume", "spread", "pitchwheel", "attack", "lpffc", "lpfq", "lpfenvamount", "lpfenvsensitivity",
         "oscwaveform", "oscpitch", "lfodestination", "lfoshape", "lfodepth", "ratehz", "synthfreeze",
         "synthfreezeglissando", "synthfreezemode", "noteDivision"},
    };
    // clang-format on
    return table;
}

// The base name needs no template argument because the class inherits it from its one
// specialisation. The table outlives every unit, since it is a function-local static.
ACD_GuitarSynthLite::ACD_GuitarSynthLite(std::string name, int blockSize, float sampleRate)
    : AcdSynthPresetUnit(presetTable(), std::move(name), blockSize, sampleRate) {}
