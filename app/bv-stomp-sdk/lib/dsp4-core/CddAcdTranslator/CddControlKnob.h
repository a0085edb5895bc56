#pragma once

#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// The knob: a continuous control whose display map of exactly 0 to 100 shows its position as a
// percentage, whatever the taper; any other display map shows the tapered display value.
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddControlKnob {
public:
    // Wire value to display data. A float is the continuous conversion, a string a list item and a bool a display
    // entry; an int is refused. Refused alternatives give the default record after an Error record. A valueless wire
    // value throws std::bad_variant_access.
    static vlx::KnobDisplayData getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                               vlx::WireValueVariant wireValue);
    static vlx::KnobDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, float value);
    static vlx::KnobDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                       const std::string& value);
    static vlx::KnobDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, bool value);
    // Only the record's position is read; it goes through WireValueTranslator::fromFloat.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::KnobDisplayData displayData);
};
