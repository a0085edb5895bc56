// Lookups of the control catalogue and the conversions of one control's value.

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <mutex>
#include <variant>

#include "dsp4-core/CddAcdTranslator/CddControlCab.h"
#include "dsp4-core/CddAcdTranslator/CddControlKnob.h"
#include "dsp4-core/CddAcdTranslator/CddControlMulti.h"
#include "dsp4-core/CddAcdTranslator/CddControlMultiPositionKnob.h"
#include "dsp4-core/CddAcdTranslator/CddControlSlider.h"
#include "dsp4-core/CddAcdTranslator/CddControlThreePositionToggle.h"
#include "dsp4-core/CddAcdTranslator/CddControlTwoPositionToggle.h"
#include "dsp4-core/CddAcdTranslator/CddMeterDisplay.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "CddAcdTranslator";

// ---- Display types ------------------------------------------------------------------------

using ToDisplay = vlx::DisplayDataVariant (*)(const UiElement&, const AcdParameter&, vlx::WireValueVariant);

// Gives the static getDisplayData of each control class the one signature ToDisplay, so that their
// addresses can stand side by side in the table below; a new control class needs a getDisplayData
// callable with these three arguments to join it.
template <typename Control>
vlx::DisplayDataVariant toDisplay(const UiElement& uiElement, const AcdParameter& acdParameter,
                                  vlx::WireValueVariant wireValue) {
    return Control::getDisplayData(uiElement, acdParameter, std::move(wireValue));
}

// Display type to control class; the first equal type wins.
struct DisplayType {
    // Compared as exact text with the display type of the UI element, so "Knob" would not find the
    // entry "knob".
    const char* name;
    ToDisplay toDisplay;
};

// Serves the direction from wire value to display data only. A display type without an entry here
// makes getParameterDisplayValue and getParameterControlData throw and leaves the display value of
// getParameterWireAndDisplayValue empty. The way back does not consult the table, so a new type
// also needs an overload in ToWire.
const DisplayType kDisplayTypes[] = {
    {"knob", &toDisplay<CddControlKnob>},
    {"2PositionToggle", &toDisplay<CddControlTwoPositionToggle>},
    {"3PositionToggle", &toDisplay<CddControlThreePositionToggle>},
    {"multi", &toDisplay<CddControlMulti>},
    {"multiPositionKnob", &toDisplay<CddControlMultiPositionKnob>},
    {"slider", &toDisplay<CddControlSlider>},
    {"cab", &toDisplay<CddControlCab>},
    {"meter", &toDisplay<CddMeterDisplay>},
};

// The alternative of the display data chooses the control class for the way back.
struct ToWire {
    // Both members are references, so the visitor must be used up while the records live:
    // getParameterWireValue points them at its own copy, getParameterWireAndDisplayValue at the
    // stored records under its lock.
    const UiElement& uiElement;
    const AcdParameter& acdParameter;

    vlx::WireValueVariant operator()(vlx::KnobDisplayData data) const {
        // NaN compares false with every bound, so a later range clamp would let it through; it is
        // replaced before the control class sees it. Infinities are not caught here and go on as
        // they are.
        if (std::isnan(data.position)) {
            data.position = 0.0f;
        }
        return CddControlKnob::getWireValue(uiElement, acdParameter, std::move(data));
    }
    vlx::WireValueVariant operator()(vlx::SliderDisplayData data) const {
        if (std::isnan(data.position)) {
            data.position = 0.0f;
        }
        return CddControlSlider::getWireValue(uiElement, acdParameter, std::move(data));
    }
    // Unlike the knob and slider overloads, this one hands the data on as it came, without a check
    // for NaN.
    vlx::WireValueVariant operator()(vlx::MeterDisplayData data) const {
        return CddMeterDisplay::getWireValue(uiElement, acdParameter, std::move(data));
    }
    vlx::WireValueVariant operator()(vlx::MultiDisplayData data) const {
        return CddControlMulti::getWireValue(uiElement, acdParameter, std::move(data));
    }
    vlx::WireValueVariant operator()(vlx::MultiPositionKnobDisplayData data) const {
        return CddControlMultiPositionKnob::getWireValue(uiElement, acdParameter, std::move(data));
    }
    vlx::WireValueVariant operator()(vlx::TwoPositionSwitchDisplayData data) const {
        return CddControlTwoPositionToggle::getWireValue(uiElement, acdParameter, std::move(data));
    }
    vlx::WireValueVariant operator()(vlx::ThreePositionSwitchDisplayData data) const {
        return CddControlThreePositionToggle::getWireValue(uiElement, acdParameter, std::move(data));
    }
    vlx::WireValueVariant operator()(vlx::CabDisplayData data) const {
        return CddControlCab::getWireValue(uiElement, acdParameter, std::move(data));
    }
};

