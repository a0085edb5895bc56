/*
 * Shows a list choice for an int, text or bool wire value, and turns a shown index back into a
 * wire value. getDisplayData picks the listcontrol lookup by the alternative held, and record
 * turns the optional result into display data. Both directions ask isImpedanceSelector, so the
 * control whose text is read as a cabinet id is also sent as one; other controls send the index
 * through fromInt.
 */
#include "dsp4-core/CddAcdTranslator/CddControlMulti.h"

#include <cstddef>
#include <variant>

#include "dsp4-core/CddAcdTranslator/ListControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kClass = "CddControlMulti";

// Decided by the parameter's controlId, not the element's, and by an exact, case-sensitive match.
bool isImpedanceSelector(const AcdParameter& acdParameter) {
    return acdParameter.controlId == "sicid";
}

// A lookup without an entry becomes the default record, not an exception.
vlx::MultiDisplayData record(const std::optional<listcontrol::Shown>& shown) {
    if (!shown) {
        return {};
    }
    return {shown->displayValue, shown->position};
}

} // namespace

vlx::MultiDisplayData CddControlMulti::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                      vlx::WireValueVariant wireValue) {
    using listcontrol::EmptyList;
    if (const auto* number = std::get_if<int>(&wireValue)) {
        return record(listcontrol::byInt(VLX_SOURCE_PATH, uiElement, acdParameter, *number, EmptyList::Silent, kClass));
    }
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        // This concerns text alone: an int or bool for the same control still takes the ordinary
        // list lookups.
        if (isImpedanceSelector(acdParameter)) {
            const auto shown = listcontrol::byCabId(VLX_SOURCE_PATH, uiElement, acdParameter, *text);
            if (shown) {
                vlx::VelmarLogger::log("CddControlCab", "Ui Element display found. Display: %s %s, listIndex: %d",
                                       shown->displayValue.name32.c_str(), shown->displayValue.name8.c_str(),
                                       shown->position);
            }
            return record(shown);
        }
        return record(
            listcontrol::byListItem(VLX_SOURCE_PATH, uiElement, acdParameter, *text, EmptyList::Silent, kClass));
    }
    if (const auto* flag = std::get_if<bool>(&wireValue)) {
        return record(listcontrol::byBool(VLX_SOURCE_PATH, uiElement, *flag, EmptyList::Silent));
    }
    // Has to come before refuse: a valueless variant fails the get_if tests as well and would
    // otherwise be treated like a float.
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    listcontrol::refuse(VLX_SOURCE_PATH, kClass);
    return {};
}

vlx::WireValueVariant CddControlMulti::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                    vlx::MultiDisplayData displayData) {
    const int index = displayData.index;
    // With three ids, index 2 passes, 3 fails the size test and -1 the sign test, which stands
    // first so that a negative index is never cast to a huge unsigned one.
    if (isImpedanceSelector(acdParameter)) {
        // The application builds these records itself: the index must name one of the ids.
        if (index < 0 || static_cast<std::size_t>(index) >= uiElement.cabIds.size()) {
            VLX_LOG_ERROR("List index out of bounds. controlId: %s, listIndex: %d, size: %u",
                          uiElement.controlId.c_str(), index, static_cast<unsigned>(uiElement.cabIds.size()));
            VLX_THROW("%s can not send display position %d of controlId: %s", kClass, index,
                      uiElement.controlId.c_str());
        }
        return WireValueTranslator::fromString(uiElement, acdParameter,
                                               uiElement.cabIds[static_cast<std::size_t>(index)]);
    }
    // Must precede fromInt. Its result is not used, so a bad index can be stopped here only by an
    // exception.
    listcontrol::requireDisplayPosition(VLX_SOURCE_PATH, uiElement, index, kClass);
    return WireValueTranslator::fromInt(uiElement, acdParameter, index);
}
