/*
 * Mirrors the device's input, output, expression and MIDI settings as properties, and keeps a list
 * model of the MIDI channel names. Data runs in a loop: a setter only sends a request, and the
 * property changes when the device's report reaches the handler registered in subscribe. The
 * handlers and the setters are built from a few templates that convert between device and page
 * enumerations, either by number or through a table. A value that cannot be converted is dropped
 * in both directions, so neither the property nor the device changes.
 */
#include "SettingsPages/InputOutputUiSettings.h"

#include "Logging/AppLogger.h"
#include "SettingsPages/CheckedLookup.h"
#include "SettingsPages/ProtocolRanges.h"

namespace tables = constant_tables;
namespace ranges = protocol_ranges;
using settings_pages::assignIfChanged;

// ---- MidiChannelsModel ----

MidiChannelsModel::MidiChannelsModel(IOSettingsManager* service) : service_(service) {
    // One empty name per channel gives the model its rows before the first report, and lets
    // onNameReported fill a single row even if no full list has arrived.
    for (int channel = ranges::kFirstMidiChannel; channel <= ranges::kLastMidiChannel; ++channel) {
        names_ << QString();
    }
    service_->subscribeAllMidiChannelNamesChanged(
        this, [this](const vlx::GlobalSettings::MidiChannelNames& names) { onAllNamesReported(names); });
    service_->subscribeMidiChannelNameChanged(
        this, [this](unsigned int channel, const std::string& name) { onNameReported(channel, name); });
}

int MidiChannelsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : names_.size();
}

QVariant MidiChannelsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= names_.size()) {
        return {};
    }
    switch (role) {
    case NameRole:
        return names_.at(index.row());
    case NumberRole:
        // Rows count from 0 and MIDI channels from 1, so row 0 is channel 1. onNameReported and
        // getChannelName apply the same offset in reverse.
        return static_cast<unsigned int>(index.row() + 1);
    default:
        return {};
    }
}

QHash<int, QByteArray> MidiChannelsModel::roleNames() const {
    return {{NameRole, "name"}, {NumberRole, "number"}};
}

void MidiChannelsModel::setNames(const QStringList& names) {
    if (names != names_) {
        names_ = names;
        Q_EMIT channelsUpdated();
    }
}

void MidiChannelsModel::renameChannel(int channelNumber, QString channelName) {
    // The check comes before the cast, so only a channel number in range reaches the device
    // enumeration. names_ is left alone here; the row changes when the device reports the new
    // name.
    if (settings_pages::checkRange(channelNumber, ranges::kFirstMidiChannel, ranges::kLastMidiChannel,
                                   "MIDI channel to rename")) {
        service_->setMidiChannelName(static_cast<vlx::GlobalSettings::MidiReceiveChannel>(channelNumber),
                                     channelName.toStdString());
    }
}

QString MidiChannelsModel::getChannelName(int channelNumber) {
    const int row = channelNumber - 1;
    // A number without a row, such as 0 or one past the list, gives an empty string, the same as a
    // channel that has no name yet.
    return row >= 0 && row < names_.size() ? names_.at(row) : QString();
}

QList<int> MidiChannelsModel::getChannelNumbers() {
    // Built on the first call and shared afterwards; callers get a cheap copy, as QList shares its
    // data implicitly.
    static const QList<int> numbers = [] {
        QList<int> all;
        for (int channel = ranges::kFirstMidiChannel; channel <= ranges::kLastMidiChannel; ++channel) {
            all << channel;
        }
        return all;
    }();
    return numbers;
}

void MidiChannelsModel::onAllNamesReported(const vlx::GlobalSettings::MidiChannelNames& names) {
    // A full reset rather than dataChanged, because the report decides the number of rows and may
    // change it. The list must only be altered between the begin and end calls.
    beginResetModel();
    names_.clear();
    // Index 0 is the Omni entry, which names no channel.
    for (std::size_t index = 1; index < names.size(); ++index) {
        names_ << QString::fromStdString(names[index]);
    }
    endResetModel();
    Q_EMIT channelsUpdated();
}

