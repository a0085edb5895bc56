#pragma once

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// A three-way switch (display type "3PositionToggle"): takes an int or a list item and refuses a
// float or a bool.
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddControlThreePositionToggle {
public:
    // Wire value to the entry shown. Data faults (an unknown value, a position outside the
    // display list) log and show entry 0; a refused alternative or an empty display list gives
    // the failure record. A valueless wire value throws std::bad_variant_access.
    static vlx::ThreePositionSwitchDisplayData
    getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter, vlx::WireValueVariant wireValue);
    // Only the record's value member is read. Throws vlx::Exception when it cannot be sent.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::ThreePositionSwitchDisplayData displayData);
};
