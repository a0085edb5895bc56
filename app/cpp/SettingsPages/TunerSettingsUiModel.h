#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QObject>

#include "Core/EnumWrappers.h"

// The tuner page: whether the tuner runs and mutes, which inputs it listens to, its reference
// frequency, and the note and cents it detects. The page's instrument input is the device's
// line input, its mic/line input the device's mic input. Requests leave the properties as they
// are; the device's reports set them. `cents` and `note` are set locally too (the screens'
// animation writes them).
//
// GUI thread only; the service delivers its reports queued to this thread.
class TunerSettingsUiModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY mutedChanged)
    Q_PROPERTY(bool instrumentInputActive READ instrumentInputActive WRITE setInstrumentInputActive NOTIFY
                   instrumentInputActiveChanged)
    Q_PROPERTY(
        bool micLineInputActive READ micLineInputActive WRITE setMicLineInputActive NOTIFY micLineInputActiveChanged)
    Q_PROPERTY(
        int referenceFrequency READ referenceFrequency WRITE setReferenceFrequency NOTIFY referenceFrequencyChanged)
    Q_PROPERTY(float cents MEMBER cents_ NOTIFY centsChanged)
    Q_PROPERTY(MusicalNote::Note note MEMBER note_ NOTIFY noteChanged)

public:
    explicit TunerSettingsUiModel(ITunerSettingsManager* service);

    bool active() const { return active_; }
    bool muted() const { return muted_; }
    bool instrumentInputActive() const { return instrumentInputActive_; }
    bool micLineInputActive() const { return micLineInputActive_; }
    int referenceFrequency() const { return referenceFrequencyHz_; }
    float cents() const { return cents_; }
    MusicalNote::Note note() const { return note_; }

    void setActive(bool value);
    void setMuted(bool value);
    // Switching an input off is sent only while the other one is on: the device must always have
    // one input to listen to.
    void setInstrumentInputActive(bool value);
    void setMicLineInputActive(bool value);
    // Sent also when equal to the stored frequency; a frequency the protocol cannot carry is
    // logged and not sent.
    void setReferenceFrequency(int frequencyHz);

Q_SIGNALS:
    void activeChanged(bool);
    void updateTunerDisplay(bool);
    void mutedChanged(bool);
    void instrumentInputActiveChanged(bool);
    void micLineInputActiveChanged(bool);
    void referenceFrequencyChanged(int);
    void centsChanged(float);
    void noteChanged(MusicalNote::Note);

private:
    ITunerSettingsManager* service_;
    bool active_ = false;
    bool muted_ = true;
    bool instrumentInputActive_ = true;
    bool micLineInputActive_ = false;
    int referenceFrequencyHz_ = 440;
    float cents_ = 0.0f;
    MusicalNote::Note note_ = MusicalNote::Note::Unknown;
};