void MidiChannelsModel::onNameReported(unsigned int channel, const std::string& name) {
    // Widened to a signed type before the subtraction: in unsigned arithmetic channel 0 would wrap
    // to a huge number, whereas here it becomes -1 and fails the test below.
    const long long row = static_cast<long long>(channel) - 1;
    if (row < 0 || row >= names_.size()) {
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::critical,
                                  "Unable to rename channel " + std::to_string(channel));
        return;
    }
    names_[static_cast<int>(row)] = QString::fromStdString(name);
    const QModelIndex changed = index(static_cast<int>(row));
    // Only the name role is listed, since a channel's number follows from its row and cannot
    // change here.
    Q_EMIT dataChanged(changed, changed, {NameRole});
    Q_EMIT channelsUpdated();
}

// ---- InputOutputUiSettings ----

namespace {

using Page = InputOutputUiSettings;

// Builds a report handler for values that need no conversion. The handler keeps the page pointer
// and a reference to one of its members, so it must not be called after the page is gone. The
// member is assigned before the signal is emitted, so a listener that reads the property gets the
// new value.
template <typename T> auto storeChanged(Page* page, T& member, void (Page::*changed)(T)) {
    return [page, &member, changed](T value) {
        if (assignIfChanged(member, value)) {
            Q_EMIT(page->*changed)(value);
        }
    };
}

// Settings whose page enumeration numbers its keys as the device does.
template <typename Device, typename T>
auto storeByNumber(Page* page, T& member, void (Page::*changed)(T), const char* what) {
    // Device appears in no parameter, so each subscription has to name it, while T is deduced from
    // the member. The handler keeps only the pointer in what, so the text must live as long as the
    // handler; the string literals passed in subscribe do.
    return [page, &member, changed, what](Device deviceValue) {
        const auto value = settings_pages::pageValueByNumber<T>(deviceValue, what);
        // An empty result means the page has no value for the reported number; the property then
        // keeps its last value and no signal is emitted.
        if (value && assignIfChanged(member, *value)) {
            Q_EMIT(page->*changed)(*value);
        }
    };
}

// Does the same for settings whose device and page values are paired in a table; the table also
// supplies Device, so calls need no template argument. The table is captured by reference and has
// to outlive the handler, so a temporary must not be passed.
template <typename Device, typename T>
auto storeByTable(Page* page, T& member, void (Page::*changed)(T), const tables::ConstantMap<Device, T>& table,
                  const char* what) {
    return [page, &member, changed, &table, what](Device deviceValue) {
        const auto value = settings_pages::pageValueOf(table, deviceValue, what);
        if (value && assignIfChanged(member, *value)) {
            Q_EMIT(page->*changed)(*value);
        }
    };
}

// Tells whether a setter sends a choice that equals the last reported value (Always) or drops it
// (Changed).
enum class When { Always, Changed };

// Shared body of the setters that convert by number. Device is deduced from the service method, so
// passing a different method also changes the enumeration that the value is converted to. The
// stored value is taken by copy and only compared: the property stays as it is until the matching
// handler from storeByNumber receives the device's report.
template <typename Device, typename T>
void sendByNumber(IOSettingsManager* service, void (IOSettingsManager::*send)(Device), T stored, T value, When when,
                  const char* what) {
    if (when == When::Changed && value == stored) {
        return;
    }
    // A page value without a device counterpart sends nothing.
    if (const auto deviceValue = settings_pages::deviceValueByNumber<Device>(value, what)) {
        (service->*send)(*deviceValue);
    }
}

// The counterpart of storeByTable: it searches the same device-to-page table from the page's side.
// A setting must use one table for both its subscription and its setter, or a sent choice could
// come back as a different value.
template <typename Device, typename T>
void sendByTable(IOSettingsManager* service, void (IOSettingsManager::*send)(Device), T stored, T value, When when,
                 const tables::ConstantMap<Device, T>& table) {
    if (when == When::Changed && value == stored) {
        return;
    }
    if (const auto deviceValue = settings_pages::deviceValueOf(table, value)) {
        (service->*send)(*deviceValue);
    }
}

} // namespace

InputOutputUiSettings::InputOutputUiSettings(IOSettingsManager* service) : service_(service), midiChannels_(service) {
    // Subscribing in the body means that every member the handlers refer to is already
    // constructed. The channel list has made its own two subscriptions by then.
    subscribe();
}

