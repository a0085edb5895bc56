#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

std::string sicIdForDisplayName(std::string_view text) {
    for (const CabinetListEntry& entry : cabinetList) {
        if (text == entry.displayNames.name32 || text == entry.displayNames.name8) {
            return entry.cabId;
        }
    }
    return text == "User" ? "User" : "None";
}
