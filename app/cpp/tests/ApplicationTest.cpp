#include <QFileOpenEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QSignalSpy>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "Assets/AssetsProvider.h"
#include "Core/Application.h"
#include "Core/MouseClicker.h"
#include "LogTestSupport.h"
#include "MetaObjectSurface.h"
#include "TempDir.h"

#include <sys/types.h>

// The test process runs under Application (see AppTestMain.cpp), so qApp is the object under test.

namespace {

Application& application() {
    return *qobject_cast<Application*>(QCoreApplication::instance());
}

void press(QObject* target) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

TEST(Application, IsNamedAndLogsPressesOnNamedObjectsOrTheirNamedParent) {
    EXPECT_EQ(application().objectName(), "VarnockApplication");
    struct Case {
        const char* parentName; // null: no parent
        const char* objectName;
        const char* logged; // null: nothing
    };
    const std::vector<Case> cases{
        {nullptr, "pressTarget1", "pressTarget1 : QEvent::Type::MouseButtonPress"},
        {"pressParent2", "", "pressParent2 : QEvent::Type::MouseButtonPress"},
        {"", "", nullptr},
        {nullptr, "", nullptr},
    };
    for (const Case& c : cases) {
        QObject parent;
        parent.setObjectName(c.parentName != nullptr ? c.parentName : "");
        QObject object(c.parentName != nullptr ? &parent : nullptr);
        object.setObjectName(c.objectName);
        const int linesBefore = logFileText().count("[Input] [debug]");
        press(&object);
        const QString log = logFileText();
        if (c.logged != nullptr) {
            EXPECT_EQ(log.count(QString("[Input] [debug] ") + c.logged), 1) << c.logged;
        } else {
            EXPECT_EQ(log.count("[Input] [debug]"), linesBefore) << "object '" << c.objectName << "'";
        }
    }
}

TEST(Application, AFileOpenEventEmitsItsUrlAndLogsItWithoutQuery) {
    QSignalSpy opened(&application(), &Application::urlOpened);
    QFileOpenEvent event(QUrl("brevik://signin?code=secret-code-17#state"));
    EXPECT_TRUE(QCoreApplication::sendEvent(&application(), &event));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toUrl(), QUrl("brevik://signin?code=secret-code-17#state"));
    const QString log = logFileText();
    EXPECT_TRUE(log.contains("[Input] [debug] URL opened: brevik://signin\r\n"));
    EXPECT_FALSE(log.contains("secret-code-17"));

    QFileOpenEvent empty{QUrl()};
    QCoreApplication::sendEvent(&application(), &empty);
    EXPECT_EQ(opened.size(), 1);
}

class CountingTask : public Application::TaskAsEventBase {
public:
    explicit CountingTask(std::vector<int>& runs, int id) : runs_(runs), id_(id) {}
    void run() override { runs_.push_back(id_); }

private:
    std::vector<int>& runs_;
    int id_;
};

TEST(Application, RunsTaskEventsOnceInPostingOrder) {
    std::vector<int> runs;
    QCoreApplication::postEvent(&application(), new CountingTask(runs, 1));
    QCoreApplication::postEvent(&application(), new CountingTask(runs, 2));
    EXPECT_TRUE(runs.empty()) << "posted tasks wait for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
}

class ThrowingObject : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            throw std::runtime_error("handler failed xq17");
        }
        if (event->type() == QEvent::User + 1) {
            throw 42;
        }
        return QObject::event(event);
    }
};

TEST(Application, AnExceptionFromAnEventHandlerIsLoggedAndTheEventIsNotHandled) {
    ThrowingObject object;
    QEvent standard(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &standard));
    EXPECT_TRUE(logFileText().contains("[Generic] [error] Error: handler failed xq17"));

    const int unknownBefore = logFileText().count("[Generic] [error] Unknown error");
    QEvent other(static_cast<QEvent::Type>(QEvent::User + 1));
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &other));
    EXPECT_EQ(logFileText().count("[Generic] [error] Unknown error"), unknownBefore + 1);

    // The loop goes on.
    std::vector<int> runs;
    QCoreApplication::postEvent(&application(), new CountingTask(runs, 3));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, std::vector<int>{3});
}

class RecordingItem : public QQuickItem {
public:
    struct Press {
        QEvent::Type type;
        QPointF position;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    };
    std::vector<Press> presses;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            presses.push_back({event->type(), mouse->localPos(), mouse->button(), mouse->buttons()});
            return true;
        }
        return QQuickItem::event(event);
    }
};

TEST(MouseClicker, PostsAPressAndAReleaseAtTheLocalPosition) {
    MouseClicker clicker;
    clicker.simulateClick(nullptr, 1, 2); // nothing to post to

    RecordingItem item;
    clicker.simulateClick(&item, 3, 4);
    EXPECT_TRUE(item.presses.empty()) << "delivered only after the call returns";
    QCoreApplication::processEvents();
    ASSERT_EQ(item.presses.size(), 2u);
    EXPECT_EQ(item.presses[0].type, QEvent::MouseButtonPress);
    EXPECT_EQ(item.presses[1].type, QEvent::MouseButtonRelease);
    for (const RecordingItem::Press& press : item.presses) {
        EXPECT_EQ(press.position, QPointF(3, 4));
        EXPECT_EQ(press.button, Qt::LeftButton);
        EXPECT_EQ(press.buttons, Qt::MouseButtons(Qt::LeftButton));
    }
}

