// The program entry: start-up in its fixed order, the event loop, and the teardown in reverse.
// Everything here runs on the GUI thread; an exception that escapes start-up or teardown is logged
// and ends the program with exit code 1 (exceptions inside the event loop are caught by the
// application object).

#include "Backend/Backend.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <QByteArrayList>
#include <QDir>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QResource>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleHints>
#include <QSysInfo>
#include <QtWebEngine>
#include <QtWebView>

#include "Assets/AssetsProvider.h"
#include "Backend/ImageHelper.h"
#include "Backend/Registration.h"
#include "Core/Application.h"
#include "Core/LayoutInfo.h"
#include "Core/TerminationSignals.h"
#include "Logging/AppLogger.h"
#include "Logging/CrashReporting.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"
#include "Presentation/Portal.h"
#include "Presets/PresetsModel.h"
#include "Songs/SongsListModel.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr const char* kVersion = "1.8.2";
constexpr const char* kBuildNumber = "9615";
constexpr const char* kUrlScheme = "brevik";

// Taken before main installs its own filter: Qt's default handler.
const QtMessageHandler kDefaultMessageHandler = qInstallMessageHandler(nullptr);

void logGeneric(spdlog::level::level_enum level, const std::string& text) {
    AppLogger::instance().log(LogCategory::Generic, level, text);
}

// The options of this program; "--extender" takes the argument after it. "--stay-open" keeps the
// fixture screens of the tests running (they read it themselves).
const QByteArrayList kOptions{"--extended-logs", "--hardware", "--mobile",   "--desktop",
                              "--extender",      "--demo",     "--stay-open"};

QByteArray commandLineValue(const QByteArrayList& arguments, const QByteArray& option) {
    const int at = arguments.indexOf(option);
    if (at < 0 || at + 1 >= arguments.size()) {
        return QByteArray();
    }
    return arguments.at(at + 1);
}

// Called by Qt on any thread that emits a message; keeps no state but the default handler.
void qtMessageFilter(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.contains(QLatin1String("libpng warning: iCCP: known incorrect sRGB profile"))) {
        return;
    }
    if (kDefaultMessageHandler != nullptr) {
        kDefaultMessageHandler(type, context, text);
    }
}

// The banner names the operating system the program runs on, as the platform reports it ("Windows
// ..." on the product's own platform; this build also runs on Linux, where the word would be false).
void logStartupBanner() {
    logGeneric(spdlog::level::info, QCoreApplication::applicationName().toStdString() +
                                        " started: " + QSysInfo::prettyProductName().toStdString() + ", version " +
                                        kVersion + ", build " + kBuildNumber + ", commit " + VARNOCK_SOURCE_REVISION);
}

// Reports, one line each, an "--extender" without its file and the options this program does not
// know; start-up goes on. `arguments` are those the application object left (Qt's own removed).
void reportCommandLineMistakes(const QStringList& arguments) {
    QStringList unknown;
    for (int at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        if (argument == QLatin1String("--extender")) {
            if (at + 1 >= arguments.size() || arguments.at(at + 1).isEmpty()) {
                logGeneric(spdlog::level::warn, "--extender needs a catalogue file: the built-in catalogue is used");
            }
            ++at; // its value is no option
        } else if (argument.startsWith(QLatin1String("--")) && !kOptions.contains(argument.toUtf8())) {
            unknown << argument;
        }
    }
    if (!unknown.isEmpty()) {
        logGeneric(spdlog::level::warn, "Unknown options ignored: " + unknown.join(QLatin1Char(' ')).toStdString());
    }
}

void flushStandardStreams() {
    std::fputs("flushed stdout\n", stdout);
    std::fflush(stdout);
    std::fputs("flushed stderr\n", stderr);
    std::fflush(stderr);
}

// Runs the exit actions however main is left once they are armed; neither ever throws.
struct ExitActions {
    ~ExitActions() {
        try {
            flushStandardStreams();
        } catch (...) {
        }
        try {
            closeCrashReporting();
        } catch (...) {
        }
    }
};

// The root objects; the fields are destroyed in reverse order, Backend last. The two list models
// the screens filter are the preset and song list models themselves.
struct RootObjects {
    std::unique_ptr<Backend> backend;
    std::unique_ptr<LayoutInfo> layoutInfo;
    std::unique_ptr<PresetsModel> presetsListFilterModel;
    std::unique_ptr<SongsListModel> songsListFilterModel;
    std::unique_ptr<ImageHelper> imageHelper;
};

