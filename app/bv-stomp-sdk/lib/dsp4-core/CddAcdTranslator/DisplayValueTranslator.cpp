#include "dsp4-core/CddAcdTranslator/DisplayValueTranslator.h"

#include <algorithm>
#include <cstdint>

#include "dsp4-utility/VelmarLogger.h"

namespace {

template <typename T> int positionOf(const std::vector<T>& list, const T& value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace

int DisplayValueTranslator::indexFromInt(const UiElement& uiElement, const AcdParameter& acdParameter,
                                         const int& value) {
    const float number = static_cast<float>(value);
    // The maximum is needed only for a value not below the minimum.
    if (number < acdParameter.min.value() || number > acdParameter.max.value()) {
        VLX_LOG_ERROR("Bad int sign conversion for control type ");
        return 0;
    }
    if (uiElement.acdListMap.empty()) {
        return value;
    }
    const int position = positionOf(uiElement.acdListMap, static_cast<std::int32_t>(value));
    if (position < 0) {
        VLX_LOG_WARN("Remapping from wireValue for %s doesn't exist", uiElement.controlId.c_str());
        return 0;
    }
    return position;
}

int DisplayValueTranslator::indexFromListItem(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              const std::string& value) {
    const int index = positionOf(acdParameter.listItems, value);
    if (uiElement.acdListMap.empty()) {
        if (index < 0) {
            VLX_LOG_WARN("Can not find matching wire value for: %s", value.c_str());
            return 0;
        }
        return index;
    }
    if (index < 0) {
        VLX_LOG_ERROR("Can not find matching wire value for: %s", value.c_str());
        return 0;
    }
    // An item that no display entry shows (the Spillover switch never offers "PostNoPreKill").
    return std::max(positionOf(uiElement.acdListMap, static_cast<std::int32_t>(index)), 0);
}

int DisplayValueTranslator::indexFromCabId(const UiElement& uiElement, const AcdParameter& acdParameter,
                                           const std::string& value) {
    const int index = positionOf(acdParameter.listItems, value);
    if (index < 0) {
        VLX_LOG_ERROR("Can not find matching wire value for: %s", value.c_str());
        return 0;
    }
    if (uiElement.cabIds.empty()) {
        return index;
    }
    const int position = positionOf(uiElement.cabIds, value);
    if (position < 0) {
        VLX_LOG_WARN("Remapping does not exist for this wire value");
        return 0;
    }
    return position;
}
