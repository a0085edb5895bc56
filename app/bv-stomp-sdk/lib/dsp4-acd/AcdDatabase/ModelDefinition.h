#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dsp4-core/CddAcdTranslator/CddAcdData.h"
#include "dsp4-core/CddAcdTranslator/DisplayData.h"

// The one table per model: its controls (id, kind, range or items, default) in registration
// order and, for a model that the screens show, its shown controls in display order. The
// model's descriptor and control description texts, the unit's parameters and their defaults
// are all made from this table, so they cannot drift apart.
namespace acd {

// One control as the unit and its descriptor see it.
struct ControlDefinition {
    std::string controlId;
    std::string name;        // the algorithm-side name; the label of the unit's log records
    std::string controlType; // "continuous", "discrete", "bool", "list" or "string"
    std::optional<double> min;
    std::optional<double> max;
    std::vector<std::string> listItems;
    // Of the control type's value type: float, int, bool, or the item text for a list.
    vlx::WireValueVariant defaultValue;
    // A control of the unit's base family: in the descriptor, but the base's parameter.
    bool ownedByBase = false;
};

ControlDefinition continuous(std::string controlId, std::string name, double min, double max, float defaultValue);
ControlDefinition discrete(std::string controlId, std::string name, int min, int max, int defaultValue);
ControlDefinition toggle(std::string controlId, std::string name, bool defaultValue);
ControlDefinition list(std::string controlId, std::string name, std::vector<std::string> items,
                       std::string defaultValue);

// One shown control; the display map is written only when the model gives one.
struct UiDefinition {
    std::string controlId;
    DisplayNames displayNames;
    std::string displayType;
    std::optional<DisplayMap> displayMap;
    std::vector<DisplayNames> displayListItems;
    std::vector<int> acdListMap;
    std::optional<std::pair<double, double>> acdMap; // min, max
};

UiDefinition knob(std::string controlId, std::string name);
UiDefinition switchOffOn(std::string controlId, std::string name);
UiDefinition choice(std::string controlId, std::string name, std::vector<std::string> entries);

struct ModelDefinition {
    std::string modelId;
    std::string algoName;
    std::string algoCategory; // "amp", "cabsim", "dist", ... (carried in the descriptor)
    // The unit's base family: "" (bypass stereo), "DspUnitACDAmp", "DspUnitACDAmpKV", ...
    std::string acdCategory;
    std::string tapTempo = "none";
    std::string tapTempoParam = "none";
    std::string tapTempoParam2 = "none";
    std::optional<std::string> tapTempoParam3 = std::string("none");
    std::string algoRootFolder;
    std::vector<std::string> comments{"This file is auto generated"};
    bool hasBypass = true;
    // Descriptor order: the model's own controls, then those of its base family.
    std::vector<ControlDefinition> controls;
    // The control description; none for a model the screens do not show.
    std::optional<DisplayNames> displayNames;
    std::vector<UiDefinition> ui;
};

// The family tails, marked as the base's.
//
// The tail that every unit on the bypass stereo base carries: "bypass", "bypassType",
// "clipState", "muteInput", "muteOutput".
std::vector<ControlDefinition> bypassStereoControls();
// The amp family's tail: "outputLevel", "gatePreset", then the bypass stereo tail.
std::vector<ControlDefinition> ampControls();

// The shown forms of the shared controls.
UiDefinition bypassSwitch();
UiDefinition ampLevelKnob();
UiDefinition noiseGateChoice();

// The compact JSON texts, keys in the format's order, whole numbers without a fraction.
std::string descriptorText(const ModelDefinition& model);
// Requires displayNames.
std::string controlDescriptionText(const ModelDefinition& model);

} // namespace acd
