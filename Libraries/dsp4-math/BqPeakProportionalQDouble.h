#pragma once

#include "dsp4-math/BqPeakProportionalQ.h"

// BqPeakProportionalQ designed and filtered in double, with double arguments, 2π and 1/(2π)
// in full double precision.
using BqPeakProportionalQDouble = BqDesignedSection<bqdesign::PeakProportionalQShape, bqdesign::DoubleNumericsTwoPi>;
VLX_BQ_MEMBER_SOURCE(BqPeakProportionalQDouble)
