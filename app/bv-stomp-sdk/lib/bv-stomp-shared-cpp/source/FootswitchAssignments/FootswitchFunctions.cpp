#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchFunctions.h"

#include <array>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/JsonNumbers.h"

namespace vlx {

namespace {

// Reads one optional key: a missing key keeps the field's value. An enumeration takes a number
// only; the unsigned number fields take a boolean as well, as 0 or 1.
template <typename T> void readField(const nlohmann::json& json, const char* key, T& field) {
    const auto found = json.find(key);
    if (found == json.end()) {
        return;
    }
    if constexpr (std::is_enum_v<T>) {
        field = jsonnumbers::readEnum<T>(*found);
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
        field = jsonnumbers::readOrBoolean<T>(*found);
    } else {
        field = found->template get<T>();
    }
}

template <typename Record> void readCommon(const nlohmann::json& json, Record& record) {
    readField(json, "func", record.func);
    readField(json, "colorA", record.colorA);
    readField(json, "colorB", record.colorB);
    readField(json, "customLabel", record.customLabel);
    readField(json, "switchType", record.switchType);
    readField(json, "isActive", record.isActive);
    readField(json, "linkGroup", record.linkGroup);
}

template <typename Record> void writeCommon(nlohmann::json& json, const Record& record) {
    json["func"] = record.func;
    json["colorA"] = static_cast<int32_t>(record.colorA);
    json["colorB"] = static_cast<int32_t>(record.colorB);
    json["customLabel"] = record.customLabel;
    json["switchType"] = static_cast<int32_t>(record.switchType);
    json["isActive"] = record.isActive;
    json["linkGroup"] = static_cast<int32_t>(record.linkGroup);
}

// Builds the kind with its defaults, reads it, and only then stores it into the variant, so
// that a failed read leaves the target untouched.
template <typename Record> void readKind(const nlohmann::json& json, FootswitchFunction& target) {
    Record record;
    from_json(json, record);
    target = std::move(record);
}

struct KindReader {
    const char* func;
    void (*read)(const nlohmann::json&, FootswitchFunction&);
};

constexpr std::array<KindReader, std::variant_size_v<FootswitchFunction>> kindReaders{{
    {"ampcontrol1", &readKind<FtswAmpControl1Function>},
    {"ampcontrol2", &readKind<FtswAmpControl2Function>},
    {"midi", &readKind<FtswMidiFunction>},
    {"midiPC", &readKind<FtswMidiPCFunction>},
    {"on-off", &readKind<FtswOnOffFunction>},
    {"param", &readKind<FtswParameterChangeFunction>},
    {"tap", &readKind<FtswTapFunction>},
    {"tap-tuner", &readKind<FtswTapTunerFunction>},
    {"tuner", &readKind<FtswTunerFunction>},
    {"mode", &readKind<FtswModeFunction>},
    {"scene", &readKind<FtswSceneFunction>},
    {"looper", &readKind<FtswLooperFunction>},
}};

} // namespace

// Kinds with only the common fields.
void to_json(nlohmann::json& json, const FtswAmpControl1Function& function) {
    writeCommon(json, function);
}
void from_json(const nlohmann::json& json, FtswAmpControl1Function& function) {
    readCommon(json, function);
}
void to_json(nlohmann::json& json, const FtswAmpControl2Function& function) {
    writeCommon(json, function);
}
void from_json(const nlohmann::json& json, FtswAmpControl2Function& function) {
    readCommon(json, function);
}
void to_json(nlohmann::json& json, const FtswTapFunction& function) {
    writeCommon(json, function);
}
void from_json(const nlohmann::json& json, FtswTapFunction& function) {
    readCommon(json, function);
}
void to_json(nlohmann::json& json, const FtswTapTunerFunction& function) {
    writeCommon(json, function);
}
void from_json(const nlohmann::json& json, FtswTapTunerFunction& function) {
    readCommon(json, function);
}
void to_json(nlohmann::json& json, const FtswTunerFunction& function) {
    writeCommon(json, function);
}
void from_json(const nlohmann::json& json, FtswTunerFunction& function) {
    readCommon(json, function);
}
// The mode function's reserved value has no key.
void to_json(nlohmann::json& json, const FtswModeFunction& function) {
    writeCommon(json, function);
}
void from_json(const nlohmann::json& json, FtswModeFunction& function) {
    readCommon(json, function);
}

void to_json(nlohmann::json& json, const FtswMidiFunction& function) {
    writeCommon(json, function);
    json["channel"] = function.channel;
    json["cc"] = function.cc;
    json["valueA"] = function.valueA;
    json["valueB"] = function.valueB;
}

void from_json(const nlohmann::json& json, FtswMidiFunction& function) {
    readCommon(json, function);
    readField(json, "channel", function.channel);
    readField(json, "cc", function.cc);
    readField(json, "valueA", function.valueA);
    readField(json, "valueB", function.valueB);
}

void to_json(nlohmann::json& json, const FtswMidiPCFunction& function) {
    writeCommon(json, function);
    json["channel"] = function.channel;
    json["pc"] = function.pc;
}

void from_json(const nlohmann::json& json, FtswMidiPCFunction& function) {
    readCommon(json, function);
    readField(json, "channel", function.channel);
    readField(json, "pc", function.pc);
}

void to_json(nlohmann::json& json, const FtswOnOffNode& node) {
    json["groupId"] = node.groupId;
    json["nodeId"] = node.nodeId;
}

void from_json(const nlohmann::json& json, FtswOnOffNode& node) {
    // value() refuses a node that is not an object with the library's type error.
    node.groupId = json.value("groupId", std::string());
    node.nodeId = json.value("nodeId", std::string());
}

void to_json(nlohmann::json& json, const FtswOnOffFunction& function) {
    writeCommon(json, function);
    json["nodes"] = function.nodes;
}

void from_json(const nlohmann::json& json, FtswOnOffFunction& function) {
    readCommon(json, function);
    readField(json, "nodes", function.nodes);
}

void to_json(nlohmann::json& json, const FtswSceneFunction& function) {
    writeCommon(json, function);
    json["sceneSlot"] = static_cast<int32_t>(function.sceneSlot);
    json["ampControl1"] = function.ampControl1;
    json["ampControl2"] = function.ampControl2;
    json["spillover"] = function.spillover;
    json["midiData"] = function.midiData;
}

void from_json(const nlohmann::json& json, FtswSceneFunction& function) {
    readCommon(json, function);
    readField(json, "sceneSlot", function.sceneSlot);
    readField(json, "ampControl1", function.ampControl1);
    readField(json, "ampControl2", function.ampControl2);
    readField(json, "spillover", function.spillover);
    readField(json, "midiData", function.midiData);
}

void to_json(nlohmann::json& json, const FtswLooperFunction& function) {
    writeCommon(json, function);
    json["looperType"] = static_cast<int32_t>(function.looperType);
}

void from_json(const nlohmann::json& json, FtswLooperFunction& function) {
    readCommon(json, function);
    readField(json, "looperType", function.looperType);
}

void to_json(nlohmann::json& json, const FootswitchFunction& function) {
    std::visit([&json](const auto& record) { to_json(json, record); }, function);
}

void from_json(const nlohmann::json& json, FootswitchFunction& function) {
    const auto func = json.at("func").get<std::string>();
    for (const auto& kind : kindReaders) {
        if (func == kind.func) {
            kind.read(json, function);
            return;
        }
    }
    // A kind this version does not know: the target keeps what it held.
}

} // namespace vlx
