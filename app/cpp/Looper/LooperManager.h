#pragma once

#include "ConnectionManager/ManagerInterfaces.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

#include <QObject>

// The device looper as the screens and the footswitch functions see it: the last looper data the
// device reported, its volume as a control position and as a whole percentage, whether the
// looper footswitch view is active and whether the looper sits before the signal chain. The
// looper commands go to the device unchecked through the looper service, which drops them while
// no device is connected.
//
// Threading: GUI thread only; the device's reports arrive through a queued subscription.
class LooperManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY looperActiveChanged)
    Q_PROPERTY(float volumePct READ volumePct NOTIFY looperVolumeChanged)
    Q_PROPERTY(float volume READ volume NOTIFY looperVolumeChanged)

public:
    // The control-position range of the volume as the SDK reports it.
    static constexpr float kMinVolume = 0.000001f;
    static constexpr float kMaxVolume = 1.0f;

    // `looper` is not owned and must outlive the manager.
    explicit LooperManager(ILooperManager* looper, QObject* parent = nullptr,
                           SnackbarMessageMailboxBackend& mailbox = SnackbarMessageMailboxBackend::instance());

    bool isActive() const { return isActive_; }
    float volume() const { return volume_; }
    // truncate((volume - min) / (max - min) x 100), in single precision: 0.5 gives 49.
    float volumePct() const;

    // Set by the footswitch functions; emits looperActiveChanged also when nothing changed, so
    // the footswitch view redraws on every press.
    void setActive(bool active);
    const vlx::LooperData& looperData() const { return looperData_; }
    // The last reported position is InstrumentPre or MicLinePre.
    bool isPrePosition() const { return isPrePosition_; }

    Q_INVOKABLE void setVolume(float volume);
    Q_INVOKABLE void incrementVolume();
    Q_INVOKABLE void decrementVolume();

    void recDub();
    void playStop();
    void oneShot();
    void undo();
    void halfSpeedToggle();
    void fwdRwdToggle();
    void setPosition(vlx::BVSLooperPosition position);

Q_SIGNALS:
    void looperActiveChanged();
    void looperVolumeChanged(float);
    void looperDataChanged();

private:
    void onLooperDataChanged(const vlx::LooperData& data);

    ILooperManager* looper_;
    vlx::LooperData looperData_;
    bool isActive_ = false;
    float volume_ = kMaxVolume;
    bool isPrePosition_ = false;
    // The snackbar queue this object posts to and discards from (not owned; lives to exit).
    SnackbarMessageMailboxBackend& mailbox_;
};
