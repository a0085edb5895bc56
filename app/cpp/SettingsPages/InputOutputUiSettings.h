/*
 * Mirrors the device's jack, sample-rate and MIDI settings as Qt properties. A write passes
 * through a setter to the IOSettingsManager that both classes point to; when the service reports
 * the value back, the stored field changes and the notify signal makes the bindings read it again.
 * What a screen shows is therefore the last reported value and not the last requested one, with
 * MidiChannelsModel::setNames as the local exception. The page holds the channel-name model by
 * value and exposes it as a constant property, so the two share one service and one lifetime.
 */
#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QStringList>

#include "Core/EnumWrappers.h"

// The names of the sixteen MIDI channels, one row per channel (row n is channel n + 1). The
// device's reports fill it; renameChannel only asks the device.
//
// GUI thread only; the service delivers its reports queued to this thread.
class MidiChannelsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QStringList names READ names WRITE setNames NOTIFY channelsUpdated)
    Q_PROPERTY(QList<int> numbers READ getChannelNumbers CONSTANT)

public:
    // NameRole takes the value of Qt::DisplayRole, so a plain Qt view that asks for display text
    // gets the channel name without knowing this enum. NumberRole lies in the range Qt leaves to
    // applications: Qt::UserRole is 256, so it is 257.
    enum ChannelRole { NameRole = Qt::DisplayRole, NumberRole = Qt::UserRole + 1 };
    Q_ENUM(ChannelRole)

    explicit MidiChannelsModel(IOSettingsManager* service);

    // The invalid default parent asks for the top level. Qt expects a list model to answer 0 for a
    // valid parent, since otherwise a view would look for children under each row.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The role has no default here, unlike in the base class. Default arguments follow the static
    // type, so a call through MidiChannelsModel must name the role, while a call through a
    // QAbstractItemModel pointer still gets Qt::DisplayRole.
    QVariant data(const QModelIndex& index, int role) const override;
    // QML delegates reach the roles by these strings, so renaming one breaks the delegates at run
    // time, not at compile time.
    QHash<int, QByteArray> roleNames() const override;

    // Returns an implicitly shared copy: it costs little, and a later change to names_ leaves the
    // caller's list as it was.
    QStringList names() const { return names_; }
    // Replaces the names locally (the device is not told) and announces a list that differs.
    void setNames(const QStringList& names);

    // A channel outside 1 to 16 is logged and not sent.
    Q_INVOKABLE void renameChannel(int channelNumber, QString channelName);
    // "" for a channel that has no row.
    Q_INVOKABLE QString getChannelName(int channelNumber);
    // Backs the CONSTANT numbers property, which has no notify signal. Bindings do not read it
    // again, so the list has to stay the same for the life of the model.
    Q_INVOKABLE QList<int> getChannelNumbers();

Q_SIGNALS:
    // Belongs to the names property as a whole and carries no channel. Views that show the rows do
    // not listen to it; they follow the signals inherited from QAbstractItemModel.
    void channelsUpdated();

private:
    void onAllNamesReported(const vlx::GlobalSettings::MidiChannelNames& names);
    void onNameReported(unsigned int channel, const std::string& name);

    // A plain pointer that is given to the constructor, so the service has to live for as long as
    // requests go through it.
    IOSettingsManager* service_;
    // Kept in row order: names_[0] belongs to channel 1 and names_[15] to channel 16.
    QStringList names_;
};

