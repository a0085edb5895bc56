#include "tables/BVWrennet57Tables.h"

namespace tables {

const std::vector<float> kBVWrennet57Peak12kGainTaper{0.0f,  0.0f, 0.0f, 0.5f, 0.6f, 0.0f,
                                                             0.15f, 0.3f, 0.0f, 0.0f, 0.0f, 0.0f};
const std::vector<float> kBVWrennet57Peak12kQTaper{1.0f, 1.0f, 1.0f, 1.0f, 0.8f, 0.7f,
                                                          0.7f, 1.5f, 1.5f, 1.5f, 1.5f, 1.5f};
const std::vector<float> kBVWrennet57Peak5kFreqTaper{10500.0f, 10500.0f, 10500.0f, 4500.0f, 5000.0f, 5000.0f,
                                                            5000.0f,  5500.0f,  4000.0f,  4000.0f, 4000.0f, 4000.0f};
const std::vector<float> kBVWrennet57Peak5kGainTaper{0.5f,  0.5f,   0.3f,   -0.2f,  -0.5f,  -0.5f,
                                                            -0.4f, -0.18f, -0.25f, -0.25f, -0.25f, -0.25f};
const std::vector<float> kBVWrennet57ShelfGainTaper{0.0f, 0.0f, 7.0f, 6.0f, 3.7f, 2.5f,
                                                           3.0f, 4.0f, 5.5f, 5.8f, 5.8f, 5.8f};
const std::vector<float> kBVWrennet57ShelfQTaper{1.5f, 1.5f, 1.5f, 2.0f, 3.0f, 3.0f,
                                                        3.0f, 3.0f, 2.0f, 1.8f, 1.5f, 1.5f};
constexpr std::array<float, 12> kBVWrennet57VolumeTaper{3.1622778e-5f, 0.002f,      0.014962357f, 0.077179149f,
                                                        0.25f,         0.43f,       0.58f,        0.71614343f,
                                                        0.89125091f,   0.96605086f, 0.99311602f,  0.99540544f};

} // namespace tables
