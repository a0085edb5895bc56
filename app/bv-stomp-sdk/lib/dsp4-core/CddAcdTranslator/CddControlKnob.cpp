#include "dsp4-core/CddAcdTranslator/CddControlKnob.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ContinuousControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

vlx::KnobDisplayData record(vlx::ContinuousDisplayData data) {
    return {std::move(data.displayValue), data.position, std::move(data.units)};
}

} // namespace

vlx::KnobDisplayData CddControlKnob::update(const UiElement& uiElement, const AcdParameter& acdParameter, float value) {
    return record(continuouscontrol::update(uiElement, acdParameter, value, "CddControlKnob",
                                            continuouscontrol::DisplayRule::PositionPercentage));
}

vlx::KnobDisplayData CddControlKnob::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                            const std::string& value) {
    return record(
        continuouscontrol::updateFromListItem(uiElement, acdParameter, value, "CddControlKnob WireValue not found"));
}

vlx::KnobDisplayData CddControlKnob::update(const UiElement& uiElement, const AcdParameter&, bool value) {
    return record(continuouscontrol::updateFromBool(uiElement, value));
}

vlx::KnobDisplayData CddControlKnob::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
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
    VLX_LOG_ERROR("CddControlKnob can not handle this wire value variant. Check CDD/ACD data");
    return {};
}

vlx::WireValueVariant CddControlKnob::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                   vlx::KnobDisplayData displayData) {
    return WireValueTranslator::fromFloat(uiElement, acdParameter, displayData.position);
}
