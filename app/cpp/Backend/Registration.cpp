/*
 * Fills Qt's type tables at start-up. registerMetaTypes enters value types, partly itself and
 * partly through one helper per area. registerQmlTypes publishes classes to QML modules through
 * the qmlreg helpers, and the helper chosen decides how QML may use a type: build it, only receive
 * it, share one instance or reach it as an attached object. The qmlreg layer also keeps the record
 * that qmlRegistrations returns, so the order of the calls is part of the result.
 * registerInputPanelMock stands apart, as only one kind of set-up calls it.
 */
#include "Core/ConnectionTypes.h"

#include "Backend/Registration.h"

#include <map>
#include <memory>
#include <variant>
#include <vector>

#include <QStringListModel>
#include <QtQml>

#include "Cloud/CloudBackupRestoreRequest.h"
#include "Cloud/CloudClient.h"
#include "Cloud/PresetData.h"
#include "Cloud/RequestTracker.h"
#include "Device/DeviceManager.h"
#include "Core/EnumWrappers.h"
#include "Core/KeyboardMock.h"
#include "Core/LayoutInfo.h"
#include "Core/MouseClicker.h"
#include "Core/PresetGenre.h"
#include "Core/ProcessorUtilizationProvider.h"
#include "Core/QmlRegistrar.h"
#include "Core/SignalPathTemplate.h"
#include "Core/VersionCompatibilityChecker.h"
#include "ExpressionPedals/MonostateMetaType.h"
#include "Device/DeviceUiModel.h"
#include "Device/ScenesManager.h"
#include "ExpressionPedals/ExpPedalAssignments.h"
#include "ExpressionPedals/ExpPedalFunctions.h"
#include "FootswitchFunctions/AbstractFootswitchFunction.h"
#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "Footswitches/EffectFootswitchLedData.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "Footswitches/FootswitchActiveData.h"
#include "Footswitches/FootswitchDisplayData.h"
#include "Footswitches/FootswitchDisplayUpdater.h"
#include "Footswitches/FootswitchFunctionExecutor.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "Footswitches/FootswitchUiModel.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Footswitches/PresetFootswitchAssignmentsExecutor.h"
#include "Footswitches/SongPresetFootswitchLedData.h"
#include "FrontPanel/FrontPanelItems.h"
#include "FrontPanel/FrontPanelQml.h"
#include "Operations/NodeAuditionData.h"
#include "Mailbox/Mailbox.h"
#include "Mailbox/MailboxEventType.h"
#include "Mailbox/PostalService.h"
#include "Mailbox/SnackbarMessage.h"
#include "NodeLibrary/CategoryNodesLoader.h"
#include "NodeLibrary/NodeListFilterModel.h"
#include "NodeLibrary/NodeListModel.h"
#include "SignalChain/NodeSelectionRestrictions.h"
#include "NodeLibrary/NodesContainer.h"
#include "Parameters/PanelSubModels.h"
#include "Parameters/ParametricEq.h"
#include "Parameters/Translator.h"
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
#include "Core/Selection.h"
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
#include "SignalChain/GroupUiModel.h"
#include "SignalChain/NodeUiModel.h"
#include "SignalChain/OutputsListModel.h"
#include "SignalChain/SignalChainUiModel.h"
#include "Songs/SetlistModels.h"
#include "Songs/SetlistsUiManager.h"
#include "Songs/SongUiModel.h"
#include "Songs/SongsListModel.h"
#include "Songs/SongsManager.h"
#include "Cloud/CloudPresetListModel.h"
#include "UiModels/IndicesSelection.h"
#include "UiModels/ListFilterModel.h"
#include "UiModels/TextCutter.h"
#include "UserIRs/NodeCategoriesProvider.h"
#include "UserIRs/UserIRCategoryModel.h"
#include "UserIRs/UserIRListModel.h"
#include "UserIRs/UserIRs.h"

