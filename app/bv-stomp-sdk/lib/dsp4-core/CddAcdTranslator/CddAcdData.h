#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The records of the control catalogue: a model's control description ("CDD": how its controls
// are shown) and its model descriptor ("ACD": the controls as the unit sees them), read from the
// built-in JSON documents through the JSON library's conversion hooks below.
//
// Reading is strict about the keys and types the format requires: a missing key or a value of
// the wrong JSON type throws the JSON library's exception and nothing of the document is kept.
// Wherever a number is read, a JSON integer, a real number and a boolean (0 or 1) are accepted;
// a real number read into an integer field is cut toward zero. Keys the records do not hold are
// ignored. The conversions touch nothing but their arguments and may run on any thread.

struct DisplayNames {
    std::string name32; // the long display name, the text that is shown and matched
    std::string name8;  // the short display name; the numbers in both names are no length limits

    bool operator==(const DisplayNames& other) const { return name32 == other.name32 && name8 == other.name8; }
    bool operator!=(const DisplayNames& other) const { return !(*this == other); }
};

// The numeric display of a continuous control. An element without a "displayMap" keeps these
// defaults and so shows its position as a percentage.
struct DisplayMap {
    float min = 0.0f;
    float max = 100.0f;
    float step = 1.0f;
    std::string taper = "t50";
    std::string units = "%";
    std::int32_t precision = 0;

    bool operator==(const DisplayMap& other) const;
    bool operator!=(const DisplayMap& other) const { return !(*this == other); }
};

// The numeric part of a DisplayMap.
struct DisplayRange {
    float min = 0.0f;
    float max = 100.0f;
    float step = 1.0f;

    bool operator==(const DisplayRange& other) const {
        return min == other.min && max == other.max && step == other.step;
    }
};

// The descriptor-side values at a knob's two ends; used only when both are set. A min above the
// max turns the knob round.
struct AcdMap {
    std::optional<float> min;
    std::optional<float> max;

    bool operator==(const AcdMap& other) const { return min == other.min && max == other.max; }
};

// One shown control: one element of a control description's "ui". The catalogue owns these
// records, so they carry its names everywhere, the translator included: UiElement (not a separate
// control-data type), and the two ends of "acdMap" kept together as AcdMap rather than as two
// loose optional fields.
struct UiElement {
    std::string controlId;
    DisplayNames displayNames;
    std::string displayType; // "knob", "multi", "2PositionToggle", "3PositionToggle", "multiPositionKnob", ...
    DisplayMap displayMap;
    std::vector<DisplayNames> displayListItems; // display order
    // Entry i is the descriptor-side value of display position i; empty means position i is value i.
    std::vector<std::int32_t> acdListMap;
    // Entry i is the wire value (a descriptor list item) of display entry i; cabinet selectors only.
    std::vector<std::string> cabIds;
    AcdMap acdMap;

    bool operator==(const UiElement& other) const;
    bool operator!=(const UiElement& other) const { return !(*this == other); }
};

struct CddInfo {
    DisplayNames displayNames;
    std::optional<std::string> comments;
    std::optional<std::string> graphic;

    bool operator==(const CddInfo& other) const {
        return displayNames == other.displayNames && comments == other.comments && graphic == other.graphic;
    }
};

// One control description.
struct CddData {
    std::string velmarId; // the model id, from "velmarId"
    CddInfo info;
    std::vector<UiElement> ui; // display order

    bool operator==(const CddData& other) const {
        return velmarId == other.velmarId && info == other.info && ui == other.ui;
    }
};

struct AcdInfo {
    std::string tapTempo;
    std::string tapTempoParam;
    std::string algoRootFolder;
    std::vector<std::string> comments;

    bool operator==(const AcdInfo& other) const {
        return tapTempo == other.tapTempo && tapTempoParam == other.tapTempoParam &&
               algoRootFolder == other.algoRootFolder && comments == other.comments;
    }
};

// One control as the unit sees it. The control type is kept as written; the conversions accept
// "continuous", "discrete", "bool" and "list".
struct AcdParameter {
    std::string controlId;
    std::string controlType;
    std::optional<float> min;
    std::optional<float> max;
    std::vector<std::string> listItems;

    bool operator==(const AcdParameter& other) const {
        return controlId == other.controlId && controlType == other.controlType && min == other.min &&
               max == other.max && listItems == other.listItems;
    }
};

// One model descriptor.
struct AcdData {
    std::string velmarId; // the model id, from "VelmarId"
    AcdInfo info;
    bool hasBypass = false;
    std::int32_t inputs = 0;
    std::int32_t outputs = 0;
    std::vector<AcdParameter> parameters; // document order

    bool operator==(const AcdData& other) const {
        return velmarId == other.velmarId && info == other.info && hasBypass == other.hasBypass &&
               inputs == other.inputs && outputs == other.outputs && parameters == other.parameters;
    }
};

// The two descriptions of one control. A default pair has empty texts and lists, the display
// map defaults and no limits.
struct ParameterPair {
    UiElement uiElement;
    AcdParameter acdParameter;
};

void from_json(const nlohmann::json& json, DisplayNames& names);
void to_json(nlohmann::json& json, const DisplayNames& names);
// Also fills the cabinet lists of "cab" elements and of the "sicid" selector when the element
// has no "cabIds" key, and puts in the microphone lists by control id (CabinetLists.h).
void from_json(const nlohmann::json& json, UiElement& element);
void to_json(nlohmann::json& json, const UiElement& element);
void from_json(const nlohmann::json& json, CddData& data);
// Writes every element with all of its lists and its display map, so that reading the result
// gives back an equal record.
void to_json(nlohmann::json& json, const CddData& data);

void from_json(const nlohmann::json& json, AcdInfo& info);
void from_json(const nlohmann::json& json, AcdParameter& parameter);
void from_json(const nlohmann::json& json, AcdData& data);
// "min" and "max" only when set, "listItems" only when not empty.
void to_json(nlohmann::json& json, const AcdData& data);
