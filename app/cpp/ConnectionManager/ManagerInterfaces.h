/*
 * Declares abstract classes, one for each area of the device, whose methods fall into two groups:
 * requests that return nothing, and subscribe methods through which the outcome comes back later.
 * A request and its answer are tied together only by the values in the callback. Qt doesn't replay
 * a signal to a connection made after it was emitted, so a model should subscribe before it sends
 * a request whose answer it needs. A few getters answer directly instead. Custom types in the
 * callbacks travel through queued connections, so registerConnectionMetaTypes has to run before
 * the first subscription.
 */
#pragma once

// The manager interfaces through which the user-interface models reach the device. The
// connection manager implements every one; the composition root hands each model only the
// interfaces it needs.
//
// Common contract. Every operation is called on the GUI thread: the SDK's request queue has a
// single producer, and that producer is the GUI thread. A request made while no device is
// connected is dropped without a log line, a signal or a message; while one is connected it
// converts its arguments (QString to UTF-8, a NodeId to the SDK's group number and node name)
// and queues one SDK request, which returns at once. A subscription connects `callback` to the
// connection manager's signal of the same name with `receiver` as context, queued: the callback
// runs later on the receiver's thread with copies of the arguments, and the connection lasts
// until the receiver or the connection manager is destroyed or the handle is disconnected,
// across any number of connects and disconnects.
//
// Interfaces declare a virtual destructor only where their contract has one; the others
// are never deleted through, and some make sure of it with a protected, non-virtual destructor (a
// class that implements one may still declare a virtual destructor of its own).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Core/ConnectionTypes.h"
#include "Core/Selection.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtPlugin>

// The node-library categories of the device's product profile: each category's model ids in
// the order the device sent them.
using NodeCategoryTable = std::map<CategoryId, std::vector<std::string>>;

// A model's display name and its upper-case name on the device.
using NodeDisplayNames = std::pair<std::string, std::string>;

// The signal-chain model's request to preview a model in a place of the chain; defined with
// the node operations.
struct NodeAuditionData;

// Edits the chain of nodes and their parameters. Of all its changes, only parameter updates can be
// subscribed to here; a model that has to follow added, moved or removed nodes needs another
// source for them.
class ISignalChainManager {
public:
    // The struct is only forward-declared in this header. That is enough to pass a reference, but
    // a caller that fills one in, and the class that implements this, must include its full
    // definition.
    virtual void auditionNode(const NodeAuditionData& audition) = 0;
    // Takes no argument, and neither does commitNodeAudition, so both can only refer to the
    // audition in progress. A caller therefore settles one preview by cancel or commit rather than
    // keeping several open and choosing between them.
    virtual void cancelNodeAudition() = 0;
    virtual void commitNodeAudition() = 0;
    virtual void removeNode(const NodeId& node) = 0;
    // The first argument names the place in the chain and the second the model to put there; the
    // node that held the place is not passed separately.
    virtual void replaceNode(const NodeId& place, const std::string& modelId) = 0;
    // Both ends of the move are given as NodeId, so swapping them compiles and asks for a
    // different move. The QVariant is taken by value and can be empty, and its type is not checked
    // by the compiler.
    virtual void moveNode(const NodeId& node, const NodeId& newPosition, QVariant extra) = 0;
    // Takes the parameter's value as a variant, so one signature covers every value type; the
    // changeParameterWire overloads pick the type at compile time instead.
    virtual void changeParameter(const NodeId& node, const vlx::ParameterId& parameterId,
                                 vlx::DisplayDataVariant value) = 0;
    // The wire form takes the group and the node apart, with the SDK's own vlx::NodeId, where
    // changeParameter takes the one global NodeId. std::monostate is the empty alternative of a
    // std::variant: this overload exists for a parameter value that holds nothing, so that code
    // visiting a variant has an overload for that case too.
    virtual void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                     const vlx::ParameterId& parameterId, std::monostate value) = 0;
    // Pass a real std::string here. A string literal is a pointer, and C++ prefers the built-in
    // conversion from pointer to bool over the one that constructs a std::string, so a call with
    // "abc" would pick the bool overload and send true.
    virtual void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                     const vlx::ParameterId& parameterId, const std::string& value) = 0;
    // The literal must be a float: 0.5f selects this overload, while a plain 0.5 is a double,
    // which converts equally well to float, int and bool, and the call doesn't compile as
    // ambiguous.
    virtual void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                     const vlx::ParameterId& parameterId, float value) = 0;
    // An unsigned int is ambiguous among the float, int and bool overloads, so an index or slot
    // number has to be cast to int first.
    virtual void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                     const vlx::ParameterId& parameterId, int value) = 0;
    virtual void changeParameterWire(const std::string& groupId, const vlx::NodeId& nodeId,
                                     const vlx::ParameterId& parameterId, bool value) = 0;
    // The callback receives the node as the global NodeId, the form that changeParameter takes, so
    // a model can compare it with the ids it already holds. The value comes as a variant, and the
    // receiver must test which alternative it holds before reading it.
    virtual QMetaObject::Connection subscribeParameterUpdateReceived(
        QObject* receiver, std::function<void(NodeId, vlx::ParameterId, vlx::DisplayDataVariant, bool)> callback) = 0;
    virtual void unusedParameterChange(const NodeId& node, const vlx::ParameterId& parameterId,
                                       const std::string& unused, vlx::DisplayDataVariant value) = 0;
    virtual void unusedRequest() = 0;
    virtual std::vector<std::string> unusedListQuery() = 0;

protected:
    // Being protected, it turns a delete through an ISignalChainManager pointer into a compile
    // error. Being non-virtual, it would not run the implementing class's destructor, so making it
    // public would remove the only guard.
    ~ISignalChainManager() = default; // never deleted through this interface
};

// Answers questions about models by return value, with no subscription and no request to wait for.
// The answers come from the table the provider holds, so they can only be as current as the last
// profile it received.
class INodeInfoProvider {
public:
    virtual ~INodeInfoProvider() = default;
    // Returns a reference, not a copy: it is bound to the provider's own table and must not
    // outlive the provider. A caller that needs a fixed picture, or that iterates while the table
    // might be refilled, should copy it.
    virtual const NodeCategoryTable& getNodeCategories() const = 0;
    // The reverse question to the table: a table with category A holding m1 and m2 and category B
    // holding m3 should give B for m3. The signature has no error channel, so a caller can't learn
    // from the type alone that an id was unknown.
    virtual CategoryId getNodeCategory(const std::string& modelId) const = 0;
    // In the returned pair, first is the display name and second the upper-case device name. Both
    // are std::string, so the compiler doesn't notice when they are mixed up.
    virtual NodeDisplayNames getNodeInfo(const std::string& modelId) const = 0;
};

