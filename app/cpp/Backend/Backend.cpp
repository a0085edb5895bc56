/*
 * Builds the application's backend as one graph of members around a single connection manager,
 * which is handed to the models under several interfaces at once. The initializer list connects
 * the objects by pointer; the constructor body then sets up USB watching, ownership and signal
 * wiring before it starts the first connection and queues the start-up messages. The helpers at
 * the top choose between what the caller supplied and the defaults. The remaining methods let QML
 * write to the log and file an error report.
 */
#include "Backend/Backend.h"

#include "dsp4-core/Messaging/Platform/Linux/HidDeviceIds.h"
#include "dsp4-core/Messaging/Platform/Linux/HidapiLibrary.h"
#include "source/DemoDevice/DemoDevice.h"

#include <QQmlEngine>
#include <QSettings>
#include <QUuid>

#include "Cloud/CloudSettings.h"
#include "Cloud/CredentialStore.h"
#include "Logging/AppLogger.h"
#include "Logging/CrashReporting.h"
#include "Mailbox/SnackbarMessageMailboxBackend.h"

// Backend's construction, ownership, start-up and QML methods; its signal connections are in
// BackendWiring.cpp.

namespace {

// Prefers the caller's HID access, which stays the caller's property. Otherwise it creates one in
// `owned`, and the returned reference is valid only as long as that pointer keeps it. `owned` must
// therefore be constructed before this call and outlive whoever uses the result.
vlx::HidApi& hidOf(BackendOptions& options, std::unique_ptr<vlx::HidApi>& owned) {
    if (options.hid != nullptr) {
        return *options.hid;
    }
    owned = std::make_unique<vlx::HidapiLibrary>();
    return *owned;
}

// Picks the factory for the simulated device. A factory given in the options is moved out, so this
// can be called only once per options object. The default factory holds the mailbox by address in
// both callbacks, so the mailbox must outlive it.
vlx::SimulatedDeviceFactory simulatedDeviceOf(BackendOptions& options, SnackbarMessageMailboxBackend& mailbox) {
    if (options.simulatedDeviceFactory) {
        return std::move(options.simulatedDeviceFactory);
    }
    // Called on the simulated device's thread; the log and the snackbar queue take any thread.
    return vlx::demoDeviceFactory(
        options.demoStorePath,
        [backend = &mailbox](const std::string& store, const std::string& kept) {
            AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn,
                                      "Demo device store " + store + " was damaged; kept as " + kept +
                                          ", a new store was made");
            backend->post(MailboxEventType::DemoStoreReplaced);
        },
        // Without this the connection would only time out later, with no word of the cause.
        [backend = &mailbox](const std::string& store, const std::string& reason) {
            // An empty store path is logged as "(temporary)", so the message still names something
            // where the path would be blank.
            AppLogger::instance().log(LogCategory::Backend, spdlog::level::err,
                                      "Demo device store " + (store.empty() ? std::string("(temporary)") : store) +
                                          " could not be opened: " + reason + "; the demo device cannot connect");
            backend->post(MailboxEventType::DemoStoreUnavailable);
        });
}

// A default-constructed QSettings finds its store through the application's organization and
// application names, so both must be set before a Backend is built; otherwise other settings, or
// none, would be read.
CloudSettings cloudSettingsFromStore() {
    QSettings store;
    return CloudSettings::fromSettings(store);
}

// Lets the shorter constructor delegate to the full one: only the catalogue is set, and the other
// options keep their defaults.
BackendOptions withCatalogue(const std::optional<QFileInfo>& catalogueFile) {
    BackendOptions options;
    options.catalogueFile = catalogueFile;
    return options;
}

// The four entries are the same object seen through different interfaces. They are filled by
// position, so their order must follow the fields of Services.
FootswitchUiModel::Services footswitchRowServices(ConnectionManager& cm) {
    return FootswitchUiModel::Services{&cm, &cm, &cm, &cm};
}

