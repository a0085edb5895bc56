#include "SettingsPages/StripFootswitches.h"

#include <array>

#include "Logging/AppLogger.h"

namespace {

using Identifier = AbstractFrontPanelItem::Identifier;

constexpr std::array<Identifier, 6> kStripFootswitches{Identifier::Footswitch1, Identifier::Footswitch2,
                                                       Identifier::Footswitch3, Identifier::Footswitch6,
                                                       Identifier::Footswitch7, Identifier::Footswitch8};

} // namespace

AbstractFrontPanelItem::Identifier stripFootswitchIdentifier(unsigned int stripIndex) {
    if (stripIndex < kStripFootswitches.size()) {
        return kStripFootswitches[stripIndex];
    }
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                              "Index out of range for Footswitch Eq band mapping. ");
    return kStripFootswitches[0];
}
