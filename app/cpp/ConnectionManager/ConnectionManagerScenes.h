#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

class ConnectionManager;

// The connection manager's implementation of the scenes interface. It is
// a base of ConnectionManager only and reaches the manager's request and subscription forms
// through manager(); the contract is that of ManagerInterfaces.h.
class ConnectionManagerScenes : public virtual IScenesManager {
public:
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerScenes.table.
    // IScenesManager
    void deleteScene(vlx::SceneSlot sceneSlot) override;
    void loadScene(vlx::SceneSlot sceneSlot) override;
    void moveScene(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot) override;
    void setSceneName(vlx::SceneSlot sceneSlot, const QString& name) override;
    QMetaObject::Connection subscribeSceneCreated(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) override;
    QMetaObject::Connection subscribeSceneDeleted(QObject* receiver, std::function<void(vlx::SceneSlot)> callback) override;
    QMetaObject::Connection subscribeSceneLoaded(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) override;
    QMetaObject::Connection subscribeSceneNameChanged(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) override;
    QMetaObject::Connection subscribeNodeSceneEditChanged(QObject* receiver, std::function<void(NodeId, bool)> callback) override;
    QMetaObject::Connection subscribeSceneListResponse(QObject* receiver, std::function<void(std::vector<std::string>)> callback) override;
    QMetaObject::Connection subscribeSceneMoved(QObject* receiver, std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerScenes.table.
    // clang-format on

    // Written by hand: a scene copied or new, scene edits by node, and the scene name list.
    void createScene(const QString& sceneName, vlx::SceneSlot source) override;
    void setSceneEdit(const NodeId& node, bool enabled) override;
    bool isSceneEditEnabled(const NodeId& node) const override;
    QString getSceneName(unsigned int index) const override;
    std::vector<QString> getSceneNames() const override;

private:
    ConnectionManager& manager();
    const ConnectionManager& manager() const;
};
