/*
 * Holds the design data of the impedance models as constants and finds it by model id. A model is
 * described either by a list of parametric stages, which can be designed for a sample rate, or by
 * fixed second-order sections whose coefficients already belong to one rate. Small helpers build
 * the stage entries, index tables tie ids to the data, and three lookup functions scan those
 * tables, each with its own answer for an id it does not hold. One four-section model and one set
 * of control curves are reached through accessors without an id. Nothing here changes at run time,
 * so returned pointers and references stay valid for the whole program.
 */
#include "common/ImpedanceVoicings.h"

// The voicings. Stage notation: hpf/lpf (frequency, Q), bell/hs/ls (state-variable bell and
// shelves), bqHs (single-precision biquad high shelf), dPeak/dHs/dLs (double-precision biquad
// peak and shelves; a shelf's Q is four times its slope), all three (gain dB, frequency Hz, Q);
// onePoleHp/onePoleLp/onePoleLpz (cutoff Hz). The numbers in the comments are the classes'
// positions in the construction order.

namespace impedance {

namespace {

// The gain slot is filled with 0 dB because designStage hands a gain to this kind too. hpf(25.0f,
// 0.707f) becomes {Hpf, 0, 25, 0.707}. In a standard second-order high-pass the magnitude at the
// corner equals Q, so 0.707 means 3 dB down at 25 Hz.
constexpr StageVoicing hpf(float f, float q) {
    return {StageKind::Hpf, 0.0f, f, q};
}
// Same layout as hpf, and the same reading of Q: lpf(17000.0f, 0.5f) is the standard low-pass that
// is 6 dB down at 17 kHz, with no resonance.
constexpr StageVoicing lpf(float f, float q) {
    return {StageKind::Lpf, 0.0f, f, q};
}
// Arguments go gain, frequency, Q, in the field order of StageVoicing. They are all floats, so two
// swapped values still compile and simply design another filter. A bell with 0 dB is nominally
// flat, yet it remains a stage of its list and is designed and run like the others.
constexpr StageVoicing bell(float g, float f, float q) {
    return {StageKind::Bell, g, f, q};
}
// The gain is what the shelf reaches well above its frequency: 12 dB is an amplitude factor of
// about 3.98, while the lows stay near 1. A negative gain cuts the highs instead.
constexpr StageVoicing hs(float g, float f, float q) {
    return {StageKind::HighShelf, g, f, q};
}
// Mirror image of hs: the gain applies well below the frequency. ls(-1.2f, 70.0f, 0.8f) takes the
// deep lows down to a factor of about 0.87 and leaves the highs near 1.
constexpr StageVoicing ls(float g, float f, float q) {
    return {StageKind::LowShelf, g, f, q};
}
// The q given here is four times the shelf slope, so 1.8 stands for a slope of 0.45. To enter a
// shelf known by its slope, multiply by four first; changing an hs line to bqHs is therefore more
// than a change of helper name.
constexpr StageVoicing bqHs(float g, float f, float q) {
    return {StageKind::BqHighShelf, g, f, q};
}
// The values are stored as floats and widened only at design time, so the double filter is
// designed from the rounded float: 0.9f arrives as about 0.899999976, not 0.9. Writing the tables
// with double literals would shift the coefficients slightly. In the tables below, a list that
// uses one of the three double kinds uses no other kind.
constexpr StageVoicing dPeak(float g, float f, float q) {
    return {StageKind::PeakDouble, g, f, q};
}
// As with bqHs, q is four times the slope: dHs(7.5f, 5500.0f, 0.8f) has a slope of 0.2.
// designStage passes this kind its floats without the explicit casts that dPeak and dLs get.
constexpr StageVoicing dHs(float g, float f, float q) {
    return {StageKind::HighShelfDouble, g, f, q};
}
// The slope rule holds here too, so q = 0.75 means a slope of 0.1875. designDoubleSection yields
// coefficients only for dPeak, dHs and dLs; a stage of another kind put into a list that is run
// through it would come out as a silent section.
constexpr StageVoicing dLs(float g, float f, float q) {
    return {StageKind::LowShelfDouble, g, f, q};
}
// Gain and Q are zero placeholders that designStage does not pass on for this kind. The cutoff is
// read twice: once to design the filter and again in appendTransfer, which recomputes the pole
// from it, so the stored value has to stay the one the filter was designed with.
constexpr StageVoicing onePoleHp(float f) {
    return {StageKind::OnePoleHp, 0.0f, f, 0.0f};
}
// Also a cutoff alone. Unlike the other two one-pole kinds, its transfer section comes from the
// weights the designed filter reports, not from this cutoff.
constexpr StageVoicing onePoleLp(float f) {
    return {StageKind::OnePoleLp, 0.0f, f, 0.0f};
}
// A one-pole low-pass that also adds 0.12 of the previous input, which places a zero at z = -0.12.
// As with onePoleHp, the response is recomputed from the cutoff stored here.
constexpr StageVoicing onePoleLpz(float f) {
    return {StageKind::OnePoleLpZero, 0.0f, f, 0.0f};
}

// The tables keep one stage or one section per line.
// clang-format off

// Parametric models, stages in processing order.
// 3
const StageVoicing kPellumCelestionTypeA[] = {
    hs(2.6f, 15000.0f, 0.5f),
    hs(5.0f, 2500.0f, 0.3f),
    bell(0.7f, 245.0f, 2.5f),
    bell(0.5f, 180.0f, 0.2f),
    bell(8.3f, 62.0f, 1.7f),
    hpf(30.0f, 0.8f),
};
// 4
const StageVoicing kPellumJensenC12N[] = {
    bell(0.0f, 15.0f, 0.5f),
    bell(2.0f, 133.0f, 2.7f),
    bell(0.3f, 250.0f, 4.0f),
    hs(2.7f, 5000.0f, 0.4f),
};
// 6
const StageVoicing kBritish212Greenback[] = {
    bell(1.65f, 62.0f, 0.95f),
    bell(0.263f, 233.0f, 4.5f),
    bell(0.28f, 299.0f, 4.0f),
    bell(0.216f, 720.0f, 3.0f),
    bqHs(1.4f, 1800.0f, 1.8f),
    bqHs(0.4f, 10500.0f, 1.8f),
};
// 7
const StageVoicing kDiezel412FV[] = {
    dPeak(3.25f, 89.0f, 0.9f),
    dPeak(-0.8f, 220.0f, 0.9f),
    dPeak(0.25f, 2500.0f, 1.0f),
    dHs(2.3f, 4000.0f, 0.9f),
};
// 8
const StageVoicing kKasinoCTS1377014[] = {
    hpf(25.0f, 0.707f),
    bell(4.4f, 105.0f, 4.0f),
    bell(-2.0f, 125.0f, 4.0f),
    bell(5.0f, 160.0f, 2.2f),
    hs(7.3f, 8000.0f, 0.4f),
};
// 9
const StageVoicing kBognerUberkab4x12CelestionG12H[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 110.0f, 1.5f),
    bell(1.0f, 630.0f, 8.0f),
    bell(0.7f, 1150.0f, 8.0f),
    bell(0.5f, 1750.0f, 8.0f),
    hs(5.3f, 6000.0f, 0.4f),
};
// 10
const StageVoicing kBognerUberkab4x12CelestionG12V30[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 110.0f, 1.5f),
    bell(1.0f, 630.0f, 8.0f),
    bell(0.7f, 1150.0f, 8.0f),
    bell(0.5f, 1750.0f, 8.0f),
    hs(5.3f, 6000.0f, 0.4f),
};
// 11
const StageVoicing kKDZ6240iii4x12ST[] = {
    hpf(25.0f, 0.707f),
    bell(5.0f, 120.0f, 2.0f),
    bell(1.0f, 640.0f, 6.0f),
    hs(6.3f, 6400.0f, 0.4f),
};
// 12
const StageVoicing kKDZ6240iii4x12CelestionG12[] = {
    hs(4.0f, 18000.0f, 0.4f),
    hs(5.4f, 5000.0f, 0.4f),
    bell(-0.1f, 6060.0f, 1.0f),
    bell(0.55f, 1930.0f, 1.0f),
    bell(0.7f, 639.0f, 4.0f),
    bell(-0.3f, 490.0f, 4.0f),
    bell(-1.2f, 275.0f, 0.8f),
    bell(5.7f, 113.0f, 1.8f),
    onePoleHp(40.0f),
};
// 13
const StageVoicing kKdz412G12H30[] = {
    hs(6.3f, 5000.0f, 0.3f),
    bell(0.2f, 1600.0f, 1.0f),
    bell(-0.3f, 375.0f, 2.0f),
    bell(0.75f, 639.0f, 6.0f),
    bell(0.4f, 240.0f, 8.0f),
    bell(1.25f, 155.0f, 2.0f),
    bell(3.5f, 111.0f, 1.5f),
};
// 14
const StageVoicing kVel57Wrennet[] = {
    dPeak(3.9f, 135.0f, 2.25f),
    dHs(7.5f, 5500.0f, 0.8f),
    dPeak(-0.7f, 4200.0f, 0.55f),
    dPeak(-0.8f, 95.0f, 0.6f),
    dPeak(0.25f, 2190.0f, 12.0f),
    dPeak(0.4f, 1325.0f, 12.0f),
    dLs(-0.5f, 60.0f, 1.0f),
    dPeak(0.25f, 410.0f, 12.0f),
    dPeak(0.25f, 350.0f, 12.0f),
    dPeak(-0.1f, 600.0f, 0.6f),
    dPeak(0.3f, 190.0f, 2.7f),
};
// 15
const StageVoicing kVel57CustomSablinEminence[] = {
    bell(7.93f, 75.0f, 1.8f),
    hs(12.0f, 6000.0f, 0.37f),
    bell(2.6f, 10000.0f, 0.707f),
    bell(-0.6f, 286.0f, 0.707f),
    bell(-0.5f, 155.0f, 1.2f),
    bell(-2.0f, 40.0f, 1.0f),
    bell(1.3f, 222.0f, 4.0f),
    onePoleLp(17000.0f),
    hs(1.5f, 1000.0f, 0.45f),
};
// 16
const StageVoicing kVel57SablinBlue[] = {
    bell(12.0f, 89.0f, 1.75f),
    bell(2.0f, 225.0f, 4.0f),
    hs(6.0f, 2500.0f, 0.3f),
    hs(10.0f, 6500.0f, 0.5f),
    lpf(17000.0f, 0.5f),
};
// 17
const StageVoicing kVel65SablinGB[] = {
    dPeak(5.9f, 92.5f, 1.6f),
    dPeak(0.5f, 500.0f, 0.6f),
    dHs(10.0f, 4000.0f, 1.0f),
    dHs(5.0f, 10000.0f, 1.0f),
};
// 18
const StageVoicing kVel65SablinJBLD120f[] = {
    bell(7.9f, 59.0f, 0.8f),
    bell(-1.0f, 155.0f, 1.5f),
    bell(0.5f, 250.0f, 2.0f),
    bell(-0.6f, 450.0f, 1.5f),
    bell(0.6f, 634.0f, 5.0f),
    bell(0.5f, 1200.0f, 4.0f),
    bell(-1.0f, 7000.0f, 0.4f),
    hs(9.5f, 7500.0f, 0.33f),
};
// 19
const StageVoicing kVel65MorvelJBLD120f[] = {
    bell(7.9f, 59.0f, 0.8f),
    bell(-1.0f, 155.0f, 1.5f),
    bell(0.5f, 250.0f, 2.0f),
    bell(-0.6f, 450.0f, 1.5f),
    bell(0.6f, 634.0f, 5.0f),
    bell(0.5f, 1200.0f, 4.0f),
    bell(-1.0f, 7000.0f, 0.4f),
    hs(9.5f, 7500.0f, 0.33f),
};
// 20
const StageVoicing kVel68SablinG12V70[] = {
    dLs(-9.5f, 10.0f, 0.75f),
    dPeak(6.5f, 85.0f, 1.7f),
    dPeak(-0.8f, 150.0f, 1.0f),
    dPeak(0.5f, 800.0f, 1.0f),
    dPeak(0.7f, 240.0f, 3.0f),
    dHs(13.8f, 4300.0f, 1.1f),
};
// 21
const StageVoicing kVel68KelderanG10R30[] = {
    dPeak(5.2f, 83.0f, 1.9f),
    dPeak(-1.08f, 147.0f, 0.87f),
    dPeak(0.2f, 120.0f, 6.0f),
    dPeak(-0.625f, 400.0f, 0.65f),
    dHs(13.0f, 6300.0f, 1.8f),
    dPeak(-0.25f, 650.0f, 1.5f),
    dLs(-4.7f, 10.5f, 0.35f),
    dPeak(0.5f, 1870.0f, 8.0f),
};
// 22
const StageVoicing kVelKelderanGB[] = {
    bell(6.0f, 93.5f, 1.7f),
    bell(0.0f, 200.0f, 1.5f),
    bell(1.0f, 850.0f, 0.5f),
    hs(14.0f, 5000.0f, 0.4f),
};
// 23
const StageVoicing kVelGrindel412V30[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 112.0f, 2.0f),
    bell(1.3f, 610.0f, 8.0f),
    hs(4.5f, 5000.0f, 0.4f),
};
// 32
const StageVoicing kVelmarDorrickJensen[] = {
    hpf(25.0f, 0.707f),
    bell(2.7f, 66.0f, 3.0f),
    bell(0.3f, 250.0f, 2.0f),
    hs(3.0f, 6000.0f, 0.4f),
};
// 33
const StageVoicing kVelmarPellumZUVJensenSpecial[] = {
    bell(0.0f, 15.0f, 0.5f),
    bell(2.0f, 133.0f, 2.7f),
    bell(0.3f, 250.0f, 4.0f),
    hs(2.7f, 5000.0f, 0.4f),
};
// 34
const StageVoicing kVelmarSablinReverbG12Neo[] = {
    hpf(25.0f, 0.71f),
    bell(6.9f, 75.5f, 2.0f),
    bell(0.5f, 250.5f, 2.0f),
    hs(5.8f, 5500.0f, 0.4f),
};
// 35
const StageVoicing kVelmarSablinReverbJensenC12K[] = {
    hs(2.5f, 15000.0f, 0.4f),
    hs(6.9f, 2500.0f, 0.4f),
    bell(-0.3f, 2500.0f, 2.0f),
    bell(0.4f, 800.0f, 3.0f),
    bell(9.8f, 77.0f, 1.5f),
};
// 36
const StageVoicing kVelmarKelderanReverbJensen[] = {
    hpf(25.0f, 0.707f),
    bell(5.3f, 84.37f, 2.7f),
    hs(4.5f, 7000.0f, 0.4f),
};
// 37
const StageVoicing kVelmarAlcornPineP10R[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 67.5f, 4.0f),
    bell(0.8f, 320.5f, 2.0f),
    hs(7.0f, 9000.0f, 0.4f),
};
// 38
const StageVoicing kVelmarQuenby4x12V30[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 112.0f, 2.0f),
    bell(1.3f, 610.0f, 8.0f),
    hs(4.5f, 5000.0f, 0.4f),
};
// 39
const StageVoicing kVelmarMorvelBVCreambackG12Neo[] = {
    hpf(20.0f, 0.71f),
    bell(6.2f, 73.0f, 1.7f),
    bell(0.7f, 220.0f, 2.0f),
    bell(-0.6f, 400.0f, 1.0f),
    bell(-1.25f, 165.0f, 2.0f),
    hs(5.4f, 2500.0f, 0.35f),
};
// 40
const StageVoicing kVelmarMorvelReverbJensenC12K[] = {
    hs(1.0f, 15000.0f, 0.5f),
    hs(5.5f, 2500.0f, 0.4f),
    bell(0.3f, 275.0f, 3.0f),
    bell(0.7f, 150.0f, 0.2f),
    bell(5.8f, 76.0f, 2.0f),
    hpf(18.0f, 0.71f),
};
// 41
const StageVoicing kVelMorvelEmi15[] = {
    bell(10.3f, 36.0f, 0.7f),
    bell(-2.6f, 93.0f, 1.0f),
    bell(0.3f, 215.0f, 3.0f),
    bell(0.3f, 600.0f, 1.0f),
    hs(5.5f, 3000.0f, 0.35f),
};
// 42
const StageVoicing kVelmarHalvard3x10P10RF[] = {
    hpf(25.0f, 0.707f),
    bell(5.3f, 80.0f, 3.0f),
    bell(0.6f, 200.0f, 2.0f),
    hs(6.9f, 8000.0f, 0.4f),
};
// 43
const StageVoicing kVelmarHalvard2x12V30[] = {
    hpf(25.0f, 0.707f),
    bell(6.2f, 105.0f, 2.0f),
    bell(0.5f, 430.0f, 4.4f),
    bell(0.7f, 650.0f, 4.4f),
    bell(0.7f, 1600.0f, 4.4f),
    hs(4.8f, 5000.0f, 0.4f),
};
// 44
const StageVoicing kVelmarGrindelCelestionG12V70[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 95.0f, 2.5f),
    bell(0.7f, 250.0f, 2.5f),
    hs(5.0f, 5000.0f, 0.4f),
};
// 46
const StageVoicing kFriedmanBE4x12GreenbackV30[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 112.0f, 2.2f),
    bell(2.2f, 210.0f, 4.0f),
    bell(2.0f, 650.0f, 8.0f),
    hs(5.0f, 5000.0f, 0.4f),
};
// 47
const StageVoicing kFriedmanBE4x12V30Greenback[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 112.0f, 2.2f),
    bell(2.2f, 210.0f, 4.0f),
    bell(2.0f, 650.0f, 8.0f),
    hs(5.0f, 5000.0f, 0.4f),
};
// 49
const StageVoicing kHiwatt412Fane[] = {
    bell(1.5f, 96.0f, 2.0f),
    hs(3.2f, 2100.0f, 0.4f),
    hs(6.7f, 13500.0f, 0.5f),
};
// 50
const StageVoicing kMbg412HBBSClosed[] = {
    hs(15.2f, 8600.0f, 0.5f),
    bell(1.0f, 2000.0f, 0.8f),
    bell(1.5f, 1450.0f, 0.5f),
    bell(1.3f, 554.0f, 9.0f),
    bell(-0.4f, 350.0f, 0.9f),
    bell(1.0f, 240.0f, 5.5f),
    bell(1.4f, 160.0f, 9.0f),
    bell(-1.5f, 144.0f, 8.0f),
    bell(7.0f, 95.0f, 1.25f),
    bell(2.3f, 60.0f, 0.7f),
};
// 51
const StageVoicing kMar1960aV30[] = {
    bell(-0.65f, 9000.0f, 0.4f),
    hs(10.0f, 8700.0f, 0.4f),
    bell(-0.3f, 6700.0f, 1.2f),
    bell(0.22f, 3200.0f, 0.5f),
    bell(0.5f, 2540.0f, 1.0f),
    bell(1.0f, 1000.0f, 0.3f),
    bell(0.7f, 635.0f, 8.0f),
    bell(-0.3f, 480.0f, 0.7f),
    bell(0.6f, 200.0f, 1.3f),
    bell(7.0f, 121.0f, 2.0f),
};
// 52
const StageVoicing kMar1960aV30Alt[] = {
    bell(-0.65f, 9000.0f, 0.4f),
    hs(10.0f, 8700.0f, 0.4f),
    bell(-0.3f, 6700.0f, 1.2f),
    bell(0.22f, 3200.0f, 0.5f),
    bell(0.5f, 2540.0f, 1.0f),
    bell(1.0f, 1000.0f, 0.3f),
    bell(0.7f, 635.0f, 8.0f),
    bell(-0.3f, 480.0f, 0.7f),
    bell(0.6f, 200.0f, 1.3f),
    bell(7.0f, 121.0f, 2.0f),
};
// 53
const StageVoicing kMar1960tvGB[] = {
    bell(-1.0f, 10000.0f, 0.4f),
    hs(14.0f, 3000.0f, 0.4f),
    bell(-0.5f, 250.0f, 0.7f),
    bell(6.0f, 119.0f, 1.9f),
    bell(5.0f, 85.0f, 0.8f),
    onePoleHp(30.0f),
};
// 54
const StageVoicing kMar412G1265[] = {
    hs(8.5f, 7000.0f, 0.4f),
    bell(1.0f, 2500.0f, 4.0f),
    bell(0.3f, 1447.0f, 1.0f),
    bell(0.7f, 630.0f, 4.0f),
    bell(-0.2f, 400.0f, 1.0f),
    bell(-0.6f, 300.0f, 0.7f),
    bell(5.1f, 111.2f, 1.8f),
    onePoleHp(20.0f),
};
// 55
const StageVoicing kMar212Cent100[] = {
    bell(0.25f, 67.0f, 0.7f),
    bqHs(3.2f, 7000.0f, 1.8f),
    bell(0.09f, 220.0f, 2.0f),
};
// 56
const StageVoicing kMar412Cent100[] = {
    bell(0.42f, 86.0f, 3.2f),
    bell(1.65f, 122.0f, 1.9f),
    bell(0.4f, 212.0f, 5.0f),
    bell(0.39f, 630.0f, 15.0f),
    bell(-0.1f, 320.0f, 0.2f),
    bqHs(1.34f, 1500.0f, 1.4f),
    bqHs(0.48f, 12500.0f, 2.1f),
    onePoleHp(20.0f),
};
// 58
const StageVoicing kMarshall1960A[] = {
    hs(8.5f, 7000.0f, 0.4f),
    bell(1.0f, 2500.0f, 4.0f),
    bell(0.3f, 1447.0f, 1.0f),
    bell(0.7f, 630.0f, 4.0f),
    bell(-0.2f, 400.0f, 1.0f),
    bell(-0.6f, 300.0f, 0.7f),
    bell(5.1f, 126.0f, 1.8f),
    onePoleHp(20.0f),
};
// 59
const StageVoicing kMesaBoogieMarkIICPlus[] = {
    onePoleHp(10.0f),
    bell(6.3f, 46.0f, 0.9f),
    bell(0.7f, 250.0f, 6.0f),
    bell(0.5f, 600.0f, 6.0f),
    hs(4.8f, 3500.0f, 0.4f),
};
// 60
const StageVoicing kMesaBoogieDualRectCelestionV30[] = {
    hs(12.0f, 5500.0f, 0.4f),
    bell(3.0f, 18000.0f, 0.2f),
    bell(2.0f, 630.0f, 5.0f),
    bell(-0.7f, 4500.0f, 0.7f),
    bell(-1.4f, 255.0f, 0.7f),
    bell(12.5f, 121.4f, 1.5f),
    ls(-1.2f, 70.0f, 0.8f),
};
// 61
const StageVoicing kMarshallJubileeSlantCelestionG12Vintage[] = {
    hs(10.0f, 8700.0f, 0.4f),
    bell(-1.6f, 7700.0f, 0.4f),
    bell(0.5f, 2540.0f, 4.0f),
    bell(0.5f, 1800.0f, 0.7f),
    bell(-1.0f, 380.0f, 0.7f),
    bell(4.8f, 124.0f, 2.0f),
    bell(-1.2f, 40.0f, 0.8f),
};
// 63
const StageVoicing kPeavey62404x12Sheffield1200[] = {
    hpf(25.0f, 0.707f),
    bell(6.0f, 110.0f, 1.5f),
    bell(1.5f, 630.0f, 8.0f),
    hs(5.6f, 7000.0f, 0.4f),
};
// 65
const StageVoicing kSoldano4x12SlantG12H[] = {
    hs(5.68f, 2800.0f, 0.35f),
    bell(-1.1f, 4900.0f, 0.7f),
    bell(0.45f, 645.0f, 18.0f),
    bell(-0.2f, 345.0f, 0.5f),
    bell(3.8f, 131.0f, 1.5f),
};
// 66
const StageVoicing kVoxAC30CelestionG12AlincoBlue[] = {
    bell(14.0f, 13000.0f, 0.13f),
    bell(-1.0f, 5000.0f, 1.0f),
    bell(1.2f, 790.0f, 5.5f),
    bell(2.4f, 250.0f, 2.0f),
    bell(9.5f, 81.0f, 1.6f),
    onePoleHp(19.0f),
};
// 67
const StageVoicing kVoxAC30CelestionGreenback[] = {
    hs(-2.0f, 15000.0f, 0.7f),
    onePoleLpz(11000.0f),
    hs(4.0f, 7000.0f, 0.5f),
    hs(13.35f, 6000.0f, 0.4f),
    bell(1.0f, 825.0f, 8.0f),
    bell(-0.6f, 491.0f, 2.0f),
    bell(1.0f, 300.0f, 0.4f),
    bell(2.0f, 249.0f, 4.0f),
    bell(5.2f, 102.0f, 1.6f),
};
// 68
const StageVoicing kCorvint_112[] = {
    bell(4.88f, 118.5f, 1.7f),
    hs(6.0f, 9000.0f, 0.3f),
    bell(-1.1f, 320.0f, 0.707f),
    bell(0.5f, 2000.0f, 0.9f),
    bell(1.2f, 742.0f, 12.0f),
    bell(-0.2f, 6800.0f, 0.6f),
    bell(-0.3f, 232.0f, 1.5f),
};
// 69
const StageVoicing kTwoRock2x12Vertical[] = {
    dPeak(5.3f, 78.0f, 1.5f),
    dPeak(-2.1f, 118.0f, 3.0f),
    dPeak(0.8f, 141.0f, 8.0f),
    dPeak(3.0f, 176.0f, 3.0f),
    dPeak(-0.5f, 405.0f, 1.0f),
    dPeak(0.8f, 740.0f, 8.0f),
    dLs(-1.0f, 50.0f, 1.6f),
    dHs(3.6f, 1900.0f, 2.1f),
    dHs(1.8f, 5000.0f, 2.0f),
};


