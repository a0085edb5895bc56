#pragma once

#include <QObject>

class IDawModeManager;

// The workstation transport as the device reports it: the last state of each of the eight
// functions, for the footswitch row in DAW layout, and the transport requests of the footswitch
// functions, forwarded unchanged.
//
// GUI thread only: the state notifications arrive queued. The interface is not owned and outlives
// this object.
class DawModeManager : public QObject {
    Q_OBJECT

public:
    explicit DawModeManager(IDawModeManager* dawMode);

    bool clickActive() const { return click_; }
    bool preRollActive() const { return preRoll_; }
    bool punchInActive() const { return punchIn_; }
    bool loopActive() const { return loop_; }
    bool recordActive() const { return record_; }
    bool playActive() const { return play_; }
    bool stopActive() const { return stop_; }
    bool returnToZeroActive() const { return returnToZero_; }

    void sendDawClick();
    void sendDawPreRoll();
    void sendDawPunchIn();
    void sendDawLoop();
    // Sent on press (true) and on release (false).
    void sendDawReturnToZero(bool pressed);
    void sendDawStop();
    void sendDawPlay();
    void sendDawRecord();

Q_SIGNALS:
    // One of the eight states changed.
    void dawModeStateChanged();

private:
    void store(bool& state, bool value);

    IDawModeManager* const dawMode_;
    bool click_ = false;
    bool preRoll_ = false;
    bool punchIn_ = false;
    bool loop_ = false;
    bool record_ = false;
    bool play_ = false;
    bool stop_ = false;
    bool returnToZero_ = false;
};
