#pragma once

#include <array>

#include "reverb/common/AllpassSectionCascade.h"
#include "reverb/common/FixedSampleDelay.h"
#include "tables/TwoTankSpringConfigs.h"

// Ninety second-order all-passes in cascade: the dispersion of one spring tank, built from one of
// the two-tank spring's tank tables.
using SpringAllpassCascade = AllpassSectionCascade<90>;
