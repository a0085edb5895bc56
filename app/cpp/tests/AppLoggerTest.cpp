/*
 * Drives the application logger and checks where records land: in the log file, on the console and
 * in the breadcrumb trail of CrashReportScope. The fixture creates the loggers through
 * AppLogger::instance(); its tests log tagged texts, flush where needed, and pick their records
 * out of the file and trail by tag. The tests without the fixture cover file names, the shifting
 * of old logs and a failed creation, and the last one runs a CrashReportScope of its own.
 */
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Logging/AppLogger.h"
#include "Logging/CrashReportScope.h"
#include "LogTestSupport.h"

// Each test case normally runs in a process of its own, so the first instance() call of a test
// creates the loggers over a log file in that process's private data directory. Run together in
// one process, the tests that need a fresh logging object skip themselves, and the others pick
// their own records out of the shared file and trail by a text unique to the test.

namespace {

// A file that cannot be opened reads as empty, the same as an empty file. Without the Text flag CR
// LF stays as stored, which the line-ending checks rely on.
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// The parent folders are made first because QFile does not create them. A failed ASSERT_TRUE
// leaves only this helper; the calling test is marked as failed but runs on.
void writeFile(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The lines of the current log file (CR LF stripped) that contain `tag`.
std::vector<std::string> fileLinesWith(const std::string& tag) {
    const std::string content = readFile(AppLogger::logFilePath());
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only text closed by CR LF counts as a line, so an unfinished tail is left out. The step of 2
    // jumps over both characters: in "ab\r\ncd\r\n" the first end is 2 and the next line starts at
    // 4.
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
        std::string line = content.substr(start, end - start);
        if (line.find(tag) != std::string::npos) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<CrashReportBreadcrumb> breadcrumbsWith(const std::string& tag) {
    std::vector<CrashReportBreadcrumb> found;
    for (auto& breadcrumb : CrashReportScope::instance().breadcrumbs()) {
        if (breadcrumb.message.find(tag) != std::string::npos) {
            found.push_back(std::move(breadcrumb));
        }
    }
    return found;
}

// Looks in spdlog's registry, which returns null for an unregistered name; the one name stands for
// the whole set of loggers.
bool loggersExist() {
    return spdlog::get("Backend") != nullptr;
}

// True while nothing in this process has created the logging object yet: creating it makes the
// log file (or, in the failure test, finds a folder in its place).
bool loggingNotYetCreated() {
    // QFileInfo::exists is also true for a folder, so the one the failure test leaves behind
    // counts as an earlier creation.
    return !loggersExist() && !QFileInfo::exists(AppLogger::logFilePath());
}

// The date, time, logger and level of the library's default pattern.
const QRegularExpression kLinePrefix(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[(\w+)\] \[(\w+)\] )");

class AppLoggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Called for its side effect: the first call in the process builds the loggers. If that
        // has failed, as the failure test provokes, the tests of this fixture skip instead of
        // failing.
        AppLogger::instance();
        if (!loggersExist()) {
            GTEST_SKIP() << "the loggers could not be created in this process";
        }
    }
};

struct CategoryCase {
    LogCategory category;
    const char* name;
    bool breadcrumb;
};

TEST_F(AppLoggerTest, EachCategoryWritesToItsOwnLoggerAndAllButInfrastructureLeaveBreadcrumbs) {
    const CategoryCase cases[] = {
        {LogCategory::Cloud, "Cloud", true},
        {LogCategory::Backend, "Backend", true},
        {LogCategory::QML, "QML", true},
        {LogCategory::Server, "Server", true},
        {LogCategory::Generic, "Generic", true},
        {LogCategory::Input, "Input", true},
        {LogCategory::Infrastructure, "Infrastructure", false},
    };
    for (const auto& c : cases) {
        // Warning is high enough to leave a breadcrumb, so where one is missing the category is
        // the reason, not the level.
        AppLogger::instance().log(c.category, spdlog::level::warn, std::string("category probe ") + c.name);
    }
    // Records below error level may still be buffered, so the file is read only after this flush.
    flushAllLoggers();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("category probe ") + c.name;
        const auto lines = fileLinesWith(text);
        // An ASSERT, because lines[0] below needs a line to exist.
        ASSERT_EQ(lines.size(), 1u);
        const QRegularExpressionMatch match = kLinePrefix.match(QString::fromStdString(lines[0]));
        ASSERT_TRUE(match.hasMatch()) << lines[0];
        EXPECT_EQ(match.captured(1), c.name);
        EXPECT_EQ(match.captured(2), "warning");

        const auto breadcrumbs = breadcrumbsWith(text);
        ASSERT_EQ(breadcrumbs.size(), c.breadcrumb ? 1u : 0u);
        if (c.breadcrumb) {
            EXPECT_EQ(breadcrumbs[0].type, "default");
            EXPECT_EQ(breadcrumbs[0].message, text); // the bare text, not the formatted line
            EXPECT_EQ(breadcrumbs[0].data.at("category"), c.name);
            EXPECT_EQ(breadcrumbs[0].data.at("level"), "warning");
            EXPECT_EQ(breadcrumbs[0].data.size(), 2u);
        }
    }
}

