#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextCodec>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Logging/AppLogger.h"
#include "Logging/CrashReportScope.h"
#include "Logging/FileHelpers.h"
#include "TempDir.h"

#include <sys/stat.h>

namespace {

QString qPath(const TempDir& dir, const std::string& name) {
    return QString::fromStdString(dir.file(name));
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The failure tests read what was logged back from the crash-report trail.
bool loggingWorks() {
    AppLogger::instance();
    return spdlog::get("Backend") != nullptr;
}

// The newest breadcrumb, which in a single-threaded test is the last thing logged at warning
// level or above.
CrashReportBreadcrumb lastBreadcrumb() {
    const auto breadcrumbs = CrashReportScope::instance().breadcrumbs();
    return breadcrumbs.empty() ? CrashReportBreadcrumb{} : breadcrumbs.back();
}

// Runs a test inside a private working directory and restores the previous one afterwards.
class WorkingDirectory {
public:
    WorkingDirectory() : previous_(QDir::currentPath()) { QDir::setCurrent(QString::fromStdString(dir_.file(""))); }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    QStringList files() const { return QDir().entryList(QDir::Files); }

private:
    TempDir dir_;
    QString previous_;
};

TEST(UniqueFilePathTest, NameIsCleanedToASafeFileName) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"a/b:c.d", "abcd.preset"},
        {"My preset", "My preset.preset"},
        {" con ", "con_file.preset"},
        {"Lpt9", "Lpt9_file.preset"},
        {"COM1.backup", "COM1backup.preset"}, // the full stop goes first, so the name is not reserved
        {"COM10", "COM10.preset"},
        {"...", "file.preset"},
        {"\\/:*?\"<>|. ", "file.preset"},
        {"", "file.preset"},
        {"../../etc/passwd", "etcpasswd.preset"},
        {"Überdrive «hot»", "Überdrive «hot».preset"},
    };
    const TempDir dir;
    const QString folder = qPath(dir, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uniqueFilePath(folder, QString::fromUtf8(c.name), ".preset"),
                  QDir(folder).filePath(QString::fromUtf8(c.expected)))
            << uniqueFilePath(folder, QString::fromUtf8(c.name), ".preset").toStdString();
    }
}

TEST(UniqueFilePathTest, TakenNameGetsTheFirstFreeNumber) {
    const TempDir dir;
    const QString folder = qPath(dir, "");
    dir.write("x.preset", "");
    dir.write("x (1).preset", "");
    EXPECT_EQ(uniqueFilePath(folder, "x", ".preset"), QDir(folder).filePath("x (2).preset"));

    // A free number below a taken one is used; a folder of that name counts as taken.
    dir.write("y.preset", "");
    dir.write("y (2).preset", "");
    EXPECT_EQ(uniqueFilePath(folder, "y", ".preset"), QDir(folder).filePath("y (1).preset"));
    ASSERT_TRUE(QDir(folder).mkdir("z.preset"));
    EXPECT_EQ(uniqueFilePath(folder, "z", ".preset"), QDir(folder).filePath("z (1).preset"));

    // Only the same extension is taken.
    EXPECT_EQ(uniqueFilePath(folder, "x", ".txt"), QDir(folder).filePath("x.txt"));
}

TEST(WriteTextFileTest, ReplacesTheFileWithTheWholeTextInUtf8) {
    // The result must not depend on the user's locale: exports are JSON, read back as UTF-8.
    QTextCodec* const localeCodec = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
    const TempDir dir;
    const QString path = qPath(dir, "out.preset");
    dir.write("out.preset", std::string(10000, 'x'));
    const QString text = QString::fromUtf8("{\"name\": \"Überdrive ☃ 日本\"}\n");

    const bool written = writeTextFile(path, text);
    QTextCodec::setCodecForLocale(localeCodec);

    EXPECT_TRUE(written);
    EXPECT_EQ(readAll(path), text.toUtf8());
}

TEST(WriteTextFileTest, FailureReturnsFalseAndLogsTheReason) {
    if (!loggingWorks()) {
        GTEST_SKIP() << "the loggers could not be created in this process";
    }
    const TempDir dir;
    struct Case {
        QString path;
        const char* prefix;
    };
    std::vector<Case> cases{{qPath(dir, "missing/out.preset"), "Unable to open file: "}};
    if (QFileInfo::exists("/dev/full")) {
        cases.push_back({"/dev/full", "Failed to write to file: "});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_FALSE(writeTextFile(c.path, "some text"));
        CrashReportBreadcrumb logged = lastBreadcrumb(); // a missing key reads as empty
        EXPECT_EQ(logged.message.rfind(c.prefix, 0), 0u) << logged.message;
        EXPECT_GT(logged.message.size(), std::string(c.prefix).size()) << "no reason given";
        EXPECT_EQ(logged.data["category"], "Backend");
        EXPECT_EQ(logged.data["level"], "error");
    }
}

// Only a regular file within the limit is read; anything else fails at once, unread. A FIFO
// without a writer would hang a blocking open, /dev/zero a read to the end.
TEST(ReadLocalFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    using Status = LocalFileContents::Status;
    const TempDir dir;
    dir.write("ten.txt", "0123456789");
    dir.write("empty.txt", "");
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.file("ten.txt"), dir.file("link.txt"));
    struct Case {
        std::string path;
        qint64 maxBytes;
        Status status;
        QByteArray bytes;
    };
    const Case cases[] = {
        {dir.file("ten.txt"), 10, Status::Read, "0123456789"},
        {dir.file("ten.txt"), 9, Status::TooLarge, {}},
        {dir.file("empty.txt"), 10, Status::Read, {}},
        {dir.file("link.txt"), 10, Status::Read, "0123456789"},
        {dir.file("missing.txt"), 10, Status::CannotOpen, {}},
        {dir.file("pipe"), 10, Status::NotAFile, {}},
        {"/dev/zero", 10, Status::NotAFile, {}},
        {"/dev/null", 10, Status::NotAFile, {}},
        {dir.file(""), 10, Status::NotAFile, {}},
        // A regular file whose size is not known beforehand is still read only to the limit.
        {"/proc/self/status", 16, Status::TooLarge, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const LocalFileContents contents = readLocalFile(QString::fromStdString(c.path), c.maxBytes);
        EXPECT_EQ(contents.status, c.status);
        EXPECT_EQ(contents.bytes, c.bytes);
        EXPECT_EQ(contents.error.isEmpty(), c.status == Status::Read);
    }
}

TEST(CaptureScreenshotTest, MissingWindowIsLoggedAsAFailure) {
    if (!loggingWorks()) {
        GTEST_SKIP() << "the loggers could not be created in this process";
    }
    const WorkingDirectory workingDirectory;
    captureScreenshot(nullptr);

    CrashReportBreadcrumb logged = lastBreadcrumb(); // a missing key reads as empty
    EXPECT_EQ(logged.message, "Screenshot capturing failed");
    EXPECT_EQ(logged.data["category"], "Server");
    EXPECT_EQ(logged.data["level"], "warning");
    EXPECT_TRUE(workingDirectory.files().isEmpty());
}

} // namespace
