#pragma once

#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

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
vlx::ContinuousDisplayData updateFromListItem(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              const std::string& value, const char* notFoundText);

// A bool shown on the control: display entry 0 or 1, the default record without it.
vlx::ContinuousDisplayData updateFromBool(const UiElement& uiElement, bool value);

} // namespace continuouscontrol
