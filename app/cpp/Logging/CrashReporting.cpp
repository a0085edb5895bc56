/*
 * Writes crash reports as JSON files and recognises a run that did not end in order by the session
 * record it left on disk. init() has to come before startSession(), because it looks for that
 * record at the very path startSession() truncates. Reports come from two places, the leftover
 * record and captureMessage(), and both pass through writeReport(). The free functions at the end
 * drive the process-wide reporter and scope.
 */
#include "Logging/CrashReporting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QUuid>

#include <utility>

#include "Logging/AppLogger.h"

namespace {

const QString kSessionFile = QStringLiteral("session.json");
const QString kUserIdKey = QStringLiteral("userId");

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString utcNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

QJsonObject toJson(const std::map<std::string, std::string>& map) {
    QJsonObject object;
    for (const auto& [key, value] : map) {
        object.insert(qs(key), qs(value));
    }
    return object;
}

} // namespace

CrashReporter::CrashReporter(CrashReportScope& scope) : scope_(scope) {}

CrashReporter& CrashReporter::instance() {
    static CrashReporter reporter(CrashReportScope::instance());
    return reporter;
}

int CrashReporter::init(CrashReportOptions options) {
    options_ = std::move(options);
    scope_.setMaxBreadcrumbs(options_.maxBreadcrumbs);
    // mkpath() also succeeds when the folder exists, and it creates the missing parents. The
    // database folder that holds the session record therefore exists from here on as well.
    initialised_ = QDir().mkpath(reportFolder());
    if (!initialised_) {
        diagnose("cannot create the report folder " + reportFolder().toStdString());
        return 1;
    }
    reportAbnormalEndOfPreviousSession();
    return 0;
}

QString CrashReporter::reportFolder() const {
    return QDir(options_.databasePath).filePath(QStringLiteral("reports"));
}

QString CrashReporter::sessionPath() const {
    return QDir(options_.databasePath).filePath(kSessionFile);
}

void CrashReporter::startSession() {
    if (!initialised_) {
        return;
    }
    // The user id is copied now, so that the next start can tell whose run it was; a user set
    // later does not change the record.
    const QJsonObject session{{"sid", newId()},
                              {"started", utcNow()},
                              {"release", qs(options_.release)},
                              {"environment", qs(options_.environment)},
                              {"user", qs(scope_.user().id)}};
    QFile file(sessionPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(session).toJson(QJsonDocument::Compact)) < 0) {
        diagnose("cannot write the session record " + sessionPath().toStdString());
        return;
    }
    sessionRunning_ = true;
}

void CrashReporter::endSession() {
    // Without this check, a call with no session started here could delete a record left by an
    // earlier run.
    if (!sessionRunning_) {
        return;
    }
    sessionRunning_ = false;
    QFile::remove(sessionPath());
}

void CrashReporter::close() {
    endSession();
    // From here startSession() and captureMessage() return at once.
    initialised_ = false;
}

void CrashReporter::reportAbnormalEndOfPreviousSession() {
    QFile file(sessionPath());
    // After an orderly end there is no record, so a failed open is the normal case and means
    // nothing to report.
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // A session record is small; anything larger is not ours and is only dropped.
    const QJsonObject session = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    file.close();
    QFile::remove(sessionPath());
    // Release and environment come from the record, not from options_, since the application may
    // have been updated between the two runs. A record that is not valid JSON parses to an empty
    // object and still gives a report: its missing values are undefined, and inserting those
    // leaves the keys out. No breadcrumbs are added, as that run's trail was only in its memory.
    QJsonObject event{{"level", "fatal"},
                      {"logger", "session"},
                      {"message", "The previous session ended abnormally"},
                      {"release", session.value("release")},
                      {"environment", session.value("environment")},
                      {"session", session}};
    event.insert("user", QJsonObject{{"id", session.value("user")}});
    diagnose("previous session ended abnormally; report " + writeReport(event).toStdString());
}

