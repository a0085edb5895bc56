#include "ConnectionManager/ConnectionTypes.h" // first: the SDK's headers must precede Qt's

#include "Backend/Registration.h"

#include <variant>
#include <vector>

#include <QStringListModel>
#include <QtQml>

#include "Cloud/CloudBackupRestoreRequest.h"
#include "Cloud/CloudClient.h"
#include "Cloud/PresetData.h"
#include "Cloud/RequestTracker.h"
#include "Core/DeviceManager.h"
#include "Core/EnumWrappers.h"
#include "Core/KeyboardMock.h"
#include "Core/LayoutInfo.h"
#include "Core/MouseClicker.h"
#include "Core/PresetGenre.h"
#include "Core/ProcessorUtilizationProvider.h"
#include "Core/SignalPathTemplate.h"
#include "Core/VersionCompatibilityChecker.h"
#include "Operations/NodeAuditionData.h"
#include "Mailbox/Mailbox.h"
#include "Mailbox/MailboxEventType.h"
#include "Mailbox/PostalService.h"
#include "Mailbox/SnackbarMessage.h"
#include "NodeLibrary/CategoryNodesLoader.h"
#include "NodeLibrary/NodeListFilterModel.h"
#include "NodeLibrary/NodeListModel.h"
#include "NodeLibrary/NodeSelectionRestrictions.h"
#include "NodeLibrary/NodesContainer.h"
#include "Presentation/GradientLadder.h"
#include "Presentation/JointAttached.h"
#include "Presentation/KeywordMemorizer.h"
#include "Presentation/Portal.h"
#include "Presentation/PositionTracker.h"
#include "PresetSettings/CreditsProvider.h"
#include "PresetSettings/PresetMidiSettingsUiModel.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "PresetSettings/TapTempoUiModel.h"
#include "Presets/PresetListExchangeInfo.h"
#include "Presets/PresetsManager.h"
#include "Presets/PresetsModel.h"
#include "Presets/Selection.h"
#include "Settings/AppSettings.h"
#include "SettingsPages/BluetoothSettingsUiModel.h"
#include "SettingsPages/FootswitchUiSettings.h"
#include "SettingsPages/GlobalEqUiSettings.h"
#include "SettingsPages/GlobalSettingsUiModel.h"
#include "SettingsPages/InputOutputUiSettings.h"
#include "SettingsPages/OutputMixerUiSettings.h"
#include "SettingsPages/TunerSettingsUiModel.h"
#include "SettingsPages/UserPreferencesUiModel.h"
#include "SettingsPages/WifiNetworksListModel.h"
#include "SettingsPages/WifiSettingsUiModel.h"
#include "UiModels/CloudPresetListModel.h"
#include "UiModels/IndicesSelection.h"
#include "UiModels/ListFilterModel.h"
#include "UiModels/TextCutter.h"

Q_DECLARE_METATYPE(std::monostate)
Q_DECLARE_METATYPE(std::vector<bool>)
Q_DECLARE_METATYPE(std::vector<QVariant>)
Q_DECLARE_METATYPE(std::vector<vlx::DeviceInfo>)
Q_DECLARE_METATYPE(QVector<NodeId>)
Q_DECLARE_METATYPE(PresetGenre::Genre)
Q_DECLARE_METATYPE(ConnectionType::Type)
Q_DECLARE_METATYPE(ExpPedalAssignmentType::Type)
Q_DECLARE_METATYPE(GroupType::Type)

namespace {

// One line per registration below; the module table reads top to bottom in registration order.
constexpr const char* kEnums = "Velmar.Enums";

template <typename T> void creatable(const char* uri, const char* name) {
    qmlRegisterType<T>(uri, 1, 0, name);
}

template <typename T> void uncreatable(const char* uri, const char* name, const char* reason = "") {
    qmlRegisterUncreatableType<T>(uri, 1, 0, name, QString::fromUtf8(reason));
}

void enumHolder(const QMetaObject& meta, const char* uri, const char* name) {
    qmlRegisterUncreatableMetaObject(meta, uri, 1, 0, name, QString());
}

template <typename T> void singleton(const char* uri, const char* name) {
    qmlRegisterSingletonType<T>(uri, 1, 0, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
        // One process-wide instance without parent; the engine must not delete it.
        QObject* const instance = &T::instance();
        QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
        return instance;
    });
}

