#include "source/Handlers/PresetScenesPart.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "PresetMessage.pb.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"

namespace vlx {
namespace {

constexpr const char* kTag = "PresetHandler";
constexpr std::uint32_t kBaseScene = 8;
constexpr const char* kSplitMix = "SplitMix";
constexpr const char* kGuitarGroups[] = {"G1", "G2", "G3", "G4", "G5", "G6", "G7"};
constexpr const char* kMicGroups[] = {"M1", "M2", "M3", "M4"};

// What a loaded scene says about the current preset, read in full before any of it is stored.
struct SceneState {
    std::string name;
    std::vector<std::pair<std::string, std::string>> nodeSceneEdits;
    std::vector<std::string> splitMixSceneEdits;
    bool fxLoop1SceneEdit = false;
    bool fxLoop2SceneEdit = false;
};

// A node whose scene stores nothing but "bypass" is only switched on or off by the scene, so it
// does not count as scene-edited.
bool storesOnlyBypass(const nlohmann::json& node) {
    const nlohmann::json& parameters = node.at("dspUnitParameters");
    return parameters.is_object() && parameters.size() == 1 && parameters.contains("bypass");
}

void readGroupNodes(const nlohmann::json& groups, const char* groupId, SceneState& scene) {
    const nlohmann::json& nodes = groups.at(groupId);
    if (!nodes.is_object()) {
        throw nlohmann::json::type_error::create(302, std::string("group ") + groupId + " is not an object", &nodes);
    }
    for (const auto& [nodeId, node] : nodes.items()) { // key order
        if (!node.is_object()) {
            throw nlohmann::json::type_error::create(302, "node entry " + nodeId + " is not an object", &node);
        }
        if (!storesOnlyBypass(node)) {
            scene.nodeSceneEdits.emplace_back(nodeId, groupId);
        }
    }
}

void readPointNames(const nlohmann::json& points, std::vector<std::string>& names) {
    if (!points.is_object()) {
        throw nlohmann::json::type_error::create(302, "split or mix points are not an object", &points);
    }
    for (const auto& [nodeId, unused] : points.items()) {
        names.push_back(nodeId);
    }
}

SceneState readScene(const std::string& text) {
    const nlohmann::json json = parseJsonInput(text);
    SceneState scene;
    scene.name = json.at("sceneName").get<std::string>();
    for (const char* groupId : kGuitarGroups) {
        readGroupNodes(json.at("guitarNodes"), groupId, scene);
    }
    for (const char* groupId : kMicGroups) {
        readGroupNodes(json.at("micNodes"), groupId, scene);
    }
    const nlohmann::json& splitMix = json.at("splitMix");
    readPointNames(splitMix.at("mixPoints"), scene.splitMixSceneEdits);
    readPointNames(splitMix.at("splitPoints"), scene.splitMixSceneEdits);
    scene.fxLoop1SceneEdit = json.at("fxLoop1SceneEdit").get<bool>();
    scene.fxLoop2SceneEdit = json.at("fxLoop2SceneEdit").get<bool>();
    return scene;
}

} // namespace

void PresetScenesPart::handleSceneLoaded(const SceneLoaded& message) {
    const std::uint32_t slot = message.sceneslot();
    VelmarLogger::log(kTag, "%s(%d)", "handleSceneLoaded", static_cast<int>(slot));
    SceneState scene;
    if (slot != kBaseScene) {
        const std::optional<std::string> text = decompressionBuffer_.decompress(message.scenejson());
        if (!text) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to decompress scene json.");
            return;
        }
        try {
            scene = readScene(*text);
        } catch (const nlohmann::json::exception& error) {
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Failed to parse json: %s", error.what());
            return;
        }
    }
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        // Scene slots pass as the device sends them: any slot but the base scene's is a scene, 9
        // and above included. Only the scene names index a list by slot (handleSceneDeleted).
        model.currentScene = static_cast<SceneSlot>(slot);
        model.currentSceneName = scene.name;
        model.nodeSceneEdits = std::move(scene.nodeSceneEdits);
        model.splitMixSceneEdits = std::move(scene.splitMixSceneEdits);
        model.fxLoop1SceneEdit = scene.fxLoop1SceneEdit;
        model.fxLoop2SceneEdit = scene.fxLoop2SceneEdit;
    }
    presetInterface_.sceneLoaded(static_cast<SceneSlot>(slot), scene.name);
}