// Takes the three numbers from the element's display map, so the range sent out with control data
// and the range in which stepContinuous moves have the same source.
DisplayRange displayRangeOf(const UiElement& uiElement) {
    return {uiElement.displayMap.min, uiElement.displayMap.max, uiElement.displayMap.step};
}

// Display data with the control's static description, all from one lookup of the control.
struct ToControlData {
    // A reference to the caller's element; getParameterControlData keeps its copy alive until the
    // visit has returned.
    const UiElement& uiElement;

    // Continuous controls (knob, slider, meter) are described by their display range, the list
    // controls by their entries and the cab by its ids. std::visit needs an overload for every
    // alternative of the display data, so a new alternative does not compile until it has one here
    // and in ToWire.
    vlx::ControlDataVariant operator()(vlx::KnobDisplayData data) const {
        return vlx::KnobControlData{displayRangeOf(uiElement), std::move(data), uiElement.displayNames};
    }
    // The list travels inside the control data, and Stepper later takes the bounds of this
    // control's index from that list rather than from the catalogue.
    vlx::ControlDataVariant operator()(vlx::MultiDisplayData data) const {
        return vlx::MultiControlData{uiElement.displayListItems, std::move(data), uiElement.displayNames};
    }
    vlx::ControlDataVariant operator()(vlx::MultiPositionKnobDisplayData data) const {
        return vlx::MultiPositionKnobControlData{uiElement.displayListItems, std::move(data), uiElement.displayNames};
    }
    vlx::ControlDataVariant operator()(vlx::TwoPositionSwitchDisplayData data) const {
        return vlx::TwoPositionSwitchControlData{uiElement.displayListItems, std::move(data), uiElement.displayNames};
    }
    vlx::ControlDataVariant operator()(vlx::ThreePositionSwitchDisplayData data) const {
        return vlx::ThreePositionSwitchControlData{uiElement.displayListItems, std::move(data), uiElement.displayNames};
    }
    vlx::ControlDataVariant operator()(vlx::SliderDisplayData data) const {
        return vlx::SliderControlData{displayRangeOf(uiElement), std::move(data), uiElement.displayNames};
    }
    vlx::ControlDataVariant operator()(vlx::CabDisplayData data) const {
        return vlx::CabControlData{uiElement.cabIds, std::move(data), uiElement.displayNames};
    }
    vlx::ControlDataVariant operator()(vlx::MeterDisplayData data) const {
        return vlx::MeterControlData{displayRangeOf(uiElement), std::move(data), uiElement.displayNames};
    }
};

// ---- Stepping -------------------------------------------------------------------------------

int clampIndex(int index, int steps, std::size_t count) {
    // The sum is formed in long long because index + steps could overflow an int for extreme step
    // counts. With index 2, steps 5 and 4 entries the sum 7 is held at 3; with steps -5 the sum -3
    // is held at 0. The count must not be 0: the upper bound would be -1, below the lower one,
    // which std::clamp does not allow. Callers therefore test for an empty list first.
    const long long moved = static_cast<long long>(index) + steps;
    return static_cast<int>(std::clamp<long long>(moved, 0, static_cast<long long>(count) - 1));
}

