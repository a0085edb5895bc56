#pragma once

#include "dsp4-math/BqPeak2.h"

// BqPeak2 designed and filtered in double, with double arguments and the float π widened.
using BqPeak2Double = BqDesignedSection<bqdesign::Peak2Shape, bqdesign::DoubleNumerics>;
VLX_BQ_MEMBER_SOURCE(BqPeak2Double)
