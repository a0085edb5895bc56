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
    std::string name;        // the algorithm-side name; the label of the unit's log records unless logLabel is set
    std::string controlType; // "continuous", "discrete", "bool", "list" or "string"
    std::optional<double> min;
    std::optional<double> max;
    std::vector<std::string> listItems;
    // Of the control type's value type: float, int, bool, or the item text for a list.
    vlx::WireValueVariant defaultValue;
    // A control of the unit's base family: in the descriptor, but the base's parameter.
    bool ownedByBase = false;
    // The handlers' log label where it differs from the name; empty otherwise.
    std::string logLabel;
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
    // The entries of a list or switch; none where the element writes no list. An empty list is
    // written as one: the user impulse responses' file list, which the device fills at run time.
    std::optional<std::vector<DisplayNames>> displayListItems;
    std::vector<int> acdListMap;
    std::optional<std::pair<double, double>> acdMap; // min, max
};

UiDefinition shown(std::string controlId, DisplayNames displayNames, std::string displayType);
UiDefinition knob(std::string controlId, std::string name);
UiDefinition switchOffOn(std::string controlId, std::string name);
UiDefinition choice(std::string controlId, std::string name, std::vector<std::string> entries);

// The tempo object of a tap-tempo model (tapTempo "time" or "frequency"): its starting tempo,
// its starting time (s) or rate (Hz) and the bounds of that time or rate. The tempo control is
// the control that tapTempoParam names; "noteDivision" and "tapTime" follow the tempo object too.
struct TempoDefinition {
    float bpm = 120.0f;
    float initial = 1.0f;
    float lower = 0.0f;
    float upper = 1.0f;
    // Whether the base's tapTimeBPMSeamless notifies the tempo control's observers.
    bool linkSeamless = true;
    // The source lines a rate unit's refused tap is reported at, from setTapTime and from
    // initTapTime, where the unit's record gives them; 0: the line of the check itself.
    int tapSetLine = 0;
    int tapInitLine = 0;
};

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
    // Set for a model whose tempo control, "noteDivision" and "tapTime" live in a tempo object.
    std::optional<TempoDefinition> tempo;
    std::string algoRootFolder;
    std::vector<std::string> comments{"This file is auto generated"};
    // Descriptor keys that only some models carry; none of them changes what the unit does.
    std::optional<bool> bypassForwarding;
    std::optional<bool> seamless;
    std::optional<std::string> impedance;   // a number written as text ("287000", "1e6")
    std::optional<std::string> capacitance; // a number written as text ("0.0")
    // The descriptor's "additionalInfo" {"dependentParams": [...]}, when it has one.
    std::optional<std::vector<std::string>> dependentParams;
    bool hasBypass = true;
    int inputs = 2;
    int outputs = 2;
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
// The tail of the amps with built-in dual cabinets (DspUnitACDAmpCabsim and the reverb base on
// it): the amp family's tail, then the eighteen cabinet controls "cabsimid" to "dualcabblend" in
// descriptor order.
std::vector<ControlDefinition> ampCabinetControls();
// The tail of the KV and RW amp variants: "volume" (-60 to 0, from `defaultVolume`, the base's
// own start), "gatePreset", "cabsimType" (the bases' cabinet list), "clipState", "muteInput",
// "muteOutput". No bypass controls; the KV base's "fxLoopConnected" is in no descriptor.
std::vector<ControlDefinition> ampVariantControls(float defaultVolume);
// The usual tail of a unit on the base that `acdCategory` names; throws std::invalid_argument
// for a category without one.
std::vector<ControlDefinition> baseControlsOf(const std::string& acdCategory);
// The entries of `tail` named by `controlIds`, in that order, for a family whose descriptors
// list their base's controls otherwise; throws std::invalid_argument for an id not in `tail`.
std::vector<ControlDefinition> selectControls(const std::vector<ControlDefinition>& tail,
                                              const std::vector<std::string>& controlIds);

// Moves the entries of `from` to the end of `to`, in order.
template <typename T> void append(std::vector<T>& to, std::vector<T> from) {
    for (T& entry : from) {
        to.push_back(std::move(entry));
    }
}
// The base's controls after the model's own; a base control whose id the model uses is the
// model's (it replaces the base's by name), so the descriptor lists it once.
void appendTail(std::vector<ControlDefinition>& controls, std::vector<ControlDefinition> tail);

// The shown forms of the shared controls.
UiDefinition bypassSwitch();
UiDefinition ampLevelKnob();
UiDefinition noiseGateChoice();
// The cabinet base's first cabinet as the amps with built-in cabinets show it: "cabsimid",
// "mic", "micposition", "micdistance", "micaxis", "lpf", "hpf".
std::vector<UiDefinition> firstCabinetEntries();
// The second cabinet: "cab2simid", "miccab2", "micpositioncab2", "micdistancecab2",
// "micaxiscab2", "lpfcab2", "hpfcab2", "cabsim2enabled", "pancab1", "pancab2", "dualcabblend".
std::vector<UiDefinition> secondCabinetEntries();

// The compact JSON texts, keys in the format's order, whole numbers without a fraction.
std::string descriptorText(const ModelDefinition& model);
// Requires displayNames.
std::string controlDescriptionText(const ModelDefinition& model);
// The records those texts read as, made without the texts.
AcdData descriptorRecord(const ModelDefinition& model);
CddData controlDescriptionRecord(const ModelDefinition& model); // requires displayNames

} // namespace acd
