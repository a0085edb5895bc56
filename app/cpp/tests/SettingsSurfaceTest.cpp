// The QML surfaces of the settings pages, the current preset's settings, the tap tempo and the
// credits, against golden texts of what the screens bind to, written by hand.

#include "FakeSettingsServices.h"

#include <vector>

#include <gtest/gtest.h>

#include "MetaObjectSurface.h"
#include "PresetSettings/CreditsProvider.h"
#include "PresetSettings/PresetMidiSettingsUiModel.h"
#include "PresetSettings/PresetSettingsUiModel.h"
#include "PresetSettings/TapTempoUiModel.h"
#include "SettingsPages/GlobalSettingsUiModel.h"

namespace {

// Each entry pairs a class's staticMetaObject with the name of its base class and one text of its
// members. QML finds members by name at run time, so a renamed property can still compile in C++
// and break a screen. A member takes one line ended by \n, in the order properties, signals,
// slots, invokables, enums. Parameter names and enum values are part of the text: an enumerator
// inserted before EqHighCut=2 changes that line. DefaultFootswitchColor, with nothing to list, has
// a lone \n. Where a long line is split over two literals they join into one, so the space before
// the break must stay.
const std::vector<Surface> kSurfaces{
    {&GlobalSettingsUiModel::staticMetaObject, "QObject",
     "property BluetoothSettingsUiModel* bluetoothSettings read constant\n"
     "property UserPreferencesUiModel* userPreferences read constant\n"
     "property GlobalEqUiSettings* globalEqSettings read constant\n"
     "property FootswitchUiSettings* footswitchSettings read constant\n"
     "property TunerSettingsUiModel* tunerSettings read constant\n"
     "property OutputMixerUiSettings* outputMixerSettings read constant\n"
     "property InputOutputUiSettings* ioSettings read constant\n"
     "property WifiSettingsUiModel* wifiSettings read constant\n"},
    {&InputOutputUiSettings::staticMetaObject, "QObject",
     "property bool instrumentInputPad read write notify instrumentInputPadChanged\n"
     "property int lineInputGain read write notify lineInputGainChanged\n"
     "property int micInputGain read write notify micInputGainChanged\n"
     "property bool plus45PhantomPower read write notify plus45PhantomPowerChanged\n"
     "property IOLevel::Level loop3level read write notify loop3levelChanged\n"
     "property IOLevel::Level loop4level read write notify loop4levelChanged\n"
     "property OutputType::Type output1 read write notify output1Changed\n"
     "property OutputType::Type output2 read write notify output2Changed\n"
     "property IOLevel::Level output1Level read write notify output1LevelChanged\n"
     "property IOLevel::Level output2Level read write notify output2LevelChanged\n"
     "property ExpGlobalVolume::Volume expGlobalVolume read write notify expGlobalVolumeChanged\n"
     "property ExpPolarity::Polarity exp1Polarity read write notify exp1PolarityChanged\n"
     "property ExpPolarity::Polarity exp2Polarity read write notify exp2PolarityChanged\n"
     "property ExpToeSwitch::ToeSwitch expToeSwitch read write notify expToeSwitchChanged\n"
     "property ExpPolarity::Polarity ampCtrl1Polarity read write notify ampCtrl1PolarityChanged\n"
     "property ExpPolarity::Polarity ampCtrl2Polarity read write notify ampCtrl2PolarityChanged\n"
     "property bool reampMode read write notify reampModeChanged\n"
     "property SampleRate::Value sampleRate read write notify sampleRateChanged\n"
     "property MidiOut::Value midiOut read write notify midiOutChanged\n"
     "property uint midiReceiveChannel read write notify midiReceiveChannelChanged\n"
     "property MidiOptions::Value sendMidiClock read write notify sendMidiClockChanged\n"
     "property MidiReceiveClock::Value receiveMidiClock read write notify receiveMidiClockChanged\n"
     "property MidiOptions::Value sendMidiPresetChange read write notify sendMidiPresetChangeChanged\n"
     "property MidiOptions::Value receiveMidiPresetChange read write notify receiveMidiPresetChangeChanged\n"
     "property MidiOptions::Value receiveMidiControlChange read write notify receiveMidiControlChangeChanged\n"
     "property MidiChannelsModel* midiChannels read constant\n"
     "signal instrumentInputPadChanged(bool)\n"
     "signal lineInputGainChanged(int)\n"
     "signal micInputGainChanged(int)\n"
     "signal plus45PhantomPowerChanged(bool)\n"
     "signal loop3levelChanged(IOLevel::Level)\n"
     "signal loop4levelChanged(IOLevel::Level)\n"
     "signal output1Changed(OutputType::Type)\n"
     "signal output2Changed(OutputType::Type)\n"
     "signal output1LevelChanged(IOLevel::Level)\n"
     "signal output2LevelChanged(IOLevel::Level)\n"
     "signal expGlobalVolumeChanged(ExpGlobalVolume::Volume)\n"
     "signal exp1PolarityChanged(ExpPolarity::Polarity)\n"
     "signal exp2PolarityChanged(ExpPolarity::Polarity)\n"
     "signal expToeSwitchChanged(ExpToeSwitch::ToeSwitch)\n"
     "signal ampCtrl1PolarityChanged(ExpPolarity::Polarity)\n"
     "signal ampCtrl2PolarityChanged(ExpPolarity::Polarity)\n"
     "signal reampModeChanged(bool)\n"
     "signal sampleRateChanged(SampleRate::Value)\n"
     "signal midiOutChanged(MidiOut::Value)\n"
     "signal midiReceiveChannelChanged(uint)\n"
     "signal sendMidiClockChanged(MidiOptions::Value)\n"
     "signal receiveMidiClockChanged(MidiReceiveClock::Value)\n"
     "signal sendMidiPresetChangeChanged(MidiOptions::Value)\n"
     "signal receiveMidiPresetChangeChanged(MidiOptions::Value)\n"
     "signal receiveMidiControlChangeChanged(MidiOptions::Value)\n"
     "enum PortsQML: Inputs=0, Outputs=1, ExpCtrl=2, USB=3, MIDI=4\n"},
    {&MidiChannelsModel::staticMetaObject, "QAbstractListModel",
     "property QStringList names read write notify channelsUpdated\n"
     "property QList<int> numbers read constant\n"
     "signal channelsUpdated()\n"
     "invokable void renameChannel(int channelNumber, QString channelName)\n"
     "invokable QString getChannelName(int channelNumber)\n"
     "invokable QList<int> getChannelNumbers()\n"
     "enum ChannelRole: NameRole=0, NumberRole=257\n"},
    {&FootswitchUiSettings::staticMetaObject, "QObject",
     "property PresetModeLayout::Layout presetModeLayout read write notify presetModeLayoutChanged\n"
     "property SongsModeLayout::Layout songsModeLayout read write notify songsModeLayoutChanged\n"
     "property SongsLabelDisplay::Display songsLabelDisplay read write notify songsLabelDisplayChanged\n"
     "property EffectsModeLayout::Layout effectsModeLayout read write notify effectsModeLayoutChanged\n"
     "property ModeLayout::Layout modeLayout read write notify modeLayoutChanged\n"
     "property TapLed::Value tapLed read write notify tapLedChanged\n"
     "property TapTempoMode::Mode tapTempoMode read write notify tapTempoModeChanged\n"
     "property FootswitchColors::Rgb defaultActiveColor read write notify defaultActiveColorChanged\n"
     "property FootswitchColors::Rgb defaultInactiveColor read write notify defaultInactiveColorChanged\n"
     "property FootswitchColors::Rgb defaultPresetColor read write notify defaultPresetColorChanged\n"
     "property FootswitchColors::Rgb defaultPresetColorInactive read write notify "
     "defaultPresetColorInactiveChanged\n"
     "property SceneChangeBehavior::Behavior sceneChangeBehavior read write notify sceneChangeBehaviorChanged\n"
     "property bool closeTunerOnPresetLoad read write notify closeTunerOnPresetLoadChanged\n"
     "signal presetModeLayoutChanged(PresetModeLayout::Layout)\n"
     "signal songsModeLayoutChanged(SongsModeLayout::Layout)\n"
     "signal songsLabelDisplayChanged(SongsLabelDisplay::Display)\n"
     "signal effectsModeLayoutChanged(EffectsModeLayout::Layout)\n"
     "signal modeLayoutChanged(ModeLayout::Layout)\n"
     "signal tapLedChanged(TapLed::Value)\n"
     "signal tapTempoModeChanged(TapTempoMode::Mode)\n"
     "signal defaultActiveColorChanged(FootswitchColors::Rgb)\n"
     "signal defaultInactiveColorChanged(FootswitchColors::Rgb)\n"
     "signal defaultPresetColorChanged(FootswitchColors::Rgb)\n"
     "signal defaultPresetColorInactiveChanged(FootswitchColors::Rgb)\n"
     "signal sceneChangeBehaviorChanged(SceneChangeBehavior::Behavior)\n"
     "signal closeTunerOnPresetLoadChanged(bool)\n"},
    {&DefaultFootswitchColor::staticMetaObject, "QObject", "\n"},
    {&TunerSettingsUiModel::staticMetaObject, "QObject",
     "property bool active read write notify activeChanged\n"
     "property bool muted read write notify mutedChanged\n"
     "property bool instrumentInputActive read write notify instrumentInputActiveChanged\n"
     "property bool micLineInputActive read write notify micLineInputActiveChanged\n"
     "property int referenceFrequency read write notify referenceFrequencyChanged\n"
     "property float cents read write notify centsChanged\n"
     "property MusicalNote::Note note read write notify noteChanged\n"
     "signal activeChanged(bool)\n"
     "signal updateTunerDisplay(bool)\n"
     "signal mutedChanged(bool)\n"
     "signal instrumentInputActiveChanged(bool)\n"
     "signal micLineInputActiveChanged(bool)\n"
     "signal referenceFrequencyChanged(int)\n"
     "signal centsChanged(float)\n"
     "signal noteChanged(MusicalNote::Note)\n"},
    {&UserPreferencesUiModel::staticMetaObject, "QObject",
     "property bool enableSwipeToLoadPreset read write notify enableSwipeToLoadPresetChanged\n"
     "property bool retainGlobalEQ read write notify retainGlobalEQChanged\n"
     "property bool brightnessAuto read write notify brightnessAutoChanged\n"
     "property int brightnessLevel read write notify brightnessLevelChanged\n"
     "property LooperPosition::Position looperPosition read write notify looperPositionChanged\n"
     "property bool wrapAroundSignalPath read write notify wrapAroundSignalPathChanged\n"
     "property bool seamlessDelay read write notify seamlessDelayChanged\n"
     "property TunerDisplay::Display tunerDisplay read write notify tunerDisplayChanged\n"
     "signal enableSwipeToLoadPresetChanged(bool)\n"
     "signal wrapAroundSignalPathChanged(bool)\n"
     "signal retainGlobalEQChanged(bool)\n"
     "signal brightnessAutoChanged(bool)\n"
     "signal brightnessLevelChanged(int)\n"
     "signal looperPositionChanged(LooperPosition::Position)\n"
     "signal seamlessDelayChanged(bool)\n"
     "signal tunerDisplayChanged(TunerDisplay::Display)\n"},
    {&BluetoothSettingsUiModel::staticMetaObject, "QObject",
     "property bool enabled read write notify enabledChanged\n"
     "property QString deviceName read write notify deviceNameChanged\n"
     "signal enabledChanged(bool)\n"
     "signal deviceNameChanged(QString)\n"
     "signal pairingRequested(QString)\n"
     "invokable void unpairDevices()\n"
     "invokable void acceptPairRequest()\n"
     "invokable void rejectPairRequest()\n"},
    {&WifiSettingsUiModel::staticMetaObject, "QObject",
     "property bool isOn read write notify isOnChanged\n"
     "property bool isScanning read notify isScanningChanged\n"
     "property bool isConnecting read notify isConnectingChanged\n"
     "property QString ipAddress read notify ipAddressChanged\n"
     "property QString macAddress read notify macAddressChanged\n"
     "property WifiNetworksListModel* networksListModel read notify networksListModelChanged\n"
     "signal isOnChanged(bool)\n"
     "signal isScanningChanged(bool)\n"
     "signal isConnectingChanged(bool)\n"
     "signal ipAddressChanged(QString)\n"
     "signal macAddressChanged(QString)\n"
     "signal networksListModelChanged()\n"
     "signal turnOn()\n"
     "signal turnOff()\n"
     "signal requestNetworkList()\n"
     "signal requestStatus()\n"
     "signal scanNetworks()\n"
     "signal connectToNetwork(std::string ssid, vlx::WifiSecurity security, bool isHidden, std::string passphrase)\n"
     "signal disconnectFromNetwork(std::string ssid, vlx::WifiSecurity security)\n"
     "signal forgetNetwork(std::string ssid, vlx::WifiSecurity security)\n"
     "signal discardCurrentError()\n"
     "slot statusChanged(vlx::WifiStatus status)\n"
     "slot networkForgotten(std::string ssid, vlx::WifiSecurity security)\n"
     "slot networkListReceived(vlx::WifiNetworkList list)\n"
     "slot connectionError()\n"
     "invokable void rescan()\n"
     "invokable void connect(QString ssid, vlx::WifiSecurity security)\n"
     "invokable void connectToHidden(QString ssid, vlx::WifiSecurity security)\n"
     "invokable void connectWithPassword(QString ssid, vlx::WifiSecurity security, QString password)\n"
     "invokable void connectToHiddenWithPassword(QString ssid, vlx::WifiSecurity security, QString password)\n"
     "invokable void forget(QString ssid, vlx::WifiSecurity security)\n"},
    // Output mixer and global EQ.
    {&OutputMixerUiSettings::staticMetaObject, "QObject",
     "property OutputList* model read constant\n"
     "property float masterVolumeLevel read write notify masterVolumeLevelChanged\n"
     "signal channelFaderLevelChanged(vlx::MixerOutputID id, float value)\n"
     "signal channelMuteStateChanged(vlx::MixerOutputID id, bool value)\n"
     "signal channelSoloStateChanged(vlx::MixerOutputID id, bool value)\n"
     "signal channelLinkToMasterChanged(vlx::MixerOutputID id, bool value)\n"
     "signal channelSrcStateChanged(vlx::MixerOutputID id, vlx::StereoOutputChannelSource src, bool value)\n"
     "signal masterVolumeLevelChanged(float)\n"
     "signal channelPreEnabledChanged(vlx::MixerOutputID id, bool value)\n"
     "invokable void startRequestingMixerChannelsData()\n"
     "invokable void stopRequestingMixerChannelsData()\n"
     "invokable void requestMixerChannelsDataOnce()\n"
     "invokable void setMasterVolumeLevelWithAcceleration(float angle)\n"
     "invokable AbstractFrontPanelItem::Identifier getFtswForIndex(uint index)\n"},
    {&OutputList::staticMetaObject, "QAbstractListModel",
     "signal outputChannelChanged(vlx::MixerOutputID id, Roles role, QVariant value)\n"},
    {&OutputChannelMeter::staticMetaObject, "QObject",
     "property float value read notify valueChanged\n"
     "property bool clip read notify clipChanged\n"
     "signal valueChanged(float)\n"
     "signal clipChanged(bool)\n"},
    {&GlobalEqUiSettings::staticMetaObject, "QObject",
     "property GlobalEqBandsList* bands read constant\n"
     "property GlobalEqUserSlots* userSlots read constant\n"
     "property EqPresetType presetType read write notify presetTypeChanged\n"
     "property bool output1 read write notify output1Changed\n"
     "property bool output2 read write notify output2Changed\n"
     "property QString userEq1Name read notify userEqNamesChanged\n"
     "property QString userEq2Name read notify userEqNamesChanged\n"
     "property QString userEq3Name read notify userEqNamesChanged\n"
     "property QString userEq4Name read notify userEqNamesChanged\n"
     "signal presetTypeChanged(EqPresetType presetType)\n"
     "signal output1Changed(bool output1)\n"
     "signal output2Changed(bool output2)\n"
     "signal userEqNamesChanged()\n"
     "invokable void setUserEqName(int slot, QString name)\n"
     "enum EqPresetType: EqCustom=0, EqFlat=1, EqHighCut=2, EqLowCut=3\n"},
    {&GlobalEqBandsList::staticMetaObject, "QAbstractListModel",
     "signal levelChanged(Bands band, float level)\n"
     "invokable QVariantList getSubset(uint startIndex, uint endIndex)\n"
     "invokable AbstractFrontPanelItem::Identifier getFtswForIndex(uint index)\n"
     "invokable void setBandLevel(QString bandName, float level)\n"},
    {&GlobalEqUserSlots::staticMetaObject, "QObject",
     "property bool user1 read write notify user1StateChanged\n"
     "property bool user2 read write notify user2StateChanged\n"
     "property bool user3 read write notify user3StateChanged\n"
     "property bool user4 read write notify user4StateChanged\n"
     "signal user1StateChanged(bool isActive)\n"
     "signal user2StateChanged(bool isActive)\n"
     "signal user3StateChanged(bool isActive)\n"
     "signal user4StateChanged(bool isActive)\n"
     "invokable void saveToSlot(int slotIndex)\n"
     "invokable void reset()\n"},
    {&GlobalEqPreset::staticMetaObject, "QObject",
     "property QVariantMap values read write notify valuesChanged\n"
     "signal valuesChanged(QVariantMap values)\n"},
    // The current preset, tap tempo and credits.
    {&PresetSettingsUiModel::staticMetaObject, "QObject",
     "property float presetLevel read write notify presetLevelChanged\n"
     "property bool presetSpillover read write notify presetSpilloverChanged\n"
     "property bool ampControl1 read write notify ampControl1Changed\n"
     "property bool ampControl2 read write notify ampControl2Changed\n"
     "property InputImpedance::Value inputImpedance read write notify inputImpedanceChanged\n"
     "property FootswitchColors::Rgb presetFootswitchActiveColor read write notify "
     "presetFootswitchColorActiveChanged\n"
     "property FootswitchColors::Rgb presetFootswitchInactiveColor read write notify "
     "presetFootswitchColorInactiveChanged\n"
     "signal presetLevelChanged(float)\n"
     "signal presetSpilloverChanged(bool)\n"
     "signal ampControl1Changed(bool)\n"
     "signal ampControl2Changed(bool)\n"
     "signal inputImpedanceChanged(InputImpedance::Value)\n"
     "signal presetFootswitchColorActiveChanged(FootswitchColors::Rgb)\n"
     "signal presetFootswitchColorInactiveChanged(FootswitchColors::Rgb)\n"
     "signal presetFootswitchColorsChanged()\n"},
    {&PresetMidiSettingsUiModel::staticMetaObject, "QAbstractListModel",
     "property int size read notify sizeChanged\n"
     "property int capacity read constant\n"
     "signal sizeChanged(int size)\n"
     "invokable void addAssignment(int channel)\n"
     "invokable void changeMidiChannel(int channel)\n"
     "invokable void changeMidiPCNumber(int number)\n"
     "invokable void changeMidiCCNumber(int number)\n"
     "invokable void changeMidiCCValue(int value)\n"
     "invokable void removeCurrentAssignment()\n"
     "invokable void select(int index)\n"},
    {&TapTempoUiModel::staticMetaObject, "QObject",
     "property float tapTempoBpm read write notify tapTempoBpmChanged\n"
     "signal tapTempoBpmChanged(float)\n"
     "invokable void tempoButtonTap()\n"},
    {&CreditsProvider::staticMetaObject, "QObject", "property QString credits read constant\n"},
};

} // namespace