// Coefficient-table models: three sections (a1, a2, b2, b1, b0; a0 = 1) for 44,100 Hz.
// 1
const SosSet<double, 3> kAmpeg810E = {{
    {0.30788964, 0, 0, 0.48418427, 1.44818231},
    {-1.22874598, 0.31955984, 0.37686963, -1.31059597, 1},
    {-1.9942723, 0.99438585, 0.99172797, -1.99161241, 1},
}};
// 2
const SosSet<double, 3> kDorrickTV115 = {{
    {-0.08061958, 0, 0, -0.06963575, 0.99852305},
    {-1.69212612, 0.70396281, 0.70535668, -1.69398551, 1},
    {-1.98475285, 0.98487218, 0.98415373, -1.98403204, 1},
}};
// 5
const SosSet<double, 3> kBritish212AlnicoBlue = {{
    {0.20460503, 0, 0, 0.37626657, 1.48493159},
    {-1.21681488, 0.29646122, 0.38955438, -1.35223866, 1},
    {-1.98852646, 0.98879462, 0.97229141, -1.97196805, 1},
}};
// 24
const SosSet<double, 3> kVelSeprenKelderanCS12 = {{
    {-0.1790143, 0, 0, -0.62147886, 2.1685586},
    {-1.74741399, 0.76042253, 0.86534464, -1.86050749, 1},
    {-1.99292421, 0.99300849, 0.97350883, -1.97339988, 1},
}};
// 25
const SosSet<double, 3> kVelSeprenKelderanJenC10R = {{
    {-0.19336645, 0, 0, -0.73517525, 1.78529477},
    {-1.75726509, 0.7696206, 0.81813043, -1.80946612, 1},
    {-1.99686635, 0.99705088, 0.99332356, -1.99313545, 1},
}};
// 26
const SosSet<double, 3> kVelDorrick115Neo = {{
    {-0.08061958, 0, 0, -0.06963575, 0.99852305},
    {-1.69212612, 0.70396281, 0.70535668, -1.69398551, 1},
    {-1.98475285, 0.98487218, 0.98415373, -1.98403204, 1},
}};
// 27
const SosSet<float, 3> kVelDorrick410Neo = {{
    {-0.818016f, 0.0f, 0.8053953f, -1.8496531f, 1.0575429f},
    {-1.9837466f, 0.9839165f, 0.98305833f, -1.9828861f, 1.0f},
    {0.07159847f, -0.92768794f, 0.0f, 0.99964637f, 1.0f},
}};
// 28
const SosSet<float, 3> kVelDorrick610Neo = {{
    {-0.5930856f, 0.0f, 0.0f, 0.95876616f, 1.1382065f},
    {-0.07634068f, -0.6918621f, 0.52723765f, -1.4820498f, 1.0f},
    {-1.98861f, 0.9887417f, 0.98664856f, -1.9865139f, 1.0f},
}};
// 29
const SosSet<double, 3> kVelDorrick810Neo = {{
    {-0.71328284, 0, 0, -0.72202326, 1.01225297},
    {-1.86340684, 0.86439003, 0.87793738, -1.87697491, 1},
    {-1.99082571, 0.9909657, 0.9896475, -1.98950983, 1},
}};
// 30
const SosSet<float, 3> kOchrel210 = {{
    {-0.24958773f, 0.0f, 0.0f, 0.9245876f, 1.043774f},
    {-0.23526792f, -0.5628733f, 0.2298969f, -1.1706944f, 1.0f},
    {-1.9925741f, 0.9927225f, 0.9881664f, -1.9880073f, 1.0f},
}};
// 31
const SosSet<double, 3> kVelDorrickGB = {{
    {-0.35470458, 0, 0.68407737, -2.17877819, 1.58154883},
    {-1.99565709, 0.99577723, 0.99294633, -1.99282371, 1},
    {0.14975195, -0.84991617, 0, 0.99983141, 1},
}};
// 45
const SosSet<double, 3> kFlipTop = {{
    {-0.436169, 0, 0, -1.28831457, 2.29966261},
    {-1.89693603, 0.89767419, 0.94400029, -1.94346407, 1},
    {-1.99202086, 0.992216, 0.98419915, -1.98398401, 1},
}};
// 62
const SosSet<double, 3> kOrangePPC412 = {{
    {0.20460503, 0, 0, 0.37626657, 1.48493159},
    {-1.21681488, 0.29646122, 0.38955438, -1.35223866, 1},
    {-1.98852646, 0.98879462, 0.97229141, -1.97196805, 1},
}};
// The first row has b0 = 0, so an impulse leaves that section one sample late: the first output is
// 0, the second 1.74885778. The long decimals matter in the low-frequency rows, where the sums
// nearly cancel. In the last row the DC gain is 0.00025183 / 0.00029263, about 0.86; rounding the
// row to four decimals would make it 0.0002 / 0.0003, about 0.67. Keep all digits when editing,
// and keep the order a1, a2, b2, b1, b0.
const SosSet<double, 4> kMarG12H30BB44100 = {{
    {-0.03550506, 3.976e-12, -0.36302576, 1.74885778, 0},
    {-1.78254473, 0.79307915, 0.85700314, -1.84849181, 1},
    {-1.97255736, 0.98014917, 0.97733969, -1.96993616, 1},
    {-1.99034317, 0.9906358, 0.9846162, -1.98436437, 1},
}};
// The same model for 32,000 Hz. Coefficients are tied to their rate, so each rate needs its own
// set. The last rows show how they correspond: a2 is the product of the two poles, and
// ln(0.9906358)·44100 and ln(0.98711786)·32000 both come to about -415 per second, the same decay
// in real time. A change to one set needs a newly computed counterpart in the other, not the same
// edit.
const SosSet<double, 4> kMarG12H30BB32000 = {{
    {-0.01004891, 0, -0.18180833, 1.58716115, 0},
    {-1.70734581, 0.72651669, 0.80842808, -1.79272471, 1},
    {-1.95839018, 0.97274618, 0.96890569, -1.95491308, 1},
    {-1.98656307, 0.98711786, 0.97886106, -1.97838418, 1},
}};