QString CrashReporter::captureMessage(const std::string& level, const std::string& loggerName,
                                      const std::string& message) {
    if (!initialised_) {
        return {};
    }
    // User, breadcrumbs and tags are fetched by separate calls that each take the scope's lock, so
    // another thread can change the scope between them.
    const CrashReportUser user = scope_.user();
    QJsonObject userObject{{"id", qs(user.id)}};
    if (!user.username.empty()) {
        userObject.insert("username", qs(user.username));
    }
    if (!user.email.empty()) {
        userObject.insert("email", qs(user.email));
    }
    QJsonArray breadcrumbs;
    // The loop walks a copy, so threads that log are not held up while the JSON is built.
    for (const CrashReportBreadcrumb& breadcrumb : scope_.breadcrumbs()) {
        breadcrumbs.append(QJsonObject{
            {"type", qs(breadcrumb.type)}, {"message", qs(breadcrumb.message)}, {"data", toJson(breadcrumb.data)}});
    }
    QJsonArray attachments;
    for (const std::string& path : options_.attachments) {
        attachments.append(qs(path));
    }
    const QJsonObject event{{"level", qs(level)},
                            {"logger", qs(loggerName)},
                            {"message", qs(message)},
                            {"release", qs(options_.release)},
                            {"environment", qs(options_.environment)},
                            {"user", userObject},
                            {"tags", toJson(scope_.tags())},
                            {"breadcrumbs", breadcrumbs},
                            {"attachments", attachments}};
    const QString path = writeReport(event);
    diagnose("report written: " + path.toStdString());
    return path;
}

QString CrashReporter::writeReport(const QJsonObject& fields) {
    QJsonObject event = fields;
    // One id serves as both the file name and "event_id", which ties a file to its content. The
    // timestamp is the time of writing; for an abnormal end that is the next start, not the moment
    // the run stopped.
    const QString eventId = newId();
    event.insert("event_id", eventId);
    event.insert("timestamp", utcNow());
    const QString path = QDir(reportFolder()).filePath(eventId + QStringLiteral(".json"));
    // A fresh UUID names the file; NewOnly still refuses to replace anything that is there.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(QJsonDocument(event).toJson(QJsonDocument::Indented)) < 0) {
        diagnose("cannot write the report " + path.toStdString());
        return {};
    }
    return path;
}

void CrashReporter::diagnose(const std::string& text) const {
    // Calling an empty std::function throws, so the logger is checked as well as the flag.
    if (options_.debug && options_.logger) {
        options_.logger(text);
    }
}

void initCrashReporting(const std::string& version, const std::string& buildNumber, const std::string& environment) {
    // Decided once: the environment is fixed for the life of the process.
    static const bool debug = environment == "development";
    CrashReportOptions options;
    // Version "2.1.0" with build "57" gives a release ending in "@2.1.0+57".
    options.release = "varnock@" + version + "+" + buildNumber;
    options.environment = environment;
    options.databasePath = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                               .filePath(QStringLiteral("sentry-database"));
    options.maxBreadcrumbs = 1000;
    const auto logFiles = AppLogger::logFileNames();
    options.attachments.assign(logFiles.begin(), logFiles.end());
    options.debug = debug;
    options.logger = [](const std::string& text) {
        AppLogger::instance().log(LogCategory::Infrastructure, spdlog::level::debug, text);
    };

    CrashReporter& reporter = CrashReporter::instance();
    const int result = reporter.init(std::move(options));
    // Set before startSession(), which writes this id into the record. If init() returned 1, the
    // user is still set, but startSession() does nothing.
    setCrashReportUser(CrashReportUser{crashReportUserId(), {}, {}});
    reporter.startSession();
    AppLogger::instance().log(
        LogCategory::Generic, result != 0 ? spdlog::level::warn : spdlog::level::info,
        QStringLiteral("Sentry init result: %1 for environment: %2").arg(result).arg(qs(environment)).toStdString());
}

std::string crashReportUserId() {
    QSettings settings;
    QString id = settings.value(kUserIdKey).toString();
    // A key that was never stored reads as an empty text, so a missing id and an empty one both
    // lead to a new id.
    if (id.isEmpty()) {
        id = newId();
        settings.setValue(kUserIdKey, id);
    }
    return id.toStdString();
}

// Replaces the whole user: a call without name or e-mail clears those set earlier.
void setCrashReportUser(CrashReportUser user) {
    if (user.id.empty()) {
        user.id = crashReportUserId();
    }
    CrashReportScope::instance().setUser(std::move(user));
}

// The tag lives in the scope, so it can be set before init() and appears in later captureMessage()
// reports.
void setCrashReportFirmwareVersion(const std::string& version) {
    CrashReportScope::instance().setTag("firmware_version", version);
}

void captureCrashReportMessage(const std::string& message) {
    CrashReporter::instance().captureMessage("info", "manual", message);
}

// Needed on an orderly exit: otherwise the session record stays on disk and the next start reports
// this run as abnormally ended.
void closeCrashReporting() {
    CrashReporter::instance().close();
}
