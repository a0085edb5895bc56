/*
 * Converts wire values to knob records and back. getDisplayData goes through
 * continuouscontrol::dispatchWireValue, which calls back into the update overload for the type
 * held; the overloads leave the arithmetic and lookups to continuouscontrol and repack the result
 * with record. On the way back the position alone counts, so changed display text has no effect.
 */
#include "dsp4-core/CddAcdTranslator/CddControlKnob.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ContinuousControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

vlx::KnobDisplayData record(vlx::ContinuousDisplayData data) {
    return {std::move(data.displayValue), data.position, std::move(data.units)};
}

} // namespace

// On a 0 to 100 map with step 0.5, position 0.253 gives 25.3, which rounds to 51 steps and shows
// 25.5; the record's position stays 0.253.
vlx::KnobDisplayData CddControlKnob::update(const UiElement& uiElement, const AcdParameter& acdParameter, float value) {
    return record(continuouscontrol::update(uiElement, acdParameter, value, "CddControlKnob",
                                            continuouscontrol::DisplayRule::PositionPercentage));
}

// The position is the display entry's index, not a fraction: the third list item gives 2.0.
vlx::KnobDisplayData CddControlKnob::update(const UiElement& uiElement, const AcdParameter& acdParameter,
                                            const std::string& value) {
    return record(continuouscontrol::updateFromListItem(VLX_SOURCE_PATH, uiElement, acdParameter, value,
                                                        "CddControlKnob WireValue not found"));
}

// true needs a second display entry and does not fall back to entry 0. A string literal passed to
// update would land here, since pointer to bool ranks above a conversion to std::string.
vlx::KnobDisplayData CddControlKnob::update(const UiElement& uiElement, const AcdParameter&, bool value) {
    return record(continuouscontrol::updateFromBool(VLX_SOURCE_PATH, uiElement, value));
}

vlx::KnobDisplayData CddControlKnob::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                    vlx::WireValueVariant wireValue) {
    return continuouscontrol::dispatchWireValue<CddControlKnob, vlx::KnobDisplayData>(
        VLX_SOURCE_PATH, uiElement, acdParameter, wireValue, "CddControlKnob");
}

vlx::WireValueVariant CddControlKnob::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                   vlx::KnobDisplayData displayData) {
    return WireValueTranslator::fromFloat(uiElement, acdParameter, displayData.position);
}
