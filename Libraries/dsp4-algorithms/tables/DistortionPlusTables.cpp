/*
 * Supplies the knob tapers and the two piecewise cubic clipping curves of the distortion. Row k
 * covers the inputs from breakpoint k - 1 up to breakpoint k, so breakpoints and rows must be
 * edited together, and adjoining rows must give the same value where they meet.
 */
#include "tables/DistortionPlusTables.h"

namespace tables {

constexpr std::array<float, 9> kDistortionPlusHighPassTaper{20.0f,   20.0f,   20.0f,   47.58f, 60.89f,
                                                            90.104f, 176.17f, 359.98f, 852.59f};
// These continue a nine-point list: the first value belongs to Distortion 0.5 and the last to 1.
constexpr std::array<float, 5> kDistortionPlusLowPassTaperTail{18018.0f, 14760.0f, 10100.0f, 4885.0f, 2516.0f};
constexpr std::array<float, 5> kDistortionPlusGainTaper{3.577f, 4.578f, 27.9f, 74.034f, 350.0f};
constexpr std::array<float, 5> kDistortionPlusOutputTaper{0.0f, 0.0252f, 0.0756f, 0.5184f, 1.0f};

// At 0, rows 3 and 4 meet with the same c and d, so value and slope both carry over.
constexpr float kDistortionPlusOpAmpBreakpoints[8]{-3.14f, -2.99f, -2.64f, 0.0f, 3.56f, 3.96f, 4.16f, 5.06f};
constexpr float kDistortionPlusOpAmpRows[8][4]{
    {0.015449374f, 0.20861304f, 0.924381f, -1.7215773f},
    {-9.456818f, -85.32704f, -256.06125f, -258.56238f},
    {-3.342046f, -27.615025f, -74.94339f, -69.51785f},
    {-0.0020521313f, -0.005417589f, 1.0000732f, 0.0000050000003f},
    {-0.0037998927f, 0.0135276485f, 1.0000732f, 0.0000050000003f},
    {-3.546858f, 39.23455f, -143.5437f, 177.36005f},
    {-2.0375795f, 24.050224f, -94.287544f, 126.69529f},
    {0.0048261983f, -0.08102922f, 0.44931158f, 3.1603608f},
};

// Above 5.72 row 9 takes over from row 7; both give about 0.232 there.
constexpr float kDistortionPlusDiodeBreakpoints[8]{-3.5f, -1.0f, -0.3f, 0.0f, 0.3f, 1.0f, 4.0f, 5.72f};
constexpr float kDistortionPlusDiodeRows[10][4]{
    {-0.0003100435f, -0.002300701f, 0.01252435f, -0.13269535f},
    {0.0013992577f, 0.014351366f, 0.066272005f, -0.07528011f},
    {0.030682933f, 0.11999345f, 0.18970513f, -0.028205376f},
    {-1.2120018f, -0.31222433f, 0.26589936f, 0.0f},
    {-1.8633645f, 0.61712265f, 0.26589936f, 0.0f},
    {0.03383303f, -0.13198012f, 0.20311767f, 0.03502942f},
    {0.0010833499f, -0.012240309f, 0.061887097f, 0.08926986f},
    {-0.00019968921f, 0.0007899618f, 0.019230805f, 0.1335252f},
    {0.0f, 0.0f, 0.0072947796f, -0.1799608f},
    {0.0f, 0.0f, 0.008667435f, 0.18242228f},
};

} // namespace tables
