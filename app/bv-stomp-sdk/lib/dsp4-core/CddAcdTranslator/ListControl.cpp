#include "dsp4-core/CddAcdTranslator/ListControl.h"

#include <algorithm>
#include <cstddef>

#include "dsp4-core/CddAcdTranslator/DisplayValueTranslator.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace listcontrol {

namespace {

bool hasEntries(const char* source, const UiElement& uiElement, EmptyList empty) {
    if (!uiElement.displayListItems.empty()) {
        return true;
    }
    if (empty == EmptyList::Logged) {
        VLX_LOG_ERROR_AT(source, "Display list is empty. controlId: %s", uiElement.controlId.c_str());
    }
    return false;
}

Shown found(const char* source, const UiElement& uiElement, int position, const char* foundTag) {
    Shown shown = entryAt(source, uiElement, position);
    if (foundTag != nullptr) {
        vlx::VelmarLogger::log(foundTag, "Ui Element display found. Display: %s, index: %d",
                               shown.displayValue.name32.c_str(), shown.position);
    }
    return shown;
}

} // namespace

Shown entryAt(const char* source, const UiElement& uiElement, int position) {
    const std::size_t size = uiElement.displayListItems.size();
    if (position < 0 || static_cast<std::size_t>(position) >= size) {
        VLX_LOG_ERROR_AT(source, "List index out of bounds. Defaulting to 0. controlId: %s, listIndex: %u, size: %u",
                         uiElement.controlId.c_str(), static_cast<unsigned>(position), static_cast<unsigned>(size));
        position = 0;
    }
    return {uiElement.displayListItems[static_cast<std::size_t>(position)], position};
}

std::optional<Shown> byInt(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter, int value,
                           EmptyList empty, const char* foundTag) {
    if (!hasEntries(source, uiElement, empty)) {
        return std::nullopt;
    }
    return found(source, uiElement, DisplayValueTranslator::indexFromInt(uiElement, acdParameter, value), foundTag);
}

std::optional<Shown> byListItem(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter,
                                const std::string& value, EmptyList empty, const char* foundTag) {
    if (!hasEntries(source, uiElement, empty)) {
        return std::nullopt;
    }
    return found(source, uiElement, DisplayValueTranslator::indexFromListItem(uiElement, acdParameter, value),
                 foundTag);
}

std::optional<Shown> byBool(const char* source, const UiElement& uiElement, bool value, EmptyList empty) {
    if (!hasEntries(source, uiElement, empty)) {
        return std::nullopt;
    }
    int position = value ? 1 : 0;
    if (!uiElement.acdListMap.empty()) {
        const auto& map = uiElement.acdListMap;
        const auto it = std::find(map.begin(), map.end(), position);
        if (it == map.end()) {
            VLX_LOG_WARN_AT(source, "Remapping from wireValue for %s doesn't exist", uiElement.controlId.c_str());
            position = 0;
        } else {
            position = static_cast<int>(it - map.begin());
        }
    }
    return entryAt(source, uiElement, position);
}

std::optional<Shown> byCabId(const char* source, const UiElement& uiElement, const AcdParameter& acdParameter,
                             const std::string& value) {
    if (uiElement.cabIds.empty() || uiElement.displayListItems.empty()) {
        VLX_LOG_ERROR_AT(source, "Display list is empty. controlId: %s", uiElement.controlId.c_str());
        return std::nullopt;
    }
    int position = DisplayValueTranslator::indexFromCabId(uiElement, acdParameter, value);
    if (position < 0 || static_cast<std::size_t>(position) >= uiElement.cabIds.size()) {
        VLX_LOG_ERROR_AT(source, "List index out of bounds. Defaulting to 0. controlId: %s, listIndex: %u, size: %u",
                         uiElement.controlId.c_str(), static_cast<unsigned>(position),
                         static_cast<unsigned>(uiElement.displayListItems.size()));
        position = 0;
    }
    return entryAt(source, uiElement, position);
}

void requireDisplayPosition(const char* source, const UiElement& uiElement, int position, const char* className) {
    if (position < 0 || static_cast<std::size_t>(position) >= uiElement.displayListItems.size()) {
        VLX_LOG_ERROR_AT(source, "List index out of bounds. controlId: %s, listIndex: %d, size: %u",
                         uiElement.controlId.c_str(), position,
                         static_cast<unsigned>(uiElement.displayListItems.size()));
        VLX_THROW_AT(source, "%s can not send display position %d of controlId: %s", className, position,
                     uiElement.controlId.c_str());
    }
}

void refuse(const char* source, const char* className) {
    VLX_LOG_ERROR_AT(source, "%s can not handle this wire value variant. Check CDD/ACD data", className);
}

} // namespace listcontrol
