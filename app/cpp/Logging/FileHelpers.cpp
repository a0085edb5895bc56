#include "Logging/FileHelpers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include "Logging/AppLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names that Windows reserves for devices, whatever their case or extension.
const QStringList& reservedDeviceNames() {
    static const QStringList names = [] {
        QStringList list{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (int number = 1; number <= 9; ++number) {
            list << QStringLiteral("COM%1").arg(number) << QStringLiteral("LPT%1").arg(number);
        }
        return list;
    }();
    return names;
}

void logScreenshot(spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(LogCategory::Server, level, text.toStdString());
}

} // namespace

QString uniqueFilePath(const QString& folder, const QString& name, const QString& extension) {
    // The full stop goes too, so that no name can climb out of the folder or hide the extension.
    static const QRegularExpression notAllowed(QStringLiteral(R"([\\/:*?"<>|.])"));
    QString baseName = QString(name).remove(notAllowed).trimmed();
    if (reservedDeviceNames().contains(baseName, Qt::CaseInsensitive)) {
        baseName += QStringLiteral("_file");
    }
    if (baseName.isEmpty()) {
        baseName = QStringLiteral("file");
    }

    const QDir dir(folder);
    QString candidate = baseName + extension;
    for (int counter = 1; QFileInfo::exists(dir.filePath(candidate)); ++counter) {
        candidate = QStringLiteral("%1 (%2)%3").arg(baseName).arg(counter).arg(extension);
    }
    return dir.filePath(candidate);
}

bool writeTextFile(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err,
                                  "Unable to open file: " + file.errorString().toStdString());
        return false;
    }
    QTextStream stream(&file);
    // Exports are JSON and are read back as UTF-8, so the locale must not choose the encoding.
    stream.setCodec("UTF-8");
    stream << text;
    stream.flush();
    if (stream.status() != QTextStream::Ok) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::err,
                                  "Failed to write to file: " + file.errorString().toStdString());
        return false;
    }
    return true;
}

void captureScreenshot(QQuickWindow* window) {
    try {
        const QDir folder(QString{});
        if (!folder.exists()) {
            folder.mkpath(QStringLiteral("."));
        }
        const QString time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd-hh.mm.ss"));
        // Relative, so the file lands in the working directory.
        const QString path = QStringLiteral("screenshot-") + time + QStringLiteral(".png");

        const QImage image = window != nullptr ? window->grabWindow() : QImage();
        if (image.isNull()) {
            logScreenshot(spdlog::level::warn, QStringLiteral("Screenshot capturing failed"));
            return;
        }
        if (!image.save(path, "PNG")) {
            logScreenshot(spdlog::level::warn, QStringLiteral("Cannot save screenshot as ") + path);
            return;
        }
        logScreenshot(spdlog::level::info, QStringLiteral("Screenshot saved as: ") + path);
    } catch (const std::exception& e) {
        logScreenshot(spdlog::level::warn, QString::fromStdString(e.what()));
    } catch (...) {
        logScreenshot(spdlog::level::warn, QStringLiteral("Screenshot capturing failed"));
    }
}

LocalFileContents readLocalFile(const QString& path, qint64 maxBytes) {
    LocalFileContents contents;
    const auto failed = [&contents](LocalFileContents::Status status, QString error) {
        contents.status = status;
        contents.error = std::move(error);
        contents.bytes.clear();
        return contents;
    };
    const auto systemError = [] { return QString::fromLocal8Bit(std::strerror(errno)); };
    // Anything but a regular file is refused before it is opened: opening a device can have
    // effects of its own. The path may change between this look and the open, so the open is
    // non-blocking as well (a FIFO would otherwise wait for a writer) and the descriptor is
    // checked again below. O_NOCTTY keeps a terminal from becoming ours.
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        return failed(LocalFileContents::Status::CannotOpen, systemError());
    }
    if (!S_ISREG(before.st_mode)) {
        return failed(LocalFileContents::Status::NotAFile, QStringLiteral("not a regular file"));
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return failed(LocalFileContents::Status::CannotOpen, systemError());
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return failed(LocalFileContents::Status::ReadFailed, systemError());
    }
    if (!S_ISREG(info.st_mode)) {
        return failed(LocalFileContents::Status::NotAFile, QStringLiteral("not a regular file"));
    }
    if (info.st_size > maxBytes) {
        return failed(LocalFileContents::Status::TooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    }
    // One byte more than allowed tells a file that grew since fstat() from one at the limit.
    contents.bytes.resize(static_cast<int>(std::min<qint64>(info.st_size, maxBytes) + 1));
    qint64 total = 0;
    while (total < contents.bytes.size()) {
        const ssize_t got =
            ::read(fd, contents.bytes.data() + total, static_cast<size_t>(contents.bytes.size() - total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return failed(LocalFileContents::Status::ReadFailed, systemError());
        }
        if (got == 0) {
            break;
        }
        total += got;
        if (total == contents.bytes.size() && total <= maxBytes) {
            contents.bytes.resize(static_cast<int>(std::min<qint64>(total * 2, maxBytes + 1)));
        }
    }
    if (total > maxBytes) {
        return failed(LocalFileContents::Status::TooLarge, QStringLiteral("larger than %1 bytes").arg(maxBytes));
    }
    contents.bytes.resize(static_cast<int>(total));
    contents.status = LocalFileContents::Status::Read;
    return contents;
}
