#pragma once

#include <map>
#include <string>
#include <vector>

class IDspUnit;

// One static registration record per model; the database keeps pointers to these and never
// copies or frees them.
struct DspUnitDatabaseEntry {
    std::string name;
    // Creates the model unit with (name, block size, sample rate); the caller owns it.
    IDspUnit* (*create)(std::string name, int blockSize, float sampleRate);
    const char* presetData;
};

// Turns a model id into a new unit. An unknown id, or a factory that fails with a standard
// exception, yields the fallback entry's unit (named after the fallback, not the requested id).
// Filled in the constructors, then only read, on the thread that builds presets.
class DspUnitDatabase {
public:
    DspUnitDatabase();
    explicit DspUnitDatabase(DspUnitDatabaseEntry& fallback);
    virtual ~DspUnitDatabase();

    // The first registration of an id wins.
    virtual void addName(DspUnitDatabaseEntry& entry);
    // A new unit owned by the caller; null only when the id is unknown and there is no fallback.
    virtual IDspUnit* create(std::string modelId, int blockSize, float sampleRate);
    // Null when the id is unknown and there is no fallback.
    virtual const char* getPresetData(std::string modelId);

    bool contains(const std::string& modelId) const;
    // In registration order.
    std::vector<std::string> getNames() const;

protected:
    std::map<std::string, DspUnitDatabaseEntry*> entries;
    std::string defaultName;
    std::vector<std::string> names;
};
