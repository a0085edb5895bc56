#include "tables/NobelsOdr1Tables.h"

namespace tables {

constexpr std::array<float, 11> kNobelsOdr1LevelTaper{0.0f,         0.005028613f, 0.035771687f, 0.06497766f,
                                                      0.095872514f, 0.12129819f,  0.14603889f,  0.35295048f,
                                                      0.61753833f,  0.998007f,    1.0f};

} // namespace tables