// A continuous position moved by whole display steps and held within the display range; a
// range of equal ends has only position 0.
template <typename Record> Record stepContinuous(const UiElement& uiElement, const Record& current, int steps) {
    // Only the position comes from the current data; range, step and units are read from the
    // catalogue's element.
    const DisplayMap& map = uiElement.displayMap;
    const float lo = map.min;
    const float hi = map.max;
    // The position is a fraction of the range, whereas the step is in display units, so the move
    // is made in display units and turned back into a fraction afterwards. With range 0 to 10,
    // step 0.5, position 0.5 and 3 steps: 5 + 1.5 = 6.5, which becomes position 0.65.
    float value = lo + current.position * (hi - lo) + static_cast<float>(steps) * map.step;
    // The ends are sorted first because a display map may run downwards and std::clamp needs its
    // lower bound first. With min 10, max 0, step 0.5 and position 0.2, one step up goes from 8 to
    // 8.5, and the position falls to (8.5 - 10) / (0 - 10) = 0.15.
    value = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
    // The test for equal ends also keeps the division from being 0 / 0, which would make the
    // position NaN.
    const float position = hi == lo ? 0.0f : (value - lo) / (hi - lo);
    return Record{DisplayNames{"", ""}, position, map.units};
}

// Visits the control data, whose alternative decides how a step is taken: continuous controls move
// along their range, list controls along their indexes, cabs along their ids. Each overload
// returns new display data and leaves the control data untouched.
struct Stepper {
    const UiElement& uiElement;
    // Signed: positive counts move towards the maximum or the end of the list, negative ones the
    // other way.
    int steps;

    vlx::DisplayDataVariant operator()(const vlx::KnobControlData& data) const {
        return stepContinuous(uiElement, data.displayData, steps);
    }
    vlx::DisplayDataVariant operator()(const vlx::SliderControlData& data) const {
        return stepContinuous(uiElement, data.displayData, steps);
    }
    // A meter has nothing to step, so its display data comes back unchanged for any step count.
    vlx::DisplayDataVariant operator()(const vlx::MeterControlData& data) const { return data.displayData; }
    // A list without entries has nowhere to go: the display data stays as it is.
    vlx::DisplayDataVariant operator()(const vlx::MultiControlData& data) const {
        // This test must come before clampIndex, which has no valid index to give for a count of
        // 0.
        if (data.displayListItems.empty()) {
            return data.displayData;
        }
        return vlx::MultiDisplayData{{"", ""}, clampIndex(data.displayData.index, steps, data.displayListItems.size())};
    }
    vlx::DisplayDataVariant operator()(const vlx::MultiPositionKnobControlData& data) const {
        if (data.displayListItems.empty()) {
            return data.displayData;
        }
        return vlx::MultiPositionKnobDisplayData{
            {"", ""}, clampIndex(data.displayData.index, steps, data.displayListItems.size())};
    }
    vlx::DisplayDataVariant operator()(const vlx::ThreePositionSwitchControlData& data) const {
        // The bounds come from the catalogue's element here, not from the list in the control data
        // as for the two list controls above.
        if (uiElement.displayListItems.empty()) {
            return data.displayData;
        }
        return vlx::ThreePositionSwitchDisplayData{
            {"", ""}, clampIndex(data.displayData.position, steps, uiElement.displayListItems.size())};
    }
    vlx::DisplayDataVariant operator()(const vlx::TwoPositionSwitchControlData&) const {
        // The sign of the step count alone decides and the current position is not read: 3 steps
        // give true, and 1 step from a switch that is already true leaves it true.
        return vlx::TwoPositionSwitchDisplayData{{"", ""}, steps > 0};
    }
    vlx::DisplayDataVariant operator()(const vlx::CabControlData& data) const {
        const auto& ids = data.cabIds;
        if (ids.empty()) {
            return data.displayData;
        }
        // Cabs are stepped by their place in the id list, so the id is first turned into an index.
        // An id that is not in the list counts as index 0: with three ids, one step up from an
        // unlisted id gives the second.
        const auto it = std::find(ids.begin(), ids.end(), data.displayData.cabId);
        const int current = it == ids.end() ? 0 : static_cast<int>(it - ids.begin());
        return vlx::CabDisplayData{{"", ""}, ids[static_cast<std::size_t>(clampIndex(current, steps, ids.size()))]};
    }
};

} // namespace

