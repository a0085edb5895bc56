#include "tables/Morvel65Tables.h"

namespace tables {

constexpr float kMorvel65PreampGainEq[5][5] = {{0.048f, 0.0408452f, 0.322845f, 310.0f, 5790.0f},
                                               {0.100734f, 0.0887339f, 0.624734f, 1170.0f, 5800.0f},
                                               {0.272041f, 0.260041f, 0.872041f, 1640.0f, 4480.0f},
                                               {0.581764f, 0.569764f, 0.897764f, 1460.0f, 4260.0f},
                                               {0.908182f, 0.908182f, 0.908182f, 110.0f, 3000.0f}};

} // namespace tables
