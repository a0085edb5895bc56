// The QML surfaces of the footswitch function objects, the scene MIDI list and the functions
// list, against golden texts of what the screens bind to, written by hand.

#include "Core/ConnectionTypes.h"

#include <vector>

#include <gtest/gtest.h>

#include "FootswitchFunctions/BlockFootswitchFunctions.h"
#include "Footswitches/FootswitchActiveData.h"
#include "Footswitches/EffectFootswitchLedData.h"
#include "Footswitches/FootswitchDisplayData.h"
#include "Footswitches/FootswitchDisplayUpdater.h"
#include "Footswitches/FootswitchLedData.h"
#include "FootswitchFunctions/FixedFootswitchFunctions.h"
#include "FootswitchFunctions/FootswitchFunctionsList.h"
#include "FootswitchFunctions/FootswitchSceneFunction.h"
#include "FootswitchFunctions/MidiFootswitchFunctions.h"
#include "FootswitchFunctions/PresetFootswitchAssignments.h"
#include "Footswitches/PresetFootswitchAssignmentsExecutor.h"
#include "Footswitches/SongPresetFootswitchLedData.h"
#include "MetaObjectSurface.h"

namespace {

// One entry per class: its meta-object, the base class it must name, and its published members,
// one per line with the newline included. An entry holds what the class declares itself: the amp
// control and unsupported functions have an empty text because they add nothing to
// AbstractFootswitchFunction, while FootswitchSceneFunction lists name and shortName again because
// it redeclares the base's constant properties with a notify signal. Parameter names are part of
// the text, so renaming one needs an edit here as well. A long invokable is split into two
// adjacent literals without a newline between them, which the compiler joins into one line.
const std::vector<Surface> kSurfaces{
    {&AbstractFootswitchFunction::staticMetaObject, "QObject",
     "property QString name read constant\n"
     "property QString shortName read constant\n"
     "property QString label read write notify labelChanged\n"
     "property FootswitchColors::Rgb colorA read write notify colorAChanged\n"
     "property FootswitchColors::Rgb colorB read write notify colorBChanged\n"
     "property SwitchTypes::ActivationMethod switchType read write notify switchTypeChanged\n"
     "property SwitchLink::Link switchLink read write notify switchLinkChanged\n"
     "property bool active read write notify activeChanged\n"
     "signal labelChanged(QString label)\n"
     "signal colorAChanged(FootswitchColors::Rgb color)\n"
     "signal colorBChanged(FootswitchColors::Rgb color)\n"
     "signal switchTypeChanged(SwitchTypes::ActivationMethod type)\n"
     "signal activeChanged(bool active)\n"
     "signal switchLinkChanged(SwitchLink::Link group)\n"
     "signal dataChanged(vlx::FootswitchFunction data)\n"},
    {&PlaceholderFootswitchFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property bool frozen read notify frozenChanged\n"
     "signal frozenChanged(bool state)\n"},
    {&UnsupportedFootswitchFunction::staticMetaObject, "AbstractFootswitchFunction", ""},
    {&FootswitchAmpControl1Function::staticMetaObject, "AbstractFootswitchFunction", ""},
    {&FootswitchAmpControl2Function::staticMetaObject, "AbstractFootswitchFunction", ""},
    {&FootswitchLooperFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property LooperFunctionTypes::Type looperType read write notify looperTypeChanged\n"
     "signal looperTypeChanged(LooperFunctionTypes::Type value)\n"},
    {&FootswitchMidiFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property int channel read write notify channelChanged\n"
     "property int number read write notify numberChanged\n"
     "property int activeValue read write notify activeValueChanged\n"
     "property int inactiveValue read write notify inactiveValueChanged\n"
     "signal channelChanged(int value)\n"
     "signal numberChanged(int value)\n"
     "signal activeValueChanged(int value)\n"
     "signal inactiveValueChanged(int value)\n"},
    {&FootswitchMidiPCFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property int channel read write notify channelChanged\n"
     "property int number read write notify numberChanged\n"
     "signal channelChanged(int value)\n"
     "signal numberChanged(int value)\n"},
    {&FootswitchOnOffFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property std::vector<NodeId> nodes read write notify nodesChanged\n"
     "signal nodesChanged(std::vector<NodeId> nodes)\n"},
    {&FootswitchParamChangeFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property NodeId node read write notify nodeChanged\n"
     "property vlx::ParameterId parameter read write notify parameterChanged\n"
     "property QVariant activeValue read write notify activeValueChanged\n"
     "property QVariant inactiveValue read write notify inactiveValueChanged\n"
     "property bool synchronized read write notify synchronizedChanged\n"
     "signal nodeChanged(NodeId node)\n"
     "signal parameterChanged(vlx::ParameterId parameter)\n"
     "signal activeValueChanged(QVariant value)\n"
     "signal inactiveValueChanged(QVariant value)\n"
     "signal synchronizedChanged(bool synchronized)\n"},
    {&FootswitchSceneFunction::staticMetaObject, "AbstractFootswitchFunction",
     "property QString name read write notify nameChanged\n"
     "property QString shortName read notify shortNameChanged\n"
     "property bool ampControl1 read write notify ampControl1Changed\n"
     "property bool ampControl2 read write notify ampControl2Changed\n"
     "property bool spillover read write notify spilloverChanged\n"
     "property SceneMIDIList* midiList read constant\n"
     "signal nameChanged(QString name)\n"
     "signal shortNameChanged(QString shortName)\n"
     "signal ampControl1Changed(bool ampControl1)\n"
     "signal ampControl2Changed(bool ampControl2)\n"
     "signal spilloverChanged(bool spillover)\n"
     "signal sceneCreated()\n"
     "signal sceneDeleted()\n"
     "invokable void createAssociatedScene(QString name, PresetSceneSlot::Slot sourceSceneSlot)\n"
     "invokable void deleteAssociatedScene()\n"
     "invokable void loadAssociatedScene()\n"
     "invokable void unloadAssociatedScene()\n"
     "invokable bool sceneIsLoaded()\n"},
    {&SceneMIDIList::staticMetaObject, "QAbstractListModel",
     "property bool empty read notify emptyChanged\n"
     "property int pcOffValue read constant\n"
     "property int ccOffValue read constant\n"
     "signal listChanged(std::vector<vlx::OnLoadMidiMessageFunction> data)\n"
     "signal emptyChanged(bool empty)\n"
     "invokable void append(int channel, int pc, int ccNumber, int ccValue)\n"
     "invokable void remove(int index)\n"
     "invokable void updateChannel(int index, int channel)\n"
     "invokable void updatePC(int index, int pc)\n"
     "invokable void updateCC(int index, int cc)\n"
     "invokable void updateCCValue(int index, int ccValue)\n"},
    {&FootswitchFunctionsList::staticMetaObject, "QAbstractListModel",
     "property AbstractFootswitchFunction* firstFunction read notify firstFunctionChanged\n"
     "signal firstFunctionChanged(AbstractFootswitchFunction* function)\n"
     "signal itemChanged()\n"
     "signal assignmentCleared()\n"
     "invokable void replace(AbstractFootswitchFunction* currFunc, AbstractFootswitchFunction* newFunc)\n"
     "invokable void setSharedData(AbstractFootswitchFunction* dataSource)\n"
     "invokable void shareCurrentSceneInfo(FootswitchSceneFunction* sceneFunction)\n"
     "invokable void shareScenesManager(FootswitchSceneFunction* sceneFunction)\n"
     "invokable void clear()\n"
     "invokable uint actualAssignmentsCount()\n"},
    {&FootswitchActiveData::staticMetaObject, "QObject",
     "property FootswitchFunctionsList* assignments read write notify assignmentsChanged\n"
     "property SwitchTypes::ActivationMethod activationMethod read notify activationMethodChanged\n"
     "property bool active read notify activeChanged\n"
     "signal assignmentsChanged(FootswitchFunctionsList* assignments)\n"
     "signal activationMethodChanged(SwitchTypes::ActivationMethod activationMethod)\n"
     "signal activeChanged(bool active)\n"
     "invokable void toggleActive()\n"},
    {&FootswitchLedData::staticMetaObject, "QObject",
     "property FootswitchColors::Rgb color read notify colorChanged\n"
     "property bool active read write notify activeChanged\n"
     "signal colorChanged(FootswitchColors::Rgb color)\n"
     "signal activeChanged(bool active)\n"
     "invokable FootswitchColors::Rgb getFootswitchLedColor(FootswitchColors::Rgb footswitchActiveColor, "
     "FootswitchColors::Rgb footswitchInactiveColor, bool footswitchActive)\n"},
    {&FootswitchDisplayData::staticMetaObject, "QObject",
     "property FootswitchFunctionsList* assignments read write notify assignmentsChanged\n"
     "property SignalChainUiModel* signalChain read write notify signalChainChanged\n"
     "property LooperManager* looperManager read write notify looperManagerChanged\n"
     "property QString topText read notify topTextChanged\n"
     "property QString bottomText read notify bottomTextChanged\n"
     "property AbstractFrontPanelItem::Formats format read notify formatChanged\n"
     "signal topTextChanged(QString text)\n"
     "signal bottomTextChanged(QString text)\n"
     "signal formatChanged(AbstractFrontPanelItem::Formats format)\n"
     "signal assignmentsChanged(FootswitchFunctionsList* assignments)\n"
     "signal signalChainChanged(SignalChainUiModel* signalChain)\n"
     "signal looperManagerChanged(LooperManager* looperManager)\n"},
    {&EffectFootswitchLedData::staticMetaObject, "FootswitchLedData",
     "property FootswitchFunctionsList* assignments read write notify assignmentsChanged\n"
     "property LooperManager* looperManager read write notify looperManagerChanged\n"
     "signal assignmentsChanged(FootswitchFunctionsList* assignments)\n"
     "signal looperManagerChanged(LooperManager* looperManager)\n"},
    {&SongPresetFootswitchLedData::staticMetaObject, "FootswitchLedData",
     "property SongFootswitchAssignmentModel* assignment read write notify assignmentChanged\n"
     "property FootswitchUiSettings* footswitchSettings read write\n"
     "property PresetSettingsUiModel* presetSettings read write\n"
     "property PresetListNavigator* presetDataProvider read write\n"
     "property PresetListSelector* presetListProvider read write\n"
     "signal assignmentChanged(SongFootswitchAssignmentModel* assignment)\n"
     "invokable FootswitchColors::Rgb ledColor(FootswitchColors::Rgb assignmentActiveColor, "
     "FootswitchColors::Rgb assignmentInactiveColor, bool assignmentActive)\n"},
    {&PresetFootswitchAssignmentsExecutor::staticMetaObject, "QObject",
     "property FootswitchFunctionsList* assignments read write notify assignmentsChanged\n"
     "property SignalChainUiModel* signalChain read write notify signalChainChanged\n"
     "property Translator* translator read write notify translatorChanged\n"
     "property ScenesManager* scenesManager read write notify scenesManagerChanged\n"
     "property LooperManager* looperManager read write notify looperManagerChanged\n"
     "signal assignmentsChanged(FootswitchFunctionsList* assignments)\n"
     "signal signalChainChanged(SignalChainUiModel* signalChain)\n"
     "signal translatorChanged(Translator* translator)\n"
     "signal scenesManagerChanged(ScenesManager* scenesManager)\n"
     "signal looperManagerChanged(LooperManager* looperManager)\n"
     "invokable void onFootswitchStateChanged(bool state)\n"},
    {&FootswitchDisplayUpdater::staticMetaObject, "QObject",
     "signal displayUpdated(int updatedIndex, QString displayString1, QString displayString2, int displayFormat)\n"
     "signal ledUpdated(int updatedIndex, int ledColor, int ledTempoMs)\n"
     "invokable void refreshDisplay()\n"},
    {&PresetFootswitchAssignments::staticMetaObject, "QAbstractListModel",
     "property QVector<QVariant> page1 read constant\n"
     "property QVector<QVariant> page2 read constant\n"
     "property uint pagesCount read constant\n"
     "property uint pageIndex read write notify pageIndexChanged\n"
     "signal assignmentChanged(AssignmentSlot, vlx::FootswitchFunction)\n"
     "signal assignmentsChanged()\n"
     "signal assignmentCleared(AssignmentSlot)\n"
     "signal assignmentsModifiedFromAnotherDevice()\n"
     "signal pageIndexChanged(uint)\n"
     "invokable void swap(FootswitchFunctionsList* source, FootswitchFunctionsList* target)\n"
     "invokable void replace(FootswitchFunctionsList* source, FootswitchFunctionsList* target)\n"
     "invokable QVariant getFunctionsList(uint index)\n"
     "invokable QVariant getFunctionsListForHwFootswitch(uint hwFootswitchIndex)\n"},
};

} // namespace

// One test walks the whole table, so a class gains coverage by getting an entry in kSurfaces and
// needs no test of its own. The goldens pin what QML resolves by name at run time: a renamed
// property, a lost notify signal or a changed invokable signature would still compile in C++ and
// break a binding in a screen.
TEST(FootswitchSurface, EveryClassPublishesItsTable) {
    // The helper returns a text of differences, and an empty text means that the table matches.
    // Comparing that text with "" instead of testing a flag puts the differences into the failure
    // message, and the conversion to std::string makes them print as readable text.
    EXPECT_EQ(surfaceMismatches(kSurfaces).toStdString(), "");
}
