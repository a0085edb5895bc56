#include "dsp4-core/DspUnit/DspUnit.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-math/InvSqrt2.h" // holds one of the six unread copies of kInvSqrt2
#include "dsp4-utility/VelmarLogger.h"

namespace {

struct ReservedName {
    std::string_view name; // compared by length first: most names fail there
    const std::type_info& type;
};

// In the order they are compared.
const ReservedName kReservedNames[] = {
    {"bypass", typeid(bool)},    {"bypassType", typeid(std::string)}, {"clipState", typeid(bool)},
    {"tapTime", typeid(float)},  {"tapTimeBPM", typeid(float)},       {"tapTimeBPMSeamless", typeid(float)},
    {"muteInput", typeid(bool)}, {"muteOutput", typeid(bool)},
};

int nonNegative(int count) {
    return count > 0 ? count : 0;
}

} // namespace

DspUnit::DspUnit(std::string unitName, int numInputs, int numOutputs, int blockSize)
    : name(std::move(unitName)), inputs(static_cast<std::size_t>(nonNegative(numInputs))),
      outputs(static_cast<std::size_t>(nonNegative(numOutputs))),
      inputConnections(static_cast<std::size_t>(nonNegative(numInputs))),
      outputConnections(static_cast<std::size_t>(nonNegative(numOutputs))),
      silence(static_cast<std::size_t>(nonNegative(blockSize)), 0.0f) {
    std::fill(inputs.begin(), inputs.end(), silence.data());
    // One zeroed block holds every output, one after another.
    if (!outputs.empty()) {
        outputStorage.push_back(std::make_unique<float[]>(outputs.size() * silence.size()));
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            outputs[k] = outputStorage.back().get() + k * silence.size();
        }
    }
}

DspUnit::~DspUnit() = default;

IParameter* DspUnit::getParameter(std::string parameterName) {
    const auto it = parameters.find(parameterName);
    if (it == parameters.end()) {
        throw std::runtime_error("Unknown parameter " + parameterName + ".");
    }
    return it->second;
}

std::vector<std::string> DspUnit::getParameterList() {
    std::vector<std::string> names;
    names.reserve(parameters.size());
    for (const auto& entry : parameters) {
        names.push_back(entry.first);
    }
    return names;
}

std::string DspUnit::getName() {
    return name;
}
void DspUnit::setNodeId(std::string id) {
    nodeId = std::move(id);
}
std::string DspUnit::getNodeId() {
    return nodeId;
}
std::string DspUnit::getNodeType() {
    return "dspUnit";
}

int DspUnit::getNumInputs() {
    return static_cast<int>(inputs.size());
}
int DspUnit::getNumOutputs() {
    return static_cast<int>(outputs.size());
}

void DspUnit::connectInput(int channel, float* buffer, int connectionId) {
    // The address in hexadecimal after "0x", at its full width: %x would take only an unsigned int
    // of the pointer (undefined for a 64-bit address), and %p writes its own "0x".
    vlx::VelmarLogger::log("connectInput", "%s, %d, 0x%" PRIxPTR ", %d", nodeId.c_str(), channel,
                           reinterpret_cast<std::uintptr_t>(buffer), connectionId);
    if (channel < 0 || channel >= getNumInputs()) {
        VLX_LOG_ERROR("bad channelIndex");
        return;
    }
    inputs[static_cast<std::size_t>(channel)] = buffer;
    inputConnections[static_cast<std::size_t>(channel)].push_back(connectionId);
}

void DspUnit::disconnectInput(int channel, int connectionId) {
    if (channel < 0 || channel >= getNumInputs()) {
        VLX_LOG_ERROR("bad channelIndex");
        return;
    }
    auto& ids = inputConnections[static_cast<std::size_t>(channel)];
    ids.remove(connectionId);
    // While other connections remain the channel keeps reading the last connected source.
    if (ids.empty()) {
        inputs[static_cast<std::size_t>(channel)] = silence.data();
    }
}

void DspUnit::disconnectAllInputs() {
    std::fill(inputs.begin(), inputs.end(), silence.data());
    for (auto& ids : inputConnections) {
        ids.clear();
    }
}

float* DspUnit::getInputBuffer(int channel) {
    return inputs.at(static_cast<std::size_t>(channel));
}

std::list<int> DspUnit::getInputConnections(int channel) {
    return inputConnections.at(static_cast<std::size_t>(channel));
}

std::vector<std::list<int>> DspUnit::getAllInputConnections() {
    return inputConnections;
}

void DspUnit::connectOutput(int channel, int connectionId) {
    outputConnections.at(static_cast<std::size_t>(channel)).push_back(connectionId);
}

void DspUnit::disconnectOutput(int channel, int connectionId) {
    outputConnections.at(static_cast<std::size_t>(channel)).remove(connectionId);
}

void DspUnit::disconnectAllOutputs() {
    for (auto& ids : outputConnections) {
        ids.clear();
    }
}

float* DspUnit::getOutputBuffer(int channel) {
    return outputs.at(static_cast<std::size_t>(channel));
}

std::list<int> DspUnit::getOutputConnections(int channel) {
    return outputConnections.at(static_cast<std::size_t>(channel));
}

std::vector<std::list<int>> DspUnit::getAllOutputConnections() {
    return outputConnections;
}

void DspUnit::addParameter(IParameter* parameter) {
    if (checkReservedParameter(parameter, false)) {
        parameters[parameter->getName()] = parameter;
    } else {
        VLX_LOG_ERROR("cannot add parameter \"%s\", parameter is reserved", parameter->getName().c_str());
    }
}

void DspUnit::addReservedParameter(IParameter* parameter) {
    if (checkReservedParameter(parameter, true)) {
        parameters[parameter->getName()] = parameter;
    } else {
        VLX_LOG_ERROR("cannot add parameter \"%s\" as reserved", parameter->getName().c_str());
    }
}

bool DspUnit::checkReservedParameter(IParameter* parameter, bool asReserved) {
    const std::string_view parameterName = parameter->getName();
    for (const ReservedName& reserved : kReservedNames) {
        if (parameterName != reserved.name) {
            continue;
        }
        if (!asReserved) {
            return false;
        }
        if (parameter->getType() == reserved.type) {
            return true;
        }
        if (parameterName == "bypass") {
            VLX_LOG_ERROR("parameter has wrong type");
        } else {
            VLX_LOG_ERROR("parameter \"%s\" has wrong type", parameter->getName().c_str());
        }
        return false;
    }
    return !asReserved;
}
