#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"

#include <array>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/JsonNumbers.h"
#include "dsp4-utility/Exception.h"
#include "dsp4-utility/VelmarLogger.h"

namespace vlx {

namespace {

template <typename T> void readField(const nlohmann::json& json, const char* key, T& field) {
    const auto found = json.find(key);
    if (found == json.end()) {
        return;
    }
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        field = jsonnumbers::read<T>(*found);
    } else {
        field = found->template get<T>();
    }
}

// The optional keys of a parameter function; a missing one keeps its default with a warning.
template <typename T>
void readOptionalWithWarning(const nlohmann::json& json, const char* key, T& field, const char* warning) {
    if (!json.contains(key)) {
        VLX_LOG_WARN("%s", warning);
        return;
    }
    readField(json, key, field);
}

FtswParameterValue readPedalValue(const nlohmann::json& json, const std::string& valueType) {
    if (valueType == "int") {
        return jsonnumbers::read<int>(json);
    }
    if (valueType == "float") {
        return jsonnumbers::read<float>(json);
    }
    if (valueType == "string") {
        return json.get<std::string>();
    }
    return json.get<bool>();
}

void writePedalValue(nlohmann::json& json, const char* key, const FtswParameterValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        VLX_LOG_ERROR("Recieved uninitialized type.");
        return;
    }
    writeParameterValue(json[key], value);
}

using Reader = ExpressionPedalFunction (*)(const nlohmann::json&);

template <typename Record> ExpressionPedalFunction readKind(const nlohmann::json& json) {
    Record record;
    from_json(json, record);
    return record;
}

struct KindReader {
    const char* func;
    Reader read;
};

constexpr std::array<KindReader, 3> kindReaders{{
    {"on-off", &readKind<ExpOnOffFunction>},
    {"param", &readKind<ExpParamFunction>},
    {"midi", &readKind<ExpMidiFunction>},
}};

} // namespace

void to_json(nlohmann::json& json, const ExpMidiFunction& function) {
    json["func"] = function.func;
    json["channel"] = function.channel;
    json["cc"] = function.cc;
    json["heel"] = function.heel;
    json["toe"] = function.toe;
    json["taper"] = function.taper;
    json["liveMode"] = function.liveMode;
}

void from_json(const nlohmann::json& json, ExpMidiFunction& function) {
    readField(json, "func", function.func);
    readField(json, "channel", function.channel);
    readField(json, "cc", function.cc);
    readField(json, "heel", function.heel);
    readField(json, "toe", function.toe);
    readField(json, "taper", function.taper);
    readField(json, "liveMode", function.liveMode);
}

void to_json(nlohmann::json& json, const ExpOnOffFunction& function) {
    json["func"] = function.func;
    json["nodeId"] = function.nodeId;
    json["groupId"] = function.groupId;
}

void from_json(const nlohmann::json& json, ExpOnOffFunction& function) {
    readField(json, "func", function.func);
    readField(json, "nodeId", function.nodeId);
    readField(json, "groupId", function.groupId);
}

void to_json(nlohmann::json& json, const ExpParamFunction& function) {
    json["nodeId"] = function.nodeId;
    json["paramId"] = function.paramId;
    json["taper"] = function.taper;
    json["valueType"] = function.valueType;
    json["func"] = function.func;
    json["groupId"] = function.groupId;
    json["expAutoOn"] = function.expAutoOn;
    json["expAutoOff"] = function.expAutoOff;
    json["liveMode"] = function.liveMode;
    writePedalValue(json, "heel", function.heel);
    writePedalValue(json, "toe", function.toe);
}

void from_json(const nlohmann::json& json, ExpParamFunction& function) {
    function.func = json.at("func").get<std::string>();
    function.nodeId = json.at("nodeId").get<std::string>();
    function.paramId = json.at("paramId").get<std::string>();
    function.taper = json.at("taper").get<std::string>();
    function.valueType = json.at("valueType").get<std::string>();
    function.groupId = json.at("groupId").get<std::string>();
    const auto& valueType = function.valueType;
    if (valueType != "int" && valueType != "float" && valueType != "string" && valueType != "bool") {
        VLX_THROW("Incompatible type received while parsing exp json data.");
    }
    function.heel = readPedalValue(json.at("heel"), valueType);
    function.toe = readPedalValue(json.at("toe"), valueType);
    readOptionalWithWarning(json, "expAutoOn", function.expAutoOn, "expAutoOn not found in json data.");
    readOptionalWithWarning(json, "expAutoOff", function.expAutoOff, "expAutoOff not found in json data.");
    readOptionalWithWarning(json, "liveMode", function.liveMode, "liveMode not found in json data.");
}

