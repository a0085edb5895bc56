/*
 * Checks knobs meant for 0..1, so that 1.2 comes back as 0, not as 1.
 */
#include "common/ControlSmoothing.h"

#include "dsp4-utility/VelmarLogger.h"

namespace modulation {

float checkedKnob(float knob, const char* source, int line, const char* message) {
    // Written as a negation because NaN fails both comparisons and must be rejected too.
    if (!(knob >= 0.0f && knob <= 1.0f)) {
        ::vlx::VelmarLogger::logAt("Error", source, line, "%s", message);
        ::vlx::VelmarLogger::flushAfterError();
        return 0.0f;
    }
    return knob;
}

} // namespace modulation
