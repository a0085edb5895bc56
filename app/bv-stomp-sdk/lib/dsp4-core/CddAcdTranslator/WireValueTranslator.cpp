#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/StandardTaper.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// The exception texts, one per direction of entry; the log record before each names the fault.
constexpr const char* kCantSetString = "Cant set string for controlType";
constexpr const char* kCantSetBool = "Cant set bool for controlType";

int positionOf(const std::vector<std::string>& list, const std::string& value) {
    const auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool isPositionOf(std::size_t size, int position) {
    return position >= 0 && static_cast<std::size_t>(position) < size;
}

// The display position whose name32 is `value`; an unknown name is a failure, never entry 0.
int displayPosition(const UiElement& uiElement, const std::string& value) {
    for (std::size_t i = 0; i < uiElement.displayListItems.size(); ++i) {
        if (uiElement.displayListItems[i].name32 == value) {
            return static_cast<int>(i);
        }
    }
    VLX_LOG_WARN("Can not find matching control ID to display Value");
    VLX_THROW("%s", kCantSetString);
}

// A continuous or discrete value goes to the device only inside the parameter's range.
bool inRange(const AcdParameter& acdParameter, float value) {
    return acdParameter.min && acdParameter.max && !(value < *acdParameter.min) && !(value > *acdParameter.max);
}

// The descriptor-side value of display position `position` through acdListMap; false when the
// map has no such entry (the caller then throws).
bool mapPosition(const UiElement& uiElement, int position, int& mapped) {
    if (!isPositionOf(uiElement.acdListMap.size(), position)) {
        VLX_LOG_ERROR("acdListMap index is out of range.");
        return false;
    }
    mapped = uiElement.acdListMap[static_cast<std::size_t>(position)];
    return true;
}

} // namespace

std::string WireValueTranslator::findCabId(const UiElement& uiElement, const AcdParameter&, const std::string& value) {
    if (positionOf(uiElement.cabIds, value) < 0) {
        VLX_LOG_WARN("Can not find matching control ID to display Value");
        VLX_THROW("%s", kCantSetString);
    }
    return value;
}

int WireValueTranslator::findListIndex(const UiElement& uiElement, const AcdParameter& acdParameter,
                                       const std::string& value) {
    const int position = displayPosition(uiElement, value);
    if (uiElement.acdListMap.empty()) {
        vlx::VelmarLogger::log("CddControlMulti", " WireValue found. DisplayValue: %s, index: %d", value.c_str(),
                               position);
        return position;
    }
    int mapped = 0;
    if (!mapPosition(uiElement, position, mapped)) {
        VLX_THROW("%s", kCantSetString);
    }
    if (!isPositionOf(acdParameter.listItems.size(), mapped)) {
        VLX_LOG_ERROR("acdListMap contains invalid element value. Check CDD data.");
        VLX_THROW("%s", kCantSetString);
    }
    return mapped;
}

vlx::WireValueVariant WireValueTranslator::fromString(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                      const std::string& value) {
    const std::string& type = acdParameter.controlType;
    if (type == "list") {
        if (!uiElement.cabIds.empty()) {
            return findCabId(uiElement, acdParameter, value);
        }
        const int index = findListIndex(uiElement, acdParameter, value);
        if (!isPositionOf(acdParameter.listItems.size(), index)) {
            VLX_LOG_ERROR("listItems index is out of range.");
            VLX_THROW("%s", kCantSetString);
        }
        return acdParameter.listItems[static_cast<std::size_t>(index)];
    }
    if (type == "bool") {
        const int position = displayPosition(uiElement, value);
        if (uiElement.acdListMap.empty()) {
            return position != 0;
        }
        int mapped = 0;
        if (!mapPosition(uiElement, position, mapped)) {
            VLX_THROW("%s", kCantSetString);
        }
        if (mapped != 0 && mapped != 1) {
            VLX_LOG_ERROR("acdListMap contains invalid element value. Check CDD data.");
            VLX_THROW("%s", kCantSetString);
        }
        return mapped != 0;
    }
    if (type == "discrete" || type == "continuous") {
        int number = displayPosition(uiElement, value);
        if (!uiElement.acdListMap.empty() && !mapPosition(uiElement, number, number)) {
            VLX_THROW("%s", kCantSetString);
        }
        if (!inRange(acdParameter, static_cast<float>(number))) {
            VLX_LOG_ERROR("acdListMap contains invalid element value. Check CDD data.");
            VLX_THROW("%s", kCantSetString);
        }
        if (type == "discrete") {
            return number;
        }
        return static_cast<float>(number);
    }
    VLX_THROW("%s", kCantSetString);
}

