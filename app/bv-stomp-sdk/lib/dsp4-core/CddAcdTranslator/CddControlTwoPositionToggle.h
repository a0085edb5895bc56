#pragma once

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// An on/off switch (display type "2PositionToggle"): false shows display entry 0, true entry 1.
// Takes every alternative; a float selects by its half of 0..1, a non-empty acdListMap turning
// the switch round.
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddControlTwoPositionToggle {
public:
    // Wire value to the entry shown. Data faults (an unknown value, a position outside the
    // display list) log and show entry 0; a refused alternative or an empty display list gives
    // the failure record. A valueless wire value throws std::bad_variant_access.
    static vlx::TwoPositionSwitchDisplayData
    getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter, vlx::WireValueVariant wireValue);
    // Only the record's value member is read. Throws vlx::Exception when it cannot be sent.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::TwoPositionSwitchDisplayData displayData);
};
