#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalSocket;
class QLockFile;
class QSocketNotifier;

// Keeps one instance of the program per user account: the first instance holds a lock file and
// listens on a local socket, both in a folder only this user can enter (the runtime directory,
// or else a private folder of its own in the temporary folder); a later instance finds the lock
// taken and hands its message to the first one through the socket.
//
// The lock is freed by the operating system when its holder dies (its process id is checked), so
// a crashed instance does not block the next start. A connection carries one message (its first
// line) and is closed after it, after kMaxMessageBytes without a line end or after the time-out;
// at most kMaxOpenConnections are served at once and more are closed unread, and a failed accept
// (out of descriptors) pauses the listener briefly instead of ending it. GUI thread only.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `key` names the program and user (keyForCurrentUser()); `timeoutMs` bounds how long a later
    // instance tries to reach the first one and how long the first one waits for a message.
    // `folder` holds the lock and the socket (folderForCurrentUser()); with an empty one this
    // instance runs on its own, without the hand-over.
    SingleInstance(QString key, int timeoutMs, QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The key of this program (organisation and application name) for the current user.
    static QString keyForCurrentUser();

    // The user's runtime directory; without one, the folder "varnock-<user id>" in the temporary
    // folder, created with mode 0700 and checked (checkPrivateFolder()). Empty, with a warning on
    // the Qt log, when that folder is not private: another account may have created it first.
    static QString folderForCurrentUser();

    // Creates `path` with mode 0700 when it does not exist. Empty when it then is a folder (not a
    // link) owned by the current user that no other account may read, write or enter; otherwise
    // why it may not be used.
    static QString checkPrivateFolder(const QString& path);

    // Takes the lock and starts listening. False when another live instance holds the lock; true
    // without either when there is no folder.
    bool tryBecomePrimary();

    // Whether this instance listens for the messages of later ones.
    bool isListening() const { return listenFd_ >= 0; }

    // What became of a message handed to the first instance.
    enum class HandOver {
        // The first instance read it and said so (or there was nothing to hand over).
        Delivered,
        // It never left this process: no first instance could be reached.
        NotReached,
        // It reached the first instance's socket but no answer came within the time-out. A first
        // instance out of descriptors leaves the connection in its listen queue and reads it when
        // a descriptor frees, after this process has gone: the message may still arrive.
        Unconfirmed,
    };

    // Hands `message` (one line) to the instance that holds the lock, trying for the time-out.
    HandOver sendToPrimary(const QString& message) const;

    // What one connection may send before its line end; more is dropped with the connection.
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    // Connections served at once; later ones are closed unread until one ends.
    static constexpr int kMaxOpenConnections = 8;

Q_SIGNALS:
    // In the first instance: the message of a later instance (GUI thread).
    void messageReceived(QString message);

private:
    QString pathFor(const QString& suffix) const;
    bool listen(const QString& socketPath);
    void acceptConnections();
    void serve(QLocalSocket* socket);
    void readMessage(QLocalSocket* socket, bool ended);

    QString key_;
    int timeoutMs_;
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    int listenFd_ = -1;
    QString socketPath_;
    std::unique_ptr<QSocketNotifier> acceptNotifier_;
    int openConnections_ = 0;
};
