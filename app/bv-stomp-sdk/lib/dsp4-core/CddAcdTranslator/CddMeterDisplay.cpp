/*
 * Converts wire values to meter records and back. getDisplayData lets
 * continuouscontrol::dispatchWireValue choose the update overload by the type held, and the
 * overloads wrap the shared conversions with record. getWireValue passes the position, not the
 * text, to WireValueTranslator::fromFloat.
 */
#include "dsp4-core/CddAcdTranslator/CddMeterDisplay.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ContinuousControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

vlx::MeterDisplayData record(vlx::ContinuousDisplayData data) {
    return {std::move(data.displayValue), data.position, std::move(data.units)};
}

} // namespace

// With an override range from 0 down to -60, a value of -15 normalises to 0.25 before the taper's
// inverse. An override with one bound missing is ignored in favour of the parameter's own range.
vlx::MeterDisplayData CddMeterDisplay::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              float value) {
    return record(continuouscontrol::update(uiElement, acdParameter, value, "CddMeterDisplay",
                                            continuouscontrol::DisplayRule::PositionPercentage));
}

// An unknown item is logged and shows entry 0 at position 0; a known item whose index is past the
// display list gives the default record.
vlx::MeterDisplayData CddMeterDisplay::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              const std::string& value) {
    return record(continuouscontrol::updateFromListItem(VLX_SOURCE_PATH, uiElement, acdParameter, value,
                                                        "CddMeterDisplay WireValue not found"));
}

// false gives position 0 and true position 1, as long as the display list has that entry.
vlx::MeterDisplayData CddMeterDisplay::update(const UiElement& uiElement, const AcdParameter&, bool value) {
    return record(continuouscontrol::updateFromBool(VLX_SOURCE_PATH, uiElement, value));
}

vlx::MeterDisplayData CddMeterDisplay::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                      vlx::WireValueVariant wireValue) {
    return continuouscontrol::dispatchWireValue<CddMeterDisplay, vlx::MeterDisplayData>(
        VLX_SOURCE_PATH, uiElement, acdParameter, wireValue, "CddMeterDisplay");
}

vlx::WireValueVariant CddMeterDisplay::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                    vlx::MeterDisplayData displayData) {
    return WireValueTranslator::fromFloat(uiElement, acdParameter, displayData.position);
}
