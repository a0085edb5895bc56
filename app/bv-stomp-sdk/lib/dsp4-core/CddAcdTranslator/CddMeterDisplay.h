#pragma once

#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// The meter: converts as the knob does. Its text stays a plain decimal number, since the screens
// read it back as the meter's value.
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddMeterDisplay {
public:
    // Wire value to display data. A float is the continuous conversion, a string a list item and a bool a display
    // entry; an int is refused. Refused alternatives give the default record after an Error record. A valueless wire
    // value throws std::bad_variant_access.
    static vlx::MeterDisplayData getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                vlx::WireValueVariant wireValue);
    static vlx::MeterDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, float value);
    static vlx::MeterDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                        const std::string& value);
    static vlx::MeterDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, bool value);
    // Only the record's position is read; it goes through WireValueTranslator::fromFloat.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::MeterDisplayData displayData);
};
