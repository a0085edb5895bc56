#pragma once

#include "common/CutFilter.h"

// The high-cut filter effect ("High Cut Filter") and the low-pass other algorithms embed: a one-pole
// low-pass with a zero at -0.12 and state-variable low-pass sections (CutFilter.h).
using LowPass = CutFilter<cutfilter::LowPassKind>;