// Two thresholds apply: trace is dropped, debug and info reach only the file, and warning and
// above also leave a breadcrumb. QML is a category that leaves breadcrumbs, so the level alone
// decides here.
TEST_F(AppLoggerTest, LevelDecidesWhetherARecordIsWrittenAndWhetherItBecomesABreadcrumb) {
    struct LevelCase {
        spdlog::level::level_enum level;
        const char* text;
        const char* name; // empty: written nowhere
        bool breadcrumb;
    };
    const LevelCase cases[] = {
        {spdlog::level::trace, "level probe trace", "", false},
        {spdlog::level::debug, "level probe debug", "debug", false},
        {spdlog::level::info, "level probe info", "info", false},
        {spdlog::level::warn, "level probe warning", "warning", true},
        {spdlog::level::err, "level probe error", "error", true},
        {spdlog::level::critical, "level probe critical", "critical", true},
    };
    for (const auto& c : cases) {
        AppLogger::instance().log(LogCategory::QML, c.level, c.text);
    }
    flushAllLoggers();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto lines = fileLinesWith(c.text);
        const bool written = *c.name != '\0';
        ASSERT_EQ(lines.size(), written ? 1u : 0u);
        if (written) {
            // Searching for logger, level and text in one piece, such as "[QML] [info] level probe
            // info", also shows that nothing stands between the prefix and the message.
            EXPECT_NE(lines[0].find(std::string("[QML] [") + c.name + "] " + c.text), std::string::npos) << lines[0];
        }
        const auto breadcrumbs = breadcrumbsWith(c.text);
        ASSERT_EQ(breadcrumbs.size(), c.breadcrumb ? 1u : 0u);
        if (c.breadcrumb) {
            EXPECT_EQ(breadcrumbs[0].data.at("level"), c.name);
        }
    }
}

TEST_F(AppLoggerTest, ErrorIsInTheFileAtOnceAsADefaultPatternLineEndingInCrLf) {
    // No flush here: error records flush their logger themselves. The braces must stay text.
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::err, "flush probe {} {0}");

    const std::string content = readFile(AppLogger::logFilePath());
    // The pattern is searched in the whole file, where ^ matches only at the very start, so (^|\n)
    // is needed to find a record that begins a later line.
    const QRegularExpression line(R"((^|\n)\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[Backend\] \[error\] )"
                                  R"(flush probe \{\} \{0\}\r\n)");
    EXPECT_TRUE(line.match(QString::fromStdString(content)).hasMatch()) << content;
}

TEST_F(AppLoggerTest, ConsoleGetsTheSameLineAsTheFile) {
    ::testing::internal::CaptureStdout();
    // An error record flushes its logger, so the line is out on both sides before the capture
    // ends.
    AppLogger::instance().log(LogCategory::Input, spdlog::level::err, "console probe");
    const std::string console = ::testing::internal::GetCapturedStdout();

    const auto lines = fileLinesWith("console probe");
    ASSERT_EQ(lines.size(), 1u);
    // fileLinesWith strips the line ending, so it is put back here. Comparing the whole output
    // also rules out colour codes and extra lines on the console.
    EXPECT_EQ(console, lines[0] + "\r\n");
}