// The FX-loop bypass setters are the connection manager's own requests, not an interface's.
FootswitchFunctionExecutor::Services footswitchGestureServices(ConnectionManager& cm) {
    // The pointers and the two lambdas all refer to the one connection manager without owning it,
    // so it must outlive the executor that receives these services.
    FootswitchFunctionExecutor::Services services;
    services.assignments = &cm;
    services.presetSettings = &cm;
    services.scenes = &cm;
    services.signalChain = &cm;
    services.tapTempo = &cm;
    services.songs = &cm;
    services.setFxLoop1Bypass = [&cm](bool bypassed) { cm.setFxLoop1Bypass(bypassed); };
    services.setFxLoop2Bypass = [&cm](bool bypassed) { cm.setFxLoop2Bypass(bypassed); };
    return services;
}

// Shared by the four QML log methods, which differ only in level. The text is passed on as UTF-8.
void logOnQmlLogger(spdlog::level::level_enum level, const QString& message) {
    AppLogger::instance().log(LogCategory::QML, level, message.toStdString());
}

} // namespace

Backend::Backend(const std::optional<QFileInfo>& catalogueFile, QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : Backend(withCatalogue(catalogueFile), parent, mailbox) {}

// Members are initialised in the order the class declares them, whatever the order here. Taking a
// member's address early is harmless, but calls such as signalChain_.assignments() or
// songsManager_.activeSongModel() need that member already built, so check the dependencies before
// moving a declaration. `options` is taken by value because its factory is moved out, while its
// flags are still read in the body. A named catalogue that cannot be used makes construction fail
// with CatalogueError.
Backend::Backend(BackendOptions options, QObject* parent, SnackbarMessageMailboxBackend& mailbox)
    : QObject(parent), mailbox_(mailbox), assetsProvider_(options.catalogueFile),
      connectionManager_(hidOf(options, ownHid_), simulatedDeviceOf(options, mailbox_),
                         ConnectionNotices::snackbar(mailbox_)),
      cloudSettings_(cloudSettingsFromStore()),
      cloudClient_(cloudSettings_, CloudClient::Dependencies{}, nullptr, mailbox_),
      device_(&assetsProvider_, &connectionManager_, &connectionManager_, &connectionManager_, mailbox_),
      deviceManager_(mailbox_), globalSettings_(&connectionManager_),
      presetListSelector_(&connectionManager_, &connectionManager_), presetNavigator_(&connectionManager_),
      presetsManager_(&connectionManager_, &presetListSelector_, nullptr, PresetsManager::kDefaultReplyTimeout,
                      mailbox_),
      translationSource_(connectionManager_), translator_(&translationSource_),
      signalChain_(&assetsProvider_, &connectionManager_, &connectionManager_, &connectionManager_, &connectionManager_,
                   &connectionManager_, &connectionManager_, &connectionManager_, &connectionManager_,
                   &connectionManager_, &presetListSelector_, &translator_),
      songsManager_(&connectionManager_, &connectionManager_, &presetListSelector_,
                    globalSettings_.footswitchSettings()),
      looperManager_(&connectionManager_, nullptr, mailbox_), setlistsManager_(&connectionManager_, &songsManager_),
      dawModeManager_(&connectionManager_),
      footswitchUiModel_(globalSettings_.footswitchSettings(), globalSettings_.tunerSettings(), &presetListSelector_,
                         signalChain_.assignments(), songsManager_.activeSongModel(), &setlistsManager_,
                         footswitchRowServices(connectionManager_), &songsManager_, &signalChain_),
      scenesManager_(&connectionManager_),
      footswitchFunctionExecutor_(&footswitchUiModel_, &presetNavigator_, &presetListSelector_,
                                  signalChain_.assignments(), &signalChain_, &songsManager_, &looperManager_,
                                  &setlistsManager_, footswitchGestureServices(connectionManager_), &scenesManager_,
                                  &dawModeManager_),
      footswitchDisplayUpdater_(&footswitchUiModel_, &presetListSelector_, signalChain_.assignments(),
                                songsManager_.activeSongModel(), &signalChain_,
                                static_cast<IScenesManager*>(&connectionManager_), &dawModeManager_),
      nodesWithoutParamsAssignmentFilter_(&signalChain_),
      nodeCategoriesProvider_(static_cast<INodeInfoProvider*>(&connectionManager_)), userIRs_(&connectionManager_),
      blockPresetCreator_(&connectionManager_), localBackupsModel_(&connectionManager_) {
    // Without this option no observer is created, and plugging or unplugging a device triggers no
    // rescan from here.
    if (options.watchUsb) {
        const vlx::HidDeviceIds ids;
        usbObserver_ =
            std::make_unique<UsbObserver>(std::vector<UsbObserver::UsbId>{makeUsbId(ids.vendorId, ids.productId)});
        // Arrival and removal both lead to the same rescan. With deviceManager_ as context, Qt
        // runs the lambda on that object's thread if the signal comes from another one, and drops
        // the connection when it is destroyed.
        connect(usbObserver_.get(), &UsbObserver::deviceAdded, &deviceManager_,
                [this] { deviceManager_.rescanAfterDeviceChange(); });
        connect(usbObserver_.get(), &UsbObserver::deviceRemoved, &deviceManager_,
                [this] { deviceManager_.rescanAfterDeviceChange(); });
    }
    // Set ahead of connectToFirstDevice() below, so the choice is already in place when the first
    // connection is attempted.
    connectionManager_.setOffersSimulatedDevice(options.offerSimulatedDevice);
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::debug, Q_FUNC_INFO);
    keepOutOfQmlOwnership();
    wireFootswitchRow();
    // Wiring has to come before connectToFirstDevice(), because a signal emitted before its
    // connection exists is lost to the receiver.
    wireSignals();
    connectionManager_.connectToFirstDevice();

    // The standing hints; the screens show each only where a mailbox filter takes its tags.
    for (const MailboxEventType::Value hint :
         {MailboxEventType::NewUploads, MailboxEventType::FootswitchPresetsModeInfo,
          MailboxEventType::FootswitchEffectsModeInfo, MailboxEventType::IRImportFiles}) {
        mailbox_.post(hint);
    }
    // The first connectivity probe answers only once the event loop runs, so this is queued at
    // every start and withdrawn by the connectivity handler of the wiring.
    if (!cloudClient_.isInternetConnected()) {
        mailbox_.post(MailboxEventType::NoInternet);
    }
}