// "--demo": the simulated device in the device list, its store in the per-user data folder so
// that edits persist between runs.
BackendOptions backendOptions(const std::optional<QFileInfo>& extender, bool demo) {
    BackendOptions options;
    options.catalogueFile = extender;
    if (demo) {
        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(dataDir);
        options.offerSimulatedDevice = true;
        options.demoStorePath = QDir(dataDir).filePath(QStringLiteral("demo-device.sqlite")).toStdString();
    }
    return options;
}

void createRootObjects(RootObjects& roots, const std::optional<QFileInfo>& extender, bool demo) {
    roots.backend =
        std::make_unique<Backend>(backendOptions(extender, demo), nullptr, SnackbarMessageMailboxBackend::instance());
    roots.layoutInfo = std::make_unique<LayoutInfo>();
    roots.presetsListFilterModel = std::make_unique<PresetsModel>();
    roots.songsListFilterModel = std::make_unique<SongsListModel>();
    roots.imageHelper = std::make_unique<ImageHelper>();
}

bool registerExternalResources(LayoutInfo::LayoutType layout) {
    const QString appDir = QCoreApplication::applicationDirPath();
    QDir::addSearchPath(QStringLiteral("res"), appDir);
    QDir::addSearchPath(QStringLiteral("res"), appDir + QStringLiteral("/qml/"));

    QStringList missing;
    const auto registerFile = [&missing](const QString& name) {
        const bool done = QResource::registerResource(QStringLiteral("res:") + name);
        if (!done) {
            missing << name;
        }
        return done;
    };
    bool registered = registerFile(QStringLiteral("qml/qml.rcc")) && registerFile(QStringLiteral("assets.rcc"));
    QStringList areas{"DetailedView",    "FrontPanelView",     "LeftNavigationBar", "LowerRibbons",   "Popups",
                      "Settings",        "SettingsComponents", "SharedComponents",  "SignalPathView", "Singletones",
                      "SignalPathTypes", "StompList",          "UpperRibbons"};
    QString suffix;
    switch (layout) {
    case LayoutInfo::LayoutType::Desktop:
        areas << "CloudPresets"
              << "IRManager"
              << "Setlists"
              << "Songs";
        suffix = QStringLiteral("_desktop.rcc");
        break;
    case LayoutInfo::LayoutType::Mobile:
        areas << "CloudPresets";
        suffix = QStringLiteral("_mobile.rcc");
        break;
    case LayoutInfo::LayoutType::Hardware:
        suffix = QStringLiteral("_hardware.rcc");
        break;
    }
    for (const QString& area : areas) {
        const QString stem = QStringLiteral("qml/qml_") + area;
        // Every file is tried, even after a failure.
        registered = registerFile(stem + QStringLiteral("_common.rcc")) && registered;
        registered = registerFile(stem + suffix) && registered;
    }
    if (registered) {
        logGeneric(spdlog::level::info, "External resource registered successfully");
    } else {
        logGeneric(spdlog::level::critical, "External resource doesn't registered successfully");
        // The program ships no screens: say which files were looked for, and where.
        logGeneric(spdlog::level::critical,
                   QStringLiteral("Screen files not found in %1 or %2: %3")
                       .arg(QDir::toNativeSeparators(appDir), QDir::toNativeSeparators(appDir + QStringLiteral("/qml")),
                            missing.join(QStringLiteral(", ")))
                       .toStdString());
    }
    return registered;
}

void addApplicationFonts() {
    for (const char* font :
         {":/tarnapp-assets/fonts/ArialBd.ttf", ":/tarnapp-assets/fonts/DSEG7Classic-Bold.ttf",
          ":/tarnapp-assets/fonts/Eurostile-BoldCondensed.otf", ":/tarnapp-assets/fonts/FuturaPTBook.otf",
          ":/tarnapp-assets/fonts/FuturaPTDemi.otf", ":/tarnapp-assets/fonts/FuturaPTHeavy.otf",
          ":/tarnapp-assets/fonts/FuturaPTMedium.otf", ":/tarnapp-assets/fonts/ShantellSans-SemiBold.ttf",
          ":/tarnapp-assets/fonts/charter/Charter Regular.otf", ":/tarnapp-assets/fonts/charter/Charter Italic.otf",
          ":/tarnapp-assets/fonts/charter/Charter Bold.otf",
          ":/tarnapp-assets/fonts/charter/Charter Bold Italic.otf"}) {
        QFontDatabase::addApplicationFont(QString::fromUtf8(font));
    }
    QFont font(QStringLiteral("Futura PT"));
    font.setStyleName(QStringLiteral("Medium"));
    QGuiApplication::setFont(font);
}

