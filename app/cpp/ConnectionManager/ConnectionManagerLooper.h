#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

class ConnectionManager;

// The connection manager's implementation of the looper and DAW-mode interfaces. It is
// a base of ConnectionManager only and reaches the manager's request and subscription forms
// through manager(); the contract is that of ManagerInterfaces.h.
class ConnectionManagerLooper : public virtual ILooperManager, public virtual IDawModeManager {
public:
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerLooper.table.
    // ILooperManager
    void requestData() override;
    void setPosition(vlx::BVSLooperPosition bVSLooperPosition) override;
    void setVolume(float value) override;
    void incrementVolume() override;
    void decrementVolume() override;
    void setHighPassFc(float value) override;
    void setLowPassFc(float value) override;
    void recDub() override;
    void playStop() override;
    void oneShot() override;
    void undo() override;
    void halfSpeedToggle() override;
    void fwdRwdToggle() override;
    QMetaObject::Connection subscribeLooperDataChanged(QObject* receiver, std::function<void(vlx::LooperData)> callback) override;
    QMetaObject::Connection subscribeBvsLooperPositionChanged(QObject* receiver, std::function<void(vlx::BVSLooperPosition)> callback) override;
    // IDawModeManager
    QMetaObject::Connection subscribeDawModeClickChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModePreRollChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModePunchInChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeLoopChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeReturnToZeroChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeStopChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModePlayChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeDawModeRecordChanged(QObject* receiver, std::function<void(bool)> callback) override;
    void sendDawClick() override;
    void sendDawPreRoll() override;
    void sendDawPunchIn() override;
    void sendDawLoop() override;
    void sendDawReturnToZero(bool pressed) override;
    void sendDawStop() override;
    void sendDawPlay() override;
    void sendDawRecord() override;
    // End of the lines cmgen.py writes from ConnectionManagerLooper.table.
    // clang-format on

private:
    ConnectionManager& manager();
    const ConnectionManager& manager() const;
};
