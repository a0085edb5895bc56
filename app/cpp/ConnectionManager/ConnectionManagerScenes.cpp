// ConnectionManagerScenes: the scenes interface. Requests follow the common contract of
// ManagerInterfaces.h: while no device is connected they do nothing; subscriptions are queued
// connections to the signal of the same name.

#include "ConnectionManager/ConnectionManagerPrivate.h"

#include <string>
#include <utility>

namespace {

constexpr vlx::SceneSlot kBaseScene{8};

// The FX loops' fixed places in the chain.
const NodeId& fxLoop1Place() {
    static const NodeId place("ACD_FxLoop1", "G1");
    return place;
}
const NodeId& fxLoop2Place() {
    static const NodeId place("ACD_FxLoop2", "G1");
    return place;
}

} // namespace

void ConnectionManagerScenes::deleteScene(vlx::SceneSlot sceneSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::deleteScene, sceneSlot);
}

void ConnectionManagerScenes::loadScene(vlx::SceneSlot sceneSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::loadScene, sceneSlot);
}

void ConnectionManagerScenes::moveScene(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::moveScene, oldSlot, newSlot);
}

void ConnectionManagerScenes::setSceneName(vlx::SceneSlot sceneSlot, const QString& name) {
    manager().request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setSceneName, sceneSlot,
                      name.toStdString());
}

QMetaObject::Connection
ConnectionManagerScenes::subscribeSceneCreated(QObject* receiver,
                                               std::function<void(vlx::SceneSlot, QString)> callback) {
    return manager().subscribe(&ConnectionManager::sceneCreated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManagerScenes::subscribeSceneDeleted(QObject* receiver,
                                                                       std::function<void(vlx::SceneSlot)> callback) {
    return manager().subscribe(&ConnectionManager::sceneDeleted, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerScenes::subscribeSceneLoaded(QObject* receiver,
                                              std::function<void(vlx::SceneSlot, QString)> callback) {
    return manager().subscribe(&ConnectionManager::sceneLoaded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerScenes::subscribeSceneNameChanged(QObject* receiver,
                                                   std::function<void(vlx::SceneSlot, QString)> callback) {
    return manager().subscribe(&ConnectionManager::sceneNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerScenes::subscribeNodeSceneEditChanged(QObject* receiver, std::function<void(NodeId, bool)> callback) {
    return manager().subscribe(&ConnectionManager::nodeSceneEditChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerScenes::subscribeSceneListResponse(QObject* receiver,
                                                    std::function<void(std::vector<std::string>)> callback) {
    return manager().subscribe(&ConnectionManager::sceneListResponse, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManagerScenes::subscribeSceneMoved(QObject* receiver,
                                             std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) {
    return manager().subscribe(&ConnectionManager::sceneMoved, receiver, std::move(callback));
}

void ConnectionManagerScenes::createScene(const QString& sceneName, vlx::SceneSlot source) {
    if (manager().stomp_ == nullptr) {
        return;
    }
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
    if (node == fxLoop1Place()) {
        manager().stomp_->presetInterface.setFxLoop1SceneEdit(enabled);
    } else if (node == fxLoop2Place()) {
        manager().stomp_->presetInterface.setFxLoop2SceneEdit(enabled);
    } else {
        manager().stomp_->presetInterface.setNodeSceneEdit(toSdkGroupId(node.group), node.name, enabled);
    }
}

bool ConnectionManagerScenes::isSceneEditEnabled(const NodeId& node) const {
    if (manager().stomp_ == nullptr) {
        return false;
    }
    if (node == fxLoop1Place()) {
        return manager().stomp_->presetInterface.getFxLoop1SceneEdit();
    }
    if (node == fxLoop2Place()) {
        return manager().stomp_->presetInterface.getFxLoop2SceneEdit();
    }
    return manager().stomp_->presetInterface.getNodeSceneEdit(nodeGroupName(node.group), node.name);
}

QString ConnectionManagerScenes::getSceneName(unsigned int index) const {
    if (manager().stomp_ == nullptr) {
        return {};
    }
    return manager().sceneNames_.nameAt(index);
}

std::vector<QString> ConnectionManagerScenes::getSceneNames() const {
    return manager().sceneNames_.names();
}

ConnectionManager& ConnectionManagerScenes::manager() {
    return static_cast<ConnectionManager&>(*this);
}

const ConnectionManager& ConnectionManagerScenes::manager() const {
    return static_cast<const ConnectionManager&>(*this);
}