// Connects each setting's report to its property. Most go through the store templates, which
// signal a change only; the two gains and the receive channel have their own handlers. A new
// setting needs an entry here as well as a setter, because the setters do not store anything.
void InputOutputUiSettings::subscribe() {
    namespace gs = vlx::GlobalSettings;
    auto* s = service_;
    s->subscribeInstrumentInputPadChanged(this,
                                          storeChanged(this, instrumentInputPad_, &Page::instrumentInputPadChanged));
    // The gains are announced on every report: the screens' sliders snap back to the reported
    // value even when it did not move.
    s->subscribeLineInputGainChanged(this, [this](int value) {
        lineInputGain_ = value;
        Q_EMIT lineInputGainChanged(value);
    });
    s->subscribeMicInputGainChanged(this, [this](int value) {
        micInputGain_ = value;
        Q_EMIT micInputGainChanged(value);
    });
    s->subscribePlus45PhantomPowerChanged(this,
                                          storeChanged(this, plus45PhantomPower_, &Page::plus45PhantomPowerChanged));
    // The device type is the explicit template argument. Loops 3 and 4 have separate device
    // enumerations but share the page's IOLevel type, as do the two output levels below.
    s->subscribeLoop3LevelChanged(
        this, storeByNumber<gs::Loop3Level>(this, loop3level_, &Page::loop3levelChanged, "FX loop 3 level"));
    s->subscribeLoop4LevelChanged(
        this, storeByNumber<gs::Loop4Level>(this, loop4level_, &Page::loop4levelChanged, "FX loop 4 level"));
    s->subscribeOutput1Changed(this, storeByNumber<gs::Outputs1>(this, output1_, &Page::output1Changed, "Output 1"));
    s->subscribeOutput2Changed(this, storeByNumber<gs::Outputs2>(this, output2_, &Page::output2Changed, "Output 2"));
    s->subscribeOutput1LevelChanged(
        this, storeByNumber<gs::Outputs1Level>(this, output1Level_, &Page::output1LevelChanged, "Output 1 level"));
    s->subscribeOutput2LevelChanged(
        this, storeByNumber<gs::Outputs2Level>(this, output2Level_, &Page::output2LevelChanged, "Output 2 level"));
    s->subscribeExpGlobalVolumeChanged(this,
                                       storeByTable(this, expGlobalVolume_, &Page::expGlobalVolumeChanged,
                                                    tables::expGlobalVolumeByDeviceValue, "Expression global volume"));
    s->subscribeExp1PolarityChanged(this, storeByNumber<gs::Expression1Polarity>(this, exp1Polarity_,
                                                                                 &Page::exp1PolarityChanged,
                                                                                 "Expression 1 polarity"));
    s->subscribeExp2PolarityChanged(this, storeByNumber<gs::Expression2Polarity>(this, exp2Polarity_,
                                                                                 &Page::exp2PolarityChanged,
                                                                                 "Expression 2 polarity"));
    s->subscribeExpToeSwitchChanged(this, storeByNumber<gs::ExpressionToeSwitch>(this, expToeSwitch_,
                                                                                 &Page::expToeSwitchChanged,
                                                                                 "Expression toe switch"));
    s->subscribeAmpCtrl1PolarityChanged(this, storeByNumber<gs::AmpControl1Polarity>(this, ampCtrl1Polarity_,
                                                                                     &Page::ampCtrl1PolarityChanged,
                                                                                     "Amp control 1 polarity"));
    s->subscribeAmpCtrl2PolarityChanged(this, storeByNumber<gs::AmpControl2Polarity>(this, ampCtrl2Polarity_,
                                                                                     &Page::ampCtrl2PolarityChanged,
                                                                                     "Amp control 2 polarity"));
    s->subscribeReampModeActiveChanged(this, storeChanged(this, reampMode_, &Page::reampModeChanged));
    s->subscribeSampleRateChanged(this, storeByTable(this, sampleRate_, &Page::sampleRateChanged,
                                                     tables::sampleRateByDeviceValue, "Sample rate"));
    s->subscribeMidiOutThruMergeChanged(
        this, storeByTable(this, midiOut_, &Page::midiOutChanged, tables::midiOutByDeviceValue, "MIDI out"));
    // The receive channel has no page enumeration: the property holds the device's number itself,
    // which is also what setMidiReceiveChannel compares with and sends.
    s->subscribeMidiReceiveChannelChanged(this, [this](gs::MidiReceiveChannel channel) {
        const auto value = static_cast<uint>(channel);
        if (assignIfChanged(midiReceiveChannel_, value)) {
            Q_EMIT midiReceiveChannelChanged(value);
        }
    });
    // One options table serves four settings: sending the clock, sending program changes, and
    // receiving program and control changes. An edit to it affects them all. Receiving the clock
    // has a table of its own.
    s->subscribeMidiTransmitClockChanged(this, storeByTable(this, sendMidiClock_, &Page::sendMidiClockChanged,
                                                            tables::midiOptionsByDeviceValue, "MIDI send clock"));
    s->subscribeMidiReceiveClockChanged(this,
                                        storeByTable(this, receiveMidiClock_, &Page::receiveMidiClockChanged,
                                                     tables::midiReceiveClockByDeviceValue, "MIDI receive clock"));
    s->subscribeMidiTransmitPCsChanged(this,
                                       storeByTable(this, sendMidiPresetChange_, &Page::sendMidiPresetChangeChanged,
                                                    tables::midiOptionsByDeviceValue, "MIDI send program change"));
    s->subscribeMidiReceivePCsChanged(
        this, storeByTable(this, receiveMidiPresetChange_, &Page::receiveMidiPresetChangeChanged,
                           tables::midiOptionsByDeviceValue, "MIDI receive program change"));
    s->subscribeMidiReceiveCCsChanged(
        this, storeByTable(this, receiveMidiControlChange_, &Page::receiveMidiControlChangeChanged,
                           tables::midiOptionsByDeviceValue, "MIDI receive control change"));
}

