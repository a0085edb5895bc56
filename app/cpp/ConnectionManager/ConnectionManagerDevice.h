/*
 * Declares the part of the connection manager that handles user IRs, SD-card backup and restore,
 * and firmware updates. Requests return nothing; their results come back later as signals, and
 * each subscribe method ties one signal to a receiver and a callback and hands back the
 * connection. The class has no data members: its implementation reaches the device and the signals
 * through manager(), so an object works only as the base part of a ConnectionManager. The three
 * interfaces are virtual bases, which leaves the derived manager with a single copy of each even
 * if another of its bases names the same interface.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

// A forward declaration is enough, because manager() only returns references here. The cast inside
// it needs the complete class and therefore sits in the source file.
class ConnectionManager;

// The connection manager's implementation of the user IR, local backup and update interfaces. It is
// a base of ConnectionManager only and reaches the manager's request and subscription forms
// through manager(); the contract is that of ManagerInterfaces.h.
class ConnectionManagerDevice : public virtual IUserIRsManager,
                                public virtual ILocalBackupsManager,
                                public virtual IUpdateManager {
public:
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerDevice.table.
    // IUserIRsManager
    void getUserIRList() override;
    void moveUserIR(unsigned int oldSlot, unsigned int newSlot) override;
    void removeUserIR(unsigned int slot) override;
    QMetaObject::Connection subscribeUserIRListReceived(QObject* receiver, std::function<void(vlx::UserIRList)> callback) override;
    QMetaObject::Connection subscribeUserIRAdded(QObject* receiver, std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribeUserIRMoved(QObject* receiver, std::function<void(unsigned int, unsigned int)> callback) override;
    QMetaObject::Connection subscribeUserIRRemoved(QObject* receiver, std::function<void(unsigned int)> callback) override;
    QMetaObject::Connection subscribeAddUserIRFailed(QObject* receiver, std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribeUserIRLimitReached(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeMoveUserIRFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeRemoveUserIRFailed(QObject* receiver, std::function<void()> callback) override;
    // ILocalBackupsManager
    void requestIsSdCardMounted() override;
    void requestBackupToSdCard(const QString& filename) override;
    void requestRestoreFromSdCard(const QString& filename) override;
    void requestListOfRestoreFilesOnSdCard() override;
    QMetaObject::Connection subscribeIsSdCardMountedReceived(QObject* receiver, std::function<void(bool, std::string)> callback) override;
    QMetaObject::Connection subscribeRestoreFilesOnSdCardReceived(QObject* receiver, std::function<void(BackupList)> callback) override;
    QMetaObject::Connection subscribeLocalBackupStarted(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalBackupTransmitProgress(QObject* receiver, std::function<void(int, int)> callback) override;
    QMetaObject::Connection subscribeLocalBackupTransmitComplete(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalBackupTransmitSuccess(QObject* receiver, std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribeLocalBackupFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalBackupSuccess(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalRestoreStarted(QObject* receiver, std::function<void()> callback) override;
    // Restore progress is a pair of unsigned ints, while backup progress above is a pair of signed
    // ints; a callback shared by both has to accept either.
    QMetaObject::Connection subscribeLocalRestoreTransmitProgress(QObject* receiver, std::function<void(unsigned int, unsigned int)> callback) override;
    QMetaObject::Connection subscribeLocalRestoreTransmitComplete(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalRestoreFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeLocalRestoreSuccess(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeRestartNeeded(QObject* receiver, std::function<void()> callback) override;
    // IUpdateManager
    void requestFirmwareUpdate() override;
    void notifyReadyForFirmwareUpdate() override;
    QMetaObject::Connection subscribeFirmwareUpdateRequested(QObject* receiver, std::function<void()> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerDevice.table.
    // clang-format on

    // Written by hand: the IR data passes as a byte string.
    // IUserIRsManager
    void addUserIR(const QString& name, const QByteArray& irData) override;

private:
    // Casts this object down to ConnectionManager without a run-time check, so it is valid only
    // when the object really is one. It must not be used from a constructor or destructor of this
    // class, when the derived part is not yet alive or already gone. The cast also requires
    // ConnectionManager to inherit this class non-virtually, since static_cast cannot go down from
    // a virtual base.
    ConnectionManager& manager();
    // Const twin for const methods; without it they could not reach the manager without casting
    // const away.
    const ConnectionManager& manager() const;
};
