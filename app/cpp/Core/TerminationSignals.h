#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a logout, a shutdown, Ctrl+C) into a Qt signal on the GUI thread, so
// that the program can end through its event loop and its ordinary teardown.
//
// The handlers only write the signal's number to a pipe (the one thing a signal handler may safely
// do); a socket notifier reads it on the GUI thread. A signal caught before watch() waits in the
// pipe and is reported once the event loop runs. One object per process; its destruction restores
// the default handlers.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Starts reading the pipe; call it on the GUI thread just before the event loop starts.
    void watch();

Q_SIGNALS:
    // One caught signal, by number (GUI thread).
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};