void to_json(nlohmann::json& json, const ExpressionPedalFunction& function) {
    std::visit([&json](const auto& record) { to_json(json, record); }, function);
}

const ExpPedalAssignments::FunctionList* ExpPedalAssignments::list(ExpPedalType type) const {
    switch (type) {
    case ExpPedalType::Exp1:
        return &exp1_;
    case ExpPedalType::Exp2:
        return &exp2_;
    case ExpPedalType::ExpMidi1:
        return &midiExp1_;
    case ExpPedalType::ExpMidi2:
        return &midiExp2_;
    case ExpPedalType::ToeSwitch:
        return &toe_;
    }
    VLX_LOG_ERROR("Unknown expression pedal.");
    return nullptr;
}

ExpPedalAssignments::FunctionList* ExpPedalAssignments::list(ExpPedalType type) {
    return const_cast<FunctionList*>(std::as_const(*this).list(type));
}

bool ExpPedalAssignments::checkIndex(ExpPedalType type, unsigned int index) const {
    if (index >= getFunctionCount(type)) {
        VLX_LOG_ERROR("Function index out of range.");
        return false;
    }
    return true;
}

std::size_t ExpPedalAssignments::getFunctionCount(ExpPedalType type) const {
    const auto* functions = list(type);
    return functions ? functions->size() : 0;
}

bool ExpPedalAssignments::addFunction(ExpPedalType type, const ExpressionPedalFunction& function) {
    auto* functions = list(type);
    if (!functions) {
        return false;
    }
    functions->push_back(function);
    return true;
}

bool ExpPedalAssignments::changeFunction(ExpPedalType type, unsigned int index,
                                         const ExpressionPedalFunction& function) {
    if (!checkIndex(type, index)) {
        return false;
    }
    (*list(type))[index] = function;
    return true;
}

bool ExpPedalAssignments::removeFunction(ExpPedalType type, unsigned int index) {
    if (!checkIndex(type, index)) {
        return false;
    }
    auto* functions = list(type);
    functions->erase(functions->begin() + index);
    return true;
}

std::optional<ExpressionPedalFunction> ExpPedalAssignments::getFunction(ExpPedalType type, unsigned int index) const {
    if (!checkIndex(type, index)) {
        return std::nullopt;
    }
    return (*list(type))[index];
}

namespace {

struct PedalKey {
    const char* key;
    ExpPedalType type;
};

// The order in which the lists are written and read.
constexpr std::array<PedalKey, 5> pedalKeys{{
    {"toe", ExpPedalType::ToeSwitch},
    {"exp1", ExpPedalType::Exp1},
    {"exp2", ExpPedalType::Exp2},
    {"midiExp1", ExpPedalType::ExpMidi1},
    {"midiExp2", ExpPedalType::ExpMidi2},
}};

} // namespace

void to_json(nlohmann::json& json, const ExpPedalAssignments& assignments) {
    for (const auto& pedal : pedalKeys) {
        nlohmann::json functions; // stays null for an empty list
        for (const auto& function : *assignments.list(pedal.type)) {
            functions.push_back(function);
        }
        json[pedal.key] = std::move(functions);
    }
}

void from_json(const nlohmann::json& json, ExpPedalAssignments& assignments) {
    for (const auto& pedal : pedalKeys) {
        const auto& functions = json.at(pedal.key);
        // Iterating anything but an array (or null, which has no elements) would take an
        // object's members or a single value as functions; such a document is refused.
        if (!functions.is_array() && !functions.is_null()) {
            VLX_THROW("Expression pedal functions are not an array: %s", functions.type_name());
        }
        for (const auto& element : functions) {
            if (element.empty()) {
                continue;
            }
            const auto func = element.at("func").get<std::string>();
            const KindReader* reader = nullptr;
            for (const auto& kind : kindReaders) {
                if (func == kind.func) {
                    reader = &kind;
                }
            }
            if (!reader) {
                VLX_THROW("Unknown function type found in json. %s", func.c_str());
            }
            assignments.list(pedal.type)->push_back(reader->read(element));
        }
    }
}

} // namespace vlx
