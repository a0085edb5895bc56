#include "dsp4-core/DspUnitSystem/ChainTemplates.h"

#include <nlohmann/json.hpp>

namespace vlx {

std::map<std::string, nlohmann::ordered_json> parseChainTemplates() {
    // Built-in text compacted at build time, not outside input, so the plain parser suffices;
    // a malformed template throws when a host is built and fails the template tests.
    std::map<std::string, nlohmann::ordered_json> parsed;
    for (const auto& entry : signalChainTemplates) {
        parsed.emplace(entry.first, nlohmann::ordered_json::parse(entry.second));
    }
    return parsed;
}

} // namespace vlx