// clang-format on

struct ParametricEntry {
    // Search key; it should occur once in the table, since the lookup stops at the first match.
    ImpedanceId id;
    // Refers to one of the stage arrays above along with its length and an overall gain in dB.
    // Those arrays are static, so copies of the list stay usable.
    StageList list;
};

// N is deduced from the array, so the stage count follows the table when a line is added or
// removed: kVel57Wrennet gives 11 without a number written anywhere. A plain pointer would not
// compile here, which keeps a list from entering without its length.
template <std::size_t N>
constexpr ParametricEntry entry(ImpedanceId id, const StageVoicing (&stages)[N], float gainDb = 0.0f) {
    return {id, {stages, N, gainDb}};
}

// A model becomes reachable only through its line here; an array without one is never found. Some
// arrays hold equal values, such as kPellumJensenC12N and kVelmarPellumZUVJensenSpecial, but each
// id has its own copy, so tuning one leaves the other alone. The -0.27 dB on one entry is a factor
// of about 0.969; the other entries keep the default of 0 dB. Reordering a list leaves the ideal
// response alone but changes the rounding between stages.
const ParametricEntry kParametric[] = {
    entry(ImpedanceId::PellumCelestionTypeA, kPellumCelestionTypeA),
    entry(ImpedanceId::PellumJensenC12N, kPellumJensenC12N),
    entry(ImpedanceId::British212Greenback, kBritish212Greenback, -0.27f),
    entry(ImpedanceId::Diezel412FV, kDiezel412FV),
    entry(ImpedanceId::KasinoCTS1377014, kKasinoCTS1377014),
    entry(ImpedanceId::BognerUberkab4x12CelestionG12H, kBognerUberkab4x12CelestionG12H),
    entry(ImpedanceId::BognerUberkab4x12CelestionG12V30, kBognerUberkab4x12CelestionG12V30),
    entry(ImpedanceId::KDZ6240iii4x12ST, kKDZ6240iii4x12ST),
    entry(ImpedanceId::KDZ6240iii4x12CelestionG12, kKDZ6240iii4x12CelestionG12),
    entry(ImpedanceId::Kdz412G12H30, kKdz412G12H30),
    entry(ImpedanceId::Vel57Wrennet, kVel57Wrennet),
    entry(ImpedanceId::Vel57CustomSablinEminence, kVel57CustomSablinEminence),
    entry(ImpedanceId::Vel57SablinBlue, kVel57SablinBlue),
    entry(ImpedanceId::Vel65SablinGB, kVel65SablinGB),
    entry(ImpedanceId::Vel65SablinJBLD120f, kVel65SablinJBLD120f),
    entry(ImpedanceId::Vel65MorvelJBLD120f, kVel65MorvelJBLD120f),
    entry(ImpedanceId::Vel68SablinG12V70, kVel68SablinG12V70),
    entry(ImpedanceId::Vel68KelderanG10R30, kVel68KelderanG10R30),
    entry(ImpedanceId::VelKelderanGB, kVelKelderanGB),
    entry(ImpedanceId::VelGrindel412V30, kVelGrindel412V30),
    entry(ImpedanceId::VelmarDorrickJensen, kVelmarDorrickJensen),
    entry(ImpedanceId::VelmarPellumZUVJensenSpecial, kVelmarPellumZUVJensenSpecial),
    entry(ImpedanceId::VelmarSablinReverbG12Neo, kVelmarSablinReverbG12Neo),
    entry(ImpedanceId::VelmarSablinReverbJensenC12K, kVelmarSablinReverbJensenC12K),
    entry(ImpedanceId::VelmarKelderanReverbJensen, kVelmarKelderanReverbJensen),
    entry(ImpedanceId::VelmarAlcornPineP10R, kVelmarAlcornPineP10R),
    entry(ImpedanceId::VelmarQuenby4x12V30, kVelmarQuenby4x12V30),
    entry(ImpedanceId::VelmarMorvelBVCreambackG12Neo, kVelmarMorvelBVCreambackG12Neo),
    entry(ImpedanceId::VelmarMorvelReverbJensenC12K, kVelmarMorvelReverbJensenC12K),
    entry(ImpedanceId::VelMorvelEmi15, kVelMorvelEmi15),
    entry(ImpedanceId::VelmarHalvard3x10P10RF, kVelmarHalvard3x10P10RF),
    entry(ImpedanceId::VelmarHalvard2x12V30, kVelmarHalvard2x12V30),
    entry(ImpedanceId::VelmarGrindelCelestionG12V70, kVelmarGrindelCelestionG12V70),
    entry(ImpedanceId::FriedmanBE4x12GreenbackV30, kFriedmanBE4x12GreenbackV30),
    entry(ImpedanceId::FriedmanBE4x12V30Greenback, kFriedmanBE4x12V30Greenback),
    entry(ImpedanceId::Hiwatt412Fane, kHiwatt412Fane),
    entry(ImpedanceId::Mbg412HBBSClosed, kMbg412HBBSClosed),
    entry(ImpedanceId::Mar1960aV30, kMar1960aV30),
    entry(ImpedanceId::Mar1960aV30Alt, kMar1960aV30Alt),
    entry(ImpedanceId::Mar1960tvGB, kMar1960tvGB),
    entry(ImpedanceId::Mar412G1265, kMar412G1265),
    entry(ImpedanceId::Mar212Cent100, kMar212Cent100),
    entry(ImpedanceId::Mar412Cent100, kMar412Cent100),
    entry(ImpedanceId::Marshall1960A, kMarshall1960A),
    entry(ImpedanceId::MesaBoogieMarkIICPlus, kMesaBoogieMarkIICPlus),
    entry(ImpedanceId::MesaBoogieDualRectCelestionV30, kMesaBoogieDualRectCelestionV30),
    entry(ImpedanceId::MarshallJubileeSlantCelestionG12Vintage, kMarshallJubileeSlantCelestionG12Vintage),
    entry(ImpedanceId::Peavey62404x12Sheffield1200, kPeavey62404x12Sheffield1200),
    entry(ImpedanceId::Soldano4x12SlantG12H, kSoldano4x12SlantG12H),
    entry(ImpedanceId::VoxAC30CelestionG12AlincoBlue, kVoxAC30CelestionG12AlincoBlue),
    entry(ImpedanceId::VoxAC30CelestionGreenback, kVoxAC30CelestionGreenback),
    entry(ImpedanceId::Corvint_112, kCorvint_112),
    entry(ImpedanceId::TwoRock2x12Vertical, kTwoRock2x12Vertical),
};

