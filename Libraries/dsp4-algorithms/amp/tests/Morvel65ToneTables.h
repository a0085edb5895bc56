#pragma once

#include "AmpTestHarness.h"

// Bass, middle and treble are the three controls of the Morvel65 tone grid (a splitter's band gains and
// crossovers on a 5 x 5 x 5 grid): the table is that network's response at the grid's own points, met at
// a level where the amp is linear enough. Amp is the Morvel65 or an amp that plays it (the Peregal),
// built as Amp(block, rate, 1).
namespace morvel65tables {

template <typename Amp> void expectToneTables(int block, float rate) {
    amptest::expectToneKnobTables<Amp>(
        {{"bass",
          &Amp::setBass,
          {{100.0, -21.91, -16.15, -11.55},
           {500.0, -24.66, -30.01, -29.73},
           {2000.0, -15.54, -15.51, -16.27},
           {5000.0, -12.20, -11.88, -12.61}}},
         {"mid",
          &Amp::setMid,
          {{100.0, -16.24, -16.15, -14.91},
           {500.0, -29.52, -30.01, -19.96},
           {2000.0, -18.61, -15.51, -12.86},
           {5000.0, -14.71, -11.88, -9.92}}},
         {"treble",
          &Amp::setTreb,
          {{100.0, -14.77, -16.15, -16.77},
           {500.0, -24.52, -30.01, -19.95},
           {2000.0, -25.30, -15.51, -6.65},
           {5000.0, -21.78, -11.88, -2.95}}}},
        [](Amp& amp) {
            amp.setGain(0.5f, true);
            amp.setBass(0.5f, true);
            amp.setMid(0.5f, true);
            amp.setTreb(0.5f, true);
        },
        amptest::Stereo{}, block, rate, 1e-3);
}

} // namespace morvel65tables
