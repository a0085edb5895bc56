// ConnectionManager: the scenes interface. Requests follow the common contract of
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

void ConnectionManager::deleteScene(vlx::SceneSlot sceneSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::deleteScene, sceneSlot);
}

void ConnectionManager::loadScene(vlx::SceneSlot sceneSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::loadScene, sceneSlot);
}

void ConnectionManager::moveScene(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::moveScene, oldSlot, newSlot);
}

void ConnectionManager::setSceneName(vlx::SceneSlot sceneSlot, const QString& name) {
    request(&vlx::BrevikStomp::presetInterface, &vlx::PresetInterface::setSceneName, sceneSlot, name.toStdString());
}

QMetaObject::Connection
ConnectionManager::subscribeSceneCreated(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) {
    return subscribe(&ConnectionManager::sceneCreated, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSceneDeleted(QObject* receiver,
                                                                 std::function<void(vlx::SceneSlot)> callback) {
    return subscribe(&ConnectionManager::sceneDeleted, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeSceneLoaded(QObject* receiver,
                                                                std::function<void(vlx::SceneSlot, QString)> callback) {
    return subscribe(&ConnectionManager::sceneLoaded, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSceneNameChanged(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) {
    return subscribe(&ConnectionManager::sceneNameChanged, receiver, std::move(callback));
}

QMetaObject::Connection ConnectionManager::subscribeNodeSceneEditChanged(QObject* receiver,
                                                                         std::function<void(NodeId, bool)> callback) {
    return subscribe(&ConnectionManager::nodeSceneEditChanged, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSceneListResponse(QObject* receiver,
                                              std::function<void(std::vector<std::string>)> callback) {
    return subscribe(&ConnectionManager::sceneListResponse, receiver, std::move(callback));
}

QMetaObject::Connection
ConnectionManager::subscribeSceneMoved(QObject* receiver,
                                       std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) {
    return subscribe(&ConnectionManager::sceneMoved, receiver, std::move(callback));
}

void ConnectionManager::createScene(const QString& sceneName, vlx::SceneSlot source) {
    if (stomp_ == nullptr) {
        return;
    }
    if (source == kBaseScene) {
        stomp_->presetInterface.createScene(sceneName.toStdString());
    } else {
        stomp_->presetInterface.createSceneFrom(sceneName.toStdString(), source);
    }
}

void ConnectionManager::setSceneEdit(const NodeId& node, bool enabled) {
    if (stomp_ == nullptr) {
        return;
    }
    if (node == fxLoop1Place()) {
        stomp_->presetInterface.setFxLoop1SceneEdit(enabled);
    } else if (node == fxLoop2Place()) {
        stomp_->presetInterface.setFxLoop2SceneEdit(enabled);
    } else {
        stomp_->presetInterface.setNodeSceneEdit(toSdkGroupId(node.group), node.name, enabled);
    }
}

bool ConnectionManager::isSceneEditEnabled(const NodeId& node) const {
    if (stomp_ == nullptr) {
        return false;
    }
    if (node == fxLoop1Place()) {
        return stomp_->presetInterface.getFxLoop1SceneEdit();
    }
    if (node == fxLoop2Place()) {
        return stomp_->presetInterface.getFxLoop2SceneEdit();
    }
    return stomp_->presetInterface.getNodeSceneEdit(nodeGroupName(node.group), node.name);
}

QString ConnectionManager::getSceneName(unsigned int index) const {
    if (stomp_ == nullptr) {
        return {};
    }
    return sceneNames_.nameAt(index);
}

std::vector<QString> ConnectionManager::getSceneNames() const {
    return sceneNames_.names();
}