// The plain switches and the gains are sent without comparison with the stored value, so setting
// the current value again still makes a request.
void InputOutputUiSettings::setInstrumentInputPad(bool value) {
    service_->setInstrumentInputPadActive(value);
}

void InputOutputUiSettings::setLineInputGain(int value) {
    // lineInputGain_ keeps the last reported gain. Since its handler signals on every report, a
    // slider moves back if the device answers with the old value.
    service_->setLineInputGain(value);
}

void InputOutputUiSettings::setMicInputGain(int value) {
    service_->setMicInputGain(value);
}

void InputOutputUiSettings::setPlus45PhantomPower(bool value) {
    service_->setPlus45PhantomPower(value);
}

// The last reported level is the reference, so picking the level that the device already reported
// sends nothing. The setters below that pass When::Changed work the same way.
void InputOutputUiSettings::setLoop3level(IOLevel::Level value) {
    sendByNumber(service_, &IOSettingsManager::setLoop3Level, loop3level_, value, When::Changed, "FX loop 3 level");
}

void InputOutputUiSettings::setLoop4level(IOLevel::Level value) {
    sendByNumber(service_, &IOSettingsManager::setLoop4Level, loop4level_, value, When::Changed, "FX loop 4 level");
}

void InputOutputUiSettings::setOutput1(OutputType::Type value) {
    sendByNumber(service_, &IOSettingsManager::setOutputs1, output1_, value, When::Changed, "Output 1");
}

void InputOutputUiSettings::setOutput2(OutputType::Type value) {
    sendByNumber(service_, &IOSettingsManager::setOutputs2, output2_, value, When::Changed, "Output 2");
}

void InputOutputUiSettings::setOutput1Level(IOLevel::Level value) {
    sendByNumber(service_, &IOSettingsManager::setOutputs1Level, output1Level_, value, When::Changed, "Output 1 level");
}

void InputOutputUiSettings::setOutput2Level(IOLevel::Level value) {
    sendByNumber(service_, &IOSettingsManager::setOutputs2Level, output2Level_, value, When::Changed, "Output 2 level");
}

// Expression volume, sample rate and MIDI out go through a table instead of by number, each
// through the one that its subscription uses.
void InputOutputUiSettings::setExpGlobalVolume(ExpGlobalVolume::Volume value) {
    sendByTable(service_, &IOSettingsManager::setExpressionGlobalVolume, expGlobalVolume_, value, When::Changed,
                tables::expGlobalVolumeByDeviceValue);
}

void InputOutputUiSettings::setExp1Polarity(ExpPolarity::Polarity value) {
    sendByNumber(service_, &IOSettingsManager::setExpression1Polarity, exp1Polarity_, value, When::Changed,
                 "Expression 1 polarity");
}

