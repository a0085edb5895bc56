/*
 * Holds the constants of a one-knob tone network and of a rational clipping curve.
 */
#include "tables/OrangeboxTables.h"

namespace tables {

constexpr float kOrangeboxToneRows[5][5] = {
    {0.76724559f, 0.10924558f, 0.0f, 280.0f, 1020.0f},
    {1.0f, 0.15609109f, 0.29294118f, 260.0f, 2320.0f},
    {0.47284713f, 0.10884714f, 0.36084712f, 230.0f, 1440.0f},
    {0.33400816f, 5.4008178e-2f, 0.5440082f, 240.0f, 1180.0f},
    {0.24506854f, 0.0f, 1.0f, 290.0f, 1110.0f},
};
// The small last constant keeps the denominator above zero at c = 0, where the curve gives 0; at c
// = 0.5 it gives 1.1104 / 1.1449, about 0.97.
constexpr float kOrangeboxClipCurve[6] = {-0.73191339f, 2.5866849f, 0.0f, -0.8542217f, 2.6922901f, 1.2284464e-2f};

} // namespace tables