// ---- Lookups ----------------------------------------------------------------------------------

CddAcdTranslator::ControlRecords
CddAcdTranslator::lookupControlLocked(const std::string& velmarId, const std::string& controlId, bool traced) const {
    // A control that the descriptor lacks pairs with this default parameter.
    static const AcdParameter kNoParameter{};
    // The flag affects logging only; the traced and the quiet lookup find the same records and
    // throw in the same cases.
    if (traced) {
        vlx::VelmarLogger::log(kTag, "Looking for controlId: %s", controlId.c_str());
    }
    const CddData* description = cddDataMap.find(velmarId);
    // An unknown model is reported with the same text as an unknown control further down, so the
    // message does not tell the two apart.
    if (description == nullptr) {
        VLX_THROW("Wire value control id not found in cdd file");
    }
    // The last element with the id counts; an empty id never matches.
    const UiElement* element = nullptr;
    // The loop deliberately runs to the end instead of stopping at the first match, since a later
    // element with the same id overrides an earlier one.
    for (const UiElement& candidate : description->ui) {
        if (candidate.controlId == controlId) {
            element = &candidate;
        }
    }
    if (element == nullptr || element->controlId.empty()) {
        VLX_THROW("Wire value control id not found in cdd file");
    }
    const AcdData* descriptor = acdDataMap.find(velmarId);
    // A model without any descriptor is an error, whereas a descriptor that merely lacks this
    // control is accepted below.
    if (descriptor == nullptr) {
        VLX_THROW("Velmar ID not found while looking for parameters.");
    }
    for (const AcdParameter& parameter : descriptor->parameters) {
        if (traced) {
            vlx::VelmarLogger::log(kTag, "Looking for: %s, Found %s", controlId.c_str(), parameter.controlId.c_str());
        }
        // Here the first match ends the search, the opposite of the element loop above.
        if (parameter.controlId == controlId) {
            // ControlRecords holds references into the maps, not copies, so the caller has to keep
            // its lock until it has finished with them.
            return {*element, parameter};
        }
    }
    // The default parameter is static because a reference to it leaves this function; a local
    // object would be gone by the time the caller reads it.
    return {*element, kNoParameter};
}

// Copies the two records into a pair that stays usable after the lock is released. The copying
// itself must still happen under the caller's lock.
ParameterPair CddAcdTranslator::findControlLocked(const std::string& velmarId, const std::string& controlId) const {
    const ControlRecords records = lookupControlLocked(velmarId, controlId, true);
    return ParameterPair{records.uiElement, records.acdParameter};
}

ParameterPair CddAcdTranslator::findControl(const std::string& velmarId, const std::string& controlId) const {
    // std::shared_mutex is not recursive: a method that already holds the lock must call
    // findControlLocked, because locking again on the same thread is undefined behaviour.
    std::shared_lock lock(mutex);
    return findControlLocked(velmarId, controlId);
}

std::vector<UiElement> CddAcdTranslator::getUiElements(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    const CddData* description = cddDataMap.find(velmarId);
    if (description == nullptr) {
        VLX_THROW("Failed to get UI elements from CDD for Velmar ID %s.", velmarId.c_str());
    }
    // The returned copy is built before the lock, a local object, is destroyed, so no store can
    // change the record halfway through the copy.
    return description->ui;
}

DisplayNames CddAcdTranslator::getDisplayNames(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    const CddData* description = cddDataMap.find(velmarId);
    if (description == nullptr) {
        VLX_THROW("Failed to get display names from CDD for Velmar ID %s", velmarId.c_str());
    }
    return description->info.displayNames;
}

DisplayNames CddAcdTranslator::getControlDisplayNames(const std::string& velmarId, const std::string& controlId) const {
    // Goes through the full lookup, as do the other getters of one control below, so it also
    // throws when the model has a control description but no descriptor.
    return findControl(velmarId, controlId).uiElement.displayNames;
}

