#pragma once

#include "dsp4-math/BqLowShelf.h"

// BqLowShelf designed and filtered in double, with double arguments and the float π widened.
// Only setFreq, setGain and setQ redesign it.
using BqLowShelfDouble = BqDesignedSection<bqdesign::LowShelfShape, bqdesign::DoubleNumerics, bqdesign::kOffersNone>;
VLX_BQ_MEMBER_SOURCE(BqLowShelfDouble)
