#pragma once

#include <array>

// The Alcorn vibrato channel's tone stage: the tone circuit's eleven component values (F and ohms, in the
// order BVAlcornToneNetwork takes them), the pot tapers of its bass, middle, treble and volume knobs and
// the volume bright cap's tapers (ten entries each, entry i at knob i/9; the bright cap's are read with
// the volume pot's position). Its triodes and power-amp curves are BVAlcorn's (tables/BVAlcornTables.h).
namespace tables {

struct AlcornVibratoTonestackTables {
    std::array<double, 11> components;
    std::array<float, 10> bassTaper;
    std::array<float, 10> middleTaper;
    std::array<float, 10> trebleTaper;
    std::array<float, 10> volumeTaper;
    std::array<float, 10> brightGainDbTaper;
    std::array<float, 10> brightFreqTaper;
};

extern const AlcornVibratoTonestackTables kAlcornVibratoTonestack;

} // namespace tables
