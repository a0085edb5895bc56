#pragma once

#include <string>
#include <variant>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "dsp4-utility/VelmarLogger.h"

// The conversions that the knob, the slider and the meter share; each class only chooses its
// display rule, its log texts and its record type.
namespace continuouscontrol {

enum class DisplayRule {
    // A display map of exactly 0 to 100 shows the position as a percentage, whatever the taper.
    PositionPercentage,
    // The display range through the taper, always.
    Tapered,
};

// A float wire value: position 0..1 through the taper's inverse, and the display text rounded to
// the step and printed with the precision. Limits the value to the range; a range of equal
// bounds gives position 0 and a step of 0 leaves the display value unrounded, so neither makes
// a NaN or an infinity. Throws std::bad_optional_access when the range is incomplete.
vlx::ContinuousDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, float value,
                                  const char* tag, DisplayRule rule);

// A list item shown on the control: the display entry at the item's index in listItems (index 0
// after an Error when the item is unknown); the default record when there is no such entry.
vlx::ContinuousDisplayData updateFromListItem(const char* source, const UiElement& uiElement,
                                              const AcdParameter& acdParameter, const std::string& value,
                                              const char* notFoundText);

// A bool shown on the control: display entry 0 or 1, the default record without it.
vlx::ContinuousDisplayData updateFromBool(const char* source, const UiElement& uiElement, bool value);

// The operations that log take the source of the calling control class's file (VLX_SOURCE_PATH
// at the call) for their records.
//
// Hands a float, text or bool wire value to the matching update overload of a control that
// shows all three (the knob and the meter). An int is refused with an Error and the default
// record; an empty variant throws std::bad_variant_access, as std::visit would.
template <typename Control, typename Record>
Record dispatchWireValue(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter,
                         const vlx::WireValueVariant& wireValue, const char* className) {
    if (const auto* number = std::get_if<float>(&wireValue)) {
        return Control::update(uiElement, acdParameter, *number);
    }
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        return Control::update(uiElement, acdParameter, *text);
    }
    if (const auto* flag = std::get_if<bool>(&wireValue)) {
        return Control::update(uiElement, acdParameter, *flag);
    }
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    VLX_LOG_ERROR_AT(source, "%s can not handle this wire value variant. Check CDD/ACD data", className);
    return {};
}

} // namespace continuouscontrol