// Only logs; the members are destroyed after this body, in reverse order of declaration.
Backend::~Backend() {
    AppLogger::instance().log(LogCategory::Backend, spdlog::level::debug, Q_FUNC_INFO);
}

// QML may take ownership of a parentless QObject returned from an invokable method and delete it
// when its garbage collector runs. These objects are members of Backend, so such a delete would
// corrupt memory. A new member that QML can receive this way belongs in this list too.
void Backend::keepOutOfQmlOwnership() {
    for (QObject* member : std::initializer_list<QObject*>{&cloudClient_,
                                                           &device_,
                                                           &deviceManager_,
                                                           &signalChain_,
                                                           &presetListSelector_,
                                                           &presetNavigator_,
                                                           &presetsManager_,
                                                           &processorUtilizationProvider_,
                                                           &globalSettings_,
                                                           &frontPanel_,
                                                           &nodesWithoutParamsAssignmentFilter_,
                                                           &splitMixAssignmentFilter_,
                                                           &footswitchFunctionExecutor_,
                                                           &footswitchDisplayUpdater_,
                                                           &footswitchUiModel_,
                                                           &nodeCategoriesProvider_,
                                                           &userIRs_,
                                                           &songsManager_,
                                                           &looperManager_,
                                                           &setlistsManager_,
                                                           &translator_,
                                                           &blockPresetCreator_,
                                                           &localBackupsModel_,
                                                           &scenesManager_,
                                                           &mouseClicker_}) {
        QQmlEngine::setObjectOwnership(member, QQmlEngine::CppOwnership);
    }
}

void Backend::logCritical(QString message) {
    logOnQmlLogger(spdlog::level::critical, message);
}

void Backend::logWarning(QString message) {
    logOnQmlLogger(spdlog::level::warn, message);
}

void Backend::logInfo(QString message) {
    logOnQmlLogger(spdlog::level::info, message);
}

void Backend::logDebug(QString message) {
    logOnQmlLogger(spdlog::level::debug, message);
}

QString Backend::generateErrorReport() {
    // Without braces a UUID starts with a group of eight hex digits before its first hyphen, so
    // "1b9d6bcd-bbfd-4b2d-..." gives "1b9d6bcd". That is short enough to read out or type, but it
    // carries only 32 bits, so two reports could in principle share an id.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
    // The captured message carries the same id that is returned, so an id quoted by a user can be
    // matched to its report.
    captureCrashReportMessage("Error report " + id.toStdString());
    return id;
}
