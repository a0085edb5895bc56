#include "dsp4-core/CddAcdTranslator/CddMeterDisplay.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ContinuousControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

vlx::MeterDisplayData record(vlx::ContinuousDisplayData data) {
    return {std::move(data.displayValue), data.position, std::move(data.units)};
}

} // namespace

vlx::MeterDisplayData CddMeterDisplay::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              float value) {
    return record(continuouscontrol::update(uiElement, acdParameter, value, "CddMeterDisplay",
                                            continuouscontrol::DisplayRule::PositionPercentage));
}

vlx::MeterDisplayData CddMeterDisplay::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                              const std::string& value) {
    return record(
        continuouscontrol::updateFromListItem(uiElement, acdParameter, value, "CddMeterDisplay WireValue not found"));
}

vlx::MeterDisplayData CddMeterDisplay::update(const UiElement& uiElement, const AcdParameter&, bool value) {
    return record(continuouscontrol::updateFromBool(uiElement, value));
}

vlx::MeterDisplayData CddMeterDisplay::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                      vlx::WireValueVariant wireValue) {
    if (const auto* number = std::get_if<float>(&wireValue)) {
        return update(uiElement, acdParameter, *number);
    }
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        return update(uiElement, acdParameter, *text);
    }
    if (const auto* flag = std::get_if<bool>(&wireValue)) {
        return update(uiElement, acdParameter, *flag);
    }
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    VLX_LOG_ERROR("CddMeterDisplay can not handle this wire value variant. Check CDD/ACD data");
    return {};
}

vlx::WireValueVariant CddMeterDisplay::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                    vlx::MeterDisplayData displayData) {
    return WireValueTranslator::fromFloat(uiElement, acdParameter, displayData.position);
}
