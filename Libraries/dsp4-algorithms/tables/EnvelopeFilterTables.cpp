#include "tables/EnvelopeFilterTables.h"

namespace tables {

constexpr float kMicroTronIVUpRows[8][4] = {
    {0.0f, 0.0f, 0.0f, 192.0f},
    {-15062.845f, 21343.99f, -6730.055f, 804.75415f},
    {-1745694.8f, 1810663.8f, -613051.3f, 68389.41f},
    {64988.117f, -97036.54f, 52413.1f, -8370.93f},
    {-13943.355f, 22483.66f, -7908.4966f, 1776.2527f},
    {607.11694f, -2755.9912f, 4538.039f, 522.5592f},
    {-395.06174f, 1688.8889f, -2014.8148f, 3734.5679f},
    {0.0f, 0.0f, 0.0f, 3300.0f},
};
constexpr float kMicroTronIVUpBreakpoints[7] = {0.2f, 0.3f, 0.38f, 0.5f, 0.8f, 1.4f, 2.0f};

constexpr float kMicroTronIVDownRows[8][4] = {
    {5418.719f, -2541.8718f, 0.0f, 3300.0f},
    {74835.07f, -55188.473f, 8446.829f, 2912.3667f},
    {84252.45f, -89307.6f, 26375.613f, 350.18384f},
    {135869.56f, -171195.66f, 66250.0f, -5809.7827f},
    {4170.2793f, -4028.2422f, -2142.9456f, 3057.2485f},
    {612.73145f, -850.38635f, -397.02286f, 1448.147f},
    {-11.162229f, 75.33712f, -168.88037f, 907.4674f},
    {0.12407033f, 0.67273694f, -7.3863206f, 792.75446f},
};
constexpr float kMicroTronIVDownBreakpoints[7] = {0.1f, 0.3f, 0.38f, 0.5f, 0.8f, 1.1f, 1.9f};

constexpr std::array<float, 3> kMicroTronIVPeakTaper{0.0f, 0.31f, 1.0f};

} // namespace tables
