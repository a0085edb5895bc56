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

// The records those lists read as, with the node descriptions, made once per process on the
// first call straight from the model tables (the texts are not made for it), read-only: each
// connection's translator shares them instead of copying them. The initialisation of a
// function-local static, which C++ makes thread-safe; any thread may read them.
const CddAcdTranslator::SharedRecords& builtInRecords();

// A translator over builtInRecords, never changed after its first call. Any thread may read it.
const CddAcdTranslator& builtInCatalogue();

} // namespace vlx
