#include "Presets/PresetFiles.h"

#include <QFile>
#include <QFileInfo>

#include "Logging/AppLogger.h"
#include "Logging/FileHelpers.h"

namespace {

// Enough for a folder of exports of the same preset; beyond it something else is wrong.
constexpr int kMaxCreateAttempts = 1000;

void logBackendError(const QString& text) {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::err, text.toStdString());
}

QString withoutControlCharacters(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text) {
        if (ch.category() != QChar::Other_Control && ch.category() != QChar::Other_Format) {
            clean.append(ch);
        }
    }
    return clean;
}

} // namespace

QString writeNewPresetFile(const QString& folder, const QString& presetName, const QByteArray& json) {
    const QString name = withoutControlCharacters(presetName);
    for (int attempt = 0; attempt < kMaxCreateAttempts; ++attempt) {
        // uniqueFilePath also drops separators and dots, so the name cannot leave the folder.
        const QString path = uniqueFilePath(folder, name, QStringLiteral(".preset"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) {
                continue; // created by someone else since the name was chosen
            }
            logBackendError(QStringLiteral("Unable to create file ") + path + QStringLiteral(": ") +
                            file.errorString());
            return {};
        }
        if (file.write(json) != json.size() || !file.flush()) {
            logBackendError(QStringLiteral("Failed to write to file ") + path + QStringLiteral(": ") +
                            file.errorString());
            file.close();
            file.remove();
            return {};
        }
        return path;
    }
    logBackendError(QStringLiteral("No free file name for ") + name + QStringLiteral(" in ") + folder);
    return {};
}

PresetFileContents readPresetFile(const QString& path, qint64 maxBytes) {
    PresetFileContents contents;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        contents.status = PresetFileContents::Status::CannotOpen;
        contents.error = file.errorString();
        return contents;
    }
    // One byte more than allowed tells an oversized file from one that is exactly at the limit,
    // also where the size is not known beforehand.
    if (file.size() > maxBytes) {
        contents.status = PresetFileContents::Status::TooLarge;
        contents.error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
        return contents;
    }
    contents.bytes = file.read(maxBytes + 1);
    if (contents.bytes.size() > maxBytes) {
        contents.bytes.clear();
        contents.status = PresetFileContents::Status::TooLarge;
        contents.error = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    } else if (file.error() != QFileDevice::NoError) {
        contents.bytes.clear();
        contents.status = PresetFileContents::Status::ReadFailed;
        contents.error = file.errorString();
    } else {
        contents.status = PresetFileContents::Status::Read;
    }
    return contents;
}