// The macro specialises a Qt template, so it has to stand at global scope and ahead of the first
// use of the type's metatype in this translation unit. Below the functions it would specialise a
// template already instantiated there, which does not compile. A new value type needs its
// declaration here unless its own header brings one.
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

using qmlreg::anonymous;
using qmlreg::attached;
using qmlreg::creatable;
using qmlreg::enumHolder;
using qmlreg::uncreatable;

// Adapter for classes that offer a static instance() returning a reference to a QObject. The
// lambda captures nothing, as T alone tells it which class to ask, and the object is fetched when
// the provider is called, not during registration.
template <typename T> void singleton(const char* uri, const char* name) {
    qmlreg::singleton<T>(uri, name, [](QQmlEngine*, QJSEngine*) -> QObject* {
        // One process-wide instance without parent; the engine must not delete it.
        QObject* const instance = &T::instance();
        // An engine takes the object a singleton provider returns as its own by default. The mark
        // is set before the pointer is handed over, and setting it again for a second engine
        // changes nothing.
        QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
        return instance;
    });
}

} // namespace

// The names are registered area by area (each area's helper registers the types its signals
// carry), not as one list: Qt numbers the types in the order they come, and nothing reads the
// numbers.
void registerMetaTypes() {
    // This function needs no guard like the one in registerQmlTypes: registering a type again
    // under the same name gives back the id it already has.
    registerConnectionMetaTypes();
    registerPresetMetaTypes();
    cloud::registerPresetDataMetaTypes();
    qRegisterMetaType<std::monostate>("std::monostate");
    // Where Qt resolves a queued signal's argument by name, it compares the text in the signal's
    // signature with these strings. A type whose name is missing or spelt differently is not
    // found, and the connection then fails at run time with a warning, not at compile time.
    qRegisterMetaType<std::vector<bool>>("std::vector<bool>");
    qRegisterMetaType<std::vector<QVariant>>("std::vector<QVariant>");
    // Qt normalises the name before storing it, so "CloudBackupRequest *" and
    // "CloudBackupRequest*" are one entry, and so are ">>" and "> >" in the templates below.
    // Namespaces are not added or dropped: those must match the signatures.
    qRegisterMetaType<CloudBackupRequest*>("CloudBackupRequest *");
    qRegisterMetaType<CloudRestoreRequest*>("CloudRestoreRequest *");
    qRegisterMetaType<PresetGenre::Genre>("PresetGenre::Genre");
    qRegisterMetaType<MailboxEventType::Value>("MailboxEventType::Value");
    qRegisterMetaType<std::vector<MailboxEventType::Value>>("std::vector<MailboxEventType::Value>");
    qRegisterMetaType<std::vector<std::shared_ptr<Envelope>>>("std::vector<std::shared_ptr<Envelope>>");
    // The standard vector and the QVector of NodeId are unrelated types to Qt. Each needs its own
    // entry, and a signal that carries one is not served by the other.
    qRegisterMetaType<std::vector<NodeId>>("std::vector<NodeId>");
    qRegisterMetaType<QVector<NodeId>>("QVector<NodeId>");
    // Entered under a name that is not the type's own. Qt compares text and cannot see through a
    // C++ alias, so a signature that says VelmarId resolves to std::string only because of this
    // line.
    qRegisterMetaType<std::string>("VelmarId");
    // What is registered here is the nested enum, the value that travels. The class around it is
    // published separately in registerQmlTypes, where QML gets the name it needs to spell the
    // constants; the same split holds for GroupType, ExpPedalAssignmentType and PresetGenre.
    qRegisterMetaType<ConnectionType::Type>("ConnectionType::Type");
    qRegisterMetaType<ExpPedalAssignmentType::Type>("ExpPedalAssignmentType::Type");
    qRegisterMetaType<GroupType::Type>("GroupType::Type");
    qRegisterMetaType<NodeAuditionData>("NodeAuditionData");
    qRegisterMetaType<NodeDataIR>("NodeDataIR");
    qRegisterMetaType<vlx::StereoOutputChannelSource>("vlx::StereoOutputChannelSource");
    registerSongMetaTypes();
    registerExpPedalMetaTypes();
    registerFootswitchMetaTypes();
    // With no argument the name comes from the type's own metatype declaration, so there is no
    // literal here to keep in step with it.
    qRegisterMetaType<std::vector<AbstractFrontPanelItem*>>();
    qRegisterMetaType<std::vector<OutputChannelMeter*>>();
    qRegisterMetaType<std::vector<std::shared_ptr<AbstractExpPedalFunction>>>(
        "std::vector<std::shared_ptr<AbstractExpPedalFunction>>");
    // Under the name Qt builds: "std::map<std::string,std::vector<bool> >".
    qRegisterMetaType<std::map<std::string, std::vector<bool>>>();
    // With their classes: AbstractRegularParameter * and the parametric EQ's types with the QML
    // registrations of the parameter and front-panel modules.
}

