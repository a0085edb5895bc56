#pragma once

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// A cabinet selector (display type "cab"): takes a cabinet id only; the entry shown stands at the
// id's position in cabIds.
//
// Stateless; reads only the records it is given, on the caller's thread.
class CddControlCab {
public:
    // Wire value to the entry shown. Data faults (an unknown value, a position outside the
    // display list) log and show entry 0; a refused alternative or an empty display list gives
    // the failure record. A valueless wire value throws std::bad_variant_access.
    static vlx::CabDisplayData getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::WireValueVariant wireValue);
    // Only the record's value member is read. Throws vlx::Exception when it cannot be sent.
    static vlx::WireValueVariant getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              vlx::CabDisplayData displayData);
};
