/*
 * Converts the catalogue records to and from JSON and compares the larger ones field by field. The
 * JSON library finds these functions by argument type, so a get on a whole description works its
 * way down through elements, names, info and parameters. The composite readers fill a local record
 * and move it into the target as their last step, which leaves the target untouched when a key or
 * type throws. Reading a UI element also completes it from the cabinet and microphone lists, and
 * the writers shape their output so that this completion is not applied twice.
 */
#include "dsp4-core/CddAcdTranslator/CddAcdData.h"

#include <nlohmann/json.hpp>

#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

using nlohmann::json;

// Floats are compared exactly. That holds across a write and a read, because JSON numbers are
// stored as doubles, which represent every float value.
bool DisplayMap::operator==(const DisplayMap& other) const {
    return min == other.min && max == other.max && step == other.step && taper == other.taper && units == other.units &&
           precision == other.precision;
}

// Lists must match in order as well as in content, and an unset end of the acdMap differs from one
// set to 0.
bool UiElement::operator==(const UiElement& other) const {
    return controlId == other.controlId && displayNames == other.displayNames && displayType == other.displayType &&
           displayMap == other.displayMap && displayListItems == other.displayListItems &&
           acdListMap == other.acdListMap && cabIds == other.cabIds && acdMap == other.acdMap;
}

// Fills the target directly, without a local. The readers below reach it through get, which makes
// a fresh object, so a throw between the two lines loses only that object.
void from_json(const json& document, DisplayNames& names) {
    names.name32 = document.at("name32").get<std::string>();
    names.name8 = document.at("name8").get<std::string>();
}

void to_json(json& document, const DisplayNames& names) {
    // Each inner pair starts with a string, so the library builds an object here and not an array
    // of arrays.
    document = json{{"name32", names.name32}, {"name8", names.name8}};
}

void from_json(const json& document, UiElement& element) {
    UiElement read;
    read.controlId = document.at("controlId").get<std::string>();
    read.displayNames = document.at("displayNames").get<DisplayNames>();
    read.displayType = document.at("displayType").get<std::string>();
    // The map is optional but not its parts: once the key is there, a missing one of the six
    // values throws instead of falling back to its default.
    if (document.contains("displayMap")) {
        const json& map = document.at("displayMap");
        read.displayMap.max = map.at("max").get<float>();
        read.displayMap.min = map.at("min").get<float>();
        read.displayMap.step = map.at("step").get<float>();
        read.displayMap.taper = map.at("taper").get<std::string>();
        read.displayMap.units = map.at("units").get<std::string>();
        read.displayMap.precision = map.at("precision").get<std::int32_t>();
    }
    if (document.contains("displayListItems")) {
        read.displayListItems = document.at("displayListItems").get<std::vector<DisplayNames>>();
    }
    if (document.contains("acdListMap")) {
        read.acdListMap = document.at("acdListMap").get<std::vector<std::int32_t>>();
    }
    if (document.contains("acdMap")) {
        const json& map = document.at("acdMap");
        read.acdMap.min = map.at("min").get<float>();
        read.acdMap.max = map.at("max").get<float>();
    }
    // A "sicid" element that is not of type "cab" and brings neither ids nor list items ends with
    // 64 entries in both lists: the 62 cabinets at 0 to 61, then "User" at 62 and "None" at 63.
    if (document.contains("cabIds")) {
        read.cabIds = document.at("cabIds").get<std::vector<std::string>>();
    } else {
        // An empty "cabIds" array counts as given: a record written back keeps its own lists.
        appendCabinetLists(read);
    }
    // Has to follow the reads above, since it picks by controlId and overwrites what they stored.
    // A "micaxis" element given the map 0, 1 ends with 1, 0, so display position 0, "off", stands
    // for descriptor value 1.
    putInMicrophoneLists(read);
    element = std::move(read);
}

void to_json(json& document, const UiElement& element) {
    document = json::object();
    document["controlId"] = element.controlId;
    document["displayNames"] = element.displayNames;
    document["displayType"] = element.displayType;
    document["displayMap"] = json{{"max", element.displayMap.max},     {"min", element.displayMap.min},
                                  {"step", element.displayMap.step},   {"taper", element.displayMap.taper},
                                  {"units", element.displayMap.units}, {"precision", element.displayMap.precision}};
    // Starting from an explicit array makes an empty list come out as [] and not as null, which
    // the reader would reject because the key is present.
    document["displayListItems"] = json::array();
    for (const DisplayNames& item : element.displayListItems) {
        document["displayListItems"].push_back(item);
    }
    document["acdListMap"] = json::array();
    for (std::int32_t value : element.acdListMap) {
        document["acdListMap"].push_back(value);
    }
    // Written even when empty, as the reader takes a missing key as a request for the cabinet
    // list. Without it, a "cab" element holding 62 display items and no ids would come back with
    // 124.
    document["cabIds"] = json::array();
    for (const std::string& id : element.cabIds) {
        document["cabIds"].push_back(id);
    }
    // Left out when neither end is set, because the reader demands the ends as soon as the key
    // exists.
    if (element.acdMap.min || element.acdMap.max) {
        json map = json::object();
        if (element.acdMap.min) {
            map["min"] = *element.acdMap.min;
        }
        if (element.acdMap.max) {
            map["max"] = *element.acdMap.max;
        }
        document["acdMap"] = std::move(map);
    }
}

