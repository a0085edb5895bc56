// The built-in sounds of the synths hold the values their sound sheets give, cell by cell, and the
// guitar synths hand each cell to the control and to the algorithm alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "dsp4-acd/AcdDatabase/AcdUnitParts.h"
#include "dsp4-acd/Catalogue/effects/guitarsynth.h"
#include "dsp4-acd/Catalogue/effects/guitarsynthlite.h"
#include "dsp4-acd/Catalogue/effects/wavemorphsynth.h"
#include "dsp4-acd/Catalogue/twins/TwinUnits.h"
#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-core/Parameter/Parameter.h"

namespace {

// Checks the synths' preset tables, and units built from them, against expected values typed in
// here as text cells. The table tests look up each control by name in the table's list of sound
// controls and use its position as the index into a sound's values; LFO rates sit in a separate
// list, matched by position. The unit tests create a live guitar synth, select presets and compare
// the parameters' getters, and in one test also the log of algorithm setter calls, with the same
// cells. They pair logged calls with rows by position, so the row order of the two guitar synth
// sheets matters.
struct Cell {
    const char* unit;
    // The accessor is kept as a function pointer and called inside the test's loop, so building
    // the list of cells does not touch a table.
    const acd::SynthPresetTable& (*table)();
    int preset; // 1 to N
    const char* control;
    float value;
};

// The control's position in soundControls is also its column in a sound's values. Presets count
// from 1, so preset 15 reads builtInSounds[14]; preset 0 would wrap to a huge index, which at()
// turns into an exception. An unknown control is reported by EXPECT_NE, but the function goes on,
// since a function returning a value cannot use ASSERT; the column is then the size of the list.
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
        // The comparison is exact: a table value has to be the same float as the literal, so 0.73f
        // matches a table entry written as 0.73f but not one that went through rounding
        // arithmetic.
        EXPECT_EQ(valueOf(cell.table(), cell.preset, cell.control), cell.value)
            << cell.unit << " preset " << cell.preset << " " << cell.control;
    }
}

// A sheet row: a control and its cells for presets 1 to 15, a number or (on an LFO rate) a note
// division. The cells the sheets leave open between two values hold the first of the two.
struct SheetRow {
    const char* control;
    // Index 0 is preset 1. A row with more than 15 entries does not compile, but a shorter one
    // does and leaves null pointers at its end, from which no std::string may be built. Keep all
    // 15 filled when editing a sheet.
    std::array<const char*, 15> cells;
};

