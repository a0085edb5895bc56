#pragma once

// The high-cut filter unit's class: the cut filter's low-pass version, which other categories embed
// too, and so a stage of the common library.
#include "common/LowPass.h"
