/*
 * Calls towards the panel end up as text in one list, in the order they were made. In the other
 * direction, each subscribe function connects one of the class's own signals to the callback
 * through a queued connection. raise() emits such a signal and then runs the posted events, so the
 * callback has finished by the time raise() returns, provided the receiver lives in the calling
 * thread.
 */
#pragma once

// A front-panel connector for the panel's tests: records what is sent and raises the connector
// signals on demand. Subscriptions are queued like the connection manager's, so a test runs the
// posted events after raising one.

#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

#include <QCoreApplication>
#include <QObject>

// QObject has to be the first base, as moc requires. Q_INTERFACES lets qobject_cast find
// IFrontPanelConnector on a plain QObject pointer.
class FakeFrontPanelConnector : public QObject, public IFrontPanelConnector {
    Q_OBJECT
    Q_INTERFACES(IFrontPanelConnector)

public:
    // Nothing in this class empties the list, so a test that wants only the latest calls clears it
    // first.
    std::vector<std::string> sent;

    // The two lines of text are joined with a bar: address 2, format 1, "Gain" and "5" give
    // "screen 2 1 Gain|5".
    void setScreen(std::uint32_t address, std::uint32_t format, const std::string& top,
                   const std::string& bottom) override {
        sent.push_back("screen " + std::to_string(address) + " " + std::to_string(format) + " " + top + "|" + bottom);
    }
    void setColor(std::uint32_t address, std::uint32_t color) override {
        sent.push_back("color " + std::to_string(address) + " " + std::to_string(color));
    }
    void setTempo(std::uint32_t address, std::uint64_t periodMs) override {
        sent.push_back("tempo " + std::to_string(address) + " " + std::to_string(periodMs));
    }
    void setBrightness(std::uint32_t level) override { sent.push_back("brightness " + std::to_string(level)); }
    void setFlag(bool flag) override { sent.push_back(flag ? "flag on" : "flag off"); }

    // The receiver is the context object of the connection: the callback runs in its thread, and
    // the connection ends when it is destroyed. The other subscriptions work the same way.
    QMetaObject::Connection subscribeFrontPanelConnectedChanged(QObject* r, std::function<void(bool)> f) override {
        return connect(this, &FakeFrontPanelConnector::connectedChanged, r, std::move(f), Qt::QueuedConnection);
    }
    // A queued call stores copies of its arguments until delivery, so the address type must be one
    // that Qt's meta-type system can copy.
    QMetaObject::Connection subscribeFrontPanelEncoderPressed(QObject* r,
                                                              std::function<void(vlx::EncoderAddress)> f) override {
        return connect(this, &FakeFrontPanelConnector::encoderPressed, r, std::move(f), Qt::QueuedConnection);
    }
    QMetaObject::Connection
    subscribeFrontPanelDualEncodersPressed(QObject* r,
                                           std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> f) override {
        return connect(this, &FakeFrontPanelConnector::dualPressed, r, std::move(f), Qt::QueuedConnection);
    }
    QMetaObject::Connection
    subscribeFrontPanelDualEncodersHeld(QObject* r,
                                        std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> f) override {
        return connect(this, &FakeFrontPanelConnector::dualHeld, r, std::move(f), Qt::QueuedConnection);
    }
    QMetaObject::Connection subscribeFrontPanelEncoderHeld(QObject* r,
                                                           std::function<void(vlx::EncoderAddress)> f) override {
        return connect(this, &FakeFrontPanelConnector::encoderHeld, r, std::move(f), Qt::QueuedConnection);
    }
    QMetaObject::Connection subscribeFrontPanelEncoderReleased(QObject* r,
                                                               std::function<void(vlx::EncoderAddress)> f) override {
        return connect(this, &FakeFrontPanelConnector::encoderReleased, r, std::move(f), Qt::QueuedConnection);
    }
    QMetaObject::Connection subscribeFrontPanelEncoderTurned(QObject* r,
                                                             std::function<void(vlx::EncoderAddress, int)> f) override {
        return connect(this, &FakeFrontPanelConnector::encoderTurned, r, std::move(f), Qt::QueuedConnection);
    }
    QMetaObject::Connection subscribeFrontPanelLightSensorChanged(QObject* r, std::function<void(float)> f) override {
        return connect(this, &FakeFrontPanelConnector::lightSensorChanged, r, std::move(f), Qt::QueuedConnection);
    }

    // Raises a connector signal and delivers it.
    template <typename Signal, typename... Args> void raise(Signal signal, Args... args) {
        // The signal is passed as a pointer to member, for example
        // raise(&FakeFrontPanelConnector::encoderTurned, address, 5). Emitting only posts an event
        // for each queued connection; no callback has run yet.
        Q_EMIT(this->*signal)(args...);
        // Delivers what is waiting for any object in this thread, not just the signal raised here,
        // so work that other objects posted earlier runs now as well.
        QCoreApplication::sendPostedEvents();
    }

Q_SIGNALS:
    // moc supplies the bodies. The parameters must fit the std::function of the matching subscribe
    // function, or the connect call there does not compile.
    void connectedChanged(bool connected);
    void encoderPressed(vlx::EncoderAddress address);
    void encoderHeld(vlx::EncoderAddress address);
    void encoderReleased(vlx::EncoderAddress address);
    void encoderTurned(vlx::EncoderAddress address, int angle);
    void dualPressed(vlx::EncoderAddress address1, vlx::EncoderAddress address2);
    void dualHeld(vlx::EncoderAddress address1, vlx::EncoderAddress address2);
    void lightSensorChanged(float value);
};
