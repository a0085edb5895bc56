#pragma once

#include "common/NoiseGateCore.h"

// The gate effect unit names its algorithm after the gate itself: the three-band noise gate
// (common/NoiseGateCore.h), which the amp units' gates embed too.
using NoiseGate = NoiseGateCore;
