#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kTag = "ProcessorUtilizationManager";

// The cost of the nodes of "group1" to "groupN" of one path object of a host archive (the
// cursor on "audioGraph"). Groups are arrays of node records; a record without a model id
// holds no node and costs nothing.
template <typename CostOf>
float groupsCost(DspArchive& archive, const char* path, const char* emptyNodeRecord, CostOf costOf) {
    float sum = 0.0f;
    if (!archive.enterObject(path)) {
        return sum;
    }
    const int groupCount = archive.getArraySize();
    for (int group = 1; group <= groupCount; ++group) {
        if (!archive.enterObject("group" + std::to_string(group))) {
            continue;
        }
        const int nodeCount = archive.getArraySize();
        for (int node = 0; node < nodeCount; ++node) {
            if (!archive.enterArrayItem(node)) {
                continue;
            }
            std::string velmarId;
            archive.get("VelmarId", velmarId);
            if (!velmarId.empty()) {
                sum += costOf(velmarId);
            } else {
                vlx::VelmarLogger::log(kTag, "%s", emptyNodeRecord);
            }
            archive.leaveObject();
        }
        archive.leaveObject();
    }
    archive.leaveObject();
    return sum;
}

bool isEmptyNode(const nlohmann::json& node) {
    return node.is_null() || ((node.is_object() || node.is_array()) && node.empty());
}

} // namespace

ProcessorUtilizationManager::ProcessorUtilizationManager(const std::string& path)
    : data(std::make_shared<const ProcessorUtilizationData>(path)) {}

ProcessorUtilizationManager::ProcessorUtilizationManager(const DspArchive& archive)
    : data(std::make_shared<const ProcessorUtilizationData>(archive)) {}

ProcessorUtilizationManager::ProcessorUtilizationManager(std::shared_ptr<const ProcessorUtilizationData> table)
    : data(std::move(table)) {}

float ProcessorUtilizationManager::add(const std::string& velmarId) {
    used += data->getUtilization(velmarId);
    return used;
}

bool ProcessorUtilizationManager::tryAdd(const std::string& velmarId) {
    if (!fitsBudget(data->getUtilization(velmarId) + used)) {
        return false;
    }
    used += data->getUtilization(velmarId);
    return true;
}

float ProcessorUtilizationManager::remove(const std::string& velmarId) {
    const float cost = data->getUtilization(velmarId);
    used -= cost;
    return cost;
}

float ProcessorUtilizationManager::getRemaining() const {
    return std::max(0.0f, getBudget() - used);
}

bool ProcessorUtilizationManager::checkPreset(DspArchive& archive) {
    const auto costOf = [this](const std::string& velmarId) { return data->getUtilization(velmarId); };
    float sum = 0.0f;
    if (archive.enterObject("audioGraph")) {
        if (archive.enterObject("nodes")) {
            const int nodeCount = archive.getArraySize();
            for (int node = 0; node < nodeCount; ++node) {
                if (!archive.enterArrayItem(node)) {
                    continue;
                }
                // A record without a model id is charged like an unknown model.
                std::string velmarId;
                archive.get("VelmarId", velmarId);
                sum += costOf(velmarId);
                archive.leaveObject();
            }
            archive.leaveObject();
        }
        sum += groupsCost(archive, "guitarNodes", "No node in this guitar group.", costOf);
        sum += groupsCost(archive, "micNodes", "No node in this mic group.", costOf);
        archive.leaveObject();
    }
    return settleTotal(sum);
}

bool ProcessorUtilizationManager::checkAudioGraph(const nlohmann::json& audioGraph) {
    const auto& guitarNodes = audioGraph.at("guitarNodes");
    const auto& micNodes = audioGraph.at("micNodes");
    float sum = 0.0f;
    for (const auto* path : {&guitarNodes, &micNodes}) {
        // Groups may be objects (member values) or arrays (elements), and so may their nodes.
        for (const auto& group : *path) {
            for (const auto& node : group) {
                if (isEmptyNode(node)) {
                    continue;
                }
                sum += data->getUtilization(node.at("VelmarId").get_ref<const std::string&>());
            }
        }
    }
    return settleTotal(sum);
}

bool ProcessorUtilizationManager::fitsBudget(float total) const {
    return getBudget() >= std::round(total);
}

bool ProcessorUtilizationManager::settleTotal(float total) {
    used = total;
    if (fitsBudget(total)) {
        return true;
    }
    VLX_LOG_WARN("Preset is over budget at %3.1f%%\n", total);
    return false;
}