std::vector<DisplayNames> CddAcdTranslator::getDisplayListItems(const std::string& velmarId,
                                                                const std::string& controlId) const {
    return findControl(velmarId, controlId).uiElement.displayListItems;
}

std::vector<std::string> CddAcdTranslator::getCabIds(const std::string& velmarId, const std::string& controlId) const {
    return findControl(velmarId, controlId).uiElement.cabIds;
}

DisplayRange CddAcdTranslator::getDisplayRange(const std::string& velmarId, const std::string& controlId) const {
    // The temporary pair lives until the end of the full expression, long enough for
    // displayRangeOf to read the numbers from it.
    return displayRangeOf(findControl(velmarId, controlId).uiElement);
}

std::string CddAcdTranslator::getDisplayType(const std::string& velmarId, const std::string& controlId) const {
    return findControl(velmarId, controlId).uiElement.displayType;
}

std::string CddAcdTranslator::getGraphic(const std::string& velmarId) const {
    std::shared_lock lock(mutex);
    const CddData* description = cddDataMap.find(velmarId);
    if (description == nullptr) {
        VLX_LOG_ERROR("Failed to get graphics string from CDD: %s.", velmarId.c_str());
        return {};
    }
    // A known model without a graphic gives the same empty text as an unknown one; only the log
    // record above distinguishes them.
    return description->info.graphic.value_or("");
}

// ---- Conversions ------------------------------------------------------------------------------

vlx::DisplayDataVariant CddAcdTranslator::getParameterDisplayValue(const vlx::VelmarId& velmarId,
                                                                   const std::string& controlId,
                                                                   vlx::WireValueVariant wireValue) const {
    vlx::VelmarLogger::log(kTag, "getParameterDisplayValue called, velmarId = %s, controlId = %s", velmarId.c_str(),
                           controlId.c_str());
    // Converts on the stored records under the shared lock rather than on a copy of them: this
    // runs for every report the device sends.
    std::shared_lock lock(mutex);
    // The records are references, so the lock taken above has to stay in scope until the
    // conversion in the loop has returned.
    const ControlRecords control = lookupControlLocked(velmarId, controlId, true);
    for (const DisplayType& type : kDisplayTypes) {
        if (control.uiElement.displayType == type.name) {
            // Moving the wire value inside a loop is sound because this branch returns at once; no
            // later pass can see the moved-from value.
            return type.toDisplay(control.uiElement, control.acdParameter, std::move(wireValue));
        }
    }
    VLX_THROW("Ui Element type not found: %s", control.uiElement.displayType.c_str());
}

vlx::WireValueVariant CddAcdTranslator::getParameterWireValue(const vlx::VelmarId& velmarId,
                                                              const std::string& controlId,
                                                              vlx::DisplayDataVariant displayData) const {
    vlx::VelmarLogger::log(kTag, "getParameterWireValue called, CddId = %s, controlId = %s,", velmarId.c_str(),
                           controlId.c_str());
    // Declared outside the block so that the copy outlives the lock. The conversion then works on
    // this copy, and a store on another thread neither waits for it nor disturbs it.
    ParameterPair pair;
    {
        std::shared_lock lock(mutex);
        // Tested ahead of the lookup to give an unknown model its own message. Both run under one
        // lock, so the model cannot vanish between them.
        if (cddDataMap.find(velmarId) == nullptr) {
            VLX_THROW("CddId not found in the Cdd database");
        }
        pair = findControlLocked(velmarId, controlId);
    }
    vlx::VelmarLogger::log(kTag, "paramaterPair.acdParameter.controlType = %s", pair.acdParameter.controlType.c_str());
    // A valueless display data throws std::bad_variant_access here.
    return std::visit(ToWire{pair.uiElement, pair.acdParameter}, std::move(displayData));
}

