#include "dsp4-acd/AcdDatabase/ModelDefinition.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitBypassStereo/amp/DspUnitACDAmp.h"
#include "dsp4-core/DspUnitBypassStereo/amp/GatePresetNames.h"

namespace acd {

namespace {

using Json = nlohmann::ordered_json;

// Whole numbers as integers ("min":0), others in the shortest form that reads back the same.
Json number(double value) {
    double whole = 0.0;
    if (std::modf(value, &whole) == 0.0 && std::fabs(value) < 1e15) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

// A display map holds floats: write the shortest decimal that reads back as the same float
// ("step":0.05), not the float's exact binary value.
Json number(float value) {
    char text[32] = {};
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return number(std::strtod(text, nullptr));
}

Json names(const DisplayNames& displayNames) {
    return Json{{"name32", displayNames.name32}, {"name8", displayNames.name8}};
}

std::vector<DisplayNames> entries(const std::vector<std::string>& texts) {
    std::vector<DisplayNames> result;
    for (const std::string& text : texts) {
        result.push_back({text, ""});
    }
    return result;
}

} // namespace

ControlDefinition continuous(std::string controlId, std::string name, double min, double max, float defaultValue) {
    return {std::move(controlId), std::move(name), "continuous", min, max, {}, defaultValue};
}

ControlDefinition discrete(std::string controlId, std::string name, int min, int max, int defaultValue) {
    return {std::move(controlId), std::move(name), "discrete", min, max, {}, defaultValue};
}

ControlDefinition toggle(std::string controlId, std::string name, bool defaultValue) {
    return {std::move(controlId), std::move(name), "bool", std::nullopt, std::nullopt, {}, defaultValue};
}

ControlDefinition list(std::string controlId, std::string name, std::vector<std::string> items,
                       std::string defaultValue) {
    return {std::move(controlId), std::move(name),        "list", std::nullopt, std::nullopt,
            std::move(items),     std::move(defaultValue)};
}

UiDefinition knob(std::string controlId, std::string name) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = {name, name};
    element.displayType = "knob";
    return element;
}

UiDefinition switchOffOn(std::string controlId, std::string name) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = {name, name};
    element.displayType = "2PositionToggle";
    element.displayListItems = entries({"Off", "On"});
    return element;
}

UiDefinition choice(std::string controlId, std::string name, std::vector<std::string> texts) {
    UiDefinition element;
    element.controlId = std::move(controlId);
    element.displayNames = {name, name};
    element.displayType = "multi";
    element.displayListItems = entries(texts);
    return element;
}

namespace {

std::vector<ControlDefinition> ofTheBase(std::vector<ControlDefinition> controls) {
    for (ControlDefinition& control : controls) {
        control.ownedByBase = true;
    }
    return controls;
}

} // namespace

std::vector<ControlDefinition> bypassStereoControls() {
    return ofTheBase({
        toggle("bypass", "Bypass", false),
        list("bypassType", "BypassType", {"Pre", "Post", "PostNoPreKill"}, "Post"),
        toggle("clipState", "ClipState", false),
        toggle("muteInput", "MuteInput", false),
        toggle("muteOutput", "MuteOutput", false),
    });
}

// The default and the gate's names are the base's own, so a table cannot drift from the unit.
std::vector<ControlDefinition> ampControls() {
    std::vector<ControlDefinition> controls = ofTheBase({
        continuous("outputLevel", "OutputLevel", 0, 1, DspUnitACDAmp::kDefaultOutputLevel),
        list("gatePreset", "GatePreset", {gatepreset::kListItems.begin(), gatepreset::kListItems.end()},
             gatepreset::kDefault),
    });
    for (ControlDefinition& control : bypassStereoControls()) {
        controls.push_back(std::move(control));
    }
    return controls;
}

UiDefinition bypassSwitch() {
    return switchOffOn("bypass", "Bypass");
}

UiDefinition ampLevelKnob() {
    return knob("outputLevel", "Amp Level");
}

// Shown for the list values "off", "low", "mid", "high", "super".
UiDefinition noiseGateChoice() {
    return choice("gatePreset", "Noise Gate", {"OFF", "LOW", "MED", "HIGH", "MAX"});
}

std::string descriptorText(const ModelDefinition& model) {
    Json info = Json::object();
    info["algoName"] = model.algoName;
    info["algoCategory"] = model.algoCategory;
    info["acdCategory"] = model.acdCategory;
    info["tapTempo"] = model.tapTempo;
    info["tapTempoParam"] = model.tapTempoParam;
    info["tapTempoParam2"] = model.tapTempoParam2;
    if (model.tapTempoParam3) {
        info["tapTempoParam3"] = *model.tapTempoParam3;
    }
    info["algoRootFolder"] = model.algoRootFolder;
    info["comments"] = model.comments;

    Json parameters = Json::array();
    for (const ControlDefinition& control : model.controls) {
        Json parameter = Json::object();
        parameter["name"] = control.name;
        parameter["controlId"] = control.controlId;
        parameter["controlType"] = control.controlType;
        if (control.min) {
            parameter["min"] = number(*control.min);
        }
        if (control.max) {
            parameter["max"] = number(*control.max);
        }
        if (!control.listItems.empty()) {
            parameter["listItems"] = control.listItems;
        }
        parameters.push_back(std::move(parameter));
    }

    Json document = Json::object();
    document["VelmarId"] = model.modelId;
    document["info"] = std::move(info);
    document["io"] = Json{{"hasBypass", model.hasBypass}, {"inputs", 2}, {"outputs", 2}};
    document["parameters"] = std::move(parameters);
    return document.dump();
}

std::string controlDescriptionText(const ModelDefinition& model) {
    Json ui = Json::array();
    for (const UiDefinition& element : model.ui) {
        Json shown = Json::object();
        shown["controlId"] = element.controlId;
        shown["displayNames"] = names(element.displayNames);
        shown["displayType"] = element.displayType;
        if (element.displayMap) {
            const DisplayMap& map = *element.displayMap;
            shown["displayMap"] =
                Json{{"max", number(map.max)}, {"min", number(map.min)}, {"step", number(map.step)},
                     {"taper", map.taper},     {"units", map.units},     {"precision", map.precision}};
        }
        if (!element.displayListItems.empty()) {
            Json items = Json::array();
            for (const DisplayNames& item : element.displayListItems) {
                items.push_back(names(item));
            }
            shown["displayListItems"] = std::move(items);
        }
        if (!element.acdListMap.empty()) {
            shown["acdListMap"] = element.acdListMap;
        }
        if (element.acdMap) {
            shown["acdMap"] = Json{{"min", number(element.acdMap->first)}, {"max", number(element.acdMap->second)}};
        }
        ui.push_back(std::move(shown));
    }
    Json document = Json::object();
    document["velmarId"] = model.modelId;
    document["info"] = Json{{"comments", ""}, {"displayNames", names(model.displayNames.value())}};
    document["ui"] = std::move(ui);
    return document.dump();
}

} // namespace acd
