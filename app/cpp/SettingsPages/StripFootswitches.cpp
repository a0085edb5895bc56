#include "SettingsPages/StripFootswitches.h"

#include <array>

#include "Logging/AppLogger.h"

namespace {

// Front-panel identifiers: 0 none, 1 to 10 footswitches 0 to 9.
constexpr std::array<int, 6> kStripFootswitches{2, 3, 4, 7, 8, 9};

} // namespace

int stripFootswitchIdentifier(unsigned int stripIndex) {
    if (stripIndex < kStripFootswitches.size()) {
        return kStripFootswitches[stripIndex];
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                              "Index out of range for Footswitch Eq band mapping. ");
    return kStripFootswitches[0];
}
