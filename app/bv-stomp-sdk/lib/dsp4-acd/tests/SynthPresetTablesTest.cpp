// The built-in sounds of the synths hold the values their sound sheets give, cell by cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "dsp4-acd/Catalogue/effects/guitarsynth.h"
#include "dsp4-acd/Catalogue/effects/guitarsynthlite.h"
#include "dsp4-acd/Catalogue/effects/wavemorphsynth.h"

namespace {

struct Cell {
    const char* unit;
    const acd::SynthPresetTable& (*table)();
    int preset; // 1 to N
    const char* control;
    float value;
};

float valueOf(const acd::SynthPresetTable& table, int preset, const std::string& control) {
    const auto at = std::find(table.soundControls.begin(), table.soundControls.end(), control);
    EXPECT_NE(at, table.soundControls.end()) << control;
    const auto column = static_cast<std::size_t>(at - table.soundControls.begin());
    return table.builtInSounds.at(static_cast<std::size_t>(preset - 1)).values.at(column);
}

// A few cells of each sheet, the lite synth's "Soaring Lead" spread among them (it is fully
// spread, as in the full synth).
TEST(SynthPresetTables, BuiltInSoundsHoldTheirSheetsValues) {
    const Cell cells[] = {
        {"ACD_GuitarSynthLite", &ACD_GuitarSynthLite::presetTable, 15, "spread", 1.0f},
        {"ACD_GuitarSynthLite", &ACD_GuitarSynthLite::presetTable, 2, "spread", 0.25f},
        {"ACD_GuitarSynthLite", &ACD_GuitarSynthLite::presetTable, 15, "oscwaveform", 3.0f},
        {"ACD_GuitarSynth", &ACD_GuitarSynth::presetTable, 15, "spread", 1.0f},
        {"ACD_GuitarSynth", &ACD_GuitarSynth::presetTable, 4, "osc2waveform", 11.0f},
        {"ACD_WaveMorphSynth", &ACD_WaveMorphSynth::presetTable, 1, "spread", 0.73f},
        {"ACD_WaveMorphSynth", &ACD_WaveMorphSynth::presetTable, 5, "lpffc", 5980.0f},
    };
    for (const Cell& cell : cells) {
        EXPECT_EQ(valueOf(cell.table(), cell.preset, cell.control), cell.value)
            << cell.unit << " preset " << cell.preset << " " << cell.control;
    }
}

} // namespace
