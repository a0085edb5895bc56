#pragma once

#include "common/CutFilter.h"

// The low-cut filter effect ("Low Cut Filter") and the high-pass other algorithms embed: a one-pole
// high-pass and state-variable high-pass sections (CutFilter.h).
using HighPass = CutFilter<cutfilter::HighPassKind>;
