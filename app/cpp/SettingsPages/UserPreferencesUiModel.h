#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>

#include "Core/EnumWrappers.h"

// The user-preferences page. Every property mirrors the value last reported through the service;
// a write only sends a request. Swipe-to-load is the application's own preference: the service
// echoes it back while a device is connected and drops it otherwise.
//
// The device keeps the display brightness normalised to 0.02..1.00; the page shows a level
// 0..100 (see the two conversion functions).
//
// GUI thread only; the service delivers its reports queued to this thread.
class UserPreferencesUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enableSwipeToLoadPreset READ enableSwipeToLoadPreset WRITE setEnableSwipeToLoadPreset NOTIFY
                   enableSwipeToLoadPresetChanged)
    Q_PROPERTY(bool retainGlobalEQ READ retainGlobalEQ WRITE setRetainGlobalEQ NOTIFY retainGlobalEQChanged)
    Q_PROPERTY(bool brightnessAuto READ brightnessAuto WRITE setBrightnessAuto NOTIFY brightnessAutoChanged)
    Q_PROPERTY(int brightnessLevel READ brightnessLevel WRITE setBrightnessLevel NOTIFY brightnessLevelChanged)
    Q_PROPERTY(LooperPosition::Position looperPosition READ looperPosition WRITE setLooperPosition NOTIFY
                   looperPositionChanged)
    Q_PROPERTY(bool wrapAroundSignalPath READ wrapAroundSignalPath WRITE setWrapAroundSignalPath NOTIFY
                   wrapAroundSignalPathChanged)
    Q_PROPERTY(bool seamlessDelay READ seamlessDelay WRITE setSeamlessDelay NOTIFY seamlessDelayChanged)
    Q_PROPERTY(TunerDisplay::Display tunerDisplay READ tunerDisplay WRITE setTunerDisplay NOTIFY tunerDisplayChanged)

public:
    // With a null service nothing is subscribed and writes send nothing.
    explicit UserPreferencesUiModel(IUserPreferencesManager* service);

    // (b - 0.02) x 100 / 0.98, rounded half away from zero.
    static int brightnessLevelFromDevice(float normalised);
    // (level x 0.98 + 2, rounded half away from zero) / 100.
    static float brightnessLevelToDevice(int level);

    bool enableSwipeToLoadPreset() const { return enableSwipeToLoadPreset_; }
    bool retainGlobalEQ() const { return retainGlobalEQ_; }
    bool brightnessAuto() const { return brightnessAuto_; }
    int brightnessLevel() const { return brightnessLevelFromDevice(brightnessNormalised_); }
    LooperPosition::Position looperPosition() const { return looperPosition_; }
    bool wrapAroundSignalPath() const { return wrapAroundSignalPath_; }
    bool seamlessDelay() const { return seamlessDelay_; }
    TunerDisplay::Display tunerDisplay() const { return tunerDisplay_; }

    // The bool and brightness writes are always sent; the looper position and the tuner display
    // only when they differ from the stored value.
    void setEnableSwipeToLoadPreset(bool value);
    void setRetainGlobalEQ(bool value);
    void setBrightnessAuto(bool value);
    void setBrightnessLevel(int level);
    void setLooperPosition(LooperPosition::Position value);
    void setWrapAroundSignalPath(bool value);
    void setSeamlessDelay(bool value);
    void setTunerDisplay(TunerDisplay::Display value);

Q_SIGNALS:
    void enableSwipeToLoadPresetChanged(bool);
    void wrapAroundSignalPathChanged(bool);
    void retainGlobalEQChanged(bool);
    void brightnessAutoChanged(bool);
    void brightnessLevelChanged(int);
    void looperPositionChanged(LooperPosition::Position);
    void seamlessDelayChanged(bool);
    void tunerDisplayChanged(TunerDisplay::Display);

private:
    IUserPreferencesManager* service_;
    bool enableSwipeToLoadPreset_ = true;
    bool wrapAroundSignalPath_ = false;
    bool retainGlobalEQ_ = false;
    bool brightnessAuto_ = false;
    float brightnessNormalised_ = 0.0f;
    LooperPosition::Position looperPosition_ = LooperPosition::Position::InstrumentPre;
    bool seamlessDelay_ = false;
    TunerDisplay::Display tunerDisplay_ = TunerDisplay::Display::Needle;
};