// The entries hold meta-objects, not instances: a staticMetaObject is static data generated by
// moc, so the table needs no service or device behind it. The table is also the only list of
// classes here, so a new settings class is not covered until it gets an entry. When a member
// changes on purpose, its entry has to change together with the class and the QML that binds to
// it. A notify signal appears twice: renaming tapTempoBpmChanged touches both the property line
// and the signal line of TapTempoUiModel.
TEST(SettingsSurface, EveryClassPublishesItsTable) {
    // An empty text is the pass. Anything surfaceMismatches reports becomes the left side of the
    // comparison and so appears in the failure message. The conversion to std::string serves that,
    // since googletest prints a std::string as readable characters and compares it with the
    // literal by content. One assertion stands for the whole table, so the test's name alone does
    // not tell which class is off; the printed text has to be read for that.
    EXPECT_EQ(surfaceMismatches(kSurfaces).toStdString(), "");
}

// Covers what a surface text cannot show. The first entry of kSurfaces lists the eight pages as
// read constant, which tells QML that the value never changes and that the first pointer it reads
// can be kept. moc records that promise but does not check it. This test holds the model to it by
// reading each page twice through the property system: the page exists, the second read gives the
// same object, and the page has no QObject parent.
TEST(SettingsSurface, TheGlobalModelHandsOutItsOwnPagesForGood) {
    // Declared before the model, which is given its address. Locals are destroyed in reverse
    // order, so the fake outlives the model and the pages inside it. The same rule holds for class
    // members, so keep this order if the two ever move into a fixture.
    FakeSettingsServices fake;
    // Nothing is played through the fake after this line, so the pages have to be there as soon as
    // the constructor returns, not only after a first report from a service. The model stays alive
    // until the end of the test body, which keeps the page pointers taken in the loop valid while
    // they are compared.
    GlobalSettingsUiModel settings(&fake);
    // These names must match the property names in the first entry of kSurfaces letter for letter,
    // because they are looked up as strings at run time and the compiler cannot check them. The
    // list is separate from that table: a ninth page given its line in kSurfaces would satisfy the
    // first test and still go unchecked here, so it has to be added in both places. The elements
    // are const char* because that is what QObject::property takes, and string literals live as
    // long as the program, so storing bare pointers is enough.
    const std::vector<const char*> pages = {"bluetoothSettings",  "userPreferences", "globalEqSettings",
                                            "footswitchSettings", "tunerSettings",   "outputMixerSettings",
                                            "ioSettings",         "wifiSettings"};
    // All pages are checked against the same model, in list order. One loop serves them all
    // because every page is a QObject and no check needs its concrete type. Each check streams the
    // name, since a failed pointer comparison would otherwise print only addresses and not say
    // which page it concerns.
    for (const char* name : pages) {
        // Reads by name through the meta-object, the way a QML binding reaches the page, and not
        // through a C++ getter. The QVariant holds the page's own pointer type,
        // BluetoothSettingsUiModel* for the first name, and value<QObject*>() can convert it
        // because Qt knows that the type derives from QObject. For a name the model does not have,
        // property() returns an invalid QVariant, and value<QObject*>() turns that into a null
        // pointer. A misspelt or renamed property therefore ends in the null check below.
        auto* page = settings.property(name).value<QObject*>();
        // ASSERT and not EXPECT, because page->parent() further down would dereference the null
        // pointer. A failure returns from the test body at once, so the pages after it in the list
        // are not checked in that run: with userPreferences missing, only bluetoothSettings has
        // been through all the checks. The two EXPECT checks that follow let the loop go on to the
        // next page.
        ASSERT_NE(page, nullptr) << name;
        // A second read, compared by address with the first. A getter that built its page on
        // demand would hand out a different object here, and screens bound to the first one would
        // no longer follow the model. A constant property has no notify signal to make QML read it
        // again, so nothing would correct such a split later.
        EXPECT_EQ(settings.property(name).value<QObject*>(), page) << name;
        // A QObject parent destroys its children with delete, which must not be applied to an
        // object that is a data member of another. Having no parent matters to QML as well: the
        // engine may take ownership of a parentless QObject returned by a Q_INVOKABLE and
        // garbage-collect it, but it does not do so for one read from a property. The pages
        // therefore have to stay properties, or have their ownership set with
        // QQmlEngine::setObjectOwnership if a method ever returns them.
        EXPECT_EQ(page->parent(), nullptr) << name; // owned by value: nothing else may delete it
    }
}
