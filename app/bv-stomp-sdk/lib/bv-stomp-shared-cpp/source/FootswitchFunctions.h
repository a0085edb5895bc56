#pragma once

// The twelve kinds of footswitch function and their JSON form. Every record carries its kind's
// text in `func` and the six common fields colorA, colorB, customLabel, switchType, isActive
// and linkGroup; JSON keys are the field names.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/FtswParameterChangeFunction.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments.h"

namespace vlx {

enum class LooperFunctionType : int32_t {
    Single = 0,
    PlayStop = 1,
    RecDub = 2,
    OneShot = 3,
    Undo = 4,
    HalfSpeed = 5,
    Reverse = 6
};

struct FtswAmpControl1Function {
    std::string func = "ampcontrol1";
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswAmpControl2Function {
    std::string func = "ampcontrol2";
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswMidiFunction {
    std::string func = "midi";
    uint32_t channel = 0;
    uint32_t cc = 0;
    uint32_t valueA = 0;
    uint32_t valueB = 0;
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswMidiPCFunction {
    std::string func = "midiPC";
    uint32_t channel = 0;
    uint32_t pc = 0;
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

// One node that an on-off function switches.
struct FtswOnOffNode {
    std::string groupId;
    std::string nodeId;
};

struct FtswOnOffFunction {
    std::string func = "on-off";
    std::vector<FtswOnOffNode> nodes;
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswTapFunction {
    std::string func = "tap";
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswTapTunerFunction {
    std::string func = "tap-tuner";
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswTunerFunction {
    std::string func = "tuner";
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswModeFunction {
    std::string func = "mode";
    uint32_t reserved = 0; // kept with the record, never written to or read from JSON
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswSceneFunction {
    std::string func = "scene";
    SceneSlot sceneSlot{0};
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    bool ampControl1 = false;
    bool ampControl2 = false;
    bool spillover = true;
    std::vector<OnLoadMidiMessageFunction> midiData;
    LinkGroup linkGroup = LinkGroup::Off;
};

struct FtswLooperFunction {
    std::string func = "looper";
    LooperFunctionType looperType = LooperFunctionType::Single;
    RgbColor colorA = RgbColor::PurpleFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = false;
    LinkGroup linkGroup = LinkGroup::Off;
};

// The alternative's index is the kind's number; a default-constructed function is the default
// amp-control-1 function.
using FootswitchFunction =
    std::variant<FtswAmpControl1Function, FtswAmpControl2Function, FtswMidiFunction, FtswMidiPCFunction,
                 FtswOnOffFunction, FtswParameterChangeFunction, FtswTapFunction, FtswTapTunerFunction,
                 FtswTunerFunction, FtswModeFunction, FtswSceneFunction, FtswLooperFunction>;

// Writers: every key of the record's kind. Readers (all kinds but "param", see
// FtswParameterChangeFunction.h): a missing key keeps the kind's default, a present key of the
// wrong JSON type raises the JSON library's type error.
void to_json(nlohmann::json& json, const FtswAmpControl1Function& function);
void from_json(const nlohmann::json& json, FtswAmpControl1Function& function);
void to_json(nlohmann::json& json, const FtswAmpControl2Function& function);
void from_json(const nlohmann::json& json, FtswAmpControl2Function& function);
void to_json(nlohmann::json& json, const FtswMidiFunction& function);
void from_json(const nlohmann::json& json, FtswMidiFunction& function);
void to_json(nlohmann::json& json, const FtswMidiPCFunction& function);
void from_json(const nlohmann::json& json, FtswMidiPCFunction& function);
void to_json(nlohmann::json& json, const FtswOnOffNode& node);
void from_json(const nlohmann::json& json, FtswOnOffNode& node);
void to_json(nlohmann::json& json, const FtswOnOffFunction& function);
void from_json(const nlohmann::json& json, FtswOnOffFunction& function);
void to_json(nlohmann::json& json, const FtswTapFunction& function);
void from_json(const nlohmann::json& json, FtswTapFunction& function);
void to_json(nlohmann::json& json, const FtswTapTunerFunction& function);
void from_json(const nlohmann::json& json, FtswTapTunerFunction& function);
void to_json(nlohmann::json& json, const FtswTunerFunction& function);
void from_json(const nlohmann::json& json, FtswTunerFunction& function);
void to_json(nlohmann::json& json, const FtswModeFunction& function);
void from_json(const nlohmann::json& json, FtswModeFunction& function);
void to_json(nlohmann::json& json, const FtswSceneFunction& function);
void from_json(const nlohmann::json& json, FtswSceneFunction& function);
void to_json(nlohmann::json& json, const FtswLooperFunction& function);
void from_json(const nlohmann::json& json, FtswLooperFunction& function);

// Writes the record the variant holds.
void to_json(nlohmann::json& json, const FootswitchFunction& function);
// Reads the kind that "func" names, with that kind's defaults for missing keys, and stores it
// only when every key was read. A "func" that names no kind leaves the target as it was.
void from_json(const nlohmann::json& json, FootswitchFunction& function);

} // namespace vlx