vlx::WireValueVariant WireValueTranslator::fromInt(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                   int value) {
    const std::string& type = acdParameter.controlType;
    if (type == "bool") {
        // A switch has two positions; a non-empty map turns it round.
        if (value == 0 || value == 1) {
            return uiElement.acdListMap.empty() ? value != 0 : value == 0;
        }
        VLX_LOG_ERROR("Invalid wireValue: %d.", value);
    } else if (type == "list") {
        int index = value;
        if (uiElement.acdListMap.empty() || mapPosition(uiElement, value, index)) {
            if (isPositionOf(acdParameter.listItems.size(), index)) {
                return acdParameter.listItems[static_cast<std::size_t>(index)];
            }
            if (uiElement.acdListMap.empty()) {
                VLX_LOG_ERROR("Invalid wireValue: %d.", value);
            } else {
                VLX_LOG_ERROR("acdListMap contains invalid int value. Check CDD data.");
            }
        }
    } else if (type == "discrete") {
        int number = value;
        if (uiElement.acdListMap.empty() || mapPosition(uiElement, value, number)) {
            if (inRange(acdParameter, static_cast<float>(number))) {
                return number;
            }
            VLX_LOG_ERROR("acdListMap contains invalid value. Check CDD data.");
        }
    }
    VLX_THROW("Cant set int for controlType: %s", type.c_str());
}

vlx::WireValueVariant WireValueTranslator::fromFloat(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                     float value) {
    const std::string& type = acdParameter.controlType;
    if (std::isnan(value)) {
        // A NaN position has no value on any control; it must never reach the device.
        VLX_LOG_ERROR("NaN position for controlId: %s", acdParameter.controlId.c_str());
    } else if (type == "continuous") {
        const float position = std::clamp(value, 0.0f, 1.0f);
        const StandardTaper taper(uiElement.displayMap.taper.c_str());
        float lo = 0.0f;
        float hi = 0.0f;
        if (uiElement.acdMap.min && uiElement.acdMap.max) {
            lo = *uiElement.acdMap.min;
            hi = *uiElement.acdMap.max;
        } else if (acdParameter.min && acdParameter.max) {
            lo = *acdParameter.min;
            hi = *acdParameter.max;
        } else {
            VLX_LOG_ERROR("No range for controlId: %s", acdParameter.controlId.c_str());
            VLX_THROW("Cant set float for controlType: %s, controlId: %s", type.c_str(),
                      acdParameter.controlId.c_str());
        }
        // Scaled in double and rounded once: in float, the product and the sum each round, and a
        // range whose low end is no float (0.001 s) gives a value a float step off the one whose
        // position was shown (a step time of 1 s on a 1 ms to 3 s knob came back as 1.0000001).
        return static_cast<float>(static_cast<double>(taper.calc(position)) * (static_cast<double>(hi) - lo) + lo);
    } else if (type == "bool") {
        return value != 0.0f;
    } else if (type == "list") {
        // Truncation toward zero: -0.5 is still the first item, -1 is none.
        const auto count = static_cast<float>(acdParameter.listItems.size());
        if (value > -1.0f && value < count) {
            return acdParameter.listItems[static_cast<std::size_t>(value)];
        }
        VLX_LOG_WARN("float out of range for list control type");
    }
    VLX_THROW("Cant set float for controlType: %s, controlId: %s", type.c_str(), acdParameter.controlId.c_str());
}

vlx::WireValueVariant WireValueTranslator::fromBool(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                    bool value) {
    const std::string& type = acdParameter.controlType;
    const int position = value ? 1 : 0;
    if (type == "bool") {
        return value != !uiElement.acdListMap.empty();
    }
    if (type == "continuous" && uiElement.acdListMap.empty()) {
        if (acdParameter.min && acdParameter.max) {
            return value ? *acdParameter.max : *acdParameter.min;
        }
        VLX_LOG_ERROR("No range for controlId: %s", acdParameter.controlId.c_str());
    } else if (type == "continuous" || type == "discrete") {
        int number = position;
        if (uiElement.acdListMap.empty() || mapPosition(uiElement, position, number)) {
            if (inRange(acdParameter, static_cast<float>(number))) {
                if (type == "discrete") {
                    return number;
                }
                return static_cast<float>(number);
            }
            VLX_LOG_ERROR("acdListMap contains invalid int value. Check CDD data.");
        }
    } else if (type == "list") {
        int index = position;
        if (uiElement.acdListMap.empty() || mapPosition(uiElement, position, index)) {
            if (isPositionOf(acdParameter.listItems.size(), index)) {
                return acdParameter.listItems[static_cast<std::size_t>(index)];
            }
            VLX_LOG_ERROR("acdListMap contains invalid int value. Check CDD data.");
        }
    }
    VLX_THROW("%s", kCantSetBool);
}
