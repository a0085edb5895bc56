#pragma once

#include "dsp4-math/BqPeak.h"

// BqPeak designed and filtered in double, with double arguments and the float π widened.
using BqPeakDouble = BqDesignedSection<bqdesign::PeakShape, bqdesign::DoubleNumerics>;
VLX_BQ_MEMBER_SOURCE(BqPeakDouble)
