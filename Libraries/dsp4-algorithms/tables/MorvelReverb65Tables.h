#pragma once

#include <array>

// The MorvelReverb65 tone stacks: the vibrato channel's (its two algorithms) and the normal
// channel's. Ten entries each, entry i at knob i/9 (the panel marks 1 to 10). The bright cap is
// looked up at the volume pot's position, not at the knob.
namespace tables {

struct MorvelReverb65TonestackTables {
    std::array<float, 10> bassTaper;
    std::array<float, 10> middleTaper;
    std::array<float, 10> trebleTaper;
    std::array<float, 10> volumeTaper;
    std::array<float, 10> brightGainDbTaper; // at Nyquist
    std::array<float, 10> brightFreqTaper;   // corner, Hz
};

extern const MorvelReverb65TonestackTables kMorvelReverb65VibratoTonestack;
extern const MorvelReverb65TonestackTables kMorvelReverb65NormalTonestack;

} // namespace tables
