#include "Core/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <utility>

#include <unistd.h>

SingleInstance::SingleInstance(QString key, int timeoutMs, QObject* parent)
    : QObject(parent), key_(std::move(key)), timeoutMs_(timeoutMs) {
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::keyForCurrentUser() {
    // The user's id too: without a runtime directory of the user's own the files go to the shared
    // temporary folder.
    const QByteArray identity = (QCoreApplication::organizationName() + QLatin1Char('/') +
                                 QCoreApplication::applicationName() + QLatin1Char('/') + QString::number(getuid()))
                                    .toUtf8();
    return QStringLiteral("varnock-") +
           QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
}

QString SingleInstance::pathFor(const QString& suffix) const {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).filePath(key_ + suffix);
}

bool SingleInstance::tryBecomePrimary() {
    lock_ = std::make_unique<QLockFile>(pathFor(QStringLiteral(".lock")));
    // Only a dead holder makes the lock stale, never its age: the first instance runs for hours.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    const QString socketPath = pathFor(QStringLiteral(".socket"));
    // A socket left by a crashed first instance; we hold the lock, so it is nobody's.
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Without the socket this stays the only instance; later ones just cannot hand over URLs.
    server_.listen(socketPath);
    return true;
}

void SingleInstance::acceptConnections() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (socket->bytesAvailable() > kMaxMessageBytes) {
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            const QByteArray bytes = socket->read(kMaxMessageBytes);
            socket->deleteLater();
            for (const QByteArray& line : bytes.split('\n')) {
                if (!line.isEmpty()) {
                    emit messageReceived(QString::fromUtf8(line));
                }
            }
        });
    }
}

bool SingleInstance::sendToPrimary(const QStringList& messages) const {
    const QDeadlineTimer deadline(timeoutMs_);
    QLocalSocket socket;
    // The first instance may still be starting: try again until the time-out.
    for (;;) {
        socket.connectToServer(pathFor(QStringLiteral(".socket")));
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    QByteArray bytes;
    for (const QString& message : messages) {
        bytes += message.toUtf8().replace('\n', ' ') + '\n';
    }
    socket.write(bytes);
    const bool written = bytes.isEmpty() || socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(static_cast<int>(deadline.remainingTime()));
    }
    return written;
}
