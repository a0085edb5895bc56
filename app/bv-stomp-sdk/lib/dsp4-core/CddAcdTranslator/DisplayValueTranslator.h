#pragma once

#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

// A list-like wire value turned back into the position of its entry in the control's display
// list. A value without an entry logs and gives position 0, so the screens always have
// something to show; the control classes check the result against the display list.
//
// Stateless; reads only the records it is given, on the caller's thread.
class DisplayValueTranslator {
public:
    // Throws std::bad_optional_access when the parameter lacks its min or max.
    static int indexFromInt(const UiElement& uiElement, const AcdParameter& acdParameter, const int& value);
    static int indexFromListItem(const UiElement& uiElement, const AcdParameter& acdParameter,
                                 const std::string& value);
    static int indexFromCabId(const UiElement& uiElement, const AcdParameter& acdParameter, const std::string& value);
};
