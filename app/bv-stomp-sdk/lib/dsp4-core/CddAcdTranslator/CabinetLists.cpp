#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

#include "dsp4-math/InvSqrt2.h" // holds one of the six unread copies of kInvSqrt2

std::string sicIdForDisplayName(std::string_view text) {
    for (const CabinetListEntry& entry : cabinetList) {
        if (text == entry.displayNames.name32 || text == entry.displayNames.name8) {
            return entry.cabId;
        }
    }
    return text == "User" ? "User" : "None";
}

void appendCabinetLists(UiElement& element) {
    const auto appendCabinets = [&element] {
        for (const CabinetListEntry& entry : cabinetList) {
            element.cabIds.push_back(entry.cabId);
            element.displayListItems.push_back(entry.displayNames);
        }
    };
    if (element.displayType == "cab") {
        appendCabinets();
    }
    if (element.controlId == "sicid") {
        appendCabinets();
        element.cabIds.push_back("User");
        element.displayListItems.push_back({"User", "User"});
        element.cabIds.push_back("None");
        element.displayListItems.push_back({"None", "None"});
    }
}

// The documents give the microphone controls nothing but their type and names; these lists win
// over anything a document gives them, so a record written back and read again is unchanged.
void putInMicrophoneLists(UiElement& element) {
    const std::string& id = element.controlId;
    if (id == "mic" || id == "miccab2") {
        element.displayListItems = micDisplayListItems;
        element.acdListMap = micAcdListMap;
    } else if (id == "micposition" || id == "micpositioncab2") {
        element.displayListItems = micPositionDisplayListItems;
    } else if (id == "micdistance" || id == "micdistancecab2") {
        element.displayListItems = micDistanceDisplayListItems;
    } else if (id == "micaxis" || id == "micaxiscab2") {
        element.displayListItems = micAxisDisplayListItems;
        element.acdListMap = micAxisAcdListMap;
    }
}
