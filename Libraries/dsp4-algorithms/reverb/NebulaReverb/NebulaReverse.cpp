#include "reverb/NebulaReverb/NebulaReverse.h"

#include <cmath>

#include "reverb/common/ReverbParts.h"

void NebulaReverse::setResponse(float value, bool /*immediate*/) {
    const float v = reverb_parts::finiteOrZero(value);
    // Counts above the core's capacity are ignored by the core.
    const float count = std::fmin(std::fmax(50.0f * v + 50.0f, 0.0f), 1000.0f);
    core.setVoiceCount(static_cast<int>(count), false);
}
