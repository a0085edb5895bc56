#pragma once

#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// The slider: always shows the tapered display value, even over a display map of 0 to 100.
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddControlSlider {
public:
    // Wire value to display data. Only a float converts. Refused alternatives give the default record after an
    // Error record. A valueless wire value throws std::bad_variant_access.
    static vlx::SliderDisplayData getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                 vlx::WireValueVariant wireValue);
    static vlx::SliderDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, float value);
    // Only the record's position is read; it goes through WireValueTranslator::fromFloat.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::SliderDisplayData displayData);
};
