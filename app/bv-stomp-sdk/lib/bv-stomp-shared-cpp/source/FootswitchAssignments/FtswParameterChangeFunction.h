#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"

namespace vlx {

// A typed parameter value; the alternative's index is the "valueType" of the JSON form:
// 0 not set, 1 int, 2 float, 3 bool, 4 string.
using FtswParameterValue = std::variant<std::monostate, int, float, bool, std::string>;

// Writes an int, float, bool or string value as the matching JSON value; an unset value as null.
void writeParameterValue(nlohmann::json& json, const FtswParameterValue& value);

// The footswitch function that sets one parameter of one node to value A or value B.
struct FtswParameterChangeFunction {
    std::string func = "param";
    std::string groupId;
    std::string nodeId;
    std::string parameterId;
    FtswParameterValue valueA;
    FtswParameterValue valueB;
    uint64_t reserved = 0; // kept with the record, never written to or read from JSON
    RgbColor colorA = RgbColor::RedFull;
    RgbColor colorB = RgbColor::Off;
    std::string customLabel;
    SwitchType switchType = SwitchType::Latching;
    bool isActive = true;
    LinkGroup linkGroup = LinkGroup::Off;
};

// Throws vlx::Exception when the two values hold different types; the keys written before the
// check stay in the target.
void to_json(nlohmann::json& json, const FtswParameterChangeFunction& function);
// Every key but "linkGroup" is required. An unusable "valueType" (0 or above 4) is recorded as
// an error and leaves both values as they were; the rest is read all the same.
void from_json(const nlohmann::json& json, FtswParameterChangeFunction& function);

} // namespace vlx