template <typename T> void anonymous(const char* uri, int major = 1) {
    qmlRegisterAnonymousType<T>(uri, major);
}

} // namespace

void registerMetaTypes() {
    registerConnectionMetaTypes();
    registerPresetMetaTypes();
    cloud::registerPresetDataMetaTypes();
    qRegisterMetaType<std::monostate>("std::monostate");
    qRegisterMetaType<std::vector<bool>>("std::vector<bool>");
    qRegisterMetaType<std::vector<QVariant>>("std::vector<QVariant>");
    qRegisterMetaType<CloudBackupRequest*>("CloudBackupRequest *");
    qRegisterMetaType<CloudRestoreRequest*>("CloudRestoreRequest *");
    qRegisterMetaType<PresetGenre::Genre>("PresetGenre::Genre");
    qRegisterMetaType<MailboxEventType::Value>("MailboxEventType::Value");
    qRegisterMetaType<std::vector<MailboxEventType::Value>>("std::vector<MailboxEventType::Value>");
    qRegisterMetaType<std::vector<std::shared_ptr<Envelope>>>("std::vector<std::shared_ptr<Envelope>>");
    qRegisterMetaType<std::vector<NodeId>>("std::vector<NodeId>");
    qRegisterMetaType<QVector<NodeId>>("QVector<NodeId>");
    qRegisterMetaType<std::string>("VelmarId");
    qRegisterMetaType<ConnectionType::Type>("ConnectionType::Type");
    qRegisterMetaType<ExpPedalAssignmentType::Type>("ExpPedalAssignmentType::Type");
    qRegisterMetaType<GroupType::Type>("GroupType::Type");
    qRegisterMetaType<NodeAuditionData>("NodeAuditionData");
    qRegisterMetaType<NodeDataIR>("NodeDataIR");
    qRegisterMetaType<vlx::StereoOutputChannelSource>("vlx::StereoOutputChannelSource");
    // With their classes: ParametersModelId, std::vector<AbstractFrontPanelItem *>,
    // std::vector<OutputChannelMeter *>, std::vector<std::shared_ptr<AbstractExpPedalFunction>>,
    // AbstractRegularParameter *, SongDisplayInfo, QList<SongDisplayInfo>,
    // ParametricEqBandModel *, ParametricEqBandModel::FilterType, ParametricEqBandListModel::EqType.
}

