#pragma once

#include <vector>

// Knob tapers and breakpoint lists of AC30Brilliant and AC30Normal. Each list is the endpoint list of a
// TaperPiecewiseLinear (entry k at position k/(n - 1)) that the reading stage copies in its constructor.
// The Brilliant preamp reads the volume, treble and bass tapers at the knob and the two frequency lists at
// the tapered potentiometer position (two lookups in a row).
// The lists are defined here, in the header the two algorithms' and their preamp stages' sources include:
// inline immutable vectors, one object each for the whole program, built during static initialisation (no
// static initialiser reads them); their readers copy them when they are built. The shared power stage's cut
// taper has a header of its own, tables/AC30CutTaper.h, which the power stage's sources include without
// these lists. It is second in the lists' order of definition (bass, cut, then the rest), so this header
// includes it after the bass taper: a source that includes this header defines all eight in that order.
//
// The tables carry the k-names of this header's full table list (the unread unit range included), in that
// list's definition order. The stages that read them know them by other names (AC30BrilliantVolumeTaper..,
// AC30BrilliantShelfFreqHz for kAC30BrilliantShelfFreq, AC30BrilliantLowPassFreqHz for
// kAC30BrilliantLpfFreq); those names are kept as references to these same tables in
// tables/tests/TableAliases.h.
namespace tables {

// Bass knob -> tone-stack bass position (held within 0.000001..0.9997 there).
inline const std::vector<float> kAC30BrilliantBassTaper{
    0.0f,   0.00001f, 0.0001f, 0.0015f, 0.009f, 0.015f, 0.024f,  0.031f, 0.039f, 0.046f, 0.052f,
    0.061f, 0.069f,   0.075f,  0.082f,  0.087f, 0.094f, 0.104f,  0.11f,  0.163f, 0.165f, 0.252f,
    0.323f, 0.346f,   0.378f,  0.504f,  0.661f, 0.85f,  0.9955f, 1.0f,   1.0f};

} // namespace tables

#include "tables/AC30CutTaper.h"

namespace tables {

// The unit range; read by no stage.
inline const std::vector<float> kAC30UnitRange{0.0f, 1.0f};
// Volume potentiometer position -> corner of the -6 dB, Q 1.6 input high shelf, Hz. Not monotonic.
inline const std::vector<float> kAC30BrilliantShelfFreq{
    16000.0f, 16000.0f, 16000.0f, 16000.0f, 16000.0f, 15000.0f, 15000.0f, 15000.0f, 14900.0f, 14750.0f, 14500.0f,
    14500.0f, 14000.0f, 13500.0f, 12800.0f, 12000.0f, 12250.0f, 12500.0f, 12750.0f, 13000.0f, 13000.0f, 13150.0f,
    13250.0f, 13350.0f, 13500.0f, 14500.0f, 15500.0f, 16500.0f, 17000.0f, 17000.0f, 17000.0f};
// Treble potentiometer position (not held) -> cutoff of the oversampled one-pole low-pass, Hz.
inline const std::vector<float> kAC30BrilliantLpfFreq{40000.0f, 21000.0f, 20000.0f};
// Treble knob -> tone-stack treble position (held within 0.00001..0.9 there).
inline const std::vector<float> kAC30BrilliantTrebleTaper{
    0.0f,   0.00001f, 0.0001f, 0.0018f, 0.0108f, 0.02f,  0.03f,  0.038f, 0.047f, 0.055f, 0.063f,
    0.073f, 0.079f,   0.086f,  0.096f,  0.102f,  0.111f, 0.121f, 0.136f, 0.163f, 0.236f, 0.315f,
    0.394f, 0.472f,   0.535f,  0.598f,  0.677f,  0.74f,  0.811f, 0.85f,  1.0f};
// Volume knob -> volume-network position (held within 0.000001..1 there); never 0.
inline const std::vector<float> kAC30BrilliantVolumeTaper{
    0.0005278711f, 0.0005285427f, 0.00067159167f, 0.0051712557f, 0.009206515f, 0.01728274f, 0.02948892f,  0.035521828f,
    0.044002686f,  0.050940227f,  0.056179985f,   0.06588986f,   0.07820349f,  0.08452384f, 0.097172596f, 0.10228341f,
    0.111283414f,  0.11973808f,   0.13887173f,    0.19237071f,   0.3221894f,   0.4249832f,  0.475364f,    0.5996642f,
    0.68341166f,   0.7217797f,    0.7948019f,     0.86f,         0.8797851f,   0.94022834f, 1.0f};
// Volume knob (held within 0.001..0.999) -> linear preamp output gain, applied times 0.431519076.
inline const std::vector<float> kAC30NormalVolumeTaper{
    0.0f,         0.0005285427f, 0.00067159167f, 0.0038712558f, 0.010206514f, 0.02128274f,  0.03048892f, 0.03952183f,
    0.046902686f, 0.05504023f,   0.062179986f,   0.07228986f,   0.07990349f,  0.089523844f, 0.0991726f,  0.10728341f,
    0.11508341f,  0.12103808f,   0.13887173f,    0.17937072f,   0.2821894f,   0.34498322f,  0.405364f,   0.4896642f,
    0.5734117f,   0.6607797f,    0.75080186f,    0.88f,         0.9897851f,   1.0f,         1.0f};

} // namespace tables
