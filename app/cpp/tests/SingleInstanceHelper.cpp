// A stand-in for the program in the single-instance test: it builds the application object
// (which ends a second instance at once), prints "ready" and then "url <URL>" for the first
// URL handed to it, and quits. It gives up with exit code 2 after ten seconds.
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

#include "Core/Application.h"

int main(int argc, char** argv) {
    QCoreApplication::setOrganizationName(QStringLiteral("Varnock"));
    QCoreApplication::setApplicationName(QStringLiteral("varnock-single-instance-test"));
    Application application(argc, argv);
    QObject::connect(&application, &Application::urlOpened, &application, [&application](const QUrl& url) {
        std::printf("url %s\n", url.toString().toUtf8().constData());
        std::fflush(stdout);
        application.quit();
    });
    QTimer::singleShot(10000, &application, [&application] { application.exit(2); });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
