/*
 * Builds units from registered entries, using a map for lookup by id and a separate list to
 * remember the order of registration. A lookup that fails turns to the entry under defaultName,
 * which stays empty unless the database was constructed with a fallback.
 */
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"

#include <exception>
#include <stdexcept>

#include "dsp4-core/DspUnit/IDspUnit.h"
#include "dsp4-utility/VelmarLogger.h"

DspUnitDatabase::DspUnitDatabase() = default;

DspUnitDatabase::DspUnitDatabase(DspUnitDatabaseEntry& fallback) {
    // During construction a virtual call runs this class's addName, not an override in a derived
    // class, so the fallback is registered here whatever a subclass does.
    addName(fallback);
    defaultName = fallback.name;
}

DspUnitDatabase::~DspUnitDatabase() = default;

void DspUnitDatabase::addName(DspUnitDatabaseEntry& entry) {
    if (entries.count(entry.name) != 0) {
        return;
    }
    entries[entry.name] = &entry;
    names.push_back(entry.name);
}

IDspUnit* DspUnitDatabase::create(std::string modelId, int blockSize, float sampleRate) {
    try {
        DspUnitDatabaseEntry* entry = entries.at(modelId);
        return entry->create(modelId, blockSize, sampleRate);
    } catch (const std::exception&) {
        // Unknown id or a failing factory: fall through to the fallback unit.
    }
    const auto fallback = entries.find(defaultName);
    if (defaultName.empty() || fallback == entries.end()) {
        VLX_LOG_WARN("can't find %s in database", modelId.c_str());
        return nullptr;
    }
    // This call is outside the try block, so an exception from the fallback's own factory reaches
    // the caller.
    IDspUnit* unit = fallback->second->create(defaultName, blockSize, sampleRate);
    VLX_LOG_WARN("can't find %s in database", modelId.c_str());
    return unit;
}

const char* DspUnitDatabase::getPresetData(std::string modelId) {
    const auto it = entries.find(modelId);
    if (it != entries.end()) {
        return it->second->presetData;
    }
    VLX_LOG_WARN("can't find %s in database", modelId.c_str());
    const auto fallback = entries.find(defaultName);
    return fallback == entries.end() ? nullptr : fallback->second->presetData;
}

bool DspUnitDatabase::contains(const std::string& modelId) const {
    return entries.count(modelId) != 0;
}

std::vector<std::string> DspUnitDatabase::getNames() const {
    return names;
}
