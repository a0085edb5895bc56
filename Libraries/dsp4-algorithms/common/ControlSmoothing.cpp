#include "common/ControlSmoothing.h"

#include "dsp4-utility/VelmarLogger.h"

namespace modulation {

float checkedKnob(float knob, const char* source, const char* message) {
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        VLX_LOG_ERROR_AT(source, "%s", message);
        return 0.0f;
    }
    return knob;
}

} // namespace modulation
