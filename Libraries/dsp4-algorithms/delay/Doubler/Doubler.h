#pragma once

// The doubler unit's class: the double-tracking stage, which the synthesisers and the spectral
// reverb widen through too, and so a stage of the common library.
#include "common/Doubler.h"