void InputOutputUiSettings::setExp2Polarity(ExpPolarity::Polarity value) {
    sendByNumber(service_, &IOSettingsManager::setExpression2Polarity, exp2Polarity_, value, When::Changed,
                 "Expression 2 polarity");
}

void InputOutputUiSettings::setExpToeSwitch(ExpToeSwitch::ToeSwitch value) {
    sendByNumber(service_, &IOSettingsManager::setExpressionToeSwitch, expToeSwitch_, value, When::Changed,
                 "Expression toe switch");
}

void InputOutputUiSettings::setAmpCtrl1Polarity(ExpPolarity::Polarity value) {
    sendByNumber(service_, &IOSettingsManager::setAmpControl1Polarity, ampCtrl1Polarity_, value, When::Changed,
                 "Amp control 1 polarity");
}

void InputOutputUiSettings::setAmpCtrl2Polarity(ExpPolarity::Polarity value) {
    sendByNumber(service_, &IOSettingsManager::setAmpControl2Polarity, ampCtrl2Polarity_, value, When::Changed,
                 "Amp control 2 polarity");
}

void InputOutputUiSettings::setReampMode(bool value) {
    service_->setReampModeActive(value);
}

void InputOutputUiSettings::setSampleRate(SampleRate::Value value) {
    sendByTable(service_, &IOSettingsManager::setSampleRate, sampleRate_, value, When::Changed,
                tables::sampleRateByDeviceValue);
}

void InputOutputUiSettings::setMidiOut(MidiOut::Value value) {
    sendByTable(service_, &IOSettingsManager::setMidiOutThruMerge, midiOut_, value, When::Changed,
                tables::midiOutByDeviceValue);
}

void InputOutputUiSettings::setMidiReceiveChannel(uint value) {
    // The comparison comes first, so a repeated choice ends before the range check.
    if (value == midiReceiveChannel_) {
        return;
    }
    // The bounds are those of the receive setting, not the channel range that renameChannel uses,
    // since the two settings accept different constants. The cast to the device enumeration
    // happens only after the check.
    if (settings_pages::checkRange(value, ranges::kFirstReceiveChannel, ranges::kLastReceiveChannel,
                                   "MIDI receive channel")) {
        service_->setMidiReceiveChannel(static_cast<vlx::GlobalSettings::MidiReceiveChannel>(value));
    }
}

// The MIDI clock, program change and control change setters pass When::Always, so a choice goes
// out even if it equals the last report. The stored value is then handed over but does not affect
// the outcome.
void InputOutputUiSettings::setSendMidiClock(MidiOptions::Value value) {
    sendByTable(service_, &IOSettingsManager::setMidiSendClock, sendMidiClock_, value, When::Always,
                tables::midiOptionsByDeviceValue);
}

void InputOutputUiSettings::setReceiveMidiClock(MidiReceiveClock::Value value) {
    sendByTable(service_, &IOSettingsManager::setMidiReceiveClock, receiveMidiClock_, value, When::Always,
                tables::midiReceiveClockByDeviceValue);
}

// The service names differ by direction: this request is answered through
// subscribeMidiTransmitPCsChanged, which updates sendMidiPresetChange_.
void InputOutputUiSettings::setSendMidiPresetChange(MidiOptions::Value value) {
    sendByTable(service_, &IOSettingsManager::setMidiSendPresetControlChange, sendMidiPresetChange_, value,
                When::Always, tables::midiOptionsByDeviceValue);
}

void InputOutputUiSettings::setReceiveMidiPresetChange(MidiOptions::Value value) {
    sendByTable(service_, &IOSettingsManager::setMidiReceivePresetChange, receiveMidiPresetChange_, value, When::Always,
                tables::midiOptionsByDeviceValue);
}

// Its report arrives through subscribeMidiReceiveCCsChanged, separate from the program change
// setting above, although both use the same options table.
void InputOutputUiSettings::setReceiveMidiControlChange(MidiOptions::Value value) {
    sendByTable(service_, &IOSettingsManager::setMidiReceiveControlChange, receiveMidiControlChange_, value,
                When::Always, tables::midiOptionsByDeviceValue);
}
