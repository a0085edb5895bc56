#pragma once

#include <map>
#include <set>
#include <string>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"

// The model database: turns a model id into a new model unit through the factory registered
// under it, and into the fallback unit "RUVO_Unknown" when the id is not registered or its
// factory fails, so a request for a unit always yields one.
//
// The constructor registers every built-in record; the owner may add more with addFactory
// before the first create. Afterwards it is only read: no lock, used from the thread that
// builds the preset. Ids are compared byte for byte, case-sensitively. The base's own map, ids
// and fallback stay empty.
class AcdDspUnitDatabase : public DspUnitDatabase {
public:
    AcdDspUnitDatabase();
    ~AcdDspUnitDatabase() override;

    AcdDspUnitDatabase(const AcdDspUnitDatabase&) = delete;
    AcdDspUnitDatabase& operator=(const AcdDspUnitDatabase&) = delete;

    // The first record offered for an id keeps it; a later one is ignored. The record must
    // outlive the database: only its address is kept.
    void addFactory(const DspUnitRegistration& registration);

    // A new unit named by its model id, owned by the caller; never null. Logs two Warn records
    // when it falls back. An exception outside the std::exception family passes through, and so
    // does one of the fallback unit's own construction.
    IDspUnit* create(std::string modelId, int blockSize, float sampleRate) override;
    // Deprecated: logs an Error record and returns an empty text.
    const char* getPresetData(std::string modelId) override;

    // Ascending byte order.
    std::set<std::string> getModelIds() const;

private:
    std::map<std::string, const DspUnitRegistration*> factories;
    std::set<std::string> modelIds;
};