TEST_F(AppLoggerTest, UnknownCategoryOrLevelIsIgnored) {
    // The categories count from 0 to 6, so 7 probes the first value past them and 1000 one far
    // outside.
    AppLogger::instance().log(static_cast<LogCategory>(7), spdlog::level::err, "ignored probe category 7");
    AppLogger::instance().log(static_cast<LogCategory>(1000), spdlog::level::err, "ignored probe category 1000");
    // In spdlog, off is a threshold that silences a logger, not a level for records.
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::off, "ignored probe level off");
    AppLogger::instance().log(LogCategory::Backend, static_cast<spdlog::level::level_enum>(42),
                              "ignored probe level 42");
    flushAllLoggers();

    EXPECT_TRUE(fileLinesWith("ignored probe").empty());
    EXPECT_TRUE(breadcrumbsWith("ignored probe").empty());
}

TEST_F(AppLoggerTest, RecordsFromManyThreadsNeverInterleaveWithinALine) {
    constexpr int kThreads = 4;
    // Four threads with 200 records give 800, below the 1000 breadcrumbs a new CrashReportScope
    // keeps, so the final count can expect every one of them.
    constexpr int kRecordsPerThread = 200;
    // Each thread uses a different category, so separate loggers write to the one file at the same
    // time.
    const LogCategory categories[kThreads] = {LogCategory::Backend, LogCategory::Cloud, LogCategory::QML,
                                              LogCategory::Input};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Both values are captured by copy, because t changes and goes out of scope while the
        // threads are still running.
        threads.emplace_back([category = categories[t], t] {
            for (int i = 0; i < kRecordsPerThread; ++i) {
                AppLogger::instance().log(category, spdlog::level::warn,
                                          "thread probe " + std::to_string(t) + "/" + std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    flushAllLoggers();

    // Every line of the file, not only the probes, must still be whole.
    const std::string content = readFile(AppLogger::logFilePath());
    ASSERT_GE(content.size(), 2u);
    // The loop below stops at the last CR LF, so a cut-off final line would go unnoticed without
    // this check.
    ASSERT_EQ(content.substr(content.size() - 2), "\r\n");
    std::size_t start = 0;
    for (std::size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = content.substr(start, end - start);
        EXPECT_TRUE(kLinePrefix.match(QString::fromStdString(line)).hasMatch()) << line;
        // A line feed without its carriage return does not end a line for the search above, so it
        // would show up inside one.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    const QRegularExpression probe(R"(\] thread probe \d/\d+$)");
    const auto lines = fileLinesWith("thread probe ");
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kRecordsPerThread));
    for (const auto& line : lines) {
        EXPECT_TRUE(probe.match(QString::fromStdString(line)).hasMatch()) << line;
    }
    EXPECT_EQ(breadcrumbsWith("thread probe ").size(), static_cast<std::size_t>(kThreads * kRecordsPerThread));
}

TEST(AppLoggerFiles, LogFilePathAndRotatedNamesLieInTheUsersDataDirectory) {
    // The expected paths are built from this variable, so the test needs it set in its
    // environment.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    const QString folder = QString::fromLocal8Bit(dataHome) + "/Varnock/varnock-app-tests/";
    EXPECT_EQ(AppLogger::logFilePath(), folder + "varnock-app-tests.log");

    // Index 0 is the current log; from 1 on the index goes in front of the extension, so names[2]
    // ends in ".2.log".
    const auto names = AppLogger::logFileNames();
    const std::string base = folder.toStdString();
    EXPECT_EQ(names[0], base + "varnock-app-tests.log");
    EXPECT_EQ(names[1], base + "varnock-app-tests.1.log");
    EXPECT_EQ(names[2], base + "varnock-app-tests.2.log");
    EXPECT_EQ(names[3], base + "varnock-app-tests.3.log");
    EXPECT_EQ(names[4], base + "varnock-app-tests.4.log");
}

TEST(AppLoggerFiles, CreationShiftsEarlierRunsLogsAndDropsTheOldest) {
    if (!loggingNotYetCreated()) {
        GTEST_SKIP() << "needs a process in which nothing has logged yet";
    }
    // The logs of five earlier runs: the current file is the latest, index 4 the oldest.
    const auto names = AppLogger::logFileNames();
    for (int index = 0; index < 5; ++index) {
        // Index 0 gets "run 5", the latest, and index 4 gets "run 1", the oldest.
        writeFile(QString::fromStdString(names[index]), "run " + std::to_string(5 - index) + "\r\n");
    }

    AppLogger::instance();
    ASSERT_TRUE(loggersExist());

    // Each log has moved up one index: run 5 went from 0 to 1 and run 2 from 3 to 4, where it
    // replaced run 1. The current file starts out empty.
    EXPECT_EQ(readFile(QString::fromStdString(names[0])), "");
    EXPECT_EQ(readFile(QString::fromStdString(names[1])), "run 5\r\n");
    EXPECT_EQ(readFile(QString::fromStdString(names[2])), "run 4\r\n");
    EXPECT_EQ(readFile(QString::fromStdString(names[3])), "run 3\r\n");
    EXPECT_EQ(readFile(QString::fromStdString(names[4])), "run 2\r\n");
}

// These are globals because a Qt message handler is a plain function pointer and cannot carry
// captured state.
QtMsgType lastMessageType;
QString lastMessage;
int messageCount = 0;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    lastMessageType = type;
    lastMessage = message;
    ++messageCount;
}

TEST(AppLoggerFiles, CreationFailureGoesToQtsCriticalChannelAndLaterRecordsAreDropped) {
    if (!loggingNotYetCreated()) {
        GTEST_SKIP() << "needs a process in which nothing has logged yet";
    }
    // A folder where the log file should be: the file sink cannot open it.
    ASSERT_TRUE(QDir().mkpath(AppLogger::logFilePath()));

    // The handler is in place only around the creation, so messageCount covers just what that
    // attempt reports. It is taken out before the assertions, since a failed ASSERT would return
    // and leave it installed.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    AppLogger::instance();
    qInstallMessageHandler(previous);

    ASSERT_EQ(messageCount, 1);
    EXPECT_EQ(lastMessageType, QtCriticalMsg);
    EXPECT_TRUE(lastMessage.startsWith("Failed to initialize loggers: ")) << lastMessage.toStdString();
    // The message must be longer than its fixed prefix, so it also has to carry a reason.
    EXPECT_GT(lastMessage.size(), QString("Failed to initialize loggers: ").size());
    EXPECT_FALSE(loggersExist());

    // Critical records normally leave breadcrumbs, so the empty trail shows that after a failed
    // creation they are dropped there too, not only in the file.
    for (int category = 0; category < 7; ++category) {
        AppLogger::instance().log(static_cast<LogCategory>(category), spdlog::level::critical, "dropped probe");
    }
    EXPECT_TRUE(breadcrumbsWith("dropped probe").empty());
}

// The number doubles as the message, so the messages tell which breadcrumbs were kept.
CrashReportBreadcrumb numbered(int number) {
    return {"default", std::to_string(number), {}};
}

std::vector<std::string> messagesOf(const CrashReportScope& scope) {
    std::vector<std::string> messages;
    for (const auto& breadcrumb : scope.breadcrumbs()) {
        messages.push_back(breadcrumb.message);
    }
    return messages;
}

TEST(CrashReportScopeTest, KeepsTheNewestBreadcrumbsUpToTheMaximum) {
    CrashReportScope scope;
    EXPECT_EQ(scope.maxBreadcrumbs(), 1000u);
    // Adding 1003 breadcrumbs to a trail of 1000 pushes out the three oldest, 0, 1 and 2, and
    // leaves 3 to 1002.
    for (int number = 0; number < 1003; ++number) {
        scope.addBreadcrumb(numbered(number));
    }
    auto messages = messagesOf(scope);
    ASSERT_EQ(messages.size(), 1000u);
    EXPECT_EQ(messages.front(), "3");
    EXPECT_EQ(messages.back(), "1002");

    // Lowering the maximum trims the existing trail at once, from its oldest end.
    scope.setMaxBreadcrumbs(2);
    EXPECT_EQ(messagesOf(scope), (std::vector<std::string>{"1001", "1002"}));
    scope.addBreadcrumb(numbered(1003));
    EXPECT_EQ(messagesOf(scope), (std::vector<std::string>{"1002", "1003"}));

    // With a maximum of zero nothing is kept, neither the two breadcrumbs already there nor the
    // new one.
    scope.setMaxBreadcrumbs(0);
    scope.addBreadcrumb(numbered(1004));
    EXPECT_TRUE(scope.breadcrumbs().empty());
}

} // namespace
