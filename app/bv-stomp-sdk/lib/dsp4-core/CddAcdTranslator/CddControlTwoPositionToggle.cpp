#include "dsp4-core/CddAcdTranslator/CddControlTwoPositionToggle.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ListControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

vlx::TwoPositionSwitchDisplayData record(const std::optional<listcontrol::Shown>& shown) {
    if (!shown) {
        return {};
    }
    return {shown->displayValue, shown->position != 0};
}

// A float switches at the middle of 0..1 (the one built-in case is a continuous parameter shown
// as a switch); any map turns the switch round, whatever its entries.
std::optional<listcontrol::Shown> byFloat(const UiElement& uiElement, float value) {
    if (uiElement.displayListItems.empty()) {
        VLX_LOG_ERROR("Display list is empty. controlId: %s", uiElement.controlId.c_str());
        return std::nullopt;
    }
    if (value > 1.0f) {
        VLX_LOG_ERROR("range error");
        value = 1.0f;
    } else if (value < 0.0f) {
        VLX_LOG_ERROR("range error");
        value = 0.0f;
    }
    const bool upper = value >= 0.5f; // a NaN is in neither half and counts as the lower one
    const bool on = upper != !uiElement.acdListMap.empty();
    // A list of one entry has no entry 1: entry 0 then, as the other alternatives fall back.
    return listcontrol::entryAt(VLX_SOURCE_PATH, uiElement, on ? 1 : 0);
}

} // namespace

vlx::TwoPositionSwitchDisplayData CddControlTwoPositionToggle::getDisplayData(const UiElement& uiElement,
                                                                              const AcdParameter& acdParameter,
                                                                              vlx::WireValueVariant wireValue) {
    using listcontrol::EmptyList;
    if (const auto* number = std::get_if<int>(&wireValue)) {
        return record(
            listcontrol::byInt(VLX_SOURCE_PATH, uiElement, acdParameter, *number, EmptyList::Logged, nullptr));
    }
    if (const auto* real = std::get_if<float>(&wireValue)) {
        return record(byFloat(uiElement, *real));
    }
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        return record(
            listcontrol::byListItem(VLX_SOURCE_PATH, uiElement, acdParameter, *text, EmptyList::Logged, nullptr));
    }
    if (const auto* flag = std::get_if<bool>(&wireValue)) {
        return record(listcontrol::byBool(VLX_SOURCE_PATH, uiElement, *flag, EmptyList::Logged));
    }
    throw std::bad_variant_access(); // valueless: every alternative is taken above
}

vlx::WireValueVariant CddControlTwoPositionToggle::getWireValue(const UiElement& uiElement,
                                                                const AcdParameter& acdParameter,
                                                                vlx::TwoPositionSwitchDisplayData displayData) {
    return WireValueTranslator::fromBool(uiElement, acdParameter, displayData.position);
}
