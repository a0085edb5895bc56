#pragma once

#include <string>
#include <vector>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

namespace vlx {

// The built-in model catalogue: compact JSON texts, one model unit each, read by the core
// object's control translator. Descriptors say what a unit's parameters are (ids, kinds,
// ranges, list items); control descriptions say how its controls are shown. Every control
// description has a descriptor of the same model id. The order carries no meaning. The texts
// are made from the model tables on the first call, not when the program starts, and never
// change after; any thread may call.
const std::vector<const char*>& builtInModelDescriptors();
const std::vector<const char*>& builtInControlDescriptions();

// Control descriptions of the reserved split and mix nodes of every preset's signal chain;
// the core object adds them, each with its descriptor, to its translator.
extern const std::string split1Cdd;
extern const std::string split2Cdd;
extern const std::string split3Cdd;
extern const std::string mix1Cdd;
extern const std::string mix2Cdd;
extern const std::string mix3Cdd;

// Adds to `translator` the reserved split and mix nodes and the three FX-loop models, each
// control description with its descriptor.
void addNodeDescriptions(CddAcdTranslator& translator);

// Both lists and the node descriptions, read once per process on the first call (the
// initialisation of a function-local static, which C++ makes thread-safe) and never changed
// after. Any thread may read it.
const CddAcdTranslator& builtInCatalogue();

// The records of builtInCatalogue, read-only, for each connection's translator to share instead
// of parsing the texts again or copying the records; made once per process on the first call.
const CddAcdTranslator::SharedRecords& builtInRecords();

} // namespace vlx