// The rows stand in the order in which the algorithm's setters are called when a sound loads,
// because the getter and setter test pairs the rows with the logged calls by position. Moving a
// row here means that order has changed in the unit. The 31 rows are 28 sound controls and the
// three rates, each rate right after its LFO's shape and depth.
const SheetRow kGuitarSynthSheet[] = {
    {"attack", {"0.4", "0", "1", "0.25", "0.4", "0", "0", "0.25", "0.2", "0.5", "0", "0.2", "0.07", "0.25", "0.25"}},
    {"lpffc", {"2760", "4400", "10000", "10000", "100", "12000", "20000", "5000", "3800", "5000", "4450", "20000", "8200", "100", "4440"}},
    {"lpfq", {"2", "3", "2", "2.2", "4", "1.2", "1", "0.8", "2.4", "2.4", "2.2", "2.4", "0.1", "1.8", "1.5"}},
    {"lpfenvamount", {"0.8", "1", "1", "1", "0.25", "0", "0", "0.75", "0.85", "0.85", "1", "0.85", "0.4", "1", "1"}},
    {"lpfenvsensitivity", {"0.95", "0.95", "0.8", "0.94", "0.88", "0.8", "0.85", "0.8", "0.88", "0.92", "0.96", "0.92", "0.9", "0.9", "0.94"}},
    {"osc1waveform", {"0", "1", "0", "6", "0", "4", "5", "0", "7", "8", "1", "9", "10", "4", "0"}},
    {"osc1level", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    {"osc1pitch", {"0", "-24", "-5", "-12", "0", "0", "0", "0", "0", "-12", "0", "-12", "-24", "0", "0"}},
    {"osc2waveform", {"1", "0", "2", "11", "0", "5", "1", "0", "7", "8", "1", "9", "10", "3", "1"}},
    {"osc2level", {"1", "0.8", "1", "0.55", "1", "0.07", "0.6", "0.6", "0.05", "0.2", "0.5", "0.3", "0.77", "0.1", "1"}},
    {"osc2pitch", {"0", "-24", "0", "0", "0", "0", "0", "0", "12", "-24", "12", "-12", "-12", "0", "0"}},
    {"osc3waveform", {"0", "2", "1", "9", "0", "6", "11", "2", "11", "11", "1", "9", "9", "8", "2"}},
    {"osc3level", {"1", "1", "1", "1", "1", "0", "0.25", "0.25", "0.1", "0.05", "0.25", "0.11", "0.25", "0", "1"}},
    {"osc3pitch", {"0", "-12", "7", "-12", "0", "0", "0", "0", "0", "0", "-12", "12", "-24", "0", "0"}},
    {"synthfreezemode", {"1", "0", "1", "1", "1", "1", "1", "1", "1", "1", "0", "1", "0", "1", "1"}},
    {"synthfreeze", {"0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0"}},
    {"synthfreezeglissando", {"0.4", "0.25", "0.5", "0.5", "0.4", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.25", "0.5", "0.5"}},
    {"spread", {"0.7", "0.25", "0.7", "0.66", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.25", "0.7", "1"}},
    {"mix", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    {"filterlfoshape", {"1", "1", "1", "4", "1", "1", "1", "3", "1", "1", "1", "1", "1", "3", "1"}},
    {"filterlfodepth", {"0.1", "0.05", "0.03", "0.11", "0.2", "0", "0", "0.95", "0.03", "0.01", "0.25", "0", "0", "0.69", "0.25"}},
    {"ratehz1", {"1", "2.5", "17.88", "8", "1", "8", "8", "dottedSixteenthNote", "8", "8", "20", "8", "8", "eighthNoteTriplet", "4"}},
    {"detune", {"0.25", "0", "0.25", "0.5", "0.25", "0.25", "0.2", "0.5", "0.5", "0.5", "0.5", "0.22", "0.2", "0.5", "0.22"}},
    {"pitchwheel", {"0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5"}},
    {"pitchlfoshape", {"1", "1", "1", "4", "1", "0", "1", "3", "1", "1", "2", "1", "1", "1", "1"}},
    {"pitchlfodepth", {"0.07", "0", "0.05", "0.05", "0", "0.05", "0.1", "0.1", "0.1", "0.1", "1", "0.07", "0.05", "0.05", "0.05"}},
    {"ratehz2", {"0.09", "7", "6", "6", "0.09", "4", "1", "dottedSixteenthNote", "4", "4", "10", "8", "4", "eighthNoteTriplet", "6"}},
    {"volumelfoshape", {"1", "1", "3", "4", "1", "3", "3", "1", "0", "3", "2", "3", "3", "1", "3"}},
    {"volumelfodepth", {"0", "0", "0.1", "1", "0", "0.1", "0.1", "0", "0.1", "0", "0.25", "0.07", "0.07", "0", "0.07"}},
    {"ratehz3", {"6.94", "7", "20", "18", "7", "16", "16", "7", "4", "8", "10", "8", "8", "7", "8"}},
    {"mastervolume", {"0.88", "0.73", "0.9", "1", "0.7", "1", "0.75", "1", "1", "1", "0.73", "1", "1", "1", "0.9"}},
};

// Also in setter call order, with 18 rows: 17 sound controls and one rate. Many rows repeat the
// full synth's, but they are not interchangeable: preset 7 has waveform 6 here and 5 on the full
// synth's first oscillator, and preset 1 has a master volume of 0.92 here against 0.88 there.
const SheetRow kGuitarSynthLiteSheet[] = {
    {"attack", {"0.4", "0", "1", "0.25", "0.4", "0", "0", "0.25", "0.2", "0.5", "0", "0.2", "0.07", "0.25", "0.25"}},
    {"lpffc", {"2760", "4400", "10000", "10000", "100", "12000", "20000", "5000", "3800", "5000", "4450", "20000", "8200", "100", "4440"}},
    {"lpfq", {"2", "3", "2", "2.2", "4", "1.2", "1", "0.8", "2.4", "2.4", "2.2", "2.4", "0.1", "1.8", "1.5"}},
    {"lpfenvamount", {"0.8", "1", "1", "1", "0.25", "0", "0", "0.75", "0.85", "0.85", "1", "0.85", "0.4", "1", "1"}},
    {"lpfenvsensitivity", {"0.95", "0.95", "0.8", "0.94", "0.88", "0.8", "0.85", "0.8", "0.88", "0.92", "0.96", "0.92", "0.9", "0.9", "0.94"}},
    {"oscwaveform", {"0", "1", "0", "1", "0", "4", "6", "0", "7", "8", "1", "9", "10", "4", "3"}},
    {"oscpitch", {"0", "-24", "0", "-12", "0", "0", "0", "0", "0", "-12", "-12", "-12", "-24", "0", "0"}},
    {"synthfreezemode", {"1", "0", "1", "1", "1", "1", "1", "1", "1", "1", "0", "1", "0", "1", "1"}},
    {"synthfreeze", {"0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "0", "0", "0"}},
    {"synthfreezeglissando", {"0.4", "0.25", "0.5", "0.5", "0.4", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.25", "0.5", "0.5"}},
    {"spread", {"0.7", "0.25", "0.7", "0.66", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.7", "0.25", "0.7", "1"}},
    {"mix", {"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1"}},
    {"lfodestination", {"0", "0", "0", "2", "0", "1", "1", "0", "1", "1", "1", "1", "1", "0", "0"}},
    {"lfoshape", {"1", "1", "1", "4", "1", "1", "1", "3", "1", "1", "2", "1", "1", "3", "1"}},
    {"lfodepth", {"0.1", "0.05", "0.03", "1", "0.2", "0.05", "0.1", "0.95", "0.1", "0.1", "1", "0.07", "0.05", "0.69", "0.25"}},
    {"ratehz", {"1", "2", "18", "18", "1", "4", "1", "dottedSixteenthNote", "4", "4", "10", "8", "4", "eighthNoteTriplet", "4"}},
    {"pitchwheel", {"0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5", "0.5"}},
    {"mastervolume", {"0.92", "0.77", "1", "1", "0.77", "1", "0.8", "1", "1", "1", "0.77", "1", "1", "1", "1"}},
};

bool isNumber(const std::string& cell) {
    // The first character decides: "-24" and "17.88" are numbers, "half" is a division. A number
    // written as ".5" would be taken for a division, so cells need their leading zero. The empty
    // test comes first to guard cell[0], and the cast is there because std::isdigit is undefined
    // for negative char values.
    return !cell.empty() && (std::isdigit(static_cast<unsigned char>(cell[0])) != 0 || cell[0] == '-');
}

// One cell against a sound: a sound control's value, or an LFO rate as a free rate in Hz with the
// division "off", or as its division.
void expectCell(const acd::SynthPresetTable& table, const acd::SynthSound& sound, const std::vector<std::string>& rates,
                const std::string& control, const std::string& cell, const std::string& where) {
    // The position in rates is the index into sound.rates, so the caller has to list the rate
    // controls in the table's own order: "ratehz2" in second place reads sound.rates[1].
    const auto rate = std::find(rates.begin(), rates.end(), control);
    if (rate == rates.end()) {
        const auto at = std::find(table.soundControls.begin(), table.soundControls.end(), control);
        // ASSERT needs a function returning void, and on failure it leaves just this helper. The
        // caller's loop carries on with the next cell, so one missing control does not hide other
        // mismatches.
        ASSERT_NE(at, table.soundControls.end()) << where;
        // std::stof turns the cell into a float, and the match is exact, with no tolerance. The
        // position found in soundControls picks the value, so the order of the sheet's rows has no
        // effect here.
        EXPECT_EQ(sound.values.at(static_cast<std::size_t>(at - table.soundControls.begin())), std::stof(cell)) << where;
        return;
    }
    const acd::SynthRate& held = sound.rates.at(static_cast<std::size_t>(rate - rates.begin()));
    // A cell fixes either the rate or the division. For "8" the division has to be "off" and the
    // rate 8 Hz; for "dottedSixteenthNote" just the division is compared, and the Hz value stored
    // beside it is left unchecked. A test that cares about that stored value has to compare it
    // itself.
    if (isNumber(cell)) {
        EXPECT_EQ(held.division, "off") << where;
        EXPECT_EQ(held.rateHz, std::stof(cell)) << where;
    } else {
        EXPECT_EQ(held.division, cell) << where;
    }
}

// Every cell of both synths' sound sheets, presets 1 to 15.
TEST(SynthPresetTables, BothGuitarSynthsHoldEveryCellOfTheirSheets) {
    struct Sheet {
        const char* unit;
        const acd::SynthPresetTable& table;
        // The two sheets have different lengths, so the row is held as a pointer and the length
        // travels beside it in count.
        const SheetRow* rows;
        std::size_t count;
        std::vector<std::string> rates;
    };
    const Sheet sheets[] = {
        {"ACD_GuitarSynth", ACD_GuitarSynth::presetTable(), kGuitarSynthSheet, std::size(kGuitarSynthSheet),
         {"ratehz1", "ratehz2", "ratehz3"}},
        {"ACD_GuitarSynthLite", ACD_GuitarSynthLite::presetTable(), kGuitarSynthLiteSheet,
         std::size(kGuitarSynthLiteSheet), {"ratehz"}},
    };
    for (const Sheet& sheet : sheets) {
        // Checked before the loop because builtInSounds[p] below has no bounds check of its own.
        ASSERT_EQ(sheet.table.builtInSounds.size(), 15u) << sheet.unit;
        // Ties the sheet's length to the table's. Each row is looked up by name, so a control
        // added to the table but not to the sheet would otherwise go unnoticed. With 31 rows and
        // three rates, the full synth's table has to list 28 sound controls.
        ASSERT_EQ(sheet.count, sheet.table.soundControls.size() + sheet.rates.size()) << sheet.unit;
        for (std::size_t r = 0; r < sheet.count; ++r) {
            for (std::size_t p = 0; p < 15; ++p) {
                const std::string where = std::string(sheet.unit) + " preset " + std::to_string(p + 1) + " " +
                                          sheet.rows[r].control;
                expectCell(sheet.table, sheet.table.builtInSounds[p], sheet.rates, sheet.rows[r].control,
                           sheet.rows[r].cells[p], where);
            }
        }
    }
}

// A guitar synth's sheet with its LFOs, rate control and division, in tempo-object order.
struct GuitarSynthSheet {
    // Name passed to the twins' create function to build the unit, and also the prefix of failure
    // messages.
    const char* unit;
    const SheetRow* rows;
    std::size_t count;
    // Paired by index with divisions: the control at rates[1] has its note division in the
    // parameter named by divisions[1]. Both lists must keep the same length and order, since the
    // tests use an index found in one to read the other.
    std::vector<std::string> rates;
    std::vector<std::string> divisions;
};

const GuitarSynthSheet kGuitarSynthSheets[] = {
    {"ACD_GuitarSynth", kGuitarSynthSheet, std::size(kGuitarSynthSheet), {"ratehz1", "ratehz2", "ratehz3"},
     {"noteDivision1", "noteDivision2", "noteDivision3"}},
    {"ACD_GuitarSynthLite", kGuitarSynthLiteSheet, std::size(kGuitarSynthLiteSheet), {"ratehz"}, {"noteDivision"}},
};

// A control's value as a number, whatever its value type.
float numberOf(IDspUnit& unit, const std::string& id) {
    IParameter* found = unit.getParameter(id);
    // The pointer cast yields null for a parameter that is not an int, which leads on to the float
    // case. The reference cast below throws std::bad_cast for any other value type, so a string
    // parameter such as a note division must not be read through this function. The id has to name
    // an existing parameter, because found is dereferenced.
    if (auto* whole = dynamic_cast<Parameter<int>*>(found)) {
        return static_cast<float>(whole->get());
    }
    return dynamic_cast<Parameter<float>&>(*found).get();
}

float numberOf(const amp::SetterValue& value) {
    // The same reading for a logged setter argument: an int is widened to float so that it can be
    // compared with std::stof of its cell. If the variant holds neither an int nor a float,
    // std::get throws std::bad_variant_access.
    if (const int* whole = std::get_if<int>(&value)) {
        return static_cast<float>(*whole);
    }
    return std::get<float>(value);
}

// The rate of a division at 120 bpm (a 0.5 s beat) and at 90 bpm (a 2/3 s beat): a dotted
// sixteenth lasts 3/8 of a beat, an eighth-note triplet a third of one.
float divisionHz(const std::string& division, float bpm) {
    // Just two divisions are known here, the ones the guitar synth sheets use. Another name would
    // get the triplet's length, and the expectation on the next line reports it, so a sheet that
    // brings in a new division needs its length added here.
    const float beats = division == "dottedSixteenthNote" ? 0.375f : 1.0f / 3.0f;
    EXPECT_TRUE(division == "dottedSixteenthNote" || division == "eighthNoteTriplet") << division;
    // Beats per second divided by beats per cycle. At 120 bpm the dotted sixteenth gives 2 / 0.375
    // = 5.333 Hz and the triplet 2 / (1/3) = 6 Hz; at 90 bpm they give 1.5 / 0.375 = 4 Hz and 4.5
    // Hz.
    return bpm / 60.0f / beats;
}

// Each sound, set or loaded, reaches the unit as its sheet gives it: every control's getter
// reads its cell, and the algorithm's setter of that control, called in the sheet's order,
// receives the very same value (the cells left open between two values too). A free rate goes to
// the rate setter as given, with the division "off"; a division at the unit's 120 bpm.
TEST(SynthPresetTables, EachCellReachesTheGetterAndTheAlgorithmAlike) {
    for (const GuitarSynthSheet& sheet : kGuitarSynthSheets) {
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(sheet.unit, 512, 44100.0f);
        ASSERT_NE(unit, nullptr) << sheet.unit;
        // The reference is taken once and read after each load, so the unit has to stay alive for
        // as long as log is used. The reference cast throws if the unit does not offer a setter
        // log.
        const amp::SetterLog& log = *dynamic_cast<const acd::AlgorithmSetterLogSource&>(*unit).algorithmSetterLog();
        auto& preset = dynamic_cast<Parameter<int>&>(*unit->getParameter("preset"));
        for (int index = 1; index <= 15; ++index) {
            // Each preset goes in through both entry points of the parameter, set first and then
            // init, and the same expectations apply to both.
            for (const bool init : {false, true}) {
                init ? preset.init(index) : preset.set(index);
                const std::vector<std::string>& recent = log.recentCalls();
                // The log must hold at least one whole load, or stepping back by sheet.count from
                // its end would leave the vector.
                ASSERT_GE(recent.size(), sheet.count) << sheet.unit;
                // The log also holds calls from earlier loads, so the last sheet.count entries are
                // taken as this load's. For the lite synth that is the last 18, the first of them
                // belonging to "attack" and the last to "mastervolume". A setter call added after
                // the sound's own would shift this window and pair rows with the wrong setters.
                const auto first = recent.end() - static_cast<std::ptrdiff_t>(sheet.count);
                for (std::size_t r = 0; r < sheet.count; ++r) {
                    const std::string control = sheet.rows[r].control;
                    const std::string cell = sheet.rows[r].cells[static_cast<std::size_t>(index - 1)];
                    SCOPED_TRACE(std::string(sheet.unit) + " preset " + std::to_string(index) +
                                 (init ? " init " : " set ") + control);
                    // recent holds just the setters' names; the value comes from the latest call
                    // of that name. The names are not compared with the control's, so the position
                    // r alone links the row to its setter.
                    const amp::SetterCall& call = *log.lastCallOf(*(first + static_cast<std::ptrdiff_t>(r)));
                    const auto rate = std::find(sheet.rates.begin(), sheet.rates.end(), control);
                    if (rate == sheet.rates.end()) {
                        // Getter and setter are both compared exactly with the cell, which leaves
                        // no room for a conversion or smoothing step between the sheet, the
                        // control and the algorithm.
                        EXPECT_EQ(numberOf(*unit, control), std::stof(cell));
                        EXPECT_EQ(numberOf(call.value), std::stof(cell)) << call.setter;
                        continue;
                    }
                    const std::string& division = sheet.divisions[static_cast<std::size_t>(rate - sheet.rates.begin())];
                    const bool free = isNumber(cell);
                    EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter(division)).get(),
                              free ? "off" : cell);
                    // This test never sets a tempo, so 120 is the tempo a new unit is expected to
                    // have. Preset 8's dotted sixteenth then has to arrive as 5.333 Hz.
                    const float hz = free ? std::stof(cell) : divisionHz(cell, 120.0f);
                    EXPECT_NEAR(numberOf(*unit, control), hz, 1e-4f);
                    // A free rate has to reach the setter unchanged, so it is compared exactly. A
                    // division's rate is the result of a calculation whose last bits depend on the
                    // order of the operations, hence the tolerance.
                    if (free) {
                        EXPECT_EQ(numberOf(call.value), hz) << call.setter;
                    } else {
                        EXPECT_NEAR(numberOf(call.value), hz, 1e-4f) << call.setter;
                    }
                }
            }
        }
    }
}

// A later tempo moves the LFOs a sound locks to a division (Shark Tooth's dotted sixteenth and
// Marble Spill's eighth-note triplet, on the lite synth's one LFO as on the full synth's filter
// and pitch LFOs) and leaves every free rate as the sound gave it; the sound stays selected.
TEST(SynthPresetTables, ALaterTempoMovesTheDividedRatesAndLeavesTheFreeOnes) {
    for (const GuitarSynthSheet& sheet : kGuitarSynthSheets) {
        const std::unique_ptr<IDspUnit> unit = acd::twins::create(sheet.unit, 512, 44100.0f);
        ASSERT_NE(unit, nullptr) << sheet.unit;
        auto& preset = dynamic_cast<Parameter<int>&>(*unit->getParameter("preset"));
        auto& bpm = dynamic_cast<Parameter<float>&>(*unit->getParameter("tapTimeBPM"));
        for (int index = 1; index <= 15; ++index) {
            // The previous pass left the tempo at 90, so it is put back before the load. The sound
            // is then loaded at 120, and the change to 90 afterwards is a real one; without this
            // line, presets from the second on would load at 90 and the later tempo would move
            // nothing.
            bpm.set(120.0f);
            preset.set(index);
            bpm.set(90.0f);
            // Moving a locked rate changes a control that belongs to the sound, yet this must not
            // count as an edit that deselects the preset.
            EXPECT_EQ(preset.get(), index) << sheet.unit;
            for (std::size_t r = 0; r < sheet.count; ++r) {
                const auto rate = std::find(sheet.rates.begin(), sheet.rates.end(), sheet.rows[r].control);
                // Tempo concerns just the LFO rates; the rows of sound controls are skipped.
                if (rate == sheet.rates.end()) {
                    continue;
                }
                const std::string cell = sheet.rows[r].cells[static_cast<std::size_t>(index - 1)];
                const std::string& division = sheet.divisions[static_cast<std::size_t>(rate - sheet.rates.begin())];
                SCOPED_TRACE(std::string(sheet.unit) + " preset " + std::to_string(index) + " " + *rate);
                EXPECT_EQ(dynamic_cast<Parameter<std::string>&>(*unit->getParameter(division)).get(),
                          isNumber(cell) ? "off" : cell);
                // On the full synth, preset 8 shows both cases in one sound: ratehz1 and ratehz2
                // go from 5.333 Hz to 4 Hz, while ratehz3 stays at its free 7 Hz. Preset 14's
                // triplet goes from 6 Hz to 4.5 Hz.
                EXPECT_NEAR(numberOf(*unit, *rate), isNumber(cell) ? std::stof(cell) : divisionHz(cell, 90.0f), 1e-4f);
            }
        }
    }
}

// Every cell of the wave-morph synth's five sounds ("Amplify", "Dubstep", "Vocaloid",
// "Crystallis", "Grunge"): wave morph 0 and pitch wheel 0.5 in each, the LFO rate a division.
TEST(SynthPresetTables, TheWaveMorphSynthHoldsEveryCellOfItsSheet) {
    struct Row {
        const char* control;
        std::array<const char*, 5> cells;
    };
    // These rows are looked up by name and not matched with logged calls, so their order is free,
    // unlike that of the guitar synths' sheets. There are 20 of them: 19 sound controls and the
    // rate.
    const Row rows[] = {
        {"wavemorph", {"0", "0", "0", "0", "0"}},
        {"attack", {"0.15", "0", "0.15", "0.15", "0.72"}},
        {"lpffc", {"20000", "8000", "20000", "20000", "5980"}},
        {"lpfq", {"1.5", "2.2", "1.5", "1.5", "2.4"}},
        {"envamount", {"0", "1", "0", "0", "0"}},
        {"envsensitivity", {"0.9", "0.9", "0.9", "0.9", "0.84"}},
        {"envdestination", {"1", "1", "1", "1", "0"}},
        {"osc1waveform", {"3", "1", "5", "4", "3"}},
        {"osc1pitch", {"-12", "-24", "-24", "-12", "-12"}},
        {"synthfreezemode", {"1", "1", "1", "1", "0"}},
        {"synthfreeze", {"0", "0", "0", "1", "0"}},
        {"synthfreezeglissando", {"0.4", "0.4", "0.4", "0.4", "0"}},
        {"spread", {"0.73", "1", "1", "1", "1"}},
        {"mix", {"1", "1", "1", "1", "1"}},
        {"lfodestination", {"0", "0", "0", "0", "0"}},
        {"lfoshape", {"1", "1", "1", "1", "3"}},
        {"lfodepth", {"1", "1", "1", "1", "0.24"}},
        {"ratehz", {"half", "half", "half", "whole", "eighthNoteTriplet"}},
        {"pitchwheel", {"0.5", "0.5", "0.5", "0.5", "0.5"}},
        {"mastervolume", {"1", "0.95", "1", "1", "1"}},
    };
    const acd::SynthPresetTable& table = ACD_WaveMorphSynth::presetTable();
    const std::vector<std::string> rates = {"ratehz"};
    ASSERT_EQ(table.builtInSounds.size(), 5u);
    // As with the guitar synths, equal counts keep a control that is in the table but not in the
    // sheet from passing unseen.
    ASSERT_EQ(std::size(rows), table.soundControls.size() + rates.size());
    for (std::size_t p = 0; p < 5; ++p) {
        for (const Row& row : rows) {
            expectCell(table, table.builtInSounds[p], rates, row.control, row.cells[p],
                       std::string("ACD_WaveMorphSynth preset ") + std::to_string(p + 1) + " " + row.control);
        }
    }
}

// The custom sound each synth holds before its first load: the full synth's triangle-filtered
// strings over a sawtooth, its LFOs at "quarter", "quarter" and "sixteenthNote"; the lite synth's
// fuzz bell with a sawtooth LFO on the cutoff at "eighthNoteTriplet"; the wave-morph synth's open
// low-pass over the first wave with a triangle LFO at "half" (1 Hz kept beside it).
TEST(SynthPresetTables, TheCustomSoundBeforeAnyLoadIsTheBuiltInSnapshot) {
    // One control of a single sound, with its value in the cells' notation, so that expectCell can
    // read a snapshot just as it reads a built-in sound.
    struct Entry {
        const char* control;
        const char* value;
    };
    const Entry full[] = {{"mastervolume", "0.85"}, {"mix", "1"}, {"spread", "0.5"}, {"attack", "0.75"},
                          {"lpffc", "1800"}, {"lpfq", "3.68"}, {"lpfenvamount", "0.85"}, {"lpfenvsensitivity", "0.8"},
                          {"osc1waveform", "0"}, {"osc2waveform", "8"}, {"osc3waveform", "1"}, {"osc1level", "1"},
                          {"osc2level", "1"}, {"osc3level", "1"}, {"osc1pitch", "-12"}, {"osc2pitch", "7"},
                          {"osc3pitch", "-24"}, {"detune", "0.12"}, {"pitchwheel", "0.5"}, {"filterlfoshape", "1"},
                          {"filterlfodepth", "0.36"}, {"pitchlfoshape", "4"}, {"pitchlfodepth", "0.1"},
                          {"volumelfoshape", "1"}, {"volumelfodepth", "0.8"}, {"synthfreeze", "0"},
                          {"synthfreezeglissando", "0"}, {"synthfreezemode", "0"}, {"ratehz1", "quarter"},
                          {"ratehz2", "quarter"}, {"ratehz3", "sixteenthNote"}};
    const Entry lite[] = {{"mastervolume", "1"}, {"mix", "1"}, {"spread", "0.7"}, {"attack", "0.34"},
                          {"lpffc", "447"}, {"lpfq", "2.9"}, {"lpfenvamount", "0.2"}, {"lpfenvsensitivity", "0.8"},
                          {"oscwaveform", "6"}, {"oscpitch", "-12"}, {"pitchwheel", "0.5"}, {"lfodestination", "0"},
                          {"lfoshape", "3"}, {"lfodepth", "0.69"}, {"synthfreeze", "0"},
                          {"synthfreezeglissando", "0.5"}, {"synthfreezemode", "0"}, {"ratehz", "eighthNoteTriplet"}};
    const Entry wave[] = {{"wavemorph", "0"}, {"spread", "0.7"}, {"attack", "0.2"}, {"lpffc", "20000"},
                          {"lpfq", "1.5"}, {"envamount", "0"}, {"envsensitivity", "0.9"}, {"envdestination", "0"},
                          {"osc1waveform", "0"}, {"osc1pitch", "-12"}, {"pitchwheel", "0.5"}, {"lfoshape", "1"},
                          {"lfodepth", "1"}, {"lfodestination", "0"}, {"synthfreeze", "0"},
                          {"synthfreezeglissando", "0.5"}, {"synthfreezemode", "1"}, {"mastervolume", "1"},
                          {"mix", "1"}, {"ratehz", "half"}};
    const std::vector<std::string> fullRates = {"ratehz1", "ratehz2", "ratehz3"};
    const std::vector<std::string> liteRates = {"ratehz"};
    const acd::SynthPresetTable& waveTable = ACD_WaveMorphSynth::presetTable();
    // liteRates serves the wave-morph synth as well, since both have a single rate control named
    // "ratehz".
    ASSERT_EQ(std::size(wave), waveTable.soundControls.size() + liteRates.size());
    for (const Entry& e : wave) {
        expectCell(waveTable, waveTable.initialSnapshot, liteRates, e.control, e.value, std::string("wave ") + e.control);
    }
    // expectCell compares just the name when the entry is a division, so the stored rate needs
    // this check of its own. The index is safe to read once the loop above has reached the
    // "ratehz" entry, which goes through at().
    EXPECT_EQ(waveTable.initialSnapshot.rates[0].rateHz, 1.0f);
    const acd::SynthPresetTable& fullTable = ACD_GuitarSynth::presetTable();
    const acd::SynthPresetTable& liteTable = ACD_GuitarSynthLite::presetTable();
    ASSERT_EQ(std::size(full), fullTable.soundControls.size() + fullRates.size());
    ASSERT_EQ(std::size(lite), liteTable.soundControls.size() + liteRates.size());
    for (const Entry& e : full) {
        expectCell(fullTable, fullTable.initialSnapshot, fullRates, e.control, e.value, std::string("full ") + e.control);
    }
    for (const Entry& e : lite) {
        expectCell(liteTable, liteTable.initialSnapshot, liteRates, e.control, e.value, std::string("lite ") + e.control);
    }
    // A division stands for the snapshot's rate; the rate kept beside it is the one the sheet gives.
    EXPECT_EQ(fullTable.initialSnapshot.rates[0].rateHz, 2.0f);
    // The stored rates agree with their divisions at 120 bpm, which is two beats a second: a
    // quarter lasts one beat and gives 2 Hz, a sixteenth a quarter of a beat and gives 8 Hz, and
    // the lite synth's eighth-note triplet a third of a beat and gives 6 Hz. Changing a snapshot's
    // division means changing its stored rate and these numbers too.
    EXPECT_EQ(fullTable.initialSnapshot.rates[1].rateHz, 2.0f);
    EXPECT_EQ(fullTable.initialSnapshot.rates[2].rateHz, 8.0f);
    EXPECT_EQ(liteTable.initialSnapshot.rates[0].rateHz, 6.0f);
}

} // namespace
