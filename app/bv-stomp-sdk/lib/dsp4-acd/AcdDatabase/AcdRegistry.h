#pragma once

#include <string>
#include <vector>

#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/DspUnitSystem/DspUnitDatabase.h"

class IDspUnit;

// The registration record of one model: its id, its factory and preset data (null throughout).
// Records have static storage duration; databases keep their addresses and never copy them.
// It is the unit system's database entry itself, one record type for both databases (the
// fallback unit's entry and the effects-loop units' entries, made in libraries that do not see
// this one, are registered here as they are), so its fields keep the entry's names: `name` is
// the model id, `create` the factory, `presetData` the preset data.
using DspUnitRegistration = DspUnitDatabaseEntry;
// Builds the unit with (name, block size, sample rate); the caller owns it. May throw.
using DspUnitFactory = IDspUnit* (*)(std::string name, int blockSize, float sampleRate);

namespace acd {

// One model of the registry: its table and the record of its class (every model has one).
struct ModelEntry {
    const ModelDefinition& (*definition)();
    const DspUnitRegistration* (*registration)();
};

// Every model table of the program, the fallback unit's included, in ascending byte order of
// the model id.
const std::vector<const ModelDefinition*>& builtInModelDefinitions();
// The table of `modelId`, or null.
const ModelDefinition* findModelDefinition(const std::string& modelId);

// The built-in records, one per model table, each building the model's own class. Complete
// before the first call returns; read-only afterwards, so any thread may use them.
const std::vector<const DspUnitRegistration*>& builtInRegistrations();

// The model descriptor texts of every table, in ascending byte order of the model id, and the
// control description texts of the tables that have one, in the order of the model id without
// its "ACD_" prefix: the lists the control catalogue is built from. NUL-terminated, alive until
// exit.
const std::vector<const char*>& acdDocuments();
const std::vector<const char*>& cddDocuments();

} // namespace acd
