/*
 * Maps an int, text or bool wire value to a knob position with its display names, and the position
 * back to a wire value. The lookups in listcontrol yield an optional entry, which record repacks.
 * The way back checks the index first and then converts it with WireValueTranslator::fromInt; the
 * names in the record are not read.
 */
#include "dsp4-core/CddAcdTranslator/CddControlMultiPositionKnob.h"

#include <variant>

#include "dsp4-core/CddAcdTranslator/ListControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/SourcePath.h"

namespace {

constexpr const char* kClass = "CddControlMultiPositionKnob";

// An empty optional gives the default record, so a failed lookup reaches the caller as a value.
vlx::MultiPositionKnobDisplayData record(const std::optional<listcontrol::Shown>& shown) {
    if (!shown) {
        return {};
    }
    return {shown->displayValue, shown->position};
}

} // namespace

vlx::MultiPositionKnobDisplayData CddControlMultiPositionKnob::getDisplayData(const UiElement& uiElement,
                                                                              const AcdParameter& acdParameter,
                                                                              vlx::WireValueVariant wireValue) {
    using listcontrol::EmptyList;
    // get_if matches the exact type held, so a bool is never taken for an int here. The three
    // lookups pass EmptyList::Logged, where CddControlMulti passes Silent.
    if (const auto* number = std::get_if<int>(&wireValue)) {
        return record(listcontrol::byInt(VLX_SOURCE_PATH, uiElement, acdParameter, *number, EmptyList::Logged, kClass));
    }
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        return record(
            listcontrol::byListItem(VLX_SOURCE_PATH, uiElement, acdParameter, *text, EmptyList::Logged, kClass));
    }
    if (const auto* flag = std::get_if<bool>(&wireValue)) {
        return record(listcontrol::byBool(VLX_SOURCE_PATH, uiElement, *flag, EmptyList::Logged));
    }
    // Keeps a broken variant apart from a float, the one alternative that goes on to refuse.
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    listcontrol::refuse(VLX_SOURCE_PATH, kClass);
    return {};
}

vlx::WireValueVariant CddControlMultiPositionKnob::getWireValue(const UiElement& uiElement,
                                                                const AcdParameter& acdParameter,
                                                                vlx::MultiPositionKnobDisplayData displayData) {
    // The check stands before the conversion so that an index it rejects by throwing never becomes
    // a wire value.
    listcontrol::requireDisplayPosition(VLX_SOURCE_PATH, uiElement, displayData.index, kClass);
    return WireValueTranslator::fromInt(uiElement, acdParameter, displayData.index);
}
