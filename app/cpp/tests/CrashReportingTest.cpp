/*
 * Drives the crash reporter end to end: a test builds a reporter over a scope, calls init with
 * options that name a folder, and then checks the JSON files found there. User, tags and
 * breadcrumbs travel through the scope, while release, environment and attachments come from the
 * options. Init has to come first, because it prepares the folder and also reports a session that
 * an earlier reporter left open in it. Most tests own a temporary folder; the last one goes
 * through the process-wide functions, whose state is shared by the whole test process.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Logging/CrashReporting.h"
#include "LogTestSupport.h"
#include "TempDir.h"

namespace {

// Gives bare file names, so callers join them with reportFolder() before opening. A folder that
// does not exist simply yields an empty list.
QStringList reportFiles(const CrashReporter& reporter) {
    return QDir(reporter.reportFolder()).entryList({"*.json"}, QDir::Files);
}

// A file that cannot be opened or parsed comes back as an empty object, so the problem shows as a
// field mismatch in the caller's expectations.
QJsonObject readReport(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Two reporters given the same TempDir share one database folder, which is how a restart is played
// out. The breadcrumb maximum of 2 is deliberately below the three that a test adds.
CrashReportOptions optionsIn(const TempDir& dir) {
    CrashReportOptions options;
    options.release = "varnock@1.8.2+9615";
    options.environment = "production";
    options.databasePath = QString::fromStdString(dir.file("sentry-database"));
    options.maxBreadcrumbs = 2;
    options.attachments = {"/logs/Varnock.log", "/logs/Varnock.1.log"};
    return options;
}

TEST(CrashReporter, AReportCarriesReleaseUserTagsTheNewestBreadcrumbsAndAttachments) {
    const TempDir dir;
    CrashReportScope scope;
    CrashReporter reporter(scope);
    ASSERT_EQ(reporter.init(optionsIn(dir)), 0);
    // The scope is filled after the reporter was built and initialised, yet its contents must
    // appear in the report. The reporter therefore reads it at capture time, and the scope has to
    // outlive the reporter.
    scope.setUser({"user-1", "", "me@example.com"});
    scope.setTag("firmware_version", "2.3.1");
    for (const char* message : {"first", "second", "third"}) {
        scope.addBreadcrumb({"default", message, {{"category", "Backend"}, {"level", "warning"}}});
    }

    const QString path = reporter.captureMessage("info", "manual", "Error report 1a2b3c4d");
    ASSERT_FALSE(path.isEmpty());
    const QJsonObject report = readReport(path);
    EXPECT_EQ(report["level"].toString(), "info");
    EXPECT_EQ(report["logger"].toString(), "manual");
    EXPECT_EQ(report["message"].toString(), "Error report 1a2b3c4d");
    EXPECT_EQ(report["release"].toString(), "varnock@1.8.2+9615");
    EXPECT_EQ(report["environment"].toString(), "production");
    EXPECT_EQ(report["user"].toObject(), (QJsonObject{{"id", "user-1"}, {"email", "me@example.com"}}))
        << "an empty user name is left out";
    EXPECT_EQ(report["tags"].toObject(), (QJsonObject{{"firmware_version", "2.3.1"}}));
    const QJsonArray breadcrumbs = report["breadcrumbs"].toArray();
    // With a maximum of 2, adding "first", "second" and "third" pushes out the oldest, so index 0
    // holds "second" and index 1 holds "third".
    ASSERT_EQ(breadcrumbs.size(), 2) << "the trail keeps the maximum given at init";
    EXPECT_EQ(breadcrumbs[0].toObject()["message"].toString(), "second");
    EXPECT_EQ(breadcrumbs[1].toObject()["data"].toObject()["category"].toString(), "Backend");
    EXPECT_EQ(report["attachments"].toArray(), (QJsonArray{"/logs/Varnock.log", "/logs/Varnock.1.log"}));
    // The event id doubles as the file name, so a second capture gets a new file instead of
    // overwriting this one.
    EXPECT_EQ(QFileInfo(path).fileName(), report["event_id"].toString() + ".json");

    // Each report is a file of its own.
    reporter.captureMessage("info", "manual", "again");
    EXPECT_EQ(reportFiles(reporter).size(), 2);
}

TEST(CrashReporter, ASessionThatNeverEndedIsReportedAtTheNextStart) {
    const TempDir dir;
    CrashReportScope scope;
    {
        // The inner block destroys this reporter without close(). Its destructor must leave the
        // session open, or the next start would find nothing to report.
        CrashReporter firstRun(scope);
        ASSERT_EQ(firstRun.init(optionsIn(dir)), 0);
        firstRun.startSession(); // and the process dies: no endSession
    }
    CrashReporter secondRun(scope);
    // No message is captured in this run, so the single file found below can come only from init
    // noticing the open session.
    ASSERT_EQ(secondRun.init(optionsIn(dir)), 0);
    const QStringList reports = reportFiles(secondRun);
    ASSERT_EQ(reports.size(), 1);
    const QJsonObject report = readReport(QDir(secondRun.reportFolder()).filePath(reports.first()));
    EXPECT_EQ(report["level"].toString(), "fatal");
    EXPECT_EQ(report["release"].toString(), "varnock@1.8.2+9615");

    // A session that ended cleanly leaves nothing to report.
    secondRun.startSession();
    secondRun.close();
    CrashReporter thirdRun(scope);
    ASSERT_EQ(thirdRun.init(optionsIn(dir)), 0);
    // The count stays at 1 because the fatal report of the second start is still in the folder; a
    // second file would mean that close() had not ended the session.
    EXPECT_EQ(reportFiles(thirdRun).size(), 1);
}

TEST(CrashReporter, AFolderThatCannotBeMadeFailsInitAndWritesNothing) {
    const TempDir dir;
    // A plain file already occupies the database path, so the folder cannot be created there and
    // init answers 1 instead of 0.
    dir.write("sentry-database", "a file where the folder should be");
    CrashReportScope scope;
    CrashReporter reporter(scope);
    EXPECT_EQ(reporter.init(optionsIn(dir)), 1);
    EXPECT_TRUE(reporter.captureMessage("info", "manual", "lost").isEmpty());
    // Nothing is asserted for these two calls: the test passes if both return normally on a
    // reporter whose init failed.
    reporter.startSession();
    reporter.close();
}

TEST(CrashReporter, DiagnosticsReachTheLoggerOnlyInDebugMode) {
    for (const bool debug : {false, true}) {
        const TempDir dir;
        CrashReportScope scope;
        CrashReporter reporter(scope);
        std::vector<std::string> diagnostics;
        CrashReportOptions options = optionsIn(dir);
        options.debug = debug;
        options.logger = [&diagnostics](const std::string& text) { diagnostics.push_back(text); };
        ASSERT_EQ(reporter.init(options), 0);
        reporter.captureMessage("info", "manual", "x");
        // Debug off demands an empty list; debug on demands at least one line, whatever its text.
        EXPECT_EQ(diagnostics.empty(), !debug) << "debug " << debug;
    }
}

// The process-wide calls, as the program entry and the models make them. They use this test
// process's private settings store and data directory.
TEST(CrashReporting, StartsWithAStableUserIdAndReportsManualMessagesWithTheFirmwareTag) {
    // Dropping the stored id forces the next call to create one, so the format check below sees a
    // newly made value.
    QSettings().remove("userId");
    const std::string userId = crashReportUserId();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(QString::fromStdString(userId))
                    .hasMatch())
        << userId;
    EXPECT_EQ(QSettings().value("userId").toString().toStdString(), userId);
    EXPECT_EQ(crashReportUserId(), userId);

    initCrashReporting("1.8.2", "9615", "production");
    const CrashReporter& reporter = CrashReporter::instance();
    EXPECT_EQ(reporter.options().release, "varnock@1.8.2+9615");
    EXPECT_FALSE(reporter.options().debug);
    EXPECT_EQ(reporter.options().attachments.size(), AppLogger::kLogFileCount);
    EXPECT_EQ(reporter.options().databasePath,
              QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("sentry-database"));
    EXPECT_TRUE(logFileText().contains("[Generic] [info] Sentry init result: 0 for environment: production"));

    setCrashReportFirmwareVersion("2.3.1");
    captureCrashReportMessage("Error report cafe0001");
    QJsonObject report;
    // This folder belongs to the process and not to the test, so the report is picked out by its
    // message. Without a match the object stays empty and the checks below fail.
    for (const QString& name : reportFiles(reporter)) {
        const QJsonObject candidate = readReport(QDir(reporter.reportFolder()).filePath(name));
        if (candidate["message"].toString() == "Error report cafe0001") {
            report = candidate;
        }
    }
    EXPECT_EQ(report["logger"].toString(), "manual");
    EXPECT_EQ(report["user"].toObject()["id"].toString().toStdString(), userId);
    EXPECT_EQ(report["tags"].toObject()["firmware_version"].toString(), "2.3.1");

    setCrashReportUser({"", "name", ""});
    EXPECT_EQ(CrashReportScope::instance().user().id, userId) << "an empty id is the stored one";
    closeCrashReporting();
    EXPECT_FALSE(reporter.isInitialised());
}

} // namespace
