/*
 * Keeps the reserved control ids in one set, built on first use and handed out by reference
 * without copying.
 */
#include "source/Shared/SdkConstants.h"

namespace vlx {

const std::unordered_set<std::string>& reservedParameterNames() {
    static const std::unordered_set<std::string> names = {"clipState", "muteInput",  "muteOutput",
                                                          "tapTime",   "tapTimeBPM", "tapTimeBPMSeamless"};
    return names;
}

} // namespace vlx
