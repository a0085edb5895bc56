/*
 * Maps an int or text wire value to one entry of a switch's display list, and a switch position
 * back to a wire value. getDisplayData logs the incoming value, lets listcontrol find the entry
 * and repacks it with record. getWireValue has the position checked before
 * WireValueTranslator::fromInt converts it, and ignores the display names.
 */
#include "dsp4-core/CddAcdTranslator/CddControlThreePositionToggle.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ListControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kClass = "CddControlThreePositionToggle";

// The position is passed on as the list index, unlike the two-position switch, which reduces it to
// a bool. Without an entry the default record results.
vlx::ThreePositionSwitchDisplayData record(const std::optional<listcontrol::Shown>& shown) {
    if (!shown) {
        return {};
    }
    return {shown->displayValue, shown->position};
}

} // namespace

vlx::ThreePositionSwitchDisplayData CddControlThreePositionToggle::getDisplayData(const UiElement& uiElement,
                                                                                  const AcdParameter& acdParameter,
                                                                                  vlx::WireValueVariant wireValue) {
    using listcontrol::EmptyList;
    if (const auto* number = std::get_if<int>(&wireValue)) {
        // Logged before the lookup, so the raw value is on record even when no entry is found.
        vlx::VelmarLogger::log("CddAcdTranslator", "getParameterDisplayValue called, wireValue: %d", *number);
        return record(
            listcontrol::byInt(VLX_SOURCE_PATH, uiElement, acdParameter, *number, EmptyList::Logged, nullptr));
    }
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        vlx::VelmarLogger::log("CddAcdTranslator", "getParameterDisplayValue called, wireValue: %s", text->c_str());
        // An empty list has no entry 0 to fall back to: the failure record, as for an int.
        return record(
            listcontrol::byListItem(VLX_SOURCE_PATH, uiElement, acdParameter, *text, EmptyList::Logged, kClass));
    }
    // A valueless variant holds neither an int nor text; throwing here keeps it from being handled
    // as a refused float or bool.
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    listcontrol::refuse(VLX_SOURCE_PATH, kClass);
    return {};
}

vlx::WireValueVariant CddControlThreePositionToggle::getWireValue(const UiElement& uiElement,
                                                                  const AcdParameter& acdParameter,
                                                                  vlx::ThreePositionSwitchDisplayData displayData) {
    // Nothing is returned to test, so an unusable position must leave by exception before fromInt
    // sees it.
    listcontrol::requireDisplayPosition(VLX_SOURCE_PATH, uiElement, displayData.position, kClass);
    return WireValueTranslator::fromInt(uiElement, acdParameter, displayData.position);
}
