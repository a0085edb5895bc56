#pragma once

#include <array>

// The CorlanSablin's pot tapers: twelve entries, entry i at knob i/11.
namespace tables {

extern const std::array<float, 12> kCorlanSablinInstVolumeTaper;
extern const std::array<float, 12> kCorlanSablinMicVolumeTaper;
extern const std::array<float, 12> kCorlanSablinToneTaper;

} // namespace tables