// The page of the device's inputs, outputs, expression-pedal and amp-control jacks, sample rate
// and MIDI settings; it owns the MIDI channel names. Every property mirrors the device's value as
// the service reports it; a write sends a request and leaves the property as it is until the
// report comes back.
//
// GUI thread only; the service delivers its reports queued to this thread.
class InputOutputUiSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        bool instrumentInputPad READ instrumentInputPad WRITE setInstrumentInputPad NOTIFY instrumentInputPadChanged)
    Q_PROPERTY(int lineInputGain READ lineInputGain WRITE setLineInputGain NOTIFY lineInputGainChanged)
    Q_PROPERTY(int micInputGain READ micInputGain WRITE setMicInputGain NOTIFY micInputGainChanged)
    Q_PROPERTY(
        bool plus45PhantomPower READ plus45PhantomPower WRITE setPlus45PhantomPower NOTIFY plus45PhantomPowerChanged)
    Q_PROPERTY(IOLevel::Level loop3level READ loop3level WRITE setLoop3level NOTIFY loop3levelChanged)
    Q_PROPERTY(IOLevel::Level loop4level READ loop4level WRITE setLoop4level NOTIFY loop4levelChanged)
    Q_PROPERTY(OutputType::Type output1 READ output1 WRITE setOutput1 NOTIFY output1Changed)
    Q_PROPERTY(OutputType::Type output2 READ output2 WRITE setOutput2 NOTIFY output2Changed)
    Q_PROPERTY(IOLevel::Level output1Level READ output1Level WRITE setOutput1Level NOTIFY output1LevelChanged)
    Q_PROPERTY(IOLevel::Level output2Level READ output2Level WRITE setOutput2Level NOTIFY output2LevelChanged)
    Q_PROPERTY(ExpGlobalVolume::Volume expGlobalVolume READ expGlobalVolume WRITE setExpGlobalVolume NOTIFY
                   expGlobalVolumeChanged)
    Q_PROPERTY(ExpPolarity::Polarity exp1Polarity READ exp1Polarity WRITE setExp1Polarity NOTIFY exp1PolarityChanged)
    Q_PROPERTY(ExpPolarity::Polarity exp2Polarity READ exp2Polarity WRITE setExp2Polarity NOTIFY exp2PolarityChanged)
    Q_PROPERTY(ExpToeSwitch::ToeSwitch expToeSwitch READ expToeSwitch WRITE setExpToeSwitch NOTIFY expToeSwitchChanged)
    Q_PROPERTY(ExpPolarity::Polarity ampCtrl1Polarity READ ampCtrl1Polarity WRITE setAmpCtrl1Polarity NOTIFY
                   ampCtrl1PolarityChanged)
    Q_PROPERTY(ExpPolarity::Polarity ampCtrl2Polarity READ ampCtrl2Polarity WRITE setAmpCtrl2Polarity NOTIFY
                   ampCtrl2PolarityChanged)
    Q_PROPERTY(bool reampMode READ reampMode WRITE setReampMode NOTIFY reampModeChanged)
    Q_PROPERTY(SampleRate::Value sampleRate READ sampleRate WRITE setSampleRate NOTIFY sampleRateChanged)
    Q_PROPERTY(MidiOut::Value midiOut READ midiOut WRITE setMidiOut NOTIFY midiOutChanged)
    Q_PROPERTY(
        uint midiReceiveChannel READ midiReceiveChannel WRITE setMidiReceiveChannel NOTIFY midiReceiveChannelChanged)
    Q_PROPERTY(MidiOptions::Value sendMidiClock READ sendMidiClock WRITE setSendMidiClock NOTIFY sendMidiClockChanged)
    Q_PROPERTY(MidiReceiveClock::Value receiveMidiClock READ receiveMidiClock WRITE setReceiveMidiClock NOTIFY
                   receiveMidiClockChanged)
    Q_PROPERTY(MidiOptions::Value sendMidiPresetChange READ sendMidiPresetChange WRITE setSendMidiPresetChange NOTIFY
                   sendMidiPresetChangeChanged)
    Q_PROPERTY(MidiOptions::Value receiveMidiPresetChange READ receiveMidiPresetChange WRITE setReceiveMidiPresetChange
                   NOTIFY receiveMidiPresetChangeChanged)
    Q_PROPERTY(MidiOptions::Value receiveMidiControlChange READ receiveMidiControlChange WRITE
                   setReceiveMidiControlChange NOTIFY receiveMidiControlChangeChanged)
    Q_PROPERTY(MidiChannelsModel* midiChannels READ midiChannels CONSTANT)

