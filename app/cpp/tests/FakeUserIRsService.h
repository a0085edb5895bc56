#pragma once

// The user-IR service as a test double: records every request with the thread it came from,
// and lets the test play the device, either by firing its events or through `answer`, which
// runs for each add request.

#include "ConnectionManager/ManagerInterfaces.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "FakeSubscription.h"

class FakeUserIRsService : public IUserIRsManager {
public:
    struct Add {
        QString name;
        QByteArray data;
        bool onGuiThread = false;
    };

    std::vector<Add> adds;
    std::vector<std::pair<unsigned int, unsigned int>> moves;
    std::vector<unsigned int> removes;
    // The device's reaction to an add request; none by default (the device stays silent).
    std::function<void(const QString& name)> answer;

    FakeSubscription<vlx::UserIRList> listReceived;
    FakeSubscription<std::string> added;
    FakeSubscription<unsigned int, unsigned int> moved;
    FakeSubscription<unsigned int> removed;
    FakeSubscription<std::string> addFailed;
    FakeSubscription<> limitReached;

    // The usual answers.
    void answerAdded() {
        answer = [this](const QString& name) { added.fire(name.toStdString()); };
    }

    void getUserIRList() override {}
    void addUserIR(const QString& name, const QByteArray& irData) override {
        adds.push_back({name, irData, QThread::currentThread() == QCoreApplication::instance()->thread()});
        if (answer) {
            answer(name);
        }
    }
    void moveUserIR(unsigned int oldSlot, unsigned int newSlot) override { moves.emplace_back(oldSlot, newSlot); }
    void removeUserIR(unsigned int slot) override { removes.push_back(slot); }

    QMetaObject::Connection subscribeUserIRListReceived(QObject* receiver,
                                                        std::function<void(vlx::UserIRList)> callback) override {
        return listReceived.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeUserIRAdded(QObject* receiver,
                                                 std::function<void(std::string)> callback) override {
        return added.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeUserIRMoved(QObject* receiver,
                                                 std::function<void(unsigned int, unsigned int)> callback) override {
        return moved.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeUserIRRemoved(QObject* receiver,
                                                   std::function<void(unsigned int)> callback) override {
        return removed.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeAddUserIRFailed(QObject* receiver,
                                                     std::function<void(std::string)> callback) override {
        return addFailed.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeUserIRLimitReached(QObject* receiver, std::function<void()> callback) override {
        return limitReached.subscribe(receiver, std::move(callback));
    }
    QMetaObject::Connection subscribeMoveUserIRFailed(QObject*, std::function<void()>) override { return {}; }
    QMetaObject::Connection subscribeRemoveUserIRFailed(QObject*, std::function<void()>) override { return {}; }
};

// A list of IRs named "ir1", "ir2", ...
inline vlx::UserIRList userIRList(int count) {
    vlx::UserIRList list;
    for (int index = 1; index <= count; ++index) {
        list.push_back({"ir" + std::to_string(index), true});
    }
    return list;
}

// Runs the event loop until `done` holds or `timeoutMs` pass; returns `done()`.
inline bool runEventsUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return done();
}
