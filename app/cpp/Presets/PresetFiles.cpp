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
    return readLocalFile(path, maxBytes);
}
