#pragma once

#include <array>

// The four transfer curves of the 122-type rotary cabinet's overdrive: seven breakpoints and the
// cubic (a, b, c, d) of each of the eight segments, and each curve's input limit. Stage 2 is
// stage 1 mirrored about x = 0, stage 4 stage 3 reflected through the origin, to the stored
// precision. Constant data, ready before any algorithm is built.
namespace tables {

struct TorvaneDriveCurve {
    std::array<float, 7> breakpoints;
    float rows[8][4];
    float limit;
};

extern const TorvaneDriveCurve kTorvaneDrive122Stage1;
extern const TorvaneDriveCurve kTorvaneDrive122Stage2;
extern const TorvaneDriveCurve kTorvaneDrive122Stage3;
extern const TorvaneDriveCurve kTorvaneDrive122Stage4;

} // namespace tables