// Each setter has a subscription for the same setting. The setter returns nothing, so a model that
// shows the value should take it from the callback, which also covers a request dropped for want
// of a device.
class IUserPreferencesManager {
public:
    virtual ~IUserPreferencesManager() = default;
    virtual void setSwipeToLoadPreset(bool value) = 0;
    // Its counterpart is subscribeWrapAroundSignalPathChanged; the two names differ in their last
    // word, Chain against Path.
    virtual void setWrapAroundSignalChain(bool value) = 0;
    virtual void setRetainGlobalEq(bool value) = 0;
    // Automatic mode and the level are two settings with their own callbacks. A model that shows
    // both has to keep both and can't infer one from the other.
    virtual void setDisplayBrightnessAuto(bool value) = 0;
    virtual void setDisplayBrightnessLevel(float value) = 0;
    // Uses the global-settings enumeration. ILooperManager::setPosition takes
    // vlx::BVSLooperPosition instead, and the two types have separate callbacks.
    virtual void setLooperPosition(vlx::GlobalSettings::LooperPosition looperPosition) = 0;
    virtual void setSeamlessDelay(bool value) = 0;
    virtual void setTunerDisplay(vlx::GlobalSettings::TunerDisplay tunerDisplay) = 0;
    virtual QMetaObject::Connection subscribeSwipeToLoadPresetChanged(QObject* receiver,
                                                                      std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeWrapAroundSignalPathChanged(QObject* receiver,
                                                                         std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeRetainGlobalEQChanged(QObject* receiver,
                                                                   std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDisplayBrightnessAutoChanged(QObject* receiver,
                                                                          std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDisplayBrightnessLevelChanged(QObject* receiver,
                                                                           std::function<void(float)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeLooperPositionChanged(QObject* receiver,
                                   std::function<void(vlx::GlobalSettings::LooperPosition)> callback) = 0;
    virtual QMetaObject::Connection subscribeSeamlessDelayChanged(QObject* receiver,
                                                                  std::function<void(bool)> callback) = 0;
    // Reports the display style as an enumeration.
    // ITunerSettingsManager::subscribeUpdateTunerDisplay has a similar name but carries a bool, so
    // the two are not interchangeable.
    virtual QMetaObject::Connection
    subscribeTunerDisplayChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::TunerDisplay)> callback) = 0;
};

// Covers the global footswitch and display defaults, as opposed to the colours of a single preset,
// which IPresetSettingsManager sets with vlx::RgbColor. It has no virtual destructor, so it must
// not be used to delete its object.
class IFootswitchSettingsManager {
public:
    virtual void
    setPresetFootswitchModeLayout(vlx::GlobalSettings::PresetFootswitchModeLayout presetFootswitchModeLayout) = 0;
    // The setters spell out FootswitchModeLayout while their subscriptions shorten it: this one is
    // answered by subscribeSongsModeLayoutChanged, and the preset and effects layouts follow the
    // same pattern.
    virtual void setSongsFootswitchModeLayoutAuto(
        vlx::GlobalSettings::SongsFootswitchModeLayoutAuto songsFootswitchModeLayoutAuto) = 0;
    virtual void setSongsLabelDisplay(vlx::GlobalSettings::SongsLabelDisplay songsLabelDisplay) = 0;
    virtual void
    setEffectsFootswitchModeLayout(vlx::GlobalSettings::EffectsFootswitchModeLayout effectsFootswitchModeLayout) = 0;
    virtual void setTapLed(vlx::GlobalSettings::TapLed tapLed) = 0;
    virtual void setTapTempoMode(vlx::GlobalSettings::TapTempoMode tapTempoMode) = 0;
    // The four default-colour setters take the same type, DefaultFootswitchColorActive, for
    // inactive colours too. The compiler can't tell a call to the wrong setter from the right one;
    // only the method name says which colour is meant.
    virtual void
    setDefaultFootswitchColorActive(vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) = 0;
    virtual void setDefaultFootswitchColorInactive(
        vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) = 0;
    virtual void
    setDefaultPresetFootswitchColor(vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) = 0;
    virtual void setDefaultPresetFootswitchColorInactive(
        vlx::GlobalSettings::DefaultFootswitchColorActive defaultFootswitchColorActive) = 0;
    virtual void setSceneChangeBehavior(vlx::GlobalSettings::SceneChangeBehavior sceneChangeBehavior) = 0;
    virtual void setCloseTunerOnPresetLoad(bool value) = 0;
    virtual QMetaObject::Connection
    subscribePresetModeLayoutChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::PresetFootswitchModeLayout)> callback) = 0;
    virtual QMetaObject::Connection subscribeSongsModeLayoutChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSongsLabelDisplayChanged(QObject* receiver,
                                      std::function<void(vlx::GlobalSettings::SongsLabelDisplay)> callback) = 0;
    virtual QMetaObject::Connection subscribeEffectsModeLayoutChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::EffectsFootswitchModeLayout)> callback) = 0;
    // Has no setter in this interface: the general mode layout can be observed here but not
    // changed, unlike the preset, songs and effects layouts.
    virtual QMetaObject::Connection
    subscribeModeLayoutChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::ModeLayout)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeTapLedChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::TapLed)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeTapTempoModeChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::TapTempoMode)> callback) = 0;
    virtual QMetaObject::Connection subscribeDefaultFootswitchColorActiveChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) = 0;
    // Carries the same type as the callback for the active colour, so a handler written for one
    // also connects to the other without a compile error; each of the four colours needs its own
    // subscription.
    virtual QMetaObject::Connection subscribeDefaultFootswitchColorInactiveChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) = 0;
    virtual QMetaObject::Connection subscribeDefaultPresetFootswitchColorChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) = 0;
    virtual QMetaObject::Connection subscribeDefaultPresetFootswitchColorInactiveChanged(
        QObject* receiver, std::function<void(vlx::GlobalSettings::DefaultFootswitchColorActive)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSceneChangeBehaviorChanged(QObject* receiver,
                                        std::function<void(vlx::GlobalSettings::SceneChangeBehavior)> callback) = 0;
    virtual QMetaObject::Connection subscribeCloseTunerOnPresetLoadChanged(QObject* receiver,
                                                                           std::function<void(bool)> callback) = 0;
};

