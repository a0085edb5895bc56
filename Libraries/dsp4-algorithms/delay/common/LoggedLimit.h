#pragma once

#include "dsp4-utility/VelmarLogger.h"

namespace delaylevel {

// A setting held to [low, high]: beyond an end the message of that end is logged as an error (a
// "%f" in it receives the end) and the end is used. A NaN is the low end, logged as below it: it
// would pass both tests and stay for good in the smoother or filter the setting feeds.
inline float loggedLimit(float x, float low, float high, const char* source, const char* belowMessage,
                         const char* aboveMessage) {
    if (!(x >= low)) {
        VLX_LOG_ERROR_AT(source, belowMessage, static_cast<double>(low));
        return low;
    }
    if (x > high) {
        VLX_LOG_ERROR_AT(source, aboveMessage, static_cast<double>(high));
        return high;
    }
    return x;
}

} // namespace delaylevel
