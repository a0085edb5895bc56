#pragma once

#include "dsp4-acd/AcdDatabase/ModelDefinition.h"

namespace acd {

// The documents of the fallback unit RUVO_Unknown (its class is the unit system's): no controls
// of its own, shown as "Unknown" with no controls.
const ModelDefinition& ruvoUnknownDefinition();

} // namespace acd
