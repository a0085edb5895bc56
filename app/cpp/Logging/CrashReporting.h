#pragma once

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "Logging/CrashReportScope.h"

class QJsonObject;

// How crash reporting is set up once at start.
struct CrashReportOptions {
    std::string release;     // "varnock@<version>+<build>"
    std::string environment; // "production", "development", ...
    // The folder of the local report files and of the running session's record.
    QString databasePath;
    std::size_t maxBreadcrumbs = CrashReportScope::kDefaultMaxBreadcrumbs;
    // Files a report names for whoever reads it (the log files); they need not exist.
    std::vector<std::string> attachments;
    // Diagnostics of the reporter itself go to `logger`, and only while `debug` is on.
    bool debug = false;
    std::function<void(const std::string&)> logger;
};

// The application's own crash-report layer, in place of the sentry-native library and its
// out-of-process handler, which the platform does not ship. It keeps every report as a JSON file in
// "<databasePath>/reports" and uploads nothing, and it starts no helper program.
//
// A crash of this process cannot write anything safely, so crashes are found afterwards: a
// session record is written when the session starts and removed when it ends; a record still
// present at the next start means that run ended abnormally, and init() turns it into a report.
//
// The user, the tags and the breadcrumb trail live in the CrashReportScope handed in, which any
// thread may fill; the other calls are made on the GUI thread.
class CrashReporter {
public:
    explicit CrashReporter(CrashReportScope& scope);
    CrashReporter(const CrashReporter&) = delete;
    CrashReporter& operator=(const CrashReporter&) = delete;

    // The process-wide reporter over CrashReportScope::instance().
    static CrashReporter& instance();

    // Returns 0 on success, or 1 when the report folder cannot be created (the reporter then
    // writes nothing until the next init).
    int init(CrashReportOptions options);
    bool isInitialised() const { return initialised_; }
    const CrashReportOptions& options() const { return options_; }

    void startSession();
    // Removes the running session's record; does nothing without a running session.
    void endSession();
    // Ends the session and stops reporting until the next init.
    void close();

    // Writes a report of `message` at `level` ("info", "fatal", ...) with the logger name given,
    // and returns its path, or an empty text when nothing was written.
    QString captureMessage(const std::string& level, const std::string& loggerName, const std::string& message);

    QString reportFolder() const;

private:
    QString sessionPath() const;
    void reportAbnormalEndOfPreviousSession();
    QString writeReport(const QJsonObject& event);
    void diagnose(const std::string& text) const;

    CrashReportScope& scope_;
    CrashReportOptions options_;
    bool initialised_ = false;
    bool sessionRunning_ = false;
};

// The calls the rest of the application makes, on the process-wide reporter.
//
// Configures and starts crash reporting: release, environment "production" or other, the report
// folder "sentry-database" in the per-user data directory, 1000 breadcrumbs, the log files, the
// user id; then starts a session and logs the outcome on the Generic logger.
void initCrashReporting(const std::string& version, const std::string& buildNumber, const std::string& environment);
// The anonymous crash-report user id of this user account: a random UUID made and stored under
// "userId" in the settings store on first use.
std::string crashReportUserId();
// An empty id is replaced by crashReportUserId().
void setCrashReportUser(CrashReportUser user);
void setCrashReportFirmwareVersion(const std::string& version);
// A report at info level under the logger name "manual".
void captureCrashReportMessage(const std::string& message);
void closeCrashReporting();
