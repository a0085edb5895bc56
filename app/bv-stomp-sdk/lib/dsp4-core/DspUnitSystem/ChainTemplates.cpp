#include "dsp4-core/DspUnitSystem/ChainTemplates.h"

#include <nlohmann/json.hpp>

namespace vlx {

const std::map<std::string, nlohmann::ordered_json>& chainTemplateDocuments() {
    // Built-in text compacted at build time, not outside input, so the plain parser suffices;
    // a malformed template throws on first use and fails the template tests.
    static const std::map<std::string, nlohmann::ordered_json> documents = [] {
        std::map<std::string, nlohmann::ordered_json> parsed;
        for (const auto& entry : signalChainTemplates) {
            parsed.emplace(entry.first, nlohmann::ordered_json::parse(entry.second));
        }
        return parsed;
    }();
    return documents;
}

} // namespace vlx
