/*
 * Translates chain templates to and from their text names through one table, where a name's
 * position is its enumerator's number.
 */
#include "source/Shared/CurrentPresetStructs.h"

#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

namespace {
// Must stay in TemplateType order: index 6 is gtrMicParallel, for example.
constexpr std::array<const char*, 12> kTemplateNames{
    "gtrSeries",      "gtrParallel1", "gtrParallel2", "gtrMicSeries", "micSeries", "micParallel1",
    "gtrMicParallel", "gtrMicMix",    "gtrMicMix2",   "gtrMicMix3",   "gtrSplit",  "micSplit",
};

} // namespace

std::string templateTypeToString(TemplateType type) {
    const auto index = static_cast<int32_t>(type);
    // A cast can put any number in the enum, so -1 or 12 must stop here before indexing.
    if (index < 0 || index >= static_cast<int32_t>(kTemplateNames.size())) {
        VLX_LOG_ERROR("Unknown template type.");
        return "";
    }
    return kTemplateNames[static_cast<std::size_t>(index)];
}

TemplateType templateTypeFromString(const std::string& text) {
    for (std::size_t i = 0; i < kTemplateNames.size(); ++i) {
        if (text == kTemplateNames[i]) {
            return static_cast<TemplateType>(i);
        }
    }
    VLX_LOG_ERROR("Unknown TemplateType");
    // The result alone does not tell this fallback from a matched "gtrSeries".
    return TemplateType::gtrSeries;
}

} // namespace vlx
