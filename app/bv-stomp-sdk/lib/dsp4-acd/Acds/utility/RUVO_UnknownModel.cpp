/*
 * Builds the fallback unit's model definition on the first call and shares it read-only.
 */
#include "dsp4-acd/Acds/utility/RUVO_UnknownModel.h"

namespace acd {

const ModelDefinition& ruvoUnknownDefinition() {
    // Concurrent first callers wait for this single build.
    static const ModelDefinition model = [] {
        // Fields not assigned below keep their ModelDefinition defaults.
        ModelDefinition unknown;
        unknown.modelId = "RUVO_Unknown";
        unknown.algoName = "Empty";
        unknown.algoCategory = "utility";
        unknown.acdCategory = "";
        unknown.tapTempoParam3.reset();
        unknown.algoRootFolder = "Unknown";
        unknown.displayNames = DisplayNames{"Unknown", "Unknown"};
        return unknown;
    }();
    return model;
}

} // namespace acd