void publishRootContext(QQmlApplicationEngine& engine, RootObjects& roots, Portal& portal) {
    QQmlContext* const context = engine.rootContext();
    context->setContextProperty(QStringLiteral("backend"), roots.backend.get());
    context->setContextProperty(QStringLiteral("imageHelper"), roots.imageHelper.get());
    context->setContextProperty(QStringLiteral("portal"), &portal);
    context->setContextProperty(QStringLiteral("presetListSelector"), roots.backend->presetListSelector());
    context->setContextProperty(QStringLiteral("presetNavigator"), roots.backend->presetNavigator());
    context->setContextProperty(QStringLiteral("presetsListFilterModel"), roots.presetsListFilterModel.get());
    context->setContextProperty(QStringLiteral("songsListFilterModel"), roots.songsListFilterModel.get());
    context->setContextProperty(QStringLiteral("blockPlaceholderImagePath"),
                                QStringLiteral("qrc:/tarnapp-assets/placeholder_block"));
    context->setContextProperty(QStringLiteral("isRunningOnHardware"), roots.layoutInfo->isRunningOnHardware());
    context->setContextProperty(QStringLiteral("isTouchZoneHighlightingEnabled"),
                                roots.layoutInfo->isTouchZoneHighlightingEnabled());
    context->setContextProperty(QStringLiteral("usingHardwareAssets"), roots.layoutInfo->usingHardwareAssets());
    context->setContextProperty(QStringLiteral("appVersion"), QString::fromUtf8(kVersion));
    context->setContextProperty(QStringLiteral("appBuildNumber"), QString::fromUtf8(kBuildNumber));
    context->setContextProperty(QStringLiteral("appUrlScheme"), QString::fromUtf8(kUrlScheme));
}

// The engine's report of a created root object: no object for the main screen ends the event loop
// with -1. The engine reports "qrc:/..." for "qrc:///...", so scheme and path are compared.
void onRootObjectCreated(const QObject* object, const QUrl& url, const QUrl& mainScreen) {
    if (object == nullptr && url.scheme() == mainScreen.scheme() && url.path() == mainScreen.path()) {
        logGeneric(spdlog::level::critical, "QQmlApplicationEngine: object was not created.");
        QCoreApplication::exit(-1);
    }
}

