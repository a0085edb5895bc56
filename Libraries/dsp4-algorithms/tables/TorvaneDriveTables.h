#pragma once

#include <array>

// The four transfer curves of each two-rotor rotary cabinet's overdrive (122 and 147 types):
// seven breakpoints and the cubic (a, b, c, d) of each of the eight segments, and each curve's
// input limit. In the 122 set stage 2 is stage 1 mirrored about x = 0 and stage 4 stage 3
// reflected through the origin, to the stored precision. Constant data, ready before any algorithm is built.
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
extern const TorvaneDriveCurve kTorvaneDrive147Stage1;
extern const TorvaneDriveCurve kTorvaneDrive147Stage2;
extern const TorvaneDriveCurve kTorvaneDrive147Stage3;
extern const TorvaneDriveCurve kTorvaneDrive147Stage4;

} // namespace tables
