/*
 * Supplies the band gains and corner frequencies of five tone settings.
 */
#include "tables/BigFuzzKVTables.h"

namespace tables {

// The lower corner stays below the upper: 510 and 1240 Hz in row 0.
constexpr float kBigFuzzKVToneRows[5][5]{
    {0.6863945f, 0.4763945f, 0.014f, 510.0f, 1240.0f},      {1.0f, 0.19727708f, 0.4982418f, 660.0f, 4030.0f},
    {0.3742981f, 0.10829809f, 0.5002981f, 540.0f, 3360.0f}, {0.2565843f, 0.0885843f, 0.8165842f, 500.0f, 3200.0f},
    {0.1405416f, 0.00054162f, 1.0f, 620.0f, 2460.0f},
};

} // namespace tables