void loadMainQml(QQmlApplicationEngine& engine, Application& application, RootObjects& roots, Portal& portal) {
    publishRootContext(engine, roots, portal);
    QObject::connect(&engine, &QQmlApplicationEngine::quit, &application, &QCoreApplication::quit);
    engine.addImportPath(QStringLiteral(":/"));
    engine.addImportPath(QStringLiteral(":/content"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/app_icons/windows")));
    const QUrl mainScreen = roots.layoutInfo->mainScreenUrl();
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &application,
        [mainScreen](QObject* object, const QUrl& url) { onRootObjectCreated(object, url, mainScreen); },
        Qt::QueuedConnection);
    engine.load(mainScreen);
}

int run(int argc, char** argv) {
    QCoreApplication::setOrganizationName(QStringLiteral(VARNOCK_ORGANIZATION_NAME));
    QCoreApplication::setOrganizationDomain(QStringLiteral(VARNOCK_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationName(QStringLiteral("Varnock"));
    qputenv("QT_WEBVIEW_PLUGIN", "webengine");
    qputenv("QML_DISABLE_DISK_CACHE", "true");

    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QByteArray(argv[i]);
    }
    if (arguments.contains("--extended-logs")) {
        vlx::VelmarLogger::enable();
    }
    if (arguments.contains("--hardware") || arguments.contains("--mobile")) {
        registerInputPanelMock();
        qputenv("QT_IM_MODULE", "qtvirtualkeyboard");
        qputenv("QT_VIRTUALKEYBOARD_LAYOUT_PATH", ":/content/VirtualKeyboard/layouts");
        qputenv("QT_VIRTUALKEYBOARD_STYLE", "custom");
    }
    QtWebEngine::initialize();
    QtWebView::initialize();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);

    // A second instance for the same user ends inside this constructor with exit code 0.
    Application application(argc, argv);
    // From here on a logout, a shutdown or Ctrl+C ends the event loop like a quit of the screens.
    TerminationSignals termination;
    // Qt's style hints exist only once the application object does, so the three intervals are
    // set right after it.
    QStyleHints* const hints = QGuiApplication::styleHints();
    hints->setMousePressAndHoldInterval(450);
    hints->setMouseDoubleClickInterval(250);
    hints->setStartDragDistance(20);
    qInstallMessageHandler(&qtMessageFilter);
    logStartupBanner();
    initCrashReporting(kVersion, kBuildNumber, "production");
    const ExitActions exitActions;

    registerMetaTypes();
    registerQmlTypes();
    reportCommandLineMistakes(QCoreApplication::arguments());

    const QString extenderPath = QString::fromUtf8(commandLineValue(arguments, "--extender"));
    std::optional<QFileInfo> extender;
    if (!extenderPath.isEmpty()) {
        extender = QFileInfo(extenderPath);
    }
    RootObjects roots;
    // A catalogue that cannot be used ends the start here: the guard below logs "Error: " and the
    // catalogue's own message, which names the file and the reason after its fixed text.
    createRootObjects(roots, extender, arguments.contains("--demo"));

    if (argc > 1) {
        if (arguments.contains("--desktop")) {
            roots.layoutInfo->setLayoutType(LayoutInfo::LayoutType::Desktop);
        } else if (arguments.contains("--mobile")) {
            roots.layoutInfo->setLayoutType(LayoutInfo::LayoutType::Mobile);
        } else if (arguments.contains("--hardware")) {
            roots.layoutInfo->setLayoutType(LayoutInfo::LayoutType::Hardware);
        }
    }
    const LayoutInfo::LayoutType layout = roots.layoutInfo->layout();
    registerExternalResources(layout);
    addApplicationFonts();

    const auto portal = std::make_unique<Portal>(nullptr);
    logGeneric(spdlog::level::info, "Instantiating view");
    const auto engine = std::make_unique<QQmlApplicationEngine>();
    loadMainQml(*engine, application, roots, *portal);

    Backend& backend = *roots.backend;
    CloudClient* const cloud = backend.cloudClient();
    QObject::connect(&application, &Application::urlOpened, cloud->handler(), &CloudClientHandler::oAuth2CodeArrived);
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, cloud,
                     &CloudClient::onApplicationStateChanged);
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, backend.deviceManager(),
                     &DeviceManager::onApplicationStateChanged);
    // A "brevik:" URL this first instance was started with goes the way of a later instance's.
    application.openCommandLineUrls();

    const QList<QObject*> created = engine->rootObjects();
    if (!created.isEmpty()) {
        if (auto* const window = qobject_cast<QQuickWindow*>(created.first())) {
            backend.device()->setMainWindow(window);
            if (layout == LayoutInfo::LayoutType::Mobile) {
                const QRect screen = window->screen()->availableGeometry();
                logGeneric(spdlog::level::info, "Device screen size: " + std::to_string(screen.width()) + "x" +
                                                    std::to_string(screen.height()) +
                                                    ", App window size: " + std::to_string(window->width()) + "x" +
                                                    std::to_string(window->height()));
                fitWindowAspectRatio(window);
                QObject::connect(window, &QWindow::widthChanged, window, [window] { fitWindowAspectRatio(window); });
                QObject::connect(window, &QWindow::heightChanged, window, [window] { fitWindowAspectRatio(window); });
            }
        }
    }

    QObject::connect(&termination, &TerminationSignals::received, &application, [](int signalNumber) {
        logGeneric(spdlog::level::info,
                   "Quitting on signal " + std::string(signalNumber == SIGINT ? "SIGINT" : "SIGTERM"));
        QCoreApplication::quit();
    });
    termination.watch();
    logGeneric(spdlog::level::info, "Starting the event loop");
    const int result = QGuiApplication::exec();
    logGeneric(spdlog::level::info, "Exiting with result " + std::to_string(result));
    return result;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        logGeneric(spdlog::level::err, std::string("Error: ") + error.what());
    } catch (...) {
        logGeneric(spdlog::level::err, "Unknown error");
    }
    return 1;
}