void registerQmlTypes() {
    // Qt would add a second registration of every type on a second call.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    creatable<LayoutInfo>(kEnums, "LayoutInfo");
    creatable<PresetSceneSlot>(kEnums, "PresetSceneSlot");
    creatable<Selection>(kEnums, "Selection");
    creatable<GroupType>(kEnums, "GroupType");
    creatable<SignalPathTemplate>(kEnums, "SignalPathTemplate");
    creatable<CloudCategory>(kEnums, "CloudCategory");
    creatable<TunerDisplay>(kEnums, "TunerDisplay");
    creatable<LooperPosition>(kEnums, "LooperPosition");
    creatable<PresetModeLayout>(kEnums, "PresetModeLayout");
    creatable<SongsModeLayout>(kEnums, "SongsModeLayout");
    creatable<SongsLabelDisplay>(kEnums, "SongsLabelDisplay");
    creatable<EffectsModeLayout>(kEnums, "EffectsModeLayout");
    creatable<TapLed>(kEnums, "TapLed");
    creatable<TapTempoMode>(kEnums, "TapTempoMode");
    creatable<IOLevel>(kEnums, "IOLevel");
    creatable<OutputType>(kEnums, "OutputType");
    creatable<SampleRate>(kEnums, "SampleRate");
    creatable<MidiOut>(kEnums, "MidiOut");
    creatable<MidiOptions>(kEnums, "MidiOptions");
    creatable<MidiReceiveClock>(kEnums, "MidiReceiveClock");
    creatable<ExpGlobalVolume>(kEnums, "ExpGlobalVolume");
    creatable<ExpToeSwitch>(kEnums, "ExpToeSwitch");
    creatable<ExpPolarity>(kEnums, "ExpPolarity");
    creatable<ExpPedalAssignmentType>(kEnums, "ExpPedalAssignmentType");
    creatable<Taper>(kEnums, "Taper");
    creatable<ExpAutoOn>(kEnums, "ExpAutoOn");
    creatable<PresetGenre>(kEnums, "PresetGenre");
    creatable<WifiSecurityQML>(kEnums, "WifiSecurity");
    creatable<MusicalNote>(kEnums, "MusicalNote");
    creatable<ConnectionType>(kEnums, "ConnectionType");
    creatable<SceneChangeBehavior>(kEnums, "SceneChangeBehavior");
    uncreatable<InputImpedance>(kEnums, "InputImpedance");
    enumHolder(MailboxEventType::staticMetaObject, kEnums, "MailboxEventType");
    enumHolder(FootswitchColors::staticMetaObject, kEnums, "FootswitchColors");
    enumHolder(LooperFunctionTypes::staticMetaObject, kEnums, "LooperFunctionTypes");
    enumHolder(SwitchTypes::staticMetaObject, kEnums, "SwitchTypes");
    enumHolder(SwitchLink::staticMetaObject, kEnums, "SwitchLink");

    creatable<AppSettings>("Velmar.AppSettings", "AppSettings");
    creatable<PresetsModel>("Velmar.Presets", "Presets");
    creatable<NodesContainer>("Velmar.NodesContainer", "NodesContainer");

    // "Velmar.SignalChain": SignalChainUiModel (u), GroupUiModel (u), NodeUiModel (u), NodeElement.
    // "Velmar.Parameters": ParametersModel ... IRParametersModel, all uncreatable.
    // "Velmar.ParametricEq": ParametricEqBandListModel (u), ParametricEqBandModel (u).
    // "Velmar.Scenes": ScenesManager (u).

    constexpr const char* settings = "Velmar.Settings";
    uncreatable<GlobalSettingsUiModel>(settings, "GlobalSettingsUiModel");
    uncreatable<GlobalEqBandsList>(settings, "GlobalEqBandsList");
    uncreatable<GlobalEqUiSettings>(settings, "GlobalEqUiSettings");
    uncreatable<GlobalEqPreset>(settings, "GlobalEqPreset");
    uncreatable<WifiNetworksListModel>("Velmar.WifiNetworksListModel", "WifiNetworksListModel");
    uncreatable<WifiSettingsUiModel>(settings, "WifiSettingsUiModel");
    uncreatable<InputOutputUiSettings>(settings, "InputOutputUiSettings");
    uncreatable<UserPreferencesUiModel>(settings, "UserPreferencesUiModel");
    uncreatable<FootswitchUiSettings>(settings, "FootswitchUiSettings");
    uncreatable<OutputMixerUiSettings>(settings, "OutputMixerUiSettings");
    uncreatable<TunerSettingsUiModel>(settings, "TunerSettingsUiModel");
    uncreatable<BluetoothSettingsUiModel>(settings, "BluetoothSettingsUiModel");
    uncreatable<PresetSettingsUiModel>(settings, "PresetSettingsModel");
    uncreatable<PresetMidiSettingsUiModel>(settings, "PresetMidiSettingsUiModel");
    singleton<CreditsProvider>(settings, "CreditsProvider");

    // "Velmar.FrontPanel": AbstractFrontPanelItem, FrontPanelItem, ParametersPageFrontPanelModel,
    // ParameterControlFrontPanelItem, FrontPanel (u), FootswitchFunctionExecutor (u),
    // FootswitchDisplayUpdater (u), FootswitchUiModel (u).
    uncreatable<DeviceManager>("Velmar.DeviceManager", "DeviceManager");
    // "Velmar.DeviceUiModel": DeviceUiModel (u).
    // "Velmar.OutputsListModel": OutputsListModel (u).
    uncreatable<CategoryNodesLoader>("Velmar.CategoryNodesLoader", "CategoryNodesLoader");
    uncreatable<NodeListElement>("Velmar.NodeListModel", "NodeListElement");
    uncreatable<NodeListModel>("Velmar.NodeListModel", "NodeListModel");
    uncreatable<NodeListFilterModel>("Velmar.NodeListModel", "NodeListFilterModel");
    creatable<ListFilterModel>("Velmar.ListFilterModel", "ListFilterModel");
    uncreatable<TapTempoUiModel>("Velmar.TapTempoModel", "TapTempoModel");

    constexpr const char* mailbox = "Velmar.Mailbox";
    anonymous<MessageFilter>(mailbox);
    creatable<Mailbox>(mailbox, "Mailbox");
    qmlRegisterSingletonType<PostalService>(mailbox, 1, 0, "PostalService", &PostalService::provider);
    uncreatable<SnackbarMessage>(mailbox, "SnackbarMessage");
    enumHolder(EventSeverity::staticMetaObject, mailbox, "EventSeverity");

    uncreatable<PresetsManager>("Velmar.PresetsManager", "PresetsManager");
    // "Velmar.Songs": SongsManager (u), SongsListModel (u), SongUiModel (u),
    // SongFootswitchAssignmentModel (u), SongPresetFootswitchLedData.
    uncreatable<IndicesSelection>("Velmar.MultipleSelection", "IndicesSelection");
    // "Velmar.MultipleSelection": SongsSelection (u).
    // "Velmar.Setlists": SetlistsUiManager (u), SetlistModel (u), SetlistListModel (u),
    // SetlistSongListModel (u).
    // "Velmar.ExpPedalAssignments": ExpPedalAssignments ... ExpPedalParamFunction, all uncreatable.
    // "Velmar.PresetFootswitchAssignments": FootswitchFunctionsList (u) ... FootswitchActiveData.
    creatable<TextCutter>("Velmar.TextCutter", "TextCutter");
    creatable<NodesFilterWrapper>("Velmar.NodesContainer", "NodesFilterWrapper");
    // "Velmar.PresetFootswitchAssignments": PresetFootswitchAssignmentsExecutor.
    creatable<NodeSelectionRestrictions>("Velmar.NodeSelectionRestrictions", "NodeSelectionRestrictions");
    // "Velmar.NodeCategoriesProvider": NodeCategoriesProvider.
    // "Velmar.UserIR": UserIRCategoryModel, UserIRs (u), UserIRListModel (u).
    uncreatable<ProcessorUtilizationProvider>("Velmar.ProcessorUtilizationProvider", "ProcessorUtilizationProvider");

    constexpr const char* cloud = "Velmar.CloudClient";
    uncreatable<CloudClient>(cloud, "CloudClient");
    uncreatable<RequestTracker>(cloud, "RequestTracker");
    creatable<CloudPresetListModel>(cloud, "CloudPresetListModel");
    // "Velmar.Translator": Translator (u).
    anonymous<QStringListModel>("QStringListModel", 0);
    creatable<VersionCompatibilityChecker>("Velmar.VersionChecker", "VersionCompatibilityChecker");
    creatable<KeywordMemorizer>("Velmar.Memorizer", "KeywordMemorizer");
    creatable<GradientLadder>("Velmar.GradientLadder", "GradientLadder");
    creatable<PositionTracker>("Velmar.PositionTracker", "PositionTracker");
    uncreatable<Joint>("Velmar.Joint", "Joint", "Joint is only available via attached properties.");
    anonymous<JointAttached>("Velmar.Joint");
    uncreatable<TestObject>("Velmar.TestObject", "TestObject", "TestObject is only available via attached properties.");
    anonymous<TestObjectAttached>("Velmar.TestObject");
    uncreatable<MouseClicker>("Velmar.MouseClicker", "MouseClicker");
}

void registerInputPanelMock() {
    creatable<KeyboardMock>("Velmar.InputPanel", "InputPanelMock");
}
