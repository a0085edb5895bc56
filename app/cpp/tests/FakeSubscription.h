#pragma once

// One subscribable event of a fake manager interface. Like the connection manager's
// subscriptions, a fired event reaches each live receiver later, queued on the receiver's thread:
// tests fire, then let the event loop run.

#include <functional>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

template <typename... Args> class FakeSubscription {
public:
    QMetaObject::Connection subscribe(QObject* receiver, std::function<void(Args...)> callback) {
        subscribers_.emplace_back(receiver, std::move(callback));
        return {};
    }

    void fire(Args... args) {
        for (const auto& [receiver, callback] : subscribers_) {
            if (receiver) {
                QMetaObject::invokeMethod(
                    receiver, [callback = callback, args...] { callback(args...); }, Qt::QueuedConnection);
            }
        }
    }

    // Fires, then delivers everything queued so far.
    void deliver(Args... args) {
        fire(args...);
        QCoreApplication::processEvents();
    }

    std::size_t subscriberCount() const { return subscribers_.size(); }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void(Args...)>>> subscribers_;
};
