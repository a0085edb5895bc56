// ConnectionManagerScenes: the scenes interface. The regular requests and subscriptions are rows of
// ConnectionManagerScenes.table; those here convert their arguments otherwise, call an overloaded
// step or keep state.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

#include "Core/FxLoopBlocks.h"

namespace {

constexpr vlx::SceneSlot kBaseScene{8};

} // namespace

void ConnectionManagerScenes::createScene(const QString& sceneName, vlx::SceneSlot source) {
    if (manager().stomp_ == nullptr) {
        return;
    }
    // The base scene is no source to copy from, so slot 8 takes the step without one; slot 2, for
    // example, is passed on to createSceneFrom.
    if (source == kBaseScene) {
        manager().stomp_->presetInterface.createScene(sceneName.toStdString());
    } else {
        manager().stomp_->presetInterface.createSceneFrom(sceneName.toStdString(), source);
    }
}

void ConnectionManagerScenes::setSceneEdit(const NodeId& node, bool enabled) {
    if (manager().stomp_ == nullptr) {
        return;
    }
    // The two FX loop blocks have their own SDK steps, which take no node name, so they must be
    // matched before the general case.
    if (node == FX_LOOP_1_BLOCK_ID.nodeId) {
        manager().stomp_->presetInterface.setFxLoop1SceneEdit(enabled);
    } else if (node == FX_LOOP_2_BLOCK_ID.nodeId) {
        manager().stomp_->presetInterface.setFxLoop2SceneEdit(enabled);
    } else {
        manager().stomp_->presetInterface.setNodeSceneEdit(toSdkGroupId(node.group), node.name, enabled);
    }
}

// Without a core object the answer is false, which a caller can't tell from scene edit being off.
bool ConnectionManagerScenes::isSceneEditEnabled(const NodeId& node) const {
    if (manager().stomp_ == nullptr) {
        return false;
    }
    if (node == FX_LOOP_1_BLOCK_ID.nodeId) {
        return manager().stomp_->presetInterface.getFxLoop1SceneEdit();
    }
    if (node == FX_LOOP_2_BLOCK_ID.nodeId) {
        return manager().stomp_->presetInterface.getFxLoop2SceneEdit();
    }
    // The getter takes the group by name, while the setter above takes the SDK's group id.
    return manager().stomp_->presetInterface.getNodeSceneEdit(nodeGroupName(node.group), node.name);
}

// The name comes from the manager's kept list, not from the SDK, yet it is empty without a core
// object.
QString ConnectionManagerScenes::getSceneName(unsigned int index) const {
    if (manager().stomp_ == nullptr) {
        return {};
    }
    return manager().sceneList_.nameAt(index);
}

// Reads the same list without that check, so the result depends only on what the list holds.
std::vector<QString> ConnectionManagerScenes::getSceneNames() const {
    return manager().sceneList_.names();
}

ConnectionManager& ConnectionManagerScenes::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerScenes::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}

// The rows of ConnectionManagerScenes.table, in this unit so that it reads the SDK headers once.
#include "ConnectionManager/ConnectionManagerScenesTable.inc"
