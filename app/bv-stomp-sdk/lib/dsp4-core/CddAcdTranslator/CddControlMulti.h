#pragma once

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// A choice list (display type "multi"): takes an int, a list item or a bool and refuses a float.
// The speaker-impedance-curve selector (descriptor control "sicid") works through cabIds like a
// cabinet selector: its texts are cabinet ids, "User" or "None".
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddControlMulti {
public:
    // Wire value to the entry shown. Data faults (an unknown value, a position outside the
    // display list) log and show entry 0; a refused alternative or an empty display list gives
    // the failure record. A valueless wire value throws std::bad_variant_access.
    static vlx::MultiDisplayData getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                vlx::WireValueVariant wireValue);
    // Only the record's value member is read. Throws vlx::Exception when it cannot be sent.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::MultiDisplayData displayData);
};