void PresetScenesPart::handleSceneCreated(const SceneCreated& message) {
    // A created scene is added after the others, whatever slot the event names.
    modelRefs_.currentPresetModel->withLock(
        [&](CurrentPresetModel& model) { model.sceneNames.push_back(message.scenename()); });
    presetInterface_.sceneCreated(static_cast<SceneSlot>(message.sceneslot()), message.scenename());
}

void PresetScenesPart::handleSceneDeleted(const SceneDeleted& message) {
    const std::uint32_t slot = message.sceneslot();
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        if (slot < model.sceneNames.size()) {
            model.sceneNames.erase(model.sceneNames.begin() + static_cast<std::ptrdiff_t>(slot));
        } else {
            // The names stay; the deletion is still reported, and every receiver removes
            // nothing for a slot its own list does not hold.
            VLX_LOG_ERROR_AT(kPresetHandlerSource, "Deleted scene slot %u is not in the scene list of %zu.", slot,
                             model.sceneNames.size());
        }
    }
    presetInterface_.sceneDeleted(static_cast<SceneSlot>(slot));
}

void PresetScenesPart::handleSceneNameSet(const SceneNameSet& message) {
    presetInterface_.sceneNameChanged(static_cast<SceneSlot>(message.sceneslot()), message.scenename());
}

void PresetScenesPart::handleSceneMoved(const SceneMoved& message) {
    presetInterface_.sceneMoved(static_cast<SceneSlot>(message.oldsceneslot()),
                                static_cast<SceneSlot>(message.newsceneslot()));
}

void PresetScenesPart::handleSceneListResponse(const SceneListResponse& message) {
    std::vector<std::string> names(message.scenelist().begin(), message.scenelist().end());
    modelRefs_.currentPresetModel->withLock([&](CurrentPresetModel& model) { model.sceneNames = names; });
    presetInterface_.sceneListResponse(std::move(names));
}

void PresetScenesPart::handleNodeSceneEditSet(const NodeSceneEditSet& message) {
    const std::string& nodeId = message.nodeid();
    const std::string& groupId = message.groupid();
    const bool enable = message.sceneeditenable();
    CurrentPresetModel& model = *modelRefs_.currentPresetModel;
    {
        std::lock_guard<std::mutex> lock(model.mutex);
        if (groupId == kSplitMix) {
            auto& list = model.splitMixSceneEdits;
            if (enable) {
                list.push_back(nodeId);
            } else {
                const auto found = std::find(list.begin(), list.end(), nodeId);
                if (found == list.end()) {
                    VLX_LOG_WARN_AT(kPresetHandlerSource, "Node not found in scene model.");
                    return;
                }
                list.erase(found);
            }
        } else {
            auto& list = model.nodeSceneEdits;
            const std::pair<std::string, std::string> entry{nodeId, groupId};
            if (enable) {
                list.push_back(entry);
            } else {
                const auto found = std::find(list.begin(), list.end(), entry);
                if (found == list.end()) {
                    VLX_LOG_WARN_AT(kPresetHandlerSource, "Node not found in scene model.");
                    return;
                }
                list.erase(found);
            }
        }
    }
    presetInterface_.nodeSceneEditSet(groupId, nodeId, enable);
}

void PresetScenesPart::handleFxLoop1SceneEditSet(const FxLoop1SceneEditSet& message) {
    presetInterface_.fxLoop1SceneEditSet(modelRefs_.currentPresetModel->withLock(
        [&](CurrentPresetModel& model) { return model.fxLoop1SceneEdit = message.enable(); }));
}

void PresetScenesPart::handleFxLoop2SceneEditSet(const FxLoop2SceneEditSet& message) {
    presetInterface_.fxLoop2SceneEditSet(modelRefs_.currentPresetModel->withLock(
        [&](CurrentPresetModel& model) { return model.fxLoop2SceneEdit = message.enable(); }));
}

} // namespace vlx
