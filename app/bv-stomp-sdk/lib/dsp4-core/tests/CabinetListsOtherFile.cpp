// A second source file that includes the list headers, so that a test can compare its instances
// with those of another file.

#include "CabinetListsOtherFile.h"

#include "common/SicNames.h"
#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

const std::vector<CabinetListEntry>& cabinetListOfOtherFile() {
    return cabinetList;
}

const std::vector<DisplayNames>& micDisplayListItemsOfOtherFile() {
    return micDisplayListItems;
}

const std::vector<std::string>& sicNamesOfOtherFile() {
    return sicNames;
}