// Holds the input, output, expression, amp-control, sample-rate and MIDI settings. Many have an
// enumeration of their own, so passing, for example, an Outputs2 value where Outputs1 is expected
// is a matter the signatures can check if those are distinct types.
class IOSettingsManager {
public:
    virtual void setInstrumentInputPadActive(bool value) = 0;
    // The two gains are whole numbers, while volumes and levels elsewhere in these interfaces are
    // floats. Passing a float converts it silently and drops the fraction: 2.9f arrives as 2.
    virtual void setLineInputGain(int value) = 0;
    virtual void setMicInputGain(int value) = 0;
    virtual void setPlus45PhantomPower(bool value) = 0;
    virtual void setLoop3Level(vlx::GlobalSettings::Loop3Level loop3Level) = 0;
    virtual void setLoop4Level(vlx::GlobalSettings::Loop4Level loop4Level) = 0;
    // Reported back by subscribeOutput1Changed, without the s. subscribeOutput1StateChanged in
    // IOutputAssignManager is another signal, with a bool and an output type.
    virtual void setOutputs1(vlx::GlobalSettings::Outputs1 outputs1) = 0;
    virtual void setOutputs2(vlx::GlobalSettings::Outputs2 outputs2) = 0;
    virtual void setOutputs1Level(vlx::GlobalSettings::Outputs1Level outputs1Level) = 0;
    virtual void setOutputs2Level(vlx::GlobalSettings::Outputs2Level outputs2Level) = 0;
    virtual void setExpressionGlobalVolume(vlx::GlobalSettings::ExpressionGlobalVolume expressionGlobalVolume) = 0;
    virtual void setExpression1Polarity(vlx::GlobalSettings::Expression1Polarity expression1Polarity) = 0;
    virtual void setExpression2Polarity(vlx::GlobalSettings::Expression2Polarity expression2Polarity) = 0;
    // For the expression settings the callbacks shorten the name to Exp, so this setter belongs
    // with subscribeExpToeSwitchChanged.
    virtual void setExpressionToeSwitch(vlx::GlobalSettings::ExpressionToeSwitch expressionToeSwitch) = 0;
    virtual void setAmpControl1Polarity(vlx::GlobalSettings::AmpControl1Polarity ampControl1Polarity) = 0;
    virtual void setAmpControl2Polarity(vlx::GlobalSettings::AmpControl2Polarity ampControl2Polarity) = 0;
    virtual void setReampModeActive(bool value) = 0;
    virtual void setSampleRate(vlx::GlobalSettings::SampleRate sampleRate) = 0;
    virtual void setMidiOutThruMerge(vlx::GlobalSettings::MidiOutThruMerge midiOutThruMerge) = 0;
    virtual void setMidiReceiveChannel(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel) = 0;
    // Sending and receiving the clock don't share a type: sending uses MidiOptions, receiving uses
    // MidiReceiveClock. The setter says Send where its callback,
    // subscribeMidiTransmitClockChanged, says Transmit.
    virtual void setMidiSendClock(vlx::GlobalSettings::MidiOptions midiOptions) = 0;
    virtual void setMidiReceiveClock(vlx::GlobalSettings::MidiReceiveClock midiReceiveClock) = 0;
    // Answered by subscribeMidiTransmitPCsChanged. Together with the send-clock and the two
    // receive settings below, it takes MidiOptions, so the method name alone tells the four apart.
    virtual void setMidiSendPresetControlChange(vlx::GlobalSettings::MidiOptions midiOptions) = 0;
    virtual void setMidiReceivePresetChange(vlx::GlobalSettings::MidiOptions midiOptions) = 0;
    virtual void setMidiReceiveControlChange(vlx::GlobalSettings::MidiOptions midiOptions) = 0;
    // The channel goes out as a MidiReceiveChannel value but comes back from
    // subscribeMidiChannelNameChanged as an unsigned int. A model that matches the two has to
    // convert on purpose, and must not assume that enumeration values and channel numbers
    // coincide.
    virtual void setMidiChannelName(vlx::GlobalSettings::MidiReceiveChannel midiReceiveChannel,
                                    const std::string& value2) = 0;
    virtual QMetaObject::Connection subscribeInstrumentInputPadChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeLineInputGainChanged(QObject* receiver,
                                                                  std::function<void(int)> callback) = 0;
    virtual QMetaObject::Connection subscribeMicInputGainChanged(QObject* receiver,
                                                                 std::function<void(int)> callback) = 0;
    virtual QMetaObject::Connection subscribePlus45PhantomPowerChanged(QObject* receiver,
                                                                       std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeLoop3LevelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Loop3Level)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeLoop4LevelChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::Loop4Level)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeOutput1Changed(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs1)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeOutput2Changed(QObject* receiver, std::function<void(vlx::GlobalSettings::Outputs2)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeOutput1LevelChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Outputs1Level)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeOutput2LevelChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Outputs2Level)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeExpGlobalVolumeChanged(QObject* receiver,
                                    std::function<void(vlx::GlobalSettings::ExpressionGlobalVolume)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeExp1PolarityChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Expression1Polarity)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeExp2PolarityChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::Expression2Polarity)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeExpToeSwitchChanged(QObject* receiver,
                                 std::function<void(vlx::GlobalSettings::ExpressionToeSwitch)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeAmpCtrl1PolarityChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::AmpControl1Polarity)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeAmpCtrl2PolarityChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::AmpControl2Polarity)> callback) = 0;
    virtual QMetaObject::Connection subscribeReampModeActiveChanged(QObject* receiver,
                                                                    std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSampleRateChanged(QObject* receiver, std::function<void(vlx::GlobalSettings::SampleRate)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiOutThruMergeChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::MidiOutThruMerge)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiReceiveChannelChanged(QObject* receiver,
                                       std::function<void(vlx::GlobalSettings::MidiReceiveChannel)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiTransmitClockChanged(QObject* receiver,
                                      std::function<void(vlx::GlobalSettings::MidiOptions)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiReceiveClockChanged(QObject* receiver,
                                     std::function<void(vlx::GlobalSettings::MidiReceiveClock)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiTransmitPCsChanged(QObject* receiver,
                                    std::function<void(vlx::GlobalSettings::MidiOptions)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiReceivePCsChanged(QObject* receiver,
                                   std::function<void(vlx::GlobalSettings::MidiOptions)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiReceiveCCsChanged(QObject* receiver,
                                   std::function<void(vlx::GlobalSettings::MidiOptions)> callback) = 0;
    // Reports one renamed channel, its number first and its new name second. The callback for all
    // names below replaces the whole set, so a model that shows names should handle both.
    virtual QMetaObject::Connection
    subscribeMidiChannelNameChanged(QObject* receiver, std::function<void(unsigned int, std::string)> callback) = 0;
    // The set is a std::array of NUM_MIDI_CHANNELS strings, so its length is fixed at compile
    // time. A channel without a name can only show as some string value, never as a missing entry.
    virtual QMetaObject::Connection
    subscribeAllMidiChannelNamesChanged(QObject* receiver,
                                        std::function<void(vlx::GlobalSettings::MidiChannelNames)> callback) = 0;
};

// Lets a model change the equaliser band by band and follow it as a whole: single levels go out,
// and a complete map with one more value comes back.
class IGlobalEqSettingsManager {
public:
    virtual ~IGlobalEqSettingsManager() = default;
    virtual void setChannelGlobalEqState(vlx::MixerOutputID mixerOutputID, bool value2) = 0;
    // Sets one band. The answer doesn't come for that band alone:
    // subscribeGlobalEqDisplayInfoChanged delivers the levels as a map, so a receiver should
    // replace what it shows rather than look for the changed entry.
    virtual void setGlobalEqBandLevel(vlx::BVSGlobalEQBands bVSGlobalEQBands, float value2) = 0;
    virtual void setGlobalEqOverallGain(float value) = 0;
    virtual void setGlobalUserEq(vlx::UserEq userEq) = 0;
    // Passes only which user EQ is meant, not the levels to store. The levels can't come from this
    // call, so band and gain changes have to be sent before it; requests leave in the order they
    // are made.
    virtual void saveGlobalUserEq(vlx::UserEq userEq) = 0;
    virtual void setUserEqName(vlx::UserEq userEq, const std::string& value2) = 0;
    // The map is ordered by band. Read it with find or at: operator[] on a missing band would
    // insert a level of 0, which then can't be told from a real one.
    virtual QMetaObject::Connection
    subscribeGlobalEqDisplayInfoChanged(QObject* receiver, std::function<void(GlobalEqBandLevels, float)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeEqChannelStateChanged(QObject* receiver, std::function<void(vlx::MixerOutputID, bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeUserEqStateChanged(QObject* receiver,
                                                                std::function<void(vlx::UserEq)> callback) = 0;
    // Delivers four names in one call, told apart only by position, whereas setUserEqName changes
    // a single one chosen by its UserEq value. A receiver has to refresh all four on each call.
    virtual QMetaObject::Connection
    subscribeUserEqNamesChagned(QObject* receiver,
                                std::function<void(std::string, std::string, std::string, std::string)> callback) = 0;
};

// Controls the master volume and the metering of the output channels. Its one subscription is for
// the master volume, so meter readings and channel display data don't reach a model through this
// interface.
class IOutputMixerManager {
public:
    virtual void setMasterVolume(float value) = 0;
    // Metering runs until stopChannelMetering is requested. Neither call takes a receiver or a
    // count, so two models that share one connection manager can stop each other's metering.
    virtual void startChannelMetering() = 0;
    virtual void stopChannelMetering() = 0;
    virtual void requestAllChannelsDisplayData() = 0;
    virtual QMetaObject::Connection subscribeMasterVolumeLevelChanged(QObject* receiver,
                                                                      std::function<void(float)> callback) = 0;
};

// Covers the tuner's switches and its running readings. Active and muted are separate states with
// separate callbacks, so turning the tuner on says nothing about muting.
class ITunerSettingsManager {
public:
    virtual ~ITunerSettingsManager() = default;
    virtual void setTunerIsActive(bool value) = 0;
    virtual void setTunerIsMuted(bool value) = 0;
    // The microphone and line inputs are switched one at a time but reported together by
    // subscribeTunerInputsChanged, so its receiver should update both.
    virtual void setTunerMicInputEnabled(bool value) = 0;
    virtual void setTunerLineInputEnabled(bool value) = 0;
    virtual void setTunerReferenceFrequency(int value) = 0;
    virtual QMetaObject::Connection subscribeTunerActiveChanged(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeTunerMutedChanged(QObject* receiver,
                                                               std::function<void(bool)> callback) = 0;
    // Both arguments are bool, so a lambda that takes them in the wrong order still compiles.
    // Check the order against the signal when writing a receiver.
    virtual QMetaObject::Connection subscribeTunerInputsChanged(QObject* receiver,
                                                                std::function<void(bool, bool)> callback) = 0;
    // A stream of readings rather than a change of setting. Qt queues an event for each emission
    // and doesn't merge them, so a slow receiver falls behind and should do little work per call.
    virtual QMetaObject::Connection subscribeTunerNoteStatusUpdated(QObject* receiver,
                                                                    std::function<void(int, float)> callback) = 0;
    virtual QMetaObject::Connection subscribeUpdateTunerDisplay(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeTunerReferenceFrequencySet(QObject* receiver,
                                                                        std::function<void(int)> callback) = 0;
};

// Names the device, switches its Bluetooth on and off, and settles pairing. Pairing starts on the
// device's side: the model waits for subscribeBluetoothPairRequested and then answers with accept
// or reject.
class IBluetoothSettingsManager {
public:
    // Removes every pairing at once, with no way to name one. The callback
    // subscribeAllBluetoothDevicesUnpaired has no arguments and only tells that it happened.
    virtual void requestBluetoothUnpairAllDevices() = 0;
    virtual void setBluetoothDeviceName(const QString& qString) = 0;
    virtual void setBluetoothEnabled(bool value) = 0;
    // Has no argument to say which request is accepted, and reject has none either. It only makes
    // sense while a pair request is open, so a model should send exactly one of the two for each
    // request it was told of.
    virtual void acceptBluetoothPairRequest() = 0;
    virtual void rejectBluetoothPairRequest() = 0;
    virtual QMetaObject::Connection subscribeAllBluetoothDevicesUnpaired(QObject* receiver,
                                                                         std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeBluetoothDeviceNameChanged(QObject* receiver,
                                                                        std::function<void(QString)> callback) = 0;
    virtual QMetaObject::Connection subscribeBluetoothEnabledChanged(QObject* receiver,
                                                                     std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeBluetoothPairRequested(QObject* receiver,
                                                                    std::function<void(unsigned int)> callback) = 0;
};

// The settings pages take the seven settings interfaces as one.
class SettingsManager : public IUserPreferencesManager,
                        public IFootswitchSettingsManager,
                        public IOSettingsManager,
                        public IGlobalEqSettingsManager,
                        public IOutputMixerManager,
                        public ITunerSettingsManager,
                        public IBluetoothSettingsManager {};

// The footswitch and expression-pedal assignments. Requests and subscriptions go to the
// connection manager's assignment adapter, which itself tests for a connected device; the two
// MIDI requests test for it here. The functions are taken by reference and copied: the adapter
// maps the FX-loop group on its own copy, never on the caller's.
class IBaseAssignmentsManager {
public:
    // Virtual because the derived assignment interfaces are polymorphic bases too: deleting
    // through any of them then runs the implementing class's destructor.
    virtual ~IBaseAssignmentsManager() = default;
    // PresetAssignmentsManager inherits this method twice, once along each branch, so calling it
    // on a pointer of that type is ambiguous. Convert first to IExpPedalAssignmentsManager or
    // IPresetFootswitchAssignmentsManager; the same detour is needed to get an
    // IBaseAssignmentsManager pointer.
    virtual QMetaObject::Connection subscribeAssignmentsModifiedFromAnotherDevice(QObject* receiver,
                                                                                  std::function<void()> callback) = 0;
};

// Adding names a pedal, while changing and removing name a slot. A model therefore needs the slots
// of existing assignments before it can change them.
class IExpPedalAssignmentsManager : public IBaseAssignmentsManager {
public:
    virtual void addExpPedalAssignment(vlx::ExpPedalType pedal, const vlx::ExpressionPedalFunction& function) = 0;
    virtual void changeExpPedalAssignment(ExpPedalAssignmentSlot slot,
                                          const vlx::ExpressionPedalFunction& function) = 0;
    virtual void removeExpPedalAssignment(ExpPedalAssignmentSlot slot) = 0;
    virtual QMetaObject::Connection
    subscribeExpPedalAssignmentsUpdated(QObject* receiver, std::function<void(vlx::ExpPedalAssignments)> callback) = 0;
    // Tells the pedal and the new function but no slot. A receiver that later wants to change or
    // remove the entry must work out its slot itself or take it from the full set of
    // subscribeExpPedalAssignmentsUpdated.
    virtual QMetaObject::Connection
    subscribeExpPedalAssignmentAdded(QObject* receiver,
                                     std::function<void(vlx::ExpPedalType, vlx::ExpressionPedalFunction)> callback) = 0;
    virtual QMetaObject::Connection subscribeExpPedalAssignmentChanged(
        QObject* receiver, std::function<void(ExpPedalAssignmentSlot, vlx::ExpressionPedalFunction)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeExpPedalAssignmentRemoved(QObject* receiver, std::function<void(ExpPedalAssignmentSlot)> callback) = 0;
};

// Addresses each function by an AssignmentSlot, a pair of footswitch address and index in that
// footswitch's list. For example, {3, 1} is the second function on address 3. The two send methods
// don't change assignments; they emit MIDI at once.
class IPresetFootswitchAssignmentsManager : public IBaseAssignmentsManager {
public:
    // A default-constructed slot is {0, 0}, which is the first function of the first footswitch
    // and not an empty value. A caller without a target must not call this with a default slot.
    virtual void setFootswitchAssignment(AssignmentSlot slot, const vlx::FootswitchFunction& function, bool swap) = 0;
    virtual void clearFootswitchAssignment(AssignmentSlot slot) = 0;
    // A MIDI control change carries two data bytes, hence cc and value. Each can hold 0 to 127 in
    // a MIDI message, but unsigned int accepts more and the interface states no clamping, so
    // callers should keep to that range. All three arguments share a type, so their order needs
    // care.
    virtual void sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) = 0;
    // A program change has a single data byte, so there is no controller number here; the second
    // argument is the program, with the same range of 0 to 127.
    virtual void sendMidiPCMessage(unsigned int channel, unsigned int value) = 0;
    // Delivers the full set and so replaces whatever the receiver held, while the next two
    // callbacks patch or clear one slot in it. The three go over queued connections to the same
    // thread, so events from one sender arrive in the order it emitted them.
    virtual QMetaObject::Connection
    subscribePresetFootswitchAssignmentsChanged(QObject* receiver,
                                                std::function<void(vlx::FootswitchAssignments)> callback) = 0;
    virtual QMetaObject::Connection subscribePresetFootswitchAssignmentChanged(
        QObject* receiver, std::function<void(AssignmentSlot, vlx::FootswitchFunction)> callback) = 0;
    virtual QMetaObject::Connection
    subscribePresetFootswitchAssignmentCleared(QObject* receiver, std::function<void(AssignmentSlot)> callback) = 0;
};

// Both assignment interfaces; the object holds two IBaseAssignmentsManager parts (plain, not
// virtual, inheritance), and one implementation serves both.
class PresetAssignmentsManager : public IExpPedalAssignmentsManager, public IPresetFootswitchAssignmentsManager {};

// The five sends are requests like every other of these interfaces: they return nothing, and
// what the board shows comes back only as its own events.
class IFrontPanelConnector {
public:
    // The class pairs outputs to the board with input events from it. Outputs name a control by a
    // plain std::uint32_t address, events by vlx::EncoderAddress, so code that lights the control
    // just pressed has to convert.
    virtual ~IFrontPanelConnector() = default;
    // Format and both text lines go in one call, so a screen is written whole; changing only one
    // line means sending the other again.
    virtual void setScreen(std::uint32_t controlAddress, std::uint32_t screenFormat, const std::string& topLine,
                           const std::string& bottomLine) = 0;
    // The colour is one packed std::uint32_t, not the vlx::RgbColor used by the preset and song
    // interfaces. It has to be packed by the caller and can't be passed from there directly.
    virtual void setColor(std::uint32_t controlAddress, std::uint32_t color) = 0;
    // Takes the length of a beat in milliseconds, not BPM as ITapTempoManager does. At 120 BPM the
    // value is 60000 / 120 = 500. A tempo of 0 must be caught before that division.
    virtual void setTempo(std::uint32_t controlAddress, std::uint64_t tapTempoPeriodMs) = 0;
    // Has no control address, and neither does setFlag, so both apply to the board as a whole.
    virtual void setBrightness(std::uint32_t brightness) = 0;
    virtual void setFlag(bool flag) = 0;
    // Reports changes only. A model that subscribes after the board was connected hears nothing
    // until the next change, so it should subscribe early.
    virtual QMetaObject::Connection subscribeFrontPanelConnectedChanged(QObject* receiver,
                                                                        std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeFrontPanelEncoderPressed(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) = 0;
    // One event for two encoders, with both addresses, so a receiver needn't pair up two single
    // presses. Both arguments have the same type; treat the pair as unordered unless the sender
    // fixes the order.
    virtual QMetaObject::Connection
    subscribeFrontPanelDualEncodersPressed(QObject* receiver,
                                           std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeFrontPanelDualEncodersHeld(QObject* receiver,
                                        std::function<void(vlx::EncoderAddress, vlx::EncoderAddress)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeFrontPanelEncoderHeld(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeFrontPanelEncoderReleased(QObject* receiver, std::function<void(vlx::EncoderAddress)> callback) = 0;
    // The amount is signed, so it can carry the direction of the turn as well as its size. Add it
    // to the current value rather than counting events, or a fast turn reported as one event is
    // lost.
    virtual QMetaObject::Connection
    subscribeFrontPanelEncoderTurned(QObject* receiver, std::function<void(vlx::EncoderAddress, int)> callback) = 0;
    virtual QMetaObject::Connection subscribeFrontPanelLightSensorChanged(QObject* receiver,
                                                                          std::function<void(float)> callback) = 0;
};

// Holds what belongs to the loaded preset. None of the setters names a preset or a slot, so they
// can only act on the current one, and a setter called just after a preset change applies to
// whichever is current on arrival.
class IPresetSettingsManager {
public:
    virtual ~IPresetSettingsManager() = default;
    virtual void setPresetLevel(float value) = 0;
    virtual void setPresetSpillover(bool value) = 0;
    virtual void setAmpControl1(bool value) = 0;
    virtual void setAmpControl2(bool value) = 0;
    // The scene variants have no callbacks of their own. subscribeAmpControl1Changed and
    // subscribeAmpControl2Changed are the only reports of these two states here, and they don't
    // say whether a preset or a scene setting caused the change.
    virtual void setSceneAmpControl1(bool value) = 0;
    virtual void setSceneAmpControl2(bool value) = 0;
    // The mode is a free string, so a misspelt one compiles. The matching callback is
    // subscribeInputImpedanceChanged, which returns a string as well; comparing the two is the way
    // to confirm the mode.
    virtual void setPresetImpedanceMode(const std::string& value) = 0;
    virtual void setPresetFootswitchColorActive(vlx::RgbColor rgbColor) = 0;
    virtual void setPresetFootswitchColorInactive(vlx::RgbColor rgbColor) = 0;
    virtual QMetaObject::Connection subscribePresetLevelChanged(QObject* receiver,
                                                                std::function<void(float)> callback) = 0;
    virtual QMetaObject::Connection subscribePresetSpilloverChanged(QObject* receiver,
                                                                    std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeAmpControl1Changed(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeAmpControl2Changed(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeInputImpedanceChanged(QObject* receiver,
                                                                   std::function<void(std::string)> callback) = 0;
    virtual QMetaObject::Connection
    subscribePresetFootswitchColorActiveChanged(QObject* receiver, std::function<void(vlx::RgbColor)> callback) = 0;
    virtual QMetaObject::Connection
    subscribePresetFootswitchColorInactiveChanged(QObject* receiver, std::function<void(vlx::RgbColor)> callback) = 0;
};

// Manages the MIDI messages that go with loading a preset. Existing messages are addressed by
// their index, and the changed and removed callbacks report an index too.
class IPresetMidiSettingsManager {
public:
    virtual ~IPresetMidiSettingsManager() = default;
    virtual void addOnLoadMidiMsgAssignment(const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) = 0;
    virtual void removeOnLoadMidiMsgAssignment(unsigned int messageIndex) = 0;
    virtual void changeOnLoadMidiMsgAssignment(unsigned int messageIndex,
                                               const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) = 0;
    virtual QMetaObject::Connection
    subscribeMidiMsgAssignmentsUpdated(QObject* receiver,
                                       std::function<void(vlx::OnLoadMidiMsgAssignments)> callback) = 0;
    // Gives the new message without its index. A model that needs the index for a later change or
    // removal has to derive it from its own list or wait for the full set from
    // subscribeMidiMsgAssignmentsUpdated.
    virtual QMetaObject::Connection
    subscribeMidiMsgAssignmentAdded(QObject* receiver,
                                    std::function<void(vlx::OnLoadMidiMessageFunction)> callback) = 0;
    virtual QMetaObject::Connection subscribeMidiMsgAssignmentRemoved(QObject* receiver,
                                                                      std::function<void(unsigned int)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeMidiMsgAssignmentChanged(QObject* receiver,
                                      std::function<void(unsigned int, vlx::OnLoadMidiMessageFunction)> callback) = 0;
};

// Sets the tempo in BPM, either as a number or by single taps. A tap carries no time of its own,
// so its moment is when the call is made, and delaying calls distorts the tempo.
class ITapTempoManager {
public:
    // Returns nothing; the only callback of this interface, subscribeTapTempoBpmChanged, is where
    // the answer can arrive, so a receiver sees requested values and real changes alike.
    virtual void requestCurrentTapTempoBPM() = 0;
    virtual void setTapTempoBpm(float value) = 0;
    virtual void tempoButtonTap() = 0;
    virtual QMetaObject::Connection subscribeTapTempoBpmChanged(QObject* receiver,
                                                                std::function<void(float)> callback) = 0;
};

// Manages the list of impulse responses by slot. Successes and failures have callbacks of their
// own, so a model has to subscribe to both to learn how a request ended.
class IUserIRsManager {
public:
    virtual ~IUserIRsManager() = default;
    // In spite of its name it returns nothing: the list arrives through
    // subscribeUserIRListReceived.
    virtual void getUserIRList() = 0;
    // Can end in three ways, each with its own callback: added, failed with a text, or limit
    // reached. A model that shows progress must end it in all three cases, and also when the
    // device goes away and none of them comes.
    virtual void addUserIR(const QString& name, const QByteArray& irData) = 0;
    virtual void moveUserIR(unsigned int oldSlot, unsigned int newSlot) = 0;
    virtual void removeUserIR(unsigned int slot) = 0;
    virtual QMetaObject::Connection subscribeUserIRListReceived(QObject* receiver,
                                                                std::function<void(vlx::UserIRList)> callback) = 0;
    virtual QMetaObject::Connection subscribeUserIRAdded(QObject* receiver,
                                                         std::function<void(std::string)> callback) = 0;
    virtual QMetaObject::Connection subscribeUserIRMoved(QObject* receiver,
                                                         std::function<void(unsigned int, unsigned int)> callback) = 0;
    virtual QMetaObject::Connection subscribeUserIRRemoved(QObject* receiver,
                                                           std::function<void(unsigned int)> callback) = 0;
    virtual QMetaObject::Connection subscribeAddUserIRFailed(QObject* receiver,
                                                             std::function<void(std::string)> callback) = 0;
    virtual QMetaObject::Connection subscribeUserIRLimitReached(QObject* receiver, std::function<void()> callback) = 0;
    // Carries no slots, and neither does the failure of a removal. With several requests under way
    // a receiver can't tell which one failed, so it should fetch the list again or send one at a
    // time.
    virtual QMetaObject::Connection subscribeMoveUserIRFailed(QObject* receiver, std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeRemoveUserIRFailed(QObject* receiver, std::function<void()> callback) = 0;
};

// Songs are addressed by slot, and each song has its own slots for presets. The get methods here
// return nothing and deliver through the Received callbacks, whose first argument is an unsigned
// int, so answers for different songs can be told apart.
class ISongsManager {
public:
    virtual void addSong(const QString& songName) = 0;
    virtual void removeSong(unsigned int songSlot) = 0;
    virtual void renameSong(unsigned int songSlot, const QString& songName) = 0;
    virtual void setSongNotes(unsigned int songSlot, const QString& songNotes) = 0;
    virtual void setSongBpmActive(unsigned int songSlot, bool active) = 0;
    virtual void getSongPresetList(unsigned int songSlot) = 0;
    virtual void getSongBpm(unsigned int songSlot) = 0;
    // Three slots of the same type stand side by side: the song, the place within that song, and
    // the user preset to put there. For example, (2, 0, 15, ...) puts user preset 15 in the first
    // place of song 2. Swapped arguments compile, so check the order at each call.
    virtual void assignSongPreset(unsigned int songSlot, unsigned int songPresetSlot, unsigned int userPresetSlot,
                                  vlx::SceneSlot presetSceneSlot, const QString& footswitchLabel,
                                  vlx::RgbColor footswitchColor, vlx::RgbColor footswitchColorInactive) = 0;
    virtual void clearSongPreset(unsigned int songSlot, unsigned int songPresetSlot) = 0;
    // Takes one song slot and two places, so it can only swap within a song. Moving a preset to
    // another song takes an assignment there and a clearing here.
    virtual void swapSongPreset(unsigned int songSlot, unsigned int songPresetSlotA, unsigned int songPresetSlotB) = 0;
    // Gives each slot its own type name, unlike the plain unsigned int of the methods above. The
    // user preset is passed along with the place in the song, so the caller must know what that
    // place holds.
    virtual void loadSongPreset(vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                                vlx::UserPresetSlotIndex userPresetSlot) = 0;
    // The indices run from the outside in: setlist, place in the setlist, song, place in the song,
    // user preset. The second and third differ, because the place of a song in a setlist is not
    // its song slot.
    virtual void loadSetlistSongPreset(vlx::SetlistSlotIndex setlistSlot, vlx::SetlistSongSlotIndex setlistSongSlot,
                                       vlx::SongSlotIndex songSlot, vlx::SongPresetSlotIndex songPresetSlot,
                                       vlx::UserPresetSlotIndex userPresetSlot) = 0;
    // No method here asks for the song list, so a model can only wait for it. Subscribing late
    // means missing a list that was already sent.
    virtual QMetaObject::Connection subscribeSongsListReceived(QObject* receiver,
                                                               std::function<void(vlx::SongList)> callback) = 0;
    // Gives only the new song's name. Its slot, which the other methods need, has to come from the
    // list or from the changed songs.
    virtual QMetaObject::Connection subscribeSongAdded(QObject* receiver, std::function<void(QString)> callback) = 0;
    virtual QMetaObject::Connection subscribeSongRemoved(QObject* receiver,
                                                         std::function<void(unsigned int)> callback) = 0;
    virtual QMetaObject::Connection subscribeSongsChanged(QObject* receiver,
                                                          std::function<void(vlx::SongChangedList)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSongPresetListReceived(QObject* receiver,
                                    std::function<void(unsigned int, vlx::SongPresetList)> callback) = 0;
    virtual QMetaObject::Connection subscribeSongBpmReceived(QObject* receiver,
                                                             std::function<void(unsigned int, float)> callback) = 0;
    // Not a mirror of assignSongPreset: after the scene slot it carries two strings where the
    // request has one, the footswitch label. A handler can't reuse the request's parameter list.
    virtual QMetaObject::Connection
    subscribeSongPresetAssigned(QObject* receiver,
                                std::function<void(unsigned int, unsigned int, unsigned int, vlx::SceneSlot, QString,
                                                   QString, vlx::RgbColor, vlx::RgbColor)>
                                    callback) = 0;
    virtual QMetaObject::Connection
    subscribeSongPresetsChanged(QObject* receiver, std::function<void(vlx::SongPresetChangedList)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSongPresetSwapped(QObject* receiver,
                               std::function<void(unsigned int, unsigned int, unsigned int)> callback) = 0;
};

// Setlists refer to songs by slot. Requests take unsigned int, while most callbacks use
// SlotNumber, a name registered for queued delivery in registerConnectionMetaTypes.
class ISetlistsManager {
public:
    virtual void getSetlistList() = 0;
    virtual void addSetlist(const QString& setlistName) = 0;
    virtual void moveSetlist(unsigned int oldSetlistSlot, unsigned int newSetlistSlot) = 0;
    virtual void removeSetlist(unsigned int setlistSlot) = 0;
    virtual void renameSetlist(unsigned int setlistSlot, const QString& setlistName) = 0;
    virtual void getSetlistSongList(unsigned int setlistSlot) = 0;
    // The second argument is the song's own slot. Moving and removing use the position inside the
    // setlist instead: after adding song 7 as the first entry of setlist 2 with (2, 7), it is
    // removed with (2, 0).
    virtual void addSetlistSong(unsigned int setlistSlot, unsigned int songSlot) = 0;
    // The setlist comes first, then the old and the new position within it. Both positions belong
    // to the same setlist, so an entry can't be moved to another one this way.
    virtual void moveSetlistSong(unsigned int setlistSlot, unsigned int oldSetlistSongSlot,
                                 unsigned int newSetlistSongSlot) = 0;
    virtual void removeSetlistSong(unsigned int setlistSlot, unsigned int setlistSongSlot) = 0;
    virtual QMetaObject::Connection subscribeSetlistsReceived(QObject* receiver,
                                                              std::function<void(vlx::SetlistList)> callback) = 0;
    virtual QMetaObject::Connection subscribeSetlistAdded(QObject* receiver, std::function<void(QString)> callback) = 0;
    virtual QMetaObject::Connection subscribeSetlistMoved(QObject* receiver,
                                                          std::function<void(SlotNumber, SlotNumber)> callback) = 0;
    virtual QMetaObject::Connection subscribeSetlistRemoved(QObject* receiver,
                                                            std::function<void(SlotNumber)> callback) = 0;
    virtual QMetaObject::Connection subscribeSetlistChanged(QObject* receiver,
                                                            std::function<void(vlx::SetlistChangedList)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSetlistSongsReceived(QObject* receiver,
                                  std::function<void(SlotNumber, vlx::SetlistSongList)> callback) = 0;
    virtual QMetaObject::Connection subscribeSetlistSongAdded(QObject* receiver,
                                                              std::function<void(SlotNumber, SlotNumber)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSetlistSongMoved(QObject* receiver, std::function<void(SlotNumber, SlotNumber, SlotNumber)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSetlistSongChanged(QObject* receiver, std::function<void(vlx::SetlistSongChangedList)> callback) = 0;
    // Delivers a list, so one event can report several removed entries. A receiver that deletes
    // them from its own list by position should start with the highest, or the earlier deletions
    // shift the later ones.
    virtual QMetaObject::Connection
    subscribeSetlistSongRemoved(QObject* receiver, std::function<void(vlx::SetlistSongRemovedList)> callback) = 0;

protected:
    ~ISetlistsManager() = default; // never deleted through this interface
};

// Each output has a separate subscription, so a model that shows all three needs three
// connections. They share one callback signature, and the OutputType argument lets a common
// handler tell them apart.
class IOutputAssignManager {
public:
    // Takes an assignment rather than a bool, so although the name says enable, the OutputAssign
    // value decides what is asked for. That type appears in no callback, where the state comes
    // back as a bool.
    virtual void enableOutput(vlx::OutputType type, vlx::OutputAssign assign) = 0;
    virtual QMetaObject::Connection
    subscribeHeadphoneOutputStateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeOutput1StateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeOutput2StateChanged(QObject* receiver, std::function<void(bool, vlx::OutputType)> callback) = 0;
};

// A remote control for the looper. Several methods are buttons whose effect depends on the
// looper's state, so a model should show what subscribeLooperDataChanged reports and not what it
// assumes a press did.
class ILooperManager {
public:
    virtual void requestData() = 0;
    virtual void setPosition(vlx::BVSLooperPosition bVSLooperPosition) = 0;
    virtual void setVolume(float value) = 0;
    // Has no step argument, so the size of the step isn't known to the caller. The resulting
    // volume has to be read from the looper data, not computed locally.
    virtual void incrementVolume() = 0;
    virtual void decrementVolume() = 0;
    virtual void setHighPassFc(float value) = 0;
    virtual void setLowPassFc(float value) = 0;
    virtual void recDub() = 0;
    virtual void playStop() = 0;
    virtual void oneShot() = 0;
    virtual void undo() = 0;
    // A toggle sends no target state: two calls cancel each other out. Don't repeat it because an
    // answer is slow, as one might do with setVolume.
    virtual void halfSpeedToggle() = 0;
    virtual void fwdRwdToggle() = 0;
    virtual QMetaObject::Connection
    subscribeLooperDataChanged(QObject* receiver, std::function<void(vlx::LooperData)> callback) = 0;
    // Belongs to setPosition and carries the looper's own position type. The user preferences
    // report their LooperPosition separately.
    virtual QMetaObject::Connection
    subscribeBvsLooperPositionChanged(QObject* receiver, std::function<void(vlx::BVSLooperPosition)> callback) = 0;

protected:
    ~ILooperManager() = default; // never deleted through this interface
};

// Imports, exports and loads presets. An export carries its result as a string in the callback,
// next to the list and slot it came from, so several exports can be matched to their answers.
class IPresetsManager {
public:
    // The preset goes in as JSON text and no target slot is given; the slot is learned from the
    // callback. Besides success there is a failure callback and one for a full user list, and
    // neither has an argument.
    virtual void importPreset(const std::string& presetJson) = 0;
    virtual void exportPreset(vlx::PresetListType list, unsigned int presetSlot) = 0;
    // Names the list with Selection::Choice and the slot with int, where exportPreset uses
    // vlx::PresetListType and unsigned int. Code that does both has to convert the list explicitly
    // and keep negative slots out.
    virtual void loadPreset(Selection::Choice list, int presetSlot, bool partially) = 0;
    virtual void getNextEmptyPresetSlot(unsigned int afterSlot) = 0;
    virtual void requestPresetLists() = 0;
    virtual QMetaObject::Connection subscribeImportPresetResponseReceived(
        QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) = 0;
    virtual QMetaObject::Connection subscribeExportPresetResponseReceived(
        QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) = 0;
    virtual QMetaObject::Connection subscribeImportPresetFailed(QObject* receiver, std::function<void()> callback) = 0;
    // The slot comes back as a signed int although the request takes an unsigned one. Test for a
    // negative value before passing it on: -1 converted to a 32-bit unsigned int becomes
    // 4294967295.
    virtual QMetaObject::Connection subscribeNextEmptyPresetSlotReceived(QObject* receiver,
                                                                         std::function<void(int)> callback) = 0;
    virtual QMetaObject::Connection subscribeUserPresetLimitReached(QObject* receiver,
                                                                    std::function<void()> callback) = 0;

protected:
    ~IPresetsManager() = default; // never deleted through this interface
};

// Block presets are kept per model, and an index counts within one model's list. Index 0 of two
// models means two different presets, so a model id and its index always have to travel together.
class IBlockPresetManager {
public:
    virtual ~IBlockPresetManager() = default;
    virtual void requestAllBlockPresets() = 0;
    virtual void getNodeDefaultDisplayNames(const QString& modelId) = 0;
    // Saving and updating name a node of the chain, whose model and settings they draw on, while
    // the remaining edits name the model id. An update also needs the index to overwrite; a save
    // takes a name instead.
    virtual void saveBlockPreset(const NodeId& node, const QString& blockDisplayName) = 0;
    virtual void updateBlockPreset(const NodeId& node, unsigned int index) = 0;
    virtual void removeBlockPreset(const QString& modelId, unsigned int index) = 0;
    virtual void renameBlockPreset(const QString& modelId, unsigned int index, const QString& newName) = 0;
    // Indices kept from before a move or a removal may point to another preset afterwards. Take
    // fresh ones from subscribeBlockPresetUpdated before the next edit.
    virtual void moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) = 0;
    virtual void setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) = 0;
    virtual void setShowFavoriteBlockPresets(bool value) = 0;
    // The map's keys are std::string, but subscribeBlockPresetUpdated gives the model id as a
    // QString. A receiver that patches its map from updates has to convert the key first.
    virtual QMetaObject::Connection
    subscribeAllBlockPresetsReceived(QObject* receiver, std::function<void(BlockPresetsByModel)> callback) = 0;
    // Carries the model's whole list, so the receiver replaces that list and leaves the other
    // models alone. An empty vector means that the model has no block presets left.
    virtual QMetaObject::Connection
    subscribeBlockPresetUpdated(QObject* receiver,
                                std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) = 0;
    virtual QMetaObject::Connection subscribeShowOnlyFavoriteBlocksChanged(QObject* receiver,
                                                                           std::function<void(bool)> callback) = 0;
};

// Backs up to and restores from an SD card. A transfer and the operation it belongs to are
// reported apart, so a model should wait for the success or failure of the backup or restore, not
// for the end of the transmission.
class ILocalBackupsManager {
public:
    virtual ~ILocalBackupsManager() = default;
    virtual void requestIsSdCardMounted() = 0;
    virtual void requestBackupToSdCard(const QString& filename) = 0;
    // Takes a file name like those listed by subscribeRestoreFilesOnSdCardReceived, which answers
    // requestListOfRestoreFilesOnSdCard. Ask for that list first, so that the user picks a file
    // that is there.
    virtual void requestRestoreFromSdCard(const QString& filename) = 0;
    virtual void requestListOfRestoreFilesOnSdCard() = 0;
    virtual QMetaObject::Connection
    subscribeIsSdCardMountedReceived(QObject* receiver, std::function<void(bool, std::string)> callback) = 0;
    virtual QMetaObject::Connection subscribeRestoreFilesOnSdCardReceived(QObject* receiver,
                                                                          std::function<void(BackupList)> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalBackupStarted(QObject* receiver, std::function<void()> callback) = 0;
    // Two counts of the same type. If a receiver divides one by the other to show a percentage, it
    // must first rule out a divisor of 0.
    virtual QMetaObject::Connection subscribeLocalBackupTransmitProgress(QObject* receiver,
                                                                         std::function<void(int, int)> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalBackupTransmitComplete(QObject* receiver,
                                                                         std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalBackupTransmitSuccess(QObject* receiver,
                                                                        std::function<void(std::string)> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalBackupFailed(QObject* receiver, std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalBackupSuccess(QObject* receiver, std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalRestoreStarted(QObject* receiver, std::function<void()> callback) = 0;
    // Uses unsigned int where the backup's progress uses int. Subtracting the counts can wrap
    // around: 3u - 5u gives 4294967294 with 32-bit integers, not -2.
    virtual QMetaObject::Connection
    subscribeLocalRestoreTransmitProgress(QObject* receiver,
                                          std::function<void(unsigned int, unsigned int)> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalRestoreTransmitComplete(QObject* receiver,
                                                                          std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalRestoreFailed(QObject* receiver, std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeLocalRestoreSuccess(QObject* receiver, std::function<void()> callback) = 0;
    virtual QMetaObject::Connection subscribeRestartNeeded(QObject* receiver, std::function<void()> callback) = 0;
};

// Mixes requests with direct getters. The getters return what the manager knows at that moment,
// and a request only takes effect later, so reading a name right after setSceneName may still give
// the old one.
class IScenesManager {
public:
    virtual ~IScenesManager() = default;
    // The second argument is the slot of an existing scene to start from, not the slot of the new
    // one; the new slot is reported by subscribeSceneCreated.
    virtual void createScene(const QString& sceneName, vlx::SceneSlot source) = 0;
    virtual void deleteScene(vlx::SceneSlot sceneSlot) = 0;
    virtual void loadScene(vlx::SceneSlot sceneSlot) = 0;
    virtual void moveScene(vlx::SceneSlot oldSlot, vlx::SceneSlot newSlot) = 0;
    virtual void setSceneName(vlx::SceneSlot sceneSlot, const QString& name) = 0;
    // Scene editing is switched per node and not per scene. The new state comes back through
    // subscribeNodeSceneEditChanged, and isSceneEditEnabled reads it without waiting.
    virtual void setSceneEdit(const NodeId& node, bool enabled) = 0;
    virtual bool isSceneEditEnabled(const NodeId& node) const = 0;
    // Takes a plain index while the requests take vlx::SceneSlot, so the slot from a callback
    // needs converting before it is used here.
    virtual QString getSceneName(unsigned int index) const = 0;
    // A copy: the list may change under the caller once the call returns.
    virtual std::vector<QString> getSceneNames() const = 0;
    virtual QMetaObject::Connection subscribeSceneCreated(QObject* receiver,
                                                          std::function<void(vlx::SceneSlot, QString)> callback) = 0;
    virtual QMetaObject::Connection subscribeSceneDeleted(QObject* receiver,
                                                          std::function<void(vlx::SceneSlot)> callback) = 0;
    virtual QMetaObject::Connection subscribeSceneLoaded(QObject* receiver,
                                                         std::function<void(vlx::SceneSlot, QString)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSceneNameChanged(QObject* receiver, std::function<void(vlx::SceneSlot, QString)> callback) = 0;
    virtual QMetaObject::Connection subscribeNodeSceneEditChanged(QObject* receiver,
                                                                  std::function<void(NodeId, bool)> callback) = 0;
    // Delivers std::string names, while getSceneNames returns QString. Convert with
    // QString::fromStdString, which reads the bytes as UTF-8.
    virtual QMetaObject::Connection
    subscribeSceneListResponse(QObject* receiver, std::function<void(std::vector<std::string>)> callback) = 0;
    virtual QMetaObject::Connection
    subscribeSceneMoved(QObject* receiver, std::function<void(vlx::SceneSlot, vlx::SceneSlot)> callback) = 0;
};

// Sends transport commands and follows their indicators. Each command has its own callback with a
// bool, so a button's lit state should come from there and not from the press.
class IDawModeManager {
public:
    virtual void sendDawClick() = 0;
    virtual void sendDawPreRoll() = 0;
    virtual void sendDawPunchIn() = 0;
    virtual void sendDawLoop() = 0;
    // The only command with a pressed argument: its caller reports the press with true and the
    // release with false. Leaving out the second call would leave the button held down as far as
    // the receiver knows.
    virtual void sendDawReturnToZero(bool pressed) = 0;
    virtual void sendDawStop() = 0;
    virtual void sendDawPlay() = 0;
    virtual void sendDawRecord() = 0;
    virtual QMetaObject::Connection subscribeDawModeClickChanged(QObject* receiver,
                                                                 std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModePreRollChanged(QObject* receiver,
                                                                   std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModePunchInChanged(QObject* receiver,
                                                                   std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModeLoopChanged(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModeReturnToZeroChanged(QObject* receiver,
                                                                        std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModeStopChanged(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModePlayChanged(QObject* receiver,
                                                                std::function<void(bool)> callback) = 0;
    virtual QMetaObject::Connection subscribeDawModeRecordChanged(QObject* receiver,
                                                                  std::function<void(bool)> callback) = 0;
};

// A small handshake for firmware updates: one side requests, subscribeFirmwareUpdateRequested
// tells the model, and notifyReadyForFirmwareUpdate answers once the model has finished what must
// not be interrupted.
class IUpdateManager {
public:
    virtual ~IUpdateManager() = default;
    virtual void requestFirmwareUpdate() = 0;
    virtual void notifyReadyForFirmwareUpdate() = 0;
    // Has no argument, so it can't tell who asked for the update; a model that also calls
    // requestFirmwareUpdate must be ready to be notified of its own request.
    virtual QMetaObject::Connection subscribeFirmwareUpdateRequested(QObject* receiver,
                                                                     std::function<void()> callback) = 0;
};

// The ids by which a QObject pointer to the connection manager is cast to an interface. Some
// keep the interface's leading I and some drop it; each is used exactly as written.
Q_DECLARE_INTERFACE(IUserPreferencesManager, "Velmar.UserPreferencesManager/1.0")
Q_DECLARE_INTERFACE(IFootswitchSettingsManager, "Velmar.FootswitchSettingsManager/1.0")
Q_DECLARE_INTERFACE(IGlobalEqSettingsManager, "Velmar.GlobalEqSettingsManager/1.0")
Q_DECLARE_INTERFACE(ITapTempoManager, "Velmar.TapTempoManager/1.0")
Q_DECLARE_INTERFACE(IFrontPanelConnector, "Velmar.FrontPanelConnector/1.0")
Q_DECLARE_INTERFACE(IPresetFootswitchAssignmentsManager, "Velmar.PresetFootswitchAssignmentsManager/1.0")
Q_DECLARE_INTERFACE(IExpPedalAssignmentsManager, "Velmar.ExpPedalAssignmentsManager/1.0")
Q_DECLARE_INTERFACE(IUserIRsManager, "Velmar.UserIRsManager/1.0")
Q_DECLARE_INTERFACE(IPresetSettingsManager, "Velmar.PresetSettingsManager/1.0")
Q_DECLARE_INTERFACE(ISongsManager, "Velmar.ISongsManager/1.0")
Q_DECLARE_INTERFACE(ISetlistsManager, "Velmar.SetlistsManager/1.0")
Q_DECLARE_INTERFACE(IOutputAssignManager, "Velmar.IOutputAssignManager/1.0")
Q_DECLARE_INTERFACE(ILooperManager, "Velmar.ILooperManager/1.0")
Q_DECLARE_INTERFACE(IBlockPresetManager, "Velmar.BlockPresetManager/1.0")
Q_DECLARE_INTERFACE(ILocalBackupsManager, "Velmar.BackupsManager/1.0")
Q_DECLARE_INTERFACE(IPresetsManager, "Velmar.IPresetsManager/1.0")
Q_DECLARE_INTERFACE(IScenesManager, "Velmar.ScenesManager/1.0")
Q_DECLARE_INTERFACE(IDawModeManager, "Velmar.IDawModeManager/1.0")
Q_DECLARE_INTERFACE(IUpdateManager, "Velmar.IUpdateManager/1.0")