void from_json(const json& document, CddData& data) {
    CddData read;
    read.velmarId = document.at("velmarId").get<std::string>();
    const json& info = document.at("info");
    read.info.displayNames = info.at("displayNames").get<DisplayNames>();
    if (info.contains("comments")) {
        read.info.comments = info.at("comments").get<std::string>();
    }
    if (info.contains("graphic")) {
        read.info.graphic = info.at("graphic").get<std::string>();
    }
    // One element that fails to read throws out of here and rejects the whole description.
    read.ui = document.at("ui").get<std::vector<UiElement>>();
    data = std::move(read);
}

// Reloading the user-IR model depends on this: it writes the stored record, edits the "file"
// element in the JSON and reads the result back.
void to_json(json& document, const CddData& data) {
    json info = json::object();
    info["displayNames"] = data.info.displayNames;
    if (data.info.comments) {
        info["comments"] = *data.info.comments;
    }
    if (data.info.graphic) {
        info["graphic"] = *data.info.graphic;
    }
    json ui = json::array();
    for (const UiElement& element : data.ui) {
        ui.push_back(element);
    }
    document = json::object();
    document["velmarId"] = data.velmarId;
    document["info"] = std::move(info);
    document["ui"] = std::move(ui);
}

void from_json(const json& document, AcdInfo& info) {
    AcdInfo read;
    read.tapTempo = document.at("tapTempo").get<std::string>();
    read.tapTempoParam = document.at("tapTempoParam").get<std::string>();
    read.algoRootFolder = document.at("algoRootFolder").get<std::string>();
    read.comments = document.at("comments").get<std::vector<std::string>>();
    info = std::move(read);
}

// Unlike the ends of an acdMap, min and max are each optional on their own. The control type is
// taken as any text, without a check here.
void from_json(const json& document, AcdParameter& parameter) {
    AcdParameter read;
    read.controlId = document.at("controlId").get<std::string>();
    read.controlType = document.at("controlType").get<std::string>();
    if (document.contains("min")) {
        read.min = document.at("min").get<float>();
    }
    if (document.contains("max")) {
        read.max = document.at("max").get<float>();
    }
    if (document.contains("listItems")) {
        read.listItems = document.at("listItems").get<std::vector<std::string>>();
    }
    parameter = std::move(read);
}

void from_json(const json& document, AcdData& data) {
    AcdData read;
    // Keys are case-sensitive: the descriptor spells this with a capital V, the control
    // description with a small one.
    read.velmarId = document.at("VelmarId").get<std::string>();
    read.info = document.at("info").get<AcdInfo>();
    const json& io = document.at("io");
    read.hasBypass = io.at("hasBypass").get<bool>(); // a JSON boolean only, unlike the numbers
    read.inputs = io.at("inputs").get<std::int32_t>();
    read.outputs = io.at("outputs").get<std::int32_t>();
    read.parameters = document.at("parameters").get<std::vector<AcdParameter>>();
    data = std::move(read);
}

void to_json(json& document, const AcdData& data) {
    json parameters = json::array();
    for (const AcdParameter& parameter : data.parameters) {
        json entry = json::object();
        entry["controlId"] = parameter.controlId;
        entry["controlType"] = parameter.controlType;
        // An unset limit is omitted, not written as null, since the reader would try to turn a
        // present null into a number and throw.
        if (parameter.min) {
            entry["min"] = *parameter.min;
        }
        if (parameter.max) {
            entry["max"] = *parameter.max;
        }
        if (!parameter.listItems.empty()) {
            entry["listItems"] = parameter.listItems;
        }
        parameters.push_back(std::move(entry));
    }
    document = json::object();
    document["VelmarId"] = data.velmarId;
    document["info"] = json{{"tapTempo", data.info.tapTempo},
                            {"tapTempoParam", data.info.tapTempoParam},
                            {"algoRootFolder", data.info.algoRootFolder},
                            {"comments", data.info.comments}};
    document["io"] = json{{"hasBypass", data.hasBypass}, {"inputs", data.inputs}, {"outputs", data.outputs}};
    document["parameters"] = std::move(parameters);
}
