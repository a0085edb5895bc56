#pragma once

#include "dsp4-math/BqHighShelf.h"

// BqHighShelf designed and filtered in double with π in full double precision. Takes and
// reports floats.
using BqHighShelfDouble = BqDesignedSection<bqdesign::HighShelfShape, bqdesign::FloatArgsDoubleNumerics>;
VLX_BQ_MEMBER_SOURCE(BqHighShelfDouble)