public:
    // Q_ENUM makes the values usable from QML by name. They count from 0 in this order, Inputs 0
    // to MIDI 4, so a value inserted in the middle shifts the numbers of those after it.
    enum class PortsQML { Inputs, Outputs, ExpCtrl, USB, MIDI };
    Q_ENUM(PortsQML)

    explicit InputOutputUiSettings(IOSettingsManager* service);

    // The getters return the stored field and do not ask the device. Until the first report they
    // give the initial values at the end of the class, for example 0 for both gains.
    bool instrumentInputPad() const { return instrumentInputPad_; }
    int lineInputGain() const { return lineInputGain_; }
    int micInputGain() const { return micInputGain_; }
    bool plus45PhantomPower() const { return plus45PhantomPower_; }
    IOLevel::Level loop3level() const { return loop3level_; }
    IOLevel::Level loop4level() const { return loop4level_; }
    OutputType::Type output1() const { return output1_; }
    OutputType::Type output2() const { return output2_; }
    IOLevel::Level output1Level() const { return output1Level_; }
    IOLevel::Level output2Level() const { return output2Level_; }
    ExpGlobalVolume::Volume expGlobalVolume() const { return expGlobalVolume_; }
    ExpPolarity::Polarity exp1Polarity() const { return exp1Polarity_; }
    ExpPolarity::Polarity exp2Polarity() const { return exp2Polarity_; }
    ExpToeSwitch::ToeSwitch expToeSwitch() const { return expToeSwitch_; }
    ExpPolarity::Polarity ampCtrl1Polarity() const { return ampCtrl1Polarity_; }
    ExpPolarity::Polarity ampCtrl2Polarity() const { return ampCtrl2Polarity_; }
    bool reampMode() const { return reampMode_; }
    SampleRate::Value sampleRate() const { return sampleRate_; }
    MidiOut::Value midiOut() const { return midiOut_; }
    uint midiReceiveChannel() const { return midiReceiveChannel_; }
    MidiOptions::Value sendMidiClock() const { return sendMidiClock_; }
    MidiReceiveClock::Value receiveMidiClock() const { return receiveMidiClock_; }
    MidiOptions::Value sendMidiPresetChange() const { return sendMidiPresetChange_; }
    MidiOptions::Value receiveMidiPresetChange() const { return receiveMidiPresetChange_; }
    MidiOptions::Value receiveMidiControlChange() const { return receiveMidiControlChange_; }
    // Hands out the address of a member, which is why the property can be CONSTANT. The caller
    // must not delete the model or use the pointer after the page is gone.
    MidiChannelsModel* midiChannels() { return &midiChannels_; }

    // The bools, the gains and the five MIDI options are always sent; the others only when they
    // differ from the stored value. A value without a device counterpart, or a receive channel
    // outside Omni and 1 to 16, is logged and not sent.
    void setInstrumentInputPad(bool value);
    // A gain is sent even when it equals the stored one, so a slider that writes on each movement
    // causes one request per write.
    void setLineInputGain(int value);
    void setMicInputGain(int value);
    void setPlus45PhantomPower(bool value);
    // Compared with the last reported level, not the last requested one. While loop3level_ is
    // Instrument, writing Instrument sends nothing; writing another level twice before the report
    // arrives sends it twice, because the field has not moved yet.
    void setLoop3level(IOLevel::Level value);
    void setLoop4level(IOLevel::Level value);
    void setOutput1(OutputType::Type value);
    void setOutput2(OutputType::Type value);
    void setOutput1Level(IOLevel::Level value);
    void setOutput2Level(IOLevel::Level value);
    void setExpGlobalVolume(ExpGlobalVolume::Volume value);
    void setExp1Polarity(ExpPolarity::Polarity value);
    void setExp2Polarity(ExpPolarity::Polarity value);
    void setExpToeSwitch(ExpToeSwitch::ToeSwitch value);
    void setAmpCtrl1Polarity(ExpPolarity::Polarity value);
    void setAmpCtrl2Polarity(ExpPolarity::Polarity value);
    // One of the bools although it stands among the compared setters: true is sent even if
    // reampMode_ is already true.
    void setReampMode(bool value);
    void setSampleRate(SampleRate::Value value);
    void setMidiOut(MidiOut::Value value);
    // In C++ an int of -1 converts to 4294967295 here, so a negative channel is refused as one
    // that is far too large.
    void setMidiReceiveChannel(uint value);
    // The five MIDI options run from here to the last setter, so a repeated Off still goes out.
    // midiOut above is not one of them and is compared first.
    void setSendMidiClock(MidiOptions::Value value);
    // Takes its own enum where the other four options share MidiOptions, so the values cannot be
    // swapped between them without a cast.
    void setReceiveMidiClock(MidiReceiveClock::Value value);
    void setSendMidiPresetChange(MidiOptions::Value value);
    void setReceiveMidiPresetChange(MidiOptions::Value value);
    void setReceiveMidiControlChange(MidiOptions::Value value);

