/*
 * Converts between the SDK's template values and the screens' enum through one shared table, built
 * on first use. Both directions throw on a value that is not in the table.
 */
#include "Core/SignalPathTemplate.h"

#include <map>
#include <stdexcept>

namespace {

// Both sides number the templates alike; the table keeps the pairing explicit.
const std::map<vlx::TemplateType, SignalPathTemplate::Type>& templatePairs() {
    static const std::map<vlx::TemplateType, SignalPathTemplate::Type> pairs = [] {
        std::map<vlx::TemplateType, SignalPathTemplate::Type> table;
        // The bound is the enum's last entry, MicSplit, so the table covers 0 to 11. An entry
        // added after it would stay unmapped until this bound moves.
        for (int number = 0; number <= static_cast<int>(SignalPathTemplate::Type::MicSplit); ++number) {
            table.emplace(static_cast<vlx::TemplateType>(number), static_cast<SignalPathTemplate::Type>(number));
        }
        return table;
    }();
    return pairs;
}

} // namespace

SignalPathTemplate::Type fromSdkTemplateType(vlx::TemplateType type) {
    const auto found = templatePairs().find(type);
    if (found == templatePairs().end()) {
        throw std::out_of_range("invalid map<K, T> key");
    }
    return found->second;
}

vlx::TemplateType toSdkTemplateType(SignalPathTemplate::Type type) {
    // The table is keyed by the SDK value, so this direction searches it entry by entry.
    for (const auto& [sdkType, screenType] : templatePairs()) {
        if (screenType == type) {
            return sdkType;
        }
    }
    throw std::runtime_error("Cannot match signal path template to template type");
}