// Ties an id to a three-section set in double. The section count is part of the pointer's type, so
// a four-section set cannot be listed here.
struct DoubleTableEntry {
    ImpedanceId id;
    // Points at the static set itself; the entry never owns or copies it.
    const SosSet<double, 3>* set;
};
// Two pairs of sets are equal in value: kDorrickTV115 with kVelDorrick115Neo, and
// kBritish212AlnicoBlue with kOrangePPC412. They are still separate objects, so comparing pointers
// tells them apart and an edit to one does not reach its twin.
const DoubleTableEntry kDoubleTables[] = {
    {ImpedanceId::Ampeg810E, &kAmpeg810E},
    {ImpedanceId::DorrickTV115, &kDorrickTV115},
    {ImpedanceId::British212AlnicoBlue, &kBritish212AlnicoBlue},
    {ImpedanceId::VelSeprenKelderanCS12, &kVelSeprenKelderanCS12},
    {ImpedanceId::VelSeprenKelderanJenC10R, &kVelSeprenKelderanJenC10R},
    {ImpedanceId::VelDorrick115Neo, &kVelDorrick115Neo},
    {ImpedanceId::VelDorrick810Neo, &kVelDorrick810Neo},
    {ImpedanceId::VelDorrickGB, &kVelDorrickGB},
    {ImpedanceId::FlipTop, &kFlipTop},
    {ImpedanceId::OrangePPC412, &kOrangePPC412},
};

