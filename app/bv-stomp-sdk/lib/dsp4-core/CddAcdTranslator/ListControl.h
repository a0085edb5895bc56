#pragma once

#include <optional>
#include <string>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

// The rules that the list and switch controls share: which display entry a wire value selects.
// Each returns the entry and its position, or nothing when the control's failure record is the
// answer. A position outside the display list is never taken: it falls back to entry 0.
namespace listcontrol {

struct Shown {
    DisplayNames displayValue;
    int position = 0;
};

// Whether an empty display list writes "Display list is empty. controlId: %s" before the
// failure record is returned.
enum class EmptyList { Silent, Logged };

// Each takes the source of the calling control class's file for its records (VLX_SOURCE_PATH at
// the call), so that a record names the class whose conversion failed.
//
// `foundTag` names the debug record "Ui Element display found..." that the classes write for
// some alternatives; null writes none.
std::optional<Shown> byInt(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter, int value,
                           EmptyList empty, const char* foundTag);
std::optional<Shown> byListItem(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter,
                                const std::string& value, EmptyList empty, const char* foundTag);
// Position 0 for false and 1 for true, through acdListMap when it has entries.
std::optional<Shown> byBool(const char* source, const UiElement& uiElement, bool value, EmptyList empty);
// The cabinet selectors and "sicid": the position of the id in cabIds, which must stand beside
// a display entry.
std::optional<Shown> byCabId(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter,
                             const std::string& value);

// Falls back to entry 0 with the Error record when `position` is no display position; the list
// must not be empty.
Shown entryAt(const char* source, const UiElement& uiElement, int position);

// Throws vlx::Exception unless `position` is a display position of the element. What goes to the
// device must name an entry the user could have chosen.
void requireDisplayPosition(const char* source, const UiElement& uiElement, int position, const char* className);

void refuse(const char* source, const char* className);

} // namespace listcontrol
