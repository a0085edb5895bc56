#pragma once

#include "dsp4-utility/VelmarLogger.h"

namespace delaylevel {

// A setting held to [low, high]: beyond an end report(message, end) is called with the message of
// that end (a "%f" in it receives the end) and the end is used. A NaN is the low end, reported as
// below it: it would pass both tests and stay for good in the smoother or filter the setting feeds.
template <typename Report>
float heldToRange(float x, float low, float high, const char* belowMessage, const char* aboveMessage, Report&& report) {
    if (!(x >= low)) {
        report(belowMessage, low);
        return low;
    }
    if (x > high) {
        report(aboveMessage, high);
        return high;
    }
    return x;
}

// heldToRange, each end logged as an error record of the source path given.
inline float loggedLimit(float x, float low, float high, const char* source, const char* belowMessage,
                         const char* aboveMessage) {
    return heldToRange(x, low, high, belowMessage, aboveMessage, [source](const char* message, float end) {
        VLX_LOG_ERROR_AT(source, message, static_cast<double>(end));
    });
}

// heldToRange, each end a trace record under the tag given (no flush follows).
inline float taggedLimit(float x, float low, float high, const char* tag, const char* belowMessage,
                         const char* aboveMessage) {
    return heldToRange(x, low, high, belowMessage, aboveMessage, [tag](const char* message, float end) {
        vlx::VelmarLogger::log(tag, message, static_cast<double>(end));
    });
}

} // namespace delaylevel
