/*
 * Turns a cabinet id from the wire into the name and id to show, and such a record back into a
 * wire value. Inbound text goes through listcontrol::byCabId, whose position then picks the id out
 * of cabIds. Outbound, the id alone goes to WireValueTranslator::fromString.
 */
#include "dsp4-core/CddAcdTranslator/CddControlCab.h"

#include <cstddef>
#include <variant>

#include "dsp4-core/CddAcdTranslator/ListControl.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

vlx::CabDisplayData CddControlCab::getDisplayData(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                  vlx::WireValueVariant wireValue) {
    if (const auto* text = std::get_if<std::string>(&wireValue)) {
        const auto shown = listcontrol::byCabId(VLX_SOURCE_PATH, uiElement, acdParameter, *text);
        if (!shown) {
            return {};
        }
        // The id is read from cabIds at the shown position, not copied from the received text, so
        // after a fallback to entry 0 name and id stay a pair.
        vlx::CabDisplayData data{shown->displayValue, uiElement.cabIds[static_cast<std::size_t>(shown->position)]};
        vlx::VelmarLogger::log("CddControlCab", "Ui Element display found. Display: %s %s, CabId: %s",
                               data.displayValue.name32.c_str(), data.displayValue.name8.c_str(), data.cabId.c_str());
        return data;
    }
    // get_if gives null for a valueless variant too; without this test it would pass for a refused
    // alternative.
    if (wireValue.valueless_by_exception()) {
        throw std::bad_variant_access();
    }
    listcontrol::refuse(VLX_SOURCE_PATH, "CddControlCab");
    return {};
}

vlx::WireValueVariant CddControlCab::getWireValue(const UiElement& uiElement, const AcdParameter& acdParameter,
                                                  vlx::CabDisplayData displayData) {
    return WireValueTranslator::fromString(uiElement, acdParameter, displayData.cabId);
}
