#include "Core/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How long the listener pauses after a failed accept before it tries again.
constexpr int kAcceptRetryMs = 100;
constexpr int kListenBacklog = 16;
constexpr const char* kDoneProperty = "singleInstanceDone";
// What the first instance answers once it has read a message.
constexpr char kAcknowledgement = '\x06';

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

SingleInstance::SingleInstance(QString key, int timeoutMs, QString folder, QObject* parent)
    : QObject(parent), key_(std::move(key)), timeoutMs_(timeoutMs), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
    // The open connections go first, while the count they update still exists.
    for (QLocalSocket* socket : findChildren<QLocalSocket*>(QString(), Qt::FindDirectChildrenOnly)) {
        delete socket;
    }
    acceptNotifier_.reset();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
    }
}

QString SingleInstance::keyForCurrentUser() {
    // The user's id too: the fallback folder is named after the user, but the key alone must
    // not let two accounts meet.
    const QByteArray identity = (QCoreApplication::organizationName() + QLatin1Char('/') +
                                 QCoreApplication::applicationName() + QLatin1Char('/') + QString::number(getuid()))
                                    .toUtf8();
    return QStringLiteral("varnock-") +
           QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
}

QString SingleInstance::folderForCurrentUser() {
    // Qt checks the runtime directory's owner and mode itself and answers empty when they are
    // wrong.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty()) {
        return runtime;
    }
    // The name is predictable, so another account may have made it first: used only when it
    // is ours and closed to everyone else.
    const QString fallback = QDir(QDir::tempPath()).filePath(QStringLiteral("varnock-%1").arg(::geteuid()));
    const QString problem = checkPrivateFolder(fallback);
    if (!problem.isEmpty()) {
        qWarning("Single-instance hand-over disabled: %s", qUtf8Printable(problem));
        return {};
    }
    return fallback;
}

QString SingleInstance::checkPrivateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) {
        return QStringLiteral("cannot create %1: %2").arg(path, systemError());
    }
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        return QStringLiteral("cannot read %1: %2").arg(path, systemError());
    }
    if (!S_ISDIR(info.st_mode)) {
        return QStringLiteral("%1 is not a folder").arg(path);
    }
    if (info.st_uid != ::geteuid()) {
        return QStringLiteral("%1 belongs to another account").arg(path);
    }
    if ((info.st_mode & 077) != 0) {
        return QStringLiteral("%1 is open to other accounts (mode %2)")
            .arg(path, QString::number(info.st_mode & 0777, 8));
    }
    return {};
}

QString SingleInstance::pathFor(const QString& suffix) const {
    return QDir(folder_).filePath(key_ + suffix);
}

bool SingleInstance::tryBecomePrimary() {
    if (folder_.isEmpty()) {
        return true;
    }
    lock_ = std::make_unique<QLockFile>(pathFor(QStringLiteral(".lock")));
    // Only a dead holder makes the lock stale, never its age: the first instance runs for hours.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        return false;
    }
    // Without the socket this stays the only instance; later ones just cannot hand over URLs.
    if (!listen(pathFor(QStringLiteral(".socket")))) {
        qWarning("Single-instance hand-over disabled: cannot listen: %s", qUtf8Printable(systemError()));
    }
    return true;
}

bool SingleInstance::listen(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A socket left by a crashed first instance; we hold the lock, so it is nobody's.
    ::unlink(path.constData());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.constData(), 0600) != 0 || ::listen(fd, kListenBacklog) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.constData());
        errno = error;
        return false;
    }
    listenFd_ = fd;
    socketPath_ = socketPath;
    acceptNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(acceptNotifier_.get(), &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

void SingleInstance::acceptConnections() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // Out of descriptors or memory: the connection stays queued and the socket stays
                // readable, so pause instead of spinning, then go on listening.
                acceptNotifier_->setEnabled(false);
                QTimer::singleShot(kAcceptRetryMs, this, [this] {
                    if (acceptNotifier_) {
                        acceptNotifier_->setEnabled(true);
                    }
                });
            }
            return;
        }
        if (openConnections_ >= kMaxOpenConnections) {
            ::close(fd);
            continue;
        }
        auto* socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        serve(socket);
    }
}

void SingleInstance::serve(QLocalSocket* socket) {
    ++openConnections_;
    connect(socket, &QObject::destroyed, this, [this] { --openConnections_; });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket, false); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { readMessage(socket, true); });
    // A connection that says nothing does not keep its place.
    QTimer::singleShot(timeoutMs_, socket, [socket] {
        socket->setProperty(kDoneProperty, true);
        socket->abort();
        socket->deleteLater();
    });
}

void SingleInstance::readMessage(QLocalSocket* socket, bool ended) {
    if (socket->property(kDoneProperty).toBool()) {
        return;
    }
    const QByteArray pending = socket->peek(kMaxMessageBytes + 1);
    const int lineEnd = pending.indexOf('\n');
    const bool tooLong = lineEnd < 0 && pending.size() > kMaxMessageBytes;
    if (lineEnd < 0 && !ended && !tooLong) {
        return; // the rest of the line is still to come
    }
    socket->setProperty(kDoneProperty, true);
    const QByteArray line = tooLong ? QByteArray() : pending.left(lineEnd < 0 ? pending.size() : lineEnd);
    if (!line.isEmpty() && !ended) {
        // The sender waits for this byte before it counts its message as delivered: a
        // connection that only reached the listen queue of an instance that cannot accept
        // (out of descriptors) must not read as a hand-over.
        socket->write(&kAcknowledgement, 1);
        socket->flush();
    }
    // Whatever else the connection sent is dropped with it: one message per connection.
    socket->abort();
    socket->deleteLater();
    if (!line.isEmpty()) {
        Q_EMIT messageReceived(QString::fromUtf8(line));
    }
}

SingleInstance::HandOver SingleInstance::sendToPrimary(const QString& message) const {
    if (folder_.isEmpty()) {
        return HandOver::NotReached;
    }
    const QDeadlineTimer deadline(timeoutMs_);
    QLocalSocket socket;
    // The first instance may still be starting: try again until the time-out.
    for (;;) {
        socket.connectToServer(pathFor(QStringLiteral(".socket")));
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        if (deadline.hasExpired()) {
            return HandOver::NotReached;
        }
        QThread::msleep(20);
    }
    QByteArray bytes;
    if (!message.isEmpty()) {
        bytes = message.toUtf8().replace('\n', ' ') + '\n';
    }
    HandOver result = HandOver::Delivered;
    if (!bytes.isEmpty()) {
        socket.write(bytes);
        socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        // Bytes that left this process sit in the first instance's socket, read by it or not.
        result = socket.bytesToWrite() < bytes.size() ? HandOver::Unconfirmed : HandOver::NotReached;
        // Delivered only once the first instance has read the line and said so.
        if (result == HandOver::Unconfirmed &&
            (socket.bytesAvailable() > 0 || socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))) {
            char answer = 0;
            if (socket.read(&answer, 1) == 1 && answer == kAcknowledgement) {
                result = HandOver::Delivered;
            }
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(static_cast<int>(deadline.remainingTime()));
    }
    return result;
}
