#include "dsp4-core/CddAcdTranslator/ContinuousControl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <locale>
#include <sstream>

#include "dsp4-math/StandardTaper.h"
#include "dsp4-utility/VelmarLogger.h"

namespace continuouscontrol {

namespace {

// Fixed-point with `precision` decimals, a minus sign for a negative value (-0.0 included), no
// exponent and no digit grouping whatever the program's locale.
std::string formatValue(float value, int precision) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed, std::ios::floatfield);
    text.precision(precision);
    text << value;
    return text.str();
}

vlx::ContinuousDisplayData displayEntry(const UiElement& uiElement, std::size_t index) {
    return {uiElement.displayListItems[index], static_cast<float>(index), ""};
}

} // namespace

vlx::ContinuousDisplayData update(const UiElement& uiElement, const AcdParameter& acdParameter, float value,
                                  const char* tag, DisplayRule rule) {
    const DisplayMap& map = uiElement.displayMap;
    const StandardTaper taper(map.taper.c_str());

    float lo = 0.0f;
    float hi = 0.0f;
    float limited = value;
    if (uiElement.acdMap.min && uiElement.acdMap.max) {
        // The override range may run downward: limit to the interval in either order.
        lo = *uiElement.acdMap.min;
        hi = *uiElement.acdMap.max;
        limited = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    } else {
        lo = acdParameter.min.value();
        hi = acdParameter.max.value();
        if (limited < lo) {
            limited = lo;
        } else if (limited > hi) {
            limited = hi;
        }
    }

    // In double and rounded once, as the way back (WireValueTranslator::fromFloat) scales: a
    // float quotient of float differences lands a float step off often enough that a default
    // shown and taken back would come back changed.
    const float normalised =
        hi == lo ? 0.0f : static_cast<float>((static_cast<double>(limited) - lo) / (static_cast<double>(hi) - lo));
    // Adding +0 turns a -0 (the top of a downward range) into 0, so it shows as "0", not "-0".
    const float position = std::clamp(taper.calcInverse(normalised), 0.0f, 1.0f) + 0.0f;

    float shown = 0.0f;
    if (rule == DisplayRule::PositionPercentage && map.min == 0.0f && map.max == 100.0f) {
        shown = 100.0f * position;
    } else {
        shown = map.min + (map.max - map.min) * taper.calc(position);
    }
    // std::round takes halves away from zero; a negative step rounds like its magnitude.
    const float rounded = map.step == 0.0f ? shown : std::round(shown / map.step) * map.step;

    vlx::VelmarLogger::log(tag, "update called, value = %f, position = %f", static_cast<double>(rounded),
                           static_cast<double>(position));
    return {DisplayNames{formatValue(rounded, map.precision), ""}, position, map.units};
}

vlx::ContinuousDisplayData updateFromListItem(const char* source, const UiElement& uiElement,
                                              const AcdParameter& acdParameter, const std::string& value,
                                              const char* notFoundText) {
    const auto& items = acdParameter.listItems;
    const auto it = std::find(items.begin(), items.end(), value);
    std::size_t index = 0;
    if (it == items.end()) {
        VLX_LOG_ERROR_AT(source, "%s", notFoundText);
    } else {
        index = static_cast<std::size_t>(it - items.begin());
    }
    if (index < uiElement.displayListItems.size()) {
        return displayEntry(uiElement, index);
    }
    VLX_LOG_ERROR_AT(source, "Ui element displayListItems out of range. Populating default Values");
    return {};
}

vlx::ContinuousDisplayData updateFromBool(const char* source, const UiElement& uiElement, bool value) {
    const std::size_t index = value ? 1 : 0;
    if (index < uiElement.displayListItems.size()) {
        return displayEntry(uiElement, index);
    }
    VLX_LOG_ERROR_AT(source, "Ui element displayListItems out of range");
    return {};
}

} // namespace continuouscontrol
