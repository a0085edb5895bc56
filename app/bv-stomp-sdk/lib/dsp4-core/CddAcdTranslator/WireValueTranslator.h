#pragma once

#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// What the user interface holds of a control (a position, an entry's name, a display position,
// a switch state) turned into the wire value of the control's kind, by the descriptor
// parameter's control type: "continuous", "bool", "list" or "discrete".
//
// Everything that goes towards the device passes through here, so nothing substitutes a value:
// whatever cannot be converted exactly (an unknown name, a position outside the display list or
// the parameter's list, a mapped value outside the parameter's range, a NaN, missing limits, an
// unsupported control type) throws vlx::Exception and the caller drops the change.
//
// Stateless; reads only the records it is given, on the caller's thread.
class WireValueTranslator {
public:
    // By the name32 of a display entry, or for a cabinet selector by the cabinet id itself.
    static vlx::WireValueVariant fromString(const UiElement& uiElement, const AcdParameter& acdParameter,
                                            const std::string& value);
    // By a position in the display list.
    static vlx::WireValueVariant fromInt(const UiElement& uiElement, const AcdParameter& acdParameter, int value);
    // By a knob, slider or meter position 0..1 (clamped), or for a list by its truncated index.
    static vlx::WireValueVariant fromFloat(const UiElement& uiElement, const AcdParameter& acdParameter, float value);
    // By a switch state (display position 1 for true, 0 for false).
    static vlx::WireValueVariant fromBool(const UiElement& uiElement, const AcdParameter& acdParameter, bool value);

    // The cabIds entry equal to `value`.
    static std::string findCabId(const UiElement& uiElement, const AcdParameter& acdParameter,
                                 const std::string& value);
    // The parameter's list index of the display entry named `value`, through acdListMap.
    static int findListIndex(const UiElement& uiElement, const AcdParameter& acdParameter, const std::string& value);
};
