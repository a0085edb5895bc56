#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

// The three forms of one control's value: the wire value that the device messages carry and
// the unit holds, the display data the screens show, and the control data (display data with
// the control's static description). The alternatives' order is part of the contract: callers
// switch on the index and the protocol layer maps it to the message fields.

namespace vlx {

using VelmarId = std::string;
using ParameterId = std::string;

// int for "discrete", float for "continuous", the item text for "list" (a cabinet id for a
// cabinet selector), bool for "bool". A default-constructed wire value is the int 0.
using WireValueVariant = std::variant<int, float, std::string, bool>;

// Continuous controls: `position` 0..1 and the formatted value in displayValue.name32 with its
// units apart; a list value shown on a knob carries the entry's names and its index as position.
// Towards the wire only `position` is read.
struct ContinuousDisplayData {
    DisplayNames displayValue{"?", "?"};
    float position = 0.0f;
    std::string units;

    ContinuousDisplayData() = default;
    ContinuousDisplayData(DisplayNames value, float position, std::string units)
        : displayValue(std::move(value)), position(position), units(std::move(units)) {}
};

struct KnobDisplayData : ContinuousDisplayData {
    using ContinuousDisplayData::ContinuousDisplayData;
};
struct SliderDisplayData : ContinuousDisplayData {
    using ContinuousDisplayData::ContinuousDisplayData;
};
struct MeterDisplayData : ContinuousDisplayData {
    using ContinuousDisplayData::ContinuousDisplayData;
};

// List-like controls: the entry shown and its position in the display list. The default record
// ("?" names, position 0) is what a conversion returns when it cannot do better.
struct MultiDisplayData {
    DisplayNames displayValue{"?", "?"};
    std::int32_t index = 0;
};
struct MultiPositionKnobDisplayData {
    DisplayNames displayValue{"?", "?"};
    std::int32_t index = 0;
};
// false when display entry 0 is shown, true for entry 1.
struct TwoPositionSwitchDisplayData {
    DisplayNames displayValue{"?", "?"};
    bool position = false;
};
struct ThreePositionSwitchDisplayData {
    DisplayNames displayValue{"?", "?"};
    std::int32_t position = 0;
};
// `cabId` is the cabIds entry of the entry shown.
struct CabDisplayData {
    DisplayNames displayValue{"?", "?"};
    std::string cabId = "?";
};

using DisplayDataVariant =
    std::variant<KnobDisplayData, MultiDisplayData, MultiPositionKnobDisplayData, TwoPositionSwitchDisplayData,
                 ThreePositionSwitchDisplayData, SliderDisplayData, CabDisplayData, MeterDisplayData>;

// Display data with what the screens need to draw the control; same order as DisplayDataVariant.
struct KnobControlData {
    DisplayRange displayRange;
    KnobDisplayData displayData;
    DisplayNames displayNames;
};
struct MultiControlData {
    std::vector<DisplayNames> displayListItems;
    MultiDisplayData displayData;
    DisplayNames displayNames;
};
struct MultiPositionKnobControlData {
    std::vector<DisplayNames> displayListItems;
    MultiPositionKnobDisplayData displayData;
    DisplayNames displayNames;
};
struct TwoPositionSwitchControlData {
    std::vector<DisplayNames> displayListItems;
    TwoPositionSwitchDisplayData displayData;
    DisplayNames displayNames;
};
struct ThreePositionSwitchControlData {
    std::vector<DisplayNames> displayListItems;
    ThreePositionSwitchDisplayData displayData;
    DisplayNames displayNames;
};
struct SliderControlData {
    DisplayRange displayRange;
    SliderDisplayData displayData;
    DisplayNames displayNames;
};
struct CabControlData {
    std::vector<std::string> cabIds; // display order
    CabDisplayData displayData;
    DisplayNames displayNames;
};
struct MeterControlData {
    DisplayRange displayRange;
    MeterDisplayData displayData;
    DisplayNames displayNames;
};

using ControlDataVariant =
    std::variant<KnobControlData, MultiControlData, MultiPositionKnobControlData, TwoPositionSwitchControlData,
                 ThreePositionSwitchControlData, SliderControlData, CabControlData, MeterControlData>;

} // namespace vlx
