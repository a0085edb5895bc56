#pragma once

#include <array>

// The OrangeRockerverb50MKIII's pot tapers: 21 entries, entry i at knob i/20. The two gain tapers are the
// two gangs of the Gain pot.
namespace tables {

extern const std::array<float, 21> kOrangeRockerverbGainTaperA;
extern const std::array<float, 21> kOrangeRockerverbGainTaperB;
extern const std::array<float, 21> kOrangeRockerverbTrebleTaper;
extern const std::array<float, 21> kOrangeRockerverbMidTaper;
extern const std::array<float, 21> kOrangeRockerverbBassTaper;
extern const std::array<float, 21> kOrangeRockerverbVolumeTaper;

} // namespace tables
