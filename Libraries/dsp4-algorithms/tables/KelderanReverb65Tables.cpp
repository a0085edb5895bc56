/*
 * Supplies the knob curves of the 65 tone stack and of the bias tremolo as compile-time constants.
 * Each tone control works in two steps: its shaping list gives a factor for the raw knob, and the
 * taper is then read at knob times factor. The header comes first because its extern declarations
 * give these constexpr arrays external linkage.
 */
#include "tables/KelderanReverb65Tables.h"

namespace tables {

constexpr std::array<float, 19> kKelderanReverb65VolumeTaper = {
    1e-06f,     0.00054f,   0.0055606f, 0.0119108f, 0.0182494f, 0.0244737f, 0.030206f,
    0.0851259f, 0.1407323f, 0.183524f,  0.2409611f, 0.3002288f, 0.4035469f, 0.5045767f,
    0.6201373f, 0.7505721f, 0.8649886f, 0.9656751f, 1.0f};
// At knob 0.5 the factor lies between 1.0855 and 1.0491, about 1.067, so the taper is read at
// 0.534 and gives about 0.218 instead of 0.184.
constexpr std::array<float, 10> kKelderanReverb65VolumeShaping = {1.0f,    1.405f, 1.24f,    1.103f, 1.0855f,
                                                                  1.0491f, 1.023f, 1.00258f, 1.0f,   1.0f};

constexpr std::array<float, 19> kKelderanReverb65BassTaper = {
    3e-06f,     0.0003571f, 0.0055743f, 0.0133333f, 0.0215889f, 0.0287565f, 0.0379965f,
    0.058506f,  0.0811744f, 0.1036269f, 0.1287565f, 0.1597582f, 0.2253886f, 0.3838515f,
    0.5427461f, 0.7137306f, 0.8635579f, 0.9866148f, 1.0f};
constexpr std::array<float, 10> kKelderanReverb65BassShaping = {1.0f,    1.5f,    1.1746f, 1.1174f, 1.0571f,
                                                                1.0591f, 1.0009f, 1.0f,    1.0f,    1.0f};

constexpr std::array<float, 19> kKelderanReverb65TrebleTaper = {
    6e-06f,     0.0005985f, 0.0049033f, 0.0101934f, 0.0149632f, 0.0192449f, 0.0251381f,
    0.0927256f, 0.1565378f, 0.2292818f, 0.2951197f, 0.3627993f, 0.4604052f, 0.5755064f,
    0.6758748f, 0.7891344f, 0.9037753f, 0.9857274f, 1.0f};
// The steep drop from 1.63235 to 1.13 still leaves knob times factor rising, from 0.181 at knob
// 1/9 to 0.251 at 2/9; a steeper one could turn the pot back.
constexpr std::array<float, 10> kKelderanReverb65TrebleShaping = {1.0f,    1.63235f, 1.13f,  1.1288f, 1.0855f,
                                                                  1.0511f, 1.0325f,  1.023f, 1.0f,    1.0f};

constexpr std::array<float, 19> kKelderanReverbTremoloSpeedTaper = {3.702f, 3.703f, 3.706f, 3.81f, 4.04f, 4.41f, 4.9f,
                                                                    6.12f,  6.97f,  7.25f,  7.57f, 7.91f, 8.34f, 8.96f,
                                                                    9.25f,  9.54f,  9.9f,   10.2f, 10.52f};
constexpr std::array<float, 19> kKelderanReverbTremoloIntensityTaper = {
    5.7e-06f,   0.0890742f, 0.1167179f, 0.1355858f, 0.1544537f, 0.1820974f, 0.2097411f,
    0.2373848f, 0.2650285f, 0.2926722f, 0.3422554f, 0.3984204f, 0.4800351f, 0.5563844f,
    0.6603774f, 0.7727073f, 0.8863537f, 0.9754278f, 1.0f};

} // namespace tables