Q_SIGNALS:
    // Each notify signal carries the new value for C++ slots, but a QML binding calls the getter
    // again. The field must therefore be stored before the signal is emitted, or the binding would
    // read the old value.
    void instrumentInputPadChanged(bool);
    void lineInputGainChanged(int);
    void micInputGainChanged(int);
    void plus45PhantomPowerChanged(bool);
    void loop3levelChanged(IOLevel::Level);
    void loop4levelChanged(IOLevel::Level);
    void output1Changed(OutputType::Type);
    void output2Changed(OutputType::Type);
    void output1LevelChanged(IOLevel::Level);
    void output2LevelChanged(IOLevel::Level);
    void expGlobalVolumeChanged(ExpGlobalVolume::Volume);
    void exp1PolarityChanged(ExpPolarity::Polarity);
    void exp2PolarityChanged(ExpPolarity::Polarity);
    void expToeSwitchChanged(ExpToeSwitch::ToeSwitch);
    void ampCtrl1PolarityChanged(ExpPolarity::Polarity);
    void ampCtrl2PolarityChanged(ExpPolarity::Polarity);
    void reampModeChanged(bool);
    void sampleRateChanged(SampleRate::Value);
    void midiOutChanged(MidiOut::Value);
    void midiReceiveChannelChanged(uint);
    void sendMidiClockChanged(MidiOptions::Value);
    void receiveMidiClockChanged(MidiReceiveClock::Value);
    void sendMidiPresetChangeChanged(MidiOptions::Value);
    void receiveMidiPresetChangeChanged(MidiOptions::Value);
    void receiveMidiControlChangeChanged(MidiOptions::Value);

private:
    void subscribe();

    // Declared before midiChannels_ because members are initialised in declaration order: the
    // pointer is set by the time the model, which needs the same service, is built.
    IOSettingsManager* service_;
    MidiChannelsModel midiChannels_;
    bool instrumentInputPad_ = false;
    int lineInputGain_ = 0;
    int micInputGain_ = 0;
    bool plus45PhantomPower_ = false;
    // For the compared setters the initial value is also the reference until a report replaces it.
    // Before the first report, writing Instrument here or Stereo to output1 counts as no change
    // and is not sent.
    IOLevel::Level loop3level_ = IOLevel::Level::Instrument;
    IOLevel::Level loop4level_ = IOLevel::Level::Instrument;
    OutputType::Type output1_ = OutputType::Type::Stereo;
    OutputType::Type output2_ = OutputType::Type::Stereo;
    IOLevel::Level output1Level_ = IOLevel::Level::Instrument;
    IOLevel::Level output2Level_ = IOLevel::Level::Instrument;
    ExpGlobalVolume::Volume expGlobalVolume_ = ExpGlobalVolume::Volume::Off;
    ExpPolarity::Polarity exp1Polarity_ = ExpPolarity::Polarity::Normal;
    ExpPolarity::Polarity exp2Polarity_ = ExpPolarity::Polarity::Normal;
    ExpToeSwitch::ToeSwitch expToeSwitch_ = ExpToeSwitch::ToeSwitch::Momentary;
    ExpPolarity::Polarity ampCtrl1Polarity_ = ExpPolarity::Polarity::Normal;
    ExpPolarity::Polarity ampCtrl2Polarity_ = ExpPolarity::Polarity::Normal;
    bool reampMode_ = false;
    SampleRate::Value sampleRate_ = SampleRate::Value::Rate44100Hz;
    MidiOut::Value midiOut_ = MidiOut::Value::Out;
    // 0 lies outside the numbered channels, so choosing channel 1 before any report still counts
    // as a change and is sent.
    uint midiReceiveChannel_ = 0;
    // For the five MIDI options the initial Off only affects what is shown before the first
    // report; their setters do not compare with it.
    MidiOptions::Value sendMidiClock_ = MidiOptions::Value::Off;
    MidiReceiveClock::Value receiveMidiClock_ = MidiReceiveClock::Value::Off;
    MidiOptions::Value sendMidiPresetChange_ = MidiOptions::Value::Off;
    MidiOptions::Value receiveMidiPresetChange_ = MidiOptions::Value::Off;
    MidiOptions::Value receiveMidiControlChange_ = MidiOptions::Value::Off;
};
