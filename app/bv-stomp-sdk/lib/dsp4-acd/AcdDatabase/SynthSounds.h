#pragma once

#include <string>
#include <vector>

namespace acd {

// One LFO rate of a sound: a note division, or with the division "off" a rate in Hz.
struct SynthRate {
    float rateHz = 1.0f;
    std::string division = "off";
};

// One sound of a synth: its sound controls' values in the table's order, and one rate per LFO
// in tempo-object order.
struct SynthSound {
    std::vector<float> values;
    std::vector<SynthRate> rates;
};

// The built-in sounds of a synth with a preset control, as its unit applies them (written by
// modelgen.py from the unit's catalogue entry).
struct SynthPresetTable {
    std::vector<std::string> soundControls; // the controls other than the rates, in the order a sound applies them
    std::vector<SynthSound> builtInSounds;  // presets 1 to N
    SynthSound initialSnapshot;             // the custom sound before the first load
    bool snapshotDivisionImmediate = false; // the flag a snapshot's division reaches the rate setter with
};

} // namespace acd
