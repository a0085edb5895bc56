#pragma once

// One fake of the scenes service for every model test that takes an IScenesManager. Requests are
// recorded as "<operation> <arguments>" (slots as numbers, names unquoted); each event keeps every
// subscriber, and a test plays the device's event by calling it: the live subscribers run at once,
// in subscription order, on the calling (GUI) thread, where the real service would deliver it
// queued. A subscriber whose receiver is gone is skipped, as its connection would be.

#include "ConnectionManager/ManagerInterfaces.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

template <typename... Args> class FakeEvent {
public:
    QMetaObject::Connection add(QObject* receiver, std::function<void(Args...)> callback) {
        subscribers_.emplace_back(receiver, std::move(callback));
        return {};
    }

    void operator()(Args... args) const {
        const auto subscribers = subscribers_; // a subscriber may subscribe further
        for (const auto& [receiver, callback] : subscribers) {
            if (receiver) {
                callback(args...);
            }
        }
    }

    std::size_t subscriberCount() const { return subscribers_.size(); }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void(Args...)>>> subscribers_;
};

class FakeScenesService : public IScenesManager {
public:
    ~FakeScenesService() override; // in FakeServices.cpp, with the virtual table

    std::vector<std::string> requests;
    // The service's scene names, index = scene slot.
    std::vector<QString> names;
    // isSceneEditEnabled answers true for these.
    std::vector<NodeId> sceneEditNodes;
    std::vector<std::pair<NodeId, bool>> sceneEditRequests;

    FakeEvent<vlx::SceneSlot, QString> sceneCreated;
    FakeEvent<vlx::SceneSlot> sceneDeleted;
    FakeEvent<vlx::SceneSlot, QString> sceneLoaded;
    FakeEvent<vlx::SceneSlot, QString> sceneNameChanged;
    FakeEvent<NodeId, bool> nodeSceneEditChanged;
    FakeEvent<std::vector<std::string>> sceneListResponse;
    FakeEvent<vlx::SceneSlot, vlx::SceneSlot> sceneMoved;

    // The requests since the last call, oldest first.
    std::vector<std::string> take() { return std::exchange(requests, {}); }

    void createScene(const QString& sceneName, vlx::SceneSlot source) override {
        requests.push_back("createScene " + sceneName.toStdString() + " " + number(source));
    }
    void deleteScene(vlx::SceneSlot slot) override { requests.push_back("deleteScene " + number(slot)); }
    void loadScene(vlx::SceneSlot slot) override { requests.push_back("loadScene " + number(slot)); }
    void moveScene(vlx::SceneSlot from, vlx::SceneSlot to) override {
        requests.push_back("moveScene " + number(from) + " " + number(to));
    }
    void setSceneName(vlx::SceneSlot slot, const QString& name) override {
        requests.push_back("setSceneName " + number(slot) + " " + name.toStdString());
    }
    void setSceneEdit(const NodeId& node, bool enabled) override { sceneEditRequests.emplace_back(node, enabled); }
    bool isSceneEditEnabled(const NodeId& node) const override {
        return std::find(sceneEditNodes.begin(), sceneEditNodes.end(), node) != sceneEditNodes.end();
    }
    QString getSceneName(unsigned int index) const override { return index < names.size() ? names[index] : QString(); }
    std::vector<QString> getSceneNames() const override { return names; }

    QMetaObject::Connection subscribeSceneCreated(QObject* receiver,
                                                  std::function<void(vlx::SceneSlot, QString)> callback) override {
        return sceneCreated.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneDeleted(QObject* receiver,
                                                  std::function<void(vlx::SceneSlot)> callback) override {
        return sceneDeleted.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneLoaded(QObject* receiver,
                                                 std::function<void(vlx::SceneSlot, QString)> callback) override {
        return sceneLoaded.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneNameChanged(QObject* receiver,
                                                      std::function<void(vlx::SceneSlot, QString)> callback) override {
        return sceneNameChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeNodeSceneEditChanged(QObject* receiver,
                                                          std::function<void(NodeId, bool)> callback) override {
        return nodeSceneEditChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection
    subscribeSceneListResponse(QObject* receiver, std::function<void(std::vector<std::string>)> callback) override {
        return sceneListResponse.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneMoved(QObject* receiver,
                                                std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) override {
        return sceneMoved.add(receiver, std::move(callback));
    }

private:
    static std::string number(vlx::SceneSlot slot) { return std::to_string(static_cast<int>(slot)); }
};
