#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// Keeps one instance of the program per user account: the first instance holds a lock file and
// listens on a local socket, both in the user's private runtime directory; a later instance finds
// the lock taken and hands its messages to the first one through the socket.
//
// The lock is freed by the operating system when its holder dies (its process id is checked), so
// a crashed instance does not block the next start. GUI thread only.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `key` names the program and user (keyForCurrentUser()); `timeoutMs` bounds how long a later
    // instance tries to reach the first one.
    SingleInstance(QString key, int timeoutMs, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The key of this program (organisation and application name) for the current user.
    static QString keyForCurrentUser();

    // Takes the lock and starts listening. False when another live instance holds the lock.
    bool tryBecomePrimary();

    // Hands `messages` (one line each) to the instance that holds the lock. False when it cannot
    // be reached within the time-out.
    bool sendToPrimary(const QStringList& messages) const;

signals:
    // In the first instance: one message of a later instance (GUI thread).
    void messageReceived(QString message);

private:
    // What one later instance may send; more is dropped with its connection.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    QString pathFor(const QString& suffix) const;
    void acceptConnections();

    QString key_;
    int timeoutMs_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};
