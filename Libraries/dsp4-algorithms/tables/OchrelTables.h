#pragma once

// The Ochrel bass amps' tables: the two preamp triodes both forms share (eight rows {a, b, c, d} of
// ((a x + b) x + c) x + d over the normalised grid input -1 .. 1, cut at kOchrelTriodeBreakpoints, the
// eighth entry never compared) and the KV form's gain and aural-enhancer weightings (OneDli rows at the
// knob's quarters: low, middle and high weight, lower and upper corner Hz).
namespace tables {

extern const float kOchrelTriode1Rows[8][4];
extern const float kOchrelTriode2Rows[8][4];
extern const float kOchrelTriodeBreakpoints[8];

extern const float kOchrelKVGainTable[5][5];
extern const float kOchrelKVAuralEnhancerTable[5][5];

} // namespace tables