// The environment of the single-instance helper's processes: their runtime and data folders in
// the test's own scratch folder, so their sockets meet no other run's, and no display.
QProcessEnvironment instanceEnvironment(const TempDir& runtime) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.file("")));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(runtime.file("data")));
    environment.insert("QT_QPA_PLATFORM", "minimal");
    return environment;
}

// Two real processes: the first instance keeps running; a second start of the same program for
// the same user exits 0 at once, printing nothing, and its "brevik:" URL reaches the first.
TEST(SingleInstance, ASecondStartExitsAndHandsItsUrlToTheFirst) {
    const TempDir runtime;
    const QProcessEnvironment environment = instanceEnvironment(runtime);

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(VARNOCK_SINGLE_INSTANCE_HELPER), QStringList());
    ASSERT_TRUE(first.waitForReadyRead(10000));
    ASSERT_EQ(first.readLine().trimmed(), "ready");

    QProcess second;
    second.setProcessEnvironment(environment);
    // A URL of another scheme is not handed over; the sign-in redirect is. The first instance
    // prints the first URL it is given and quits.
    second.start(QStringLiteral(VARNOCK_SINGLE_INSTANCE_HELPER),
                 QStringList{"--desktop", "https://example.com/elsewhere", "brevik://signin?code=abc"});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty()) << "a second instance prints and logs nothing";

    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0) << "the first instance timed out without a URL";
    // The first instance also logs the URL (without its query) on standard output.
    const QString output = QString::fromUtf8(first.readAllStandardOutput());
    EXPECT_TRUE(output.contains("\nurl brevik://signin?code=abc\n")) << output.toStdString();
    EXPECT_FALSE(output.contains("example.com")) << output.toStdString();

    // With the first instance gone, the next start runs as the first again.
    QProcess third;
    third.setProcessEnvironment(environment);
    third.start(QStringLiteral(VARNOCK_SINGLE_INSTANCE_HELPER), QStringList());
    ASSERT_TRUE(third.waitForReadyRead(10000));
    EXPECT_EQ(third.readLine().trimmed(), "ready");
    third.kill();
    third.waitForFinished(10000);
}

// A second start whose URL is not confirmed fails with a line on the terminal that stays true:
// a first instance that takes no connection now (stopped here; one out of descriptors is the
// same to the second) finds the URL in its queue when it goes on, so the line says the link may
// still open; a first instance without its socket never gets it, and the line says so.
TEST(SingleInstance, ASecondStartWhoseUrlIsNotConfirmedSaysWhatBecomesOfIt) {
    struct Case {
        const char* name;
        bool removeSocket; // else the first instance is stopped while the second runs
        const char* said;
        bool openedLater;
    };
    const Case cases[] = {
        {"stopped", false,
         "Varnock is already running and has not confirmed the link brevik://signin; it may still open.", true},
        {"no socket", true, "Varnock is already running and did not take the link brevik://signin; it was not opened.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir runtime;
        const QProcessEnvironment environment = instanceEnvironment(runtime);

        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QStringLiteral(VARNOCK_SINGLE_INSTANCE_HELPER), QStringList());
        ASSERT_TRUE(first.waitForReadyRead(10000));
        ASSERT_EQ(first.readLine().trimmed(), "ready");
        const auto firstPid = static_cast<pid_t>(first.processId());
        if (c.removeSocket) {
            int removed = 0;
            for (const auto& entry : std::filesystem::directory_iterator(runtime.file(""))) {
                if (entry.path().extension() == ".socket") {
                    removed += std::filesystem::remove(entry.path()) ? 1 : 0;
                }
            }
            ASSERT_EQ(removed, 1);
        } else {
            ASSERT_EQ(::kill(firstPid, SIGSTOP), 0);
        }

        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(VARNOCK_SINGLE_INSTANCE_HELPER), QStringList{"brevik://signin?code=abc"});
        const bool finished = second.waitForFinished(15000);
        ::kill(firstPid, SIGCONT);
        ASSERT_TRUE(finished);
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 1);
        const QString said = QString::fromUtf8(second.readAllStandardError());
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_FALSE(said.contains("code=abc")) << said.toStdString();

        // The helper quits on the first URL it opens. One that was never sent cannot come later.
        if (!c.openedLater) {
            first.kill();
        }
        ASSERT_TRUE(first.waitForFinished(15000));
        const QString output = QString::fromUtf8(first.readAllStandardOutput());
        EXPECT_EQ(output.contains("url brevik://signin?code=abc\n"), c.openedLater) << output.toStdString();
    }
}

// The QML-facing surfaces of this part of the application core.
TEST(ApplicationCoreSurface, MatchesTheScreensContract) {
    struct Case {
        const QMetaObject* meta;
        const char* base;
        const char* golden;
    };
    const std::vector<Case> cases{
        {&Application::staticMetaObject, "QGuiApplication", "signal urlOpened(QUrl url)\n"},
        {&MouseClicker::staticMetaObject, "QObject", "invokable void simulateClick(QQuickItem* item, int x, int y)\n"},
        {&AssetsProvider::staticMetaObject, "QObject", "\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(surfaceMismatch(*c.meta, c.base, QString::fromUtf8(c.golden)).toStdString(), "");
    }
}

} // namespace
