/*
 * Turns a processor budget document into a budget and a cost per model, which getUtilization then
 * looks up. Both constructors end in readDocument, one after loading a file, the other after
 * copying an archive. Problems are logged and replaced by defaults, so a lookup has an answer
 * whatever the document held.
 */
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationData.h"

#include <fstream>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "ProcessorUtilizationData";
// Preloaded before the budget is read: a document that names no budget leaves it unchanged.
constexpr float kBudgetNotRead = -1.0f;
} // namespace

ProcessorUtilizationData::ProcessorUtilizationData(const std::string& path) {
    vlx::VelmarLogger::log(kTag, "reading %s", path.c_str());
    std::ifstream in(path);
    if (!in.is_open()) {
        vlx::VelmarLogger::log(kTag, "%s not found", path.c_str());
        return;
    }
    DspArchive archive;
    try {
        // Any exception from reading ends here, so a malformed file leaves the member defaults:
        // budget 100 and no costs.
        archive.read(in);
    } catch (...) {
        VLX_LOG_WARN("Problems reading %s", path.c_str());
        return;
    }
    readDocument(archive);
}

ProcessorUtilizationData::ProcessorUtilizationData(const DspArchive& archive) {
    // Reading moves the cursor, which the const archive does not allow; the copy takes the moves.
    DspArchive copy(archive);
    readDocument(copy);
}

float ProcessorUtilizationData::getUtilization(const std::string& velmarId) const {
    const auto found = utilizations.find(velmarId);
    if (found == utilizations.end()) {
        vlx::VelmarLogger::log(kTag, "velmarId not known, %s", velmarId.c_str());
        return kUnknownModelCost;
    }
    return found->second;
}

void ProcessorUtilizationData::readDocument(DspArchive& archive) {
    utilizationBudget = kBudgetNotRead;
    archive.get("utilizationBudget", utilizationBudget);
    // A document that really says -1 is also treated as naming no budget and gets 100.
    if (utilizationBudget == kBudgetNotRead) {
        VLX_LOG_WARN("utilizationBudget not found");
        utilizationBudget = kDefaultBudget;
    }
    vlx::VelmarLogger::log(kTag, "utilizationBudget is %f", utilizationBudget);

    if (!archive.enterObject("modules")) {
        VLX_LOG_WARN("modules array is missing");
        return;
    }
    const int count = archive.getArraySize();
    for (int i = 0; i < count; ++i) {
        if (!archive.enterArrayItem(i)) {
            VLX_LOG_WARN("array item %d is missing", i);
            continue;
        }
        // Both variables are fresh for each entry, so one without an id or cost does not inherit
        // those of the entry before.
        std::string velmarId;
        // An entry without a readable cost is charged like a model without an entry.
        float cost = kUnknownModelCost;
        archive.get("velmarId", velmarId);
        archive.get("utilizationPercentage", cost);
        utilizations[velmarId] = cost; // a later entry for the same id wins
        vlx::VelmarLogger::log(kTag, "added %s : %f", velmarId.c_str(), cost);
        // Brings the cursor back to the array, against which the next index is resolved.
        archive.leaveObject();
    }
    archive.leaveObject();
}