CddAcdTranslator::WireAndDisplayValue
CddAcdTranslator::getParameterWireAndDisplayValue(const vlx::VelmarId& velmarId, const std::string& controlId,
                                                  vlx::DisplayDataVariant displayData) const {
    // Held until the return, so both directions convert with the same records even if another
    // thread wants to replace the pair meanwhile.
    std::shared_lock lock(mutex);
    if (cddDataMap.find(velmarId) == nullptr) {
        VLX_THROW("CddId not found in the Cdd database");
    }
    // Quiet lookup: no log record is written for each parameter passed over.
    const ControlRecords control = lookupControlLocked(velmarId, controlId, false);
    // A valueless display data throws std::bad_variant_access here.
    WireAndDisplayValue values{std::visit(ToWire{control.uiElement, control.acdParameter}, std::move(displayData)),
                               std::nullopt};
    for (const DisplayType& type : kDisplayTypes) {
        // The two directions are chosen differently: the alternative of the display data chose the
        // class that made the wire value, while the element's display type chooses the class that
        // reads it back.
        if (control.uiElement.displayType == type.name) {
            // Only the way back is guarded. An exception from the lookup or from the conversion to
            // the wire value has already left the method by now, so a caller never receives a
            // result without a wire value.
            try {
                // The wire value is passed as a copy, not moved, because it is itself part of the
                // result.
                values.displayValue = type.toDisplay(control.uiElement, control.acdParameter, values.wireValue);
            } catch (const std::exception&) {
                // The wire value stands on its own; the caller shows its default instead.
            }
            break;
        }
    }
    return values;
}

vlx::ControlDataVariant CddAcdTranslator::getParameterControlData(const vlx::VelmarId& velmarId,
                                                                  const std::string& controlId,
                                                                  vlx::WireValueVariant wireValue) const {
    vlx::VelmarLogger::log(kTag, "getParameterControlData called, velmarId = %s, controlId = %s", velmarId.c_str(),
                           controlId.c_str());
    // One lookup for the display data and the description, so both come from the same records
    // even when the pair is replaced meanwhile.
    const ParameterPair pair = findControl(velmarId, controlId);
    for (const DisplayType& type : kDisplayTypes) {
        if (pair.uiElement.displayType == type.name) {
            vlx::DisplayDataVariant display = type.toDisplay(pair.uiElement, pair.acdParameter, std::move(wireValue));
            // Visiting a valueless variant would throw std::bad_variant_access; this test turns
            // that case into the same kind of exception as the other failures here.
            if (display.valueless_by_exception()) {
                VLX_THROW("ControlId Not found");
            }
            return std::visit(ToControlData{pair.uiElement}, std::move(display));
        }
    }
    VLX_THROW("Ui Element type not found: %s", pair.uiElement.displayType.c_str());
}

vlx::DisplayDataVariant CddAcdTranslator::stepParameterDisplayValue(const vlx::VelmarId& velmarId,
                                                                    const std::string& parameterId,
                                                                    const vlx::ControlDataVariant& controlData,
                                                                    int steps) const {
    std::vector<UiElement> elements;
    try {
        // Takes and releases the lock itself, so everything after it works on a copy of the
        // elements. Stepping needs only the control description; a model without a descriptor can
        // be stepped too.
        elements = getUiElements(velmarId);
    } catch (const std::exception&) {
        VLX_LOG_ERROR("Failed  to retrieve the parameter UI elements. VelmarId: %s, ParameterId: %s", velmarId.c_str(),
                      parameterId.c_str());
        // Knob data is returned whatever alternative the control data holds, so a caller cannot
        // assume that the result matches the kind of control it passed in.
        return vlx::KnobDisplayData{};
    }
    const auto element = std::find_if(elements.begin(), elements.end(),
                                      [&](const UiElement& candidate) { return candidate.controlId == parameterId; });
    if (element == elements.end()) {
        VLX_LOG_ERROR("UiElement not found. VelmarId: %s, ParameterId: %s", velmarId.c_str(), parameterId.c_str());
        return vlx::KnobDisplayData{};
    }
    // The alternative of the control data, not the element's display type, picks the overload. The
    // starting point comes from the control data as well, so nothing is read from or written to
    // the device, and the caller has to pass current data for each move.
    return std::visit(Stepper{*element, steps}, controlData);
}