// Single precision has its own entry type because FixedSection<T> computes in the type of its
// coefficients, and moving a set to double would change the output's rounding. The margin is
// small: the last row of kOchrel210 has a denominator sum of about 0.000148 at DC, while a float
// between 1 and 2 moves in steps of about 0.00000012.
struct SingleTableEntry {
    ImpedanceId id;
    const SosSet<float, 3>* set;
};
// These ids appear in neither of the other tables, so for a given id at most one of the three
// lookups succeeds and the order in which a caller tries them does not matter.
const SingleTableEntry kSingleTables[] = {
    {ImpedanceId::VelDorrick410Neo, &kVelDorrick410Neo},
    {ImpedanceId::VelDorrick610Neo, &kVelDorrick610Neo},
    {ImpedanceId::Ochrel210, &kOchrel210},
};

// Three stages at 0 dB, then nine rows of eleven values: gain, frequency and Q for the first bell,
// the second bell and the shelf. The first column repeats the three stages above. A column belongs
// together: the fifth gives 4.5 dB at 108 Hz with Q 1.9, a second bell still at 0 dB, and a shelf
// of 3.7 dB at 5000 Hz with Q 0.3. Aggregate initialization fills missing trailing values with
// zero, so a number dropped from a frequency row would end in 0 Hz and not in a compile error.
const CorvintControlVoicing kCorvintControls = {
    bell(0.0f, 118.0f, 1.9f),
    bell(0.0f, 15880.0f, 0.3f),
    hs(0.0f, 1200.0f, 0.2f),
    {{
        {0.0f, 0.0f, 1.5f, 3.0f, 4.5f, 5.3f, 5.3f, 5.8f, 5.8f, 5.8f, 5.8f},
        {118.0f, 118.0f, 118.0f, 113.0f, 108.0f, 102.0f, 102.0f, 102.0f, 102.0f, 102.0f, 102.0f},
        {1.9f, 1.9f, 1.9f, 1.8f, 1.9f, 1.9f, 1.9f, 1.9f, 1.9f, 1.9f, 1.9f},
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.6f, 2.9f, 4.0f, 5.2f, 6.1f},
        {15880.0f, 15880.0f, 15880.0f, 15880.0f, 15880.0f, 15880.0f, 15880.0f, 15000.0f, 13000.0f, 12500.0f, 12100.0f},
        {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.42f, 0.42f},
        {0.0f, 0.2f, 0.3f, 1.55f, 3.7f, 3.7f, 3.7f, 3.7f, 3.7f, 3.7f, 3.7f},
        {1200.0f, 1200.0f, 1200.0f, 2000.0f, 5000.0f, 5000.0f, 5000.0f, 5000.0f, 5000.0f, 5000.0f, 5000.0f},
        {0.2f, 0.2f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f},
    }},
};

} // namespace

