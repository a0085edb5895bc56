#include "Core/Application.h"

#include <QFileOpenEvent>
#include <QMetaEnum>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Core/SingleInstance.h"
#include "Logging/AppLogger.h"

namespace {

// The custom URL scheme of the sign-in redirect: the only one a later instance may hand over.
const QString kUrlScheme = QStringLiteral("brevik");

void logText(LogCategory category, spdlog::level::level_enum level, const QString& text) {
    AppLogger::instance().log(category, level, text.toStdString());
}

QStringList urlArguments(const QStringList& arguments) {
    QStringList urls;
    for (const QString& argument : arguments.mid(1)) {
        if (QUrl(argument, QUrl::StrictMode).scheme() == kUrlScheme) {
            urls.append(argument);
        }
    }
    return urls;
}

void logClickedObject(const QObject* watched, const QEvent* event) {
    QString name = watched->objectName();
    if (name.isEmpty() && watched->parent() != nullptr) {
        name = watched->parent()->objectName();
    }
    if (name.isEmpty()) {
        return;
    }
    const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
    const QString typeName =
        QStringLiteral("%1::%2::%3")
            .arg(QString::fromLatin1(QEvent::staticMetaObject.className()), QString::fromLatin1(types.enumName()),
                 QString::fromLatin1(types.valueToKey(event->type())));
    logText(LogCategory::Input, spdlog::level::debug, name + QStringLiteral(" : ") + typeName);
}

} // namespace

Application::TaskAsEventBase::~TaskAsEventBase() = default;

std::future<void> Application::postToGuiThread(std::function<void()> callable) {
    std::packaged_task<void()> task(std::move(callable));
    std::future<void> future = task.get_future();
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr) {
        QCoreApplication::postEvent(application, new TaskAsEvent<void>(std::move(task)), Qt::HighEventPriority);
    }
    return future;
}

Application::Application(int& argc, char** argv)
    : QGuiApplication(argc, argv),
      singleInstance_(new SingleInstance(SingleInstance::keyForCurrentUser(), kSingleInstanceTimeoutMs,
                                         SingleInstance::folderForCurrentUser(), this)) {
    if (!singleInstance_->tryBecomePrimary()) {
        // Nothing is logged in a second instance: its log lines would go into the running
        // instance's log file. One URL is handed over: the first one of the program's scheme.
        const QString url = urlArguments(arguments()).value(0);
        const SingleInstance::HandOver handOver = singleInstance_->sendToPrimary(url);
        if (handOver != SingleInstance::HandOver::Delivered && !url.isEmpty()) {
            // Never a silent success with the link dropped: the user is told on the terminal
            // (without the query, which may carry a sign-in code) and the exit code says so. A
            // link that reached the running instance unanswered is not called lost: that instance
            // may read it once it can, after this process has gone.
            const QByteArray shown = QUrl(url).toString(QUrl::RemoveQuery | QUrl::RemoveFragment).toUtf8();
            if (handOver == SingleInstance::HandOver::Unconfirmed) {
                std::fprintf(stderr,
                             "Varnock is already running and has not confirmed the link %s; it may still open.\n",
                             shown.constData());
            } else {
                std::fprintf(stderr, "Varnock is already running and did not take the link %s; it was not opened.\n",
                             shown.constData());
            }
            std::exit(EXIT_FAILURE);
        }
        std::exit(EXIT_SUCCESS);
    }
    connect(singleInstance_, &SingleInstance::messageReceived, this, [this](const QString& message) {
        const QUrl url(message, QUrl::StrictMode);
        if (url.scheme() == kUrlScheme) {
            openUrl(url);
        }
    });
    setObjectName(QStringLiteral("VarnockApplication"));
    installEventFilter(this);
}

Application::~Application() = default;

void Application::openCommandLineUrls() {
    for (const QString& argument : urlArguments(arguments())) {
        const QUrl url(argument, QUrl::StrictMode);
        QMetaObject::invokeMethod(
            this, [this, url] { openUrl(url); }, Qt::QueuedConnection);
    }
}

void Application::openUrl(const QUrl& url) {
    // The sign-in redirect carries its one-time code in the query, and the log files travel with
    // crash reports: the query and fragment never reach the log.
    logText(LogCategory::Input, spdlog::level::debug,
            QStringLiteral("URL opened: ") + url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment));
    Q_EMIT urlOpened(url);
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    switch (static_cast<int>(event->type())) {
    case QEvent::MouseButtonPress:
        logClickedObject(watched, event);
        break;
    case QEvent::FileOpen: {
        const QUrl url = static_cast<QFileOpenEvent*>(event)->url();
        if (url.isEmpty()) {
            break;
        }
        openUrl(url);
        return true;
    }
    case kTaskEventType:
        static_cast<TaskAsEventBase*>(event)->run();
        return true;
    default:
        break;
    }
    return QGuiApplication::eventFilter(watched, event);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QGuiApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        logText(LogCategory::Generic, spdlog::level::err, QStringLiteral("Error: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        logText(LogCategory::Generic, spdlog::level::err, QStringLiteral("Unknown error"));
    }
    return false;
}
