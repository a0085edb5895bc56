#pragma once

#include <string>
#include <vector>

#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

// The instances of the lists that CabinetListsOtherFile.cpp holds.
const std::vector<CabinetListEntry>& cabinetListOfOtherFile();
const std::vector<DisplayNames>& micDisplayListItemsOfOtherFile();
const std::vector<std::string>& sicNamesOfOtherFile();
