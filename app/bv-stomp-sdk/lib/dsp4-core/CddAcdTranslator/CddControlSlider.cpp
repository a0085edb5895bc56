/*
 * Converts a float wire value to a slider record and back. getDisplayData passes a float to
 * update, which has continuouscontrol limit, taper and format it; the other alternatives end in an
 * error record. getWireValue starts from the position, so rounding in the text does not reach the
 * wire.
 */
#include "dsp4-core/CddAcdTranslator/CddControlSlider.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ContinuousControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

vlx::SliderDisplayData record(vlx::ContinuousDisplayData data) {
    return {std::move(data.displayValue), data.position, std::move(data.units)};
}

} // namespace

// Under the Tapered rule, if the taper's calc gives 0.1 at position 0.5, a 0 to 100 map shows 10;
// PositionPercentage would show 50.
vlx::SliderDisplayData CddControlSlider::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                float value) {
    return record(continuouscontrol::update(uiElement, acdParameter, value, "CddControlSlider",
                                            continuouscontrol::DisplayRule::Tapered));
}

vlx::SliderDisplayData CddControlSlider::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                        vlx::WireValueVariant wireValue) {
    if (const auto* number = std::get_if<float>(&wireValue)) {
        return update(uiElement, acdParameter, *number);
    }
    // Tested before the error log, since a valueless variant also makes get_if return null.
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    VLX_LOG_ERROR("CddControlSlider can not handle this wire value variant. Check CDD/ACD data");
    return {};
}

vlx::WireValueVariant CddControlSlider::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                     vlx::SliderDisplayData displayData) {
    return WireValueTranslator::fromFloat(uiElement, acdParameter, displayData.position);
}
