#pragma once

// The transistor curve of Fuzz: 19 cubic segments ((a y + b) y + c) y + d over 18 ascending
// breakpoints; segment k covers [breakpoint k - 1, breakpoint k), so a sample equal to a breakpoint
// belongs to the segment above it. Continuous, about 0 at 0, reaching about -1 at the negative end and
// saturating near 0.52 on the positive side.
namespace tables {

extern const float kFuzzTransistorBreakpoints[18];
extern const float kFuzzTransistorRows[19][4];

} // namespace tables
