#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FtswParameterChangeFunction.h"

namespace vlx {

// Sends MIDI over the pedal's sweep.
struct ExpMidiFunction {
    std::string func = "midi";
    int channel = 0;
    int cc = 0;
    int heel = 0;
    int toe = 127;
    std::string taper = "t50";
    bool liveMode = false;
};

// Switches one node on and off.
struct ExpOnOffFunction {
    std::string func = "on-off";
    std::string nodeId;
    std::string groupId = "M1";
};

// Sweeps one parameter between a heel and a toe value, both of the type `valueType` names
// ("int", "float", "string" or "bool").
struct ExpParamFunction {
    std::string func = "param";
    std::string nodeId;
    std::string paramId;
    FtswParameterValue heel;
    FtswParameterValue toe;
    std::string taper = "t50";
    std::string valueType;
    std::string groupId = "M1";
    int expAutoOn = 0;
    bool expAutoOff = true;
    bool liveMode = false;
};

using ExpressionPedalFunction = std::variant<ExpMidiFunction, ExpOnOffFunction, ExpParamFunction>;

void to_json(nlohmann::json& json, const ExpMidiFunction& function);
void from_json(const nlohmann::json& json, ExpMidiFunction& function);
void to_json(nlohmann::json& json, const ExpOnOffFunction& function);
void from_json(const nlohmann::json& json, ExpOnOffFunction& function);
// An unset heel or toe is left out and recorded as an error.
void to_json(nlohmann::json& json, const ExpParamFunction& function);
// The texts and both values are required; throws vlx::Exception for an unknown "valueType".
void from_json(const nlohmann::json& json, ExpParamFunction& function);
void to_json(nlohmann::json& json, const ExpressionPedalFunction& function);

// The expression-pedal functions of a preset: one list per pedal, without a length limit.
// A pedal type outside 0 to 4 or an index past a list's end is refused with false or an empty
// result and an error record.
class ExpPedalAssignments {
public:
    bool addFunction(ExpPedalType type, const ExpressionPedalFunction& function);
    bool changeFunction(ExpPedalType type, unsigned int index, const ExpressionPedalFunction& function);
    // Later functions move up one place.
    bool removeFunction(ExpPedalType type, unsigned int index);
    std::optional<ExpressionPedalFunction> getFunction(ExpPedalType type, unsigned int index) const;
    std::size_t getFunctionCount(ExpPedalType type) const;

private:
    friend void from_json(const nlohmann::json& json, ExpPedalAssignments& assignments);
    friend void to_json(nlohmann::json& json, const ExpPedalAssignments& assignments);

    using FunctionList = std::vector<ExpressionPedalFunction>;
    const FunctionList* list(ExpPedalType type) const;
    FunctionList* list(ExpPedalType type);
    bool checkIndex(ExpPedalType type, unsigned int index) const;

    FunctionList toe_;
    FunctionList exp1_;
    FunctionList exp2_;
    FunctionList midiExp1_;
    FunctionList midiExp2_;
};

// An object with the keys "exp1", "exp2", "midiExp1", "midiExp2" and "toe", each an array of
// function objects; an empty list is written as null.
void to_json(nlohmann::json& json, const ExpPedalAssignments& assignments);
// Appends to the lists it is given. All five keys are required; throws vlx::Exception or the
// JSON library's exceptions for a malformed document, keeping the functions read before.
void from_json(const nlohmann::json& json, ExpPedalAssignments& assignments);

} // namespace vlx