// Insert, move or remove a line here only together with the expected sequence that the start-up
// check and the tests compare with: a change of position, module, kind or QML name shows up in the
// record. That is why some modules are left and taken up again further down.
void registerQmlTypes() {
    // Qt would add a second registration of every type on a second call.
    static bool registered = false;
    if (registered) {
        return;
    }
    // Set ahead of the registrations, so a nested call would return at once too. The flag is a
    // plain bool without a lock and relies on the calls coming from one thread.
    registered = true;
    // QML builds a creatable type by itself, so such a class needs a constructor that works
    // without arguments. For the classes of this module that are used for their enums, QML reads a
    // constant through the type name and needs no object.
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
    // The string is the name QML sees, and here it differs from the class: WifiSecurityQML appears
    // as WifiSecurity. Renaming the class leaves the screens alone; changing the string breaks
    // each QML file that uses it.
    creatable<WifiSecurityQML>(kEnums, "WifiSecurity");
    creatable<MusicalNote>(kEnums, "MusicalNote");
    creatable<ConnectionType>(kEnums, "ConnectionType");
    creatable<SceneChangeBehavior>(kEnums, "SceneChangeBehavior");
    // The one class in this block that QML can name but not build. Its enum constants are read
    // through the type name all the same.
    uncreatable<InputImpedance>(kEnums, "InputImpedance");
    // These five are passed as a bare meta-object instead of a template argument, so they need not
    // be classes that can be instantiated. QML reads the enumerators from the meta-object; for
    // MailboxEventType that is the enum Value, whose metatype registerMetaTypes enters.
    enumHolder(MailboxEventType::staticMetaObject, kEnums, "MailboxEventType");
    enumHolder(FootswitchColors::staticMetaObject, kEnums, "FootswitchColors");
    enumHolder(LooperFunctionTypes::staticMetaObject, kEnums, "LooperFunctionTypes");
    enumHolder(SwitchTypes::staticMetaObject, kEnums, "SwitchTypes");
    enumHolder(SwitchLink::staticMetaObject, kEnums, "SwitchLink");

    creatable<AppSettings>("Velmar.AppSettings", "AppSettings");
    creatable<PresetsModel>("Velmar.Presets", "Presets");
    // The module gets a second type, NodesFilterWrapper, much further down. Both have to keep the
    // same module string, or a screen that imports one module loses one of them.
    creatable<NodesContainer>("Velmar.NodesContainer", "NodesContainer");

    constexpr const char* signalChain = "Velmar.SignalChain";
    // Uncreatable types are known to QML by name, so properties can be declared with them and
    // their enums read, but writing one as an element is an error. The objects have to come from
    // C++, through a property or a return value.
    uncreatable<SignalChainUiModel>(signalChain, "SignalChainUiModel");
    uncreatable<GroupUiModel>(signalChain, "GroupUiModel");
    uncreatable<NodeUiModel>(signalChain, "NodeUiModel");
    creatable<NodeElement>(signalChain, "NodeElement");
    // The types this helper registers take their place in the sequence right here, between
    // NodeElement and CabinetParametersModel. It also brings metatypes that registerMetaTypes
    // leaves to it, so running registerMetaTypes alone does not make every value type known.
    registerParameterQmlTypes();
    uncreatable<CabinetParametersModel>("Velmar.Parameters", "CabinetParametersModel");
    uncreatable<IRParametersModel>("Velmar.Parameters", "IRParametersModel");
    uncreatable<ParametricEqBandListModel>("Velmar.ParametricEq", "ParametricEqBandListModel");
    uncreatable<ParametricEqBandModel>("Velmar.ParametricEq", "ParametricEqBandModel");
    uncreatable<ScenesManager>("Velmar.Scenes", "ScenesManager");

    constexpr const char* settings = "Velmar.Settings";
    uncreatable<GlobalSettingsUiModel>(settings, "GlobalSettingsUiModel");
    uncreatable<GlobalEqBandsList>(settings, "GlobalEqBandsList");
    uncreatable<GlobalEqUiSettings>(settings, "GlobalEqUiSettings");
    uncreatable<GlobalEqPreset>(settings, "GlobalEqPreset");
    // A module of its own in the middle of the settings block: importing Velmar.Settings does not
    // bring this list model, although WifiSettingsUiModel on the next line does come with it.
    uncreatable<WifiNetworksListModel>("Velmar.WifiNetworksListModel", "WifiNetworksListModel");
    uncreatable<WifiSettingsUiModel>(settings, "WifiSettingsUiModel");
    uncreatable<InputOutputUiSettings>(settings, "InputOutputUiSettings");
    uncreatable<UserPreferencesUiModel>(settings, "UserPreferencesUiModel");
    uncreatable<FootswitchUiSettings>(settings, "FootswitchUiSettings");
    uncreatable<OutputMixerUiSettings>(settings, "OutputMixerUiSettings");
    uncreatable<TunerSettingsUiModel>(settings, "TunerSettingsUiModel");
    uncreatable<BluetoothSettingsUiModel>(settings, "BluetoothSettingsUiModel");
    // The QML name drops the "Ui" of the class, as TapTempoUiModel does below with TapTempoModel,
    // while the neighbours here keep it. Search the QML files for the string, not for the class
    // name.
    uncreatable<PresetSettingsUiModel>(settings, "PresetSettingsModel");
    uncreatable<PresetMidiSettingsUiModel>(settings, "PresetMidiSettingsUiModel");
    singleton<CreditsProvider>(settings, "CreditsProvider");

    // As with the parameter helper, its types are placed at this point of the sequence, ahead of
    // the three that this function adds to Velmar.FrontPanel itself.
    registerFrontPanelQmlTypes();
    uncreatable<FootswitchFunctionExecutor>("Velmar.FrontPanel", "FootswitchFunctionExecutor");
    uncreatable<FootswitchDisplayUpdater>("Velmar.FrontPanel", "FootswitchDisplayUpdater");
    uncreatable<FootswitchUiModel>("Velmar.FrontPanel", "FootswitchUiModel");
    uncreatable<DeviceManager>("Velmar.DeviceManager", "DeviceManager");
    uncreatable<DeviceUiModel>("Velmar.DeviceUiModel", "DeviceUiModel");
    uncreatable<OutputsListModel>("Velmar.OutputsListModel", "OutputsListModel");
    uncreatable<CategoryNodesLoader>("Velmar.CategoryNodesLoader", "CategoryNodesLoader");
    uncreatable<NodeListElement>("Velmar.NodeListModel", "NodeListElement");
    uncreatable<NodeListModel>("Velmar.NodeListModel", "NodeListModel");
    uncreatable<NodeListFilterModel>("Velmar.NodeListModel", "NodeListFilterModel");
    creatable<ListFilterModel>("Velmar.ListFilterModel", "ListFilterModel");
    uncreatable<TapTempoUiModel>("Velmar.TapTempoModel", "TapTempoModel");

    constexpr const char* mailbox = "Velmar.Mailbox";
    // No type name is given, so no QML file can spell this type. It is still known to the engine,
    // which lets QML hold such an object as a property's value and read its members.
    anonymous<MessageFilter>(mailbox, 1);
    creatable<Mailbox>(mailbox, "Mailbox");
    // The qualified name picks the helper that takes a provider, not the template at the top that
    // wraps instance(). Which object QML gets, and who owns it, is therefore decided in
    // PostalService::provider.
    qmlreg::singleton<PostalService>(mailbox, "PostalService", &PostalService::provider);
    uncreatable<SnackbarMessage>(mailbox, "SnackbarMessage");
    uncreatable<EventSeverity>(mailbox, "EventSeverity");

    uncreatable<PresetsManager>("Velmar.PresetsManager", "PresetsManager");
    constexpr const char* songs = "Velmar.Songs";
    uncreatable<SongsManager>(songs, "SongsManager");
    uncreatable<SongsListModel>(songs, "SongsListModel");
    uncreatable<SongUiModel>(songs, "SongUiModel");
    uncreatable<SongFootswitchAssignmentModel>(songs, "SongFootswitchAssignmentModel");
    // The only type of this block that a QML file can declare itself; the managers and models
    // around it are handed over by C++.
    creatable<SongPresetFootswitchLedData>(songs, "SongPresetFootswitchLedData");
    uncreatable<IndicesSelection>("Velmar.MultipleSelection", "IndicesSelection");
    uncreatable<SongsSelection>("Velmar.MultipleSelection", "SongsSelection");

    constexpr const char* setlists = "Velmar.Setlists";
    uncreatable<SetlistsUiManager>(setlists, "SetlistsUiManager");
    uncreatable<SetlistModel>(setlists, "SetlistModel");
    uncreatable<SetlistListModel>(setlists, "SetlistListModel");
    uncreatable<SetlistSongListModel>(setlists, "SetlistSongListModel");

    constexpr const char* pedals = "Velmar.ExpPedalAssignments";
    uncreatable<ExpPedalAssignments>(pedals, "ExpPedalAssignments");
    uncreatable<ExpPedalAssignmentFunctionsList>(pedals, "ExpPedalAssignmentFunctionsList");
    uncreatable<ExpPedalAssignmentParamFunctionsList>(pedals, "ExpPedalAssignmentParamFunctionsList");
    uncreatable<ExpPedalMidiFunction>(pedals, "ExpPedalMidiFunction");
    uncreatable<ExpPedalOnOffFunction>(pedals, "ExpPedalOnOffFunction");
    uncreatable<ExpPedalParamFunction>(pedals, "ExpPedalParamFunction");

    constexpr const char* footswitches = "Velmar.PresetFootswitchAssignments";
    uncreatable<FootswitchFunctionsList>(footswitches, "FootswitchFunctionsList");
    uncreatable<PresetFootswitchAssignments>(footswitches, "PresetFootswitchAssignments");
    uncreatable<AbstractFootswitchFunction>(footswitches, "AbstractFootswitchFunction");
    uncreatable<UnsupportedFootswitchFunction>(footswitches, "UnsupportedFootswitchFunction");
    // The four types before this line reach QML only as objects made in C++. From here on the
    // types of this module can be written as elements, so a screen can make a footswitch function
    // by itself and pass it on.
    creatable<FootswitchAmpControl1Function>(footswitches, "FootswitchAmpControl1Function");
    creatable<FootswitchAmpControl2Function>(footswitches, "FootswitchAmpControl2Function");
    creatable<FootswitchLooperFunction>(footswitches, "FootswitchLooperFunction");
    creatable<FootswitchMidiFunction>(footswitches, "FootswitchMidiFunction");
    creatable<FootswitchMidiPCFunction>(footswitches, "FootswitchMidiPCFunction");
    creatable<FootswitchOnOffFunction>(footswitches, "FootswitchOnOffFunction");
    creatable<FootswitchParamChangeFunction>(footswitches, "FootswitchParamChangeFunction");
    creatable<PlaceholderFootswitchFunction>(footswitches, "PlaceholderFootswitchFunction");
    creatable<FootswitchSceneFunction>(footswitches, "FootswitchSceneFunction");
    creatable<FootswitchDisplayData>(footswitches, "FootswitchDisplayData");
    creatable<EffectFootswitchLedData>(footswitches, "EffectFootswitchLedData");
    creatable<FootswitchActiveData>(footswitches, "FootswitchActiveData");
    creatable<TextCutter>("Velmar.TextCutter", "TextCutter");
    // Back to the module opened near the top with NodesContainer; the next line returns to the
    // footswitch module. QML sees no difference between types registered together and apart, but
    // the record does.
    creatable<NodesFilterWrapper>("Velmar.NodesContainer", "NodesFilterWrapper");
    creatable<PresetFootswitchAssignmentsExecutor>(footswitches, "PresetFootswitchAssignmentsExecutor");
    creatable<NodeSelectionRestrictions>("Velmar.NodeSelectionRestrictions", "NodeSelectionRestrictions");
    creatable<NodeCategoriesProvider>("Velmar.NodeCategoriesProvider", "NodeCategoriesProvider");
    creatable<UserIRCategoryModel>("Velmar.UserIR", "UserIRCategoryModel");
    uncreatable<UserIRs>("Velmar.UserIR", "UserIRs");
    uncreatable<UserIRListModel>("Velmar.UserIR", "UserIRListModel");
    uncreatable<ProcessorUtilizationProvider>("Velmar.ProcessorUtilizationProvider", "ProcessorUtilizationProvider");

    constexpr const char* cloud = "Velmar.CloudClient";
    uncreatable<CloudClient>(cloud, "CloudClient");
    uncreatable<RequestTracker>(cloud, "RequestTracker");
    creatable<CloudPresetListModel>(cloud, "CloudPresetListModel");
    uncreatable<Translator>("Velmar.Translator", "Translator");
    // The first argument is the module here, as for MessageFilter, even though it reads like the
    // class name. Qt's own model class stays without a QML name and is only usable through objects
    // that C++ hands over.
    anonymous<QStringListModel>("QStringListModel", 0);
    creatable<VersionCompatibilityChecker>("Velmar.VersionChecker", "VersionCompatibilityChecker");
    creatable<KeywordMemorizer>("Velmar.Memorizer", "KeywordMemorizer");
    creatable<GradientLadder>("Velmar.GradientLadder", "GradientLadder");
    creatable<PositionTracker>("Velmar.PositionTracker", "PositionTracker");
    // Joint serves as the prefix in front of attached properties and is not meant to exist as an
    // element. The last argument is the message for a QML file that tries to create one.
    attached<Joint>("Velmar.Joint", "Joint", "Joint is only available via attached properties.");
    // The type of the attached object itself. QML never spells it, so it has no name, yet it has
    // to be known for the properties behind the prefix to be found. TestObject and
    // TestObjectAttached form the same pair.
    anonymous<JointAttached>("Velmar.Joint", 1);
    attached<TestObject>("Velmar.TestObject", "TestObject",
                         "TestObject is only available via attached properties.");
    anonymous<TestObjectAttached>("Velmar.TestObject", 1);
    uncreatable<MouseClicker>("Velmar.MouseClicker", "MouseClicker");
}

// Kept out of registerQmlTypes and its flag, so the type exists only where the program entry asks
// for it. The entry has to call this ahead of registerQmlTypes for the input panel's line to head
// the record.
void registerInputPanelMock() {
    // The class is KeyboardMock; QML knows it only as InputPanelMock.
    creatable<KeyboardMock>("Velmar.InputPanel", "InputPanelMock");
}

// Hands out a reference, not a copy. A caller that wants to compare the state before and after
// further registrations has to copy the list first.
const QStringList& qmlRegistrations() {
    return qmlreg::recorded();
}
