#pragma once

// Fakes of the assignment and scene services that the footswitch models use. Requests are
// recorded as text ("set 3.1 midi swap", "clear 3.0", "loadScene 8"); subscriptions keep their
// callbacks, and a test plays the device's report by calling the matching `report...`. The real
// services deliver queued on the GUI thread; here the test calls on that thread directly. A
// callback whose receiver has been destroyed is skipped.

#include "ConnectionManager/ManagerInterfaces.h" // first: the SDK's headers must precede Qt's

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

template <typename... Args> class FakeSubscribers {
public:
    QMetaObject::Connection add(QObject* receiver, std::function<void(Args...)> callback) {
        entries_.push_back({receiver, std::move(callback)});
        return {};
    }
    void operator()(Args... args) const {
        const auto entries = entries_; // a callback may subscribe further
        for (const auto& entry : entries) {
            if (entry.first) {
                entry.second(args...);
            }
        }
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void(Args...)>>> entries_;
};

inline const char* functionKey(const vlx::FootswitchFunction& function) {
    static const char* const keys[] = {"ampcontrol1", "ampcontrol2", "midi",  "midiPC", "on-off", "param",
                                       "tap",         "tap-tuner",   "tuner", "mode",   "scene",  "looper"};
    return keys[function.index()];
}

class FakeFootswitchAssignments : public IPresetFootswitchAssignmentsManager {
public:
    std::vector<std::string> requests;
    std::vector<vlx::FootswitchFunction> sentRecords;
    FakeSubscribers<vlx::FootswitchAssignments> reportAll;
    FakeSubscribers<AssignmentSlot, vlx::FootswitchFunction> reportChanged;
    FakeSubscribers<AssignmentSlot> reportCleared;
    FakeSubscribers<> reportFromAnotherDevice;

    std::vector<std::string> take() { return std::exchange(requests, {}); }

    void setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function, bool swap) override {
        requests.push_back("set " + place(slot) + " " + functionKey(function) + (swap ? " swap" : ""));
        sentRecords.push_back(function);
    }
    void clearFootswitchAssignment(AssignmentSlot slot) override { requests.push_back("clear " + place(slot)); }
    void sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) override {
        requests.push_back("cc " + std::to_string(channel) + " " + std::to_string(cc) + " " + std::to_string(value));
    }
    void sendMidiPCMessage(unsigned int channel, unsigned int value) override {
        requests.push_back("pc " + std::to_string(channel) + " " + std::to_string(value));
    }
    QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver,
                                                                          std::function<void()> callback) override {
        return reportFromAnotherDevice.add(receiver, std::move(callback));
    }
    QMetaObject::Connection
    subscribePresetFootswitchAssignmentsChanged(QObject* receiver,
                                                std::function<void(vlx::FootswitchAssignments)> callback) override {
        return reportAll.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribePresetFootswitchAssignmentChanged(
        QObject* receiver, std::function<void(AssignmentSlot, vlx::FootswitchFunction)> callback) override {
        return reportChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribePresetFootswitchAssignmentCleared(
        QObject* receiver, std::function<void(AssignmentSlot)> callback) override {
        return reportCleared.add(receiver, std::move(callback));
    }

private:
    static std::string place(AssignmentSlot slot) {
        return std::to_string(static_cast<unsigned>(slot.footswitchAddress)) + "." +
               std::to_string(slot.functionIndex);
    }
};

class FakeExpPedalAssignments : public IExpPedalAssignmentsManager {
public:
    struct Request {
        std::string kind; // "add", "change", "remove"
        vlx::ExpPedalType pedal;
        int index;
        std::optional<vlx::ExpressionPedalFunction> function;
    };
    std::vector<Request> requests;
    FakeSubscribers<vlx::ExpPedalAssignments> reportUpdated;
    FakeSubscribers<vlx::ExpPedalType, vlx::ExpressionPedalFunction> reportAdded;
    FakeSubscribers<ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction> reportChanged;
    FakeSubscribers<ExpPedalAssignmentSlot> reportRemoved;
    FakeSubscribers<> reportFromAnotherDevice;

    std::vector<Request> take() { return std::exchange(requests, {}); }

    void addExpPedalAssignment(vlx::ExpPedalType pedal, const vlx::ExpressionPedalFunction& function) override {
        requests.push_back({"add", pedal, -1, function});
    }
    void changeExpPedalAssignment(ExpPedalAssignmentSlot slot, const vlx::ExpressionPedalFunction& function) override {
        requests.push_back({"change", slot.expPedalType, slot.functionIndex, function});
    }
    void removeExpPedalAssignment(ExpPedalAssignmentSlot slot) override {
        requests.push_back({"remove", slot.expPedalType, slot.functionIndex, std::nullopt});
    }
    QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver,
                                                                          std::function<void()> callback) override {
        return reportFromAnotherDevice.add(receiver, std::move(callback));
    }
    QMetaObject::Connection
    subscribeExpPedalAssignmentsUpdated(QObject* receiver,
                                        std::function<void(vlx::ExpPedalAssignments)> callback) override {
        return reportUpdated.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeExpPedalAssignmentAdded(
        QObject* receiver, std::function<void(vlx::ExpPedalType, vlx::ExpressionPedalFunction)> callback) override {
        return reportAdded.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeExpPedalAssignmentChanged(
        QObject* receiver, std::function<void(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction)> callback) override {
        return reportChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeExpPedalAssignmentRemoved(
        QObject* receiver, std::function<void(ExpPedalAssignmentSlot)> callback) override {
        return reportRemoved.add(receiver, std::move(callback));
    }
};

class FakeScenes : public IScenesManager {
public:
    std::vector<std::string> requests;
    std::vector<QString> names{"Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro", "Tag", "Coda"};
    FakeSubscribers<vlx::SceneSlot, QString> reportCreated;
    FakeSubscribers<vlx::SceneSlot> reportDeleted;
    FakeSubscribers<vlx::SceneSlot, QString> reportLoaded;
    FakeSubscribers<vlx::SceneSlot, QString> reportNameChanged;
    FakeSubscribers<vlx::SceneSlot, vlx::SceneSlot> reportMoved;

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
    void setSceneEdit(const NodeId&, bool) override {}
    bool isSceneEditEnabled(const NodeId&) const override { return false; }
    QString getSceneName(unsigned int index) const override { return index < names.size() ? names[index] : QString(); }
    std::vector<QString> getSceneNames() const override { return names; }
    QMetaObject::Connection subscribeSceneCreated(QObject* receiver,
                                                  std::function<void(vlx::SceneSlot, QString)> callback) override {
        return reportCreated.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneDeleted(QObject* receiver,
                                                  std::function<void(vlx::SceneSlot)> callback) override {
        return reportDeleted.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneLoaded(QObject* receiver,
                                                 std::function<void(vlx::SceneSlot, QString)> callback) override {
        return reportLoaded.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeSceneNameChanged(QObject* receiver,
                                                      std::function<void(vlx::SceneSlot, QString)> callback) override {
        return reportNameChanged.add(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeNodeSceneEditChanged(QObject*, std::function<void(NodeId, bool)>) override {
        return {};
    }
    QMetaObject::Connection subscribeSceneListResponse(QObject*,
                                                       std::function<void(std::vector<std::string>)>) override {
        return {};
    }
    QMetaObject::Connection
    subscribeSceneMoved(QObject* receiver, std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) override {
        return reportMoved.add(receiver, std::move(callback));
    }

private:
    static std::string number(vlx::SceneSlot slot) { return std::to_string(static_cast<int>(slot)); }
};