// Walks the table from the top and compares ids, so the cost grows with the number of models; that
// suits choosing a model, not work done per sample. The list is returned by value, while the
// stages it refers to remain in the static arrays.
StageList parametricVoicing(ImpedanceId id) {
    for (const ParametricEntry& e : kParametric) {
        if (e.id == id) {
            return e.list;
        }
    }
    // An id without parametric stages, such as one of the coefficient-table models, gets a list
    // made from empty braces, so a caller has to check the result before it builds a chain from
    // it.
    return {};
}

// Gives the fixed double-precision sections of a model. They are meant for 44,100 Hz, and nothing
// here adapts them: run at 48,000 Hz, every corner frequency would move up by 48000 / 44100, about
// 8.8 percent.
const SosSet<double, 3>* doubleTableSet(ImpedanceId id) {
    for (const DoubleTableEntry& e : kDoubleTables) {
        if (e.id == id) {
            return e.set;
        }
    }
    // Null means only that the id is not in this table; it may still be a parametric or a
    // single-precision model.
    return nullptr;
}

// The float counterpart of doubleTableSet, with the same scan and the same fixed rate. The
// differing return type makes the caller load the rows into sections of the matching precision.
const SosSet<float, 3>* singleTableSet(ImpedanceId id) {
    for (const SingleTableEntry& e : kSingleTables) {
        if (e.id == id) {
            return e.set;
        }
    }
    // Null is the ordinary answer for most ids, as this table has three entries, so it has to be
    // tested before use.
    return nullptr;
}

// This model has four sections and two rates, which the id tables cannot express, so each set has
// its own function and the caller chooses by sample rate. The reference is to static data and can
// never be null.
const SosSet<double, 4>& marG12H30BBSet44100() {
    return kMarG12H30BB44100;
}
// Returns the same type as the 44,100 Hz accessor, so a mix-up compiles: at 32,000 Hz the other
// set would shift all corners down to about 73 percent of their frequency.
const SosSet<double, 4>& marG12H30BBSet32000() {
    return kMarG12H30BB32000;
}

// Hands out the one shared constant set by reference. A caller that wants to change a stage's gain
// or frequency as a control moves has to work on its own copy of that stage.
const CorvintControlVoicing& corvintControlVoicing() {
    return kCorvintControls;
}

} // namespace impedance
