/*
 * Converts a footswitch parameter assignment to and from JSON. The alternative index of the two
 * variant values doubles as the stored "valueType": the writer takes it from value A after
 * checking that value B agrees, and the reader uses it to choose how both values are parsed. An
 * unusable type is logged and the rest of the record is still read, whereas a missing required key
 * raises the JSON library's error.
 */
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FtswParameterChangeFunction.h"

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

namespace {

// The numbers must follow the order of the alternatives in FtswParameterValue, because the writer
// stores index() and the reader compares with these. A float 0.5 has index 2, is stored as 2 and
// comes back through Float.
enum ValueType : unsigned int { Unset = 0, Int = 1, Float = 2, Bool = 3, String = 4 };

// The number types take a boolean as well: true is 1, false 0.
FtswParameterValue readValue(const nlohmann::json& json, unsigned int valueType) {
    switch (valueType) {
    case Int:
        return jsonnumbers::readOrBoolean<int>(json);
    case Float:
        return jsonnumbers::readOrBoolean<float>(json);
    case Bool:
        return json.get<bool>();
    // Stands for String only: from_json turns away 0 and anything above 4 before calling this.
    default:
        return json.get<std::string>();
    }
}

} // namespace

void writeParameterValue(nlohmann::json& json, const FtswParameterValue& value) {
    std::visit(
        [&json](const auto& held) {
            using Held = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<Held, std::monostate>) {
                json = nullptr;
            } else {
                json = held;
            }
        },
        value);
}

void to_json(nlohmann::json& json, const FtswParameterChangeFunction& function) {
    json["func"] = function.func;
    json["groupId"] = function.groupId;
    json["nodeId"] = function.nodeId;
    json["parameterId"] = function.parameterId;
    writeParameterValue(json["valueA"], function.valueA);
    writeParameterValue(json["valueB"], function.valueB);
    // Compares the held types, not the values: int 1 with float 1.0 throws, while two unset values
    // pass and store type 0, which from_json logs as an error.
    if (function.valueA.index() != function.valueB.index()) {
        VLX_THROW("Parameter assignment types are not matching.");
    }
    json["valueType"] = static_cast<unsigned int>(function.valueA.index());
    json["colorA"] = static_cast<int32_t>(function.colorA);
    json["colorB"] = static_cast<int32_t>(function.colorB);
    json["customLabel"] = function.customLabel;
    json["switchType"] = static_cast<int32_t>(function.switchType);
    json["isActive"] = function.isActive;
    json["linkGroup"] = static_cast<int32_t>(function.linkGroup);
}

void from_json(const nlohmann::json& json, FtswParameterChangeFunction& function) {
    // Fields are assigned as they are read, so an error further down leaves the earlier ones
    // already replaced.
    function.func = json.at("func").get<std::string>();
    function.groupId = json.at("groupId").get<std::string>();
    function.nodeId = json.at("nodeId").get<std::string>();
    function.parameterId = json.at("parameterId").get<std::string>();
    // Read as the enumeration it names: any number, and a boolean refused with the library's
    // type error, as for the colours and the switch type.
    const auto valueType = static_cast<unsigned int>(jsonnumbers::readEnum<ValueType>(json.at("valueType")));
    // Neither this branch nor the next looks up "valueA" or "valueB".
    if (valueType == Unset) {
        VLX_LOG_ERROR("Recieved uninitialized type. ");
    } else if (valueType > String) {
        VLX_LOG_ERROR("Unknown value type.");
    } else {
        function.valueA = readValue(json.at("valueA"), valueType);
        function.valueB = readValue(json.at("valueB"), valueType);
    }
    function.colorA = jsonnumbers::readEnum<RgbColor>(json.at("colorA"));
    function.colorB = jsonnumbers::readEnum<RgbColor>(json.at("colorB"));
    function.customLabel = json.at("customLabel").get<std::string>();
    function.switchType = jsonnumbers::readEnum<SwitchType>(json.at("switchType"));
    function.isActive = json.at("isActive").get<bool>();
    // An absent key sets Off, even when the target held another link group.
    function.linkGroup =
        json.contains("linkGroup") ? jsonnumbers::readEnum<LinkGroup>(json.at("linkGroup")) : LinkGroup::Off;
}

} // namespace vlx
