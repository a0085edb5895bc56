/*
 * Turns the device's mixer reports into strip rows and meter levels, and the user's edits into
 * requests. A channel state updates its strip or creates it; meter data reaches only a strip that
 * already exists. Edits run the other way: setData stores the value and emits
 * outputChannelChanged, and the page translates the role into a typed request signal. In
 * OutputList, rows_ keeps the order while entries_ and meters_ keep the content by id;
 * insertChannel fills all three together, and the at() lookups depend on that. The master volume
 * bypasses the list and goes straight to the service.
 */
#include "SettingsPages/OutputMixerUiSettings.h"

#include <algorithm>
#include <cmath>

#include <QQmlEngine>

#include "Logging/AppLogger.h"
#include "SettingsPages/CheckedLookup.h"
#include "SettingsPages/StripFootswitches.h"

namespace tables = constant_tables;

namespace {

// The device's mixer processes audio in blocks of this many samples; its meter data counts blocks.
constexpr float kSamplesPerBlock = 32.0f;
// The extra volume step of each successive quick turn of the knob, in 1/100.
const std::vector<int> kMasterVolumeAccelerationSteps{0, 1, 1, 2, 2, 3, 3, 4, 4, 5};
// Turns closer together than this count as one quick movement.
constexpr float kAccelerationWindowSeconds = 0.1f;

// The same constants read a source from a channel state and name it in the outgoing request, so a
// toggle acts on the source it displays.
constexpr vlx::StereoOutputChannelSource kAuxSource{2};
constexpr vlx::StereoOutputChannelSource kBluetoothSource{3};

bool isMonoUsbChannel(vlx::MixerOutputID id) {
    return id == vlx::MixerOutputID{4} || id == vlx::MixerOutputID{5};
}

// A mean square of 1 gives 0 dB and 0.25 gives about -6 dB. A sum of 0 gives negative infinity,
// which is how silence is reported. The sample count must be above 0; update ensures that.
float rmsDb(float sumOfSquares, float samples) {
    return 20.0f * std::log10(std::sqrt(sumOfSquares / samples));
}

} // namespace

// ---- OutputChannelMeter ----

void OutputChannelMeter::setLevel(float value, bool clip) {
    // Each field is stored before its signal, because a binding reads the property again on the
    // signal. During clipChanged, value() still returns the previous level.
    if (clip_ != clip) {
        clip_ = clip;
        Q_EMIT clipChanged(clip);
    }
    // Negative infinity equals itself, so lasting silence is announced once and not with each
    // report.
    if (value_ != value) {
        value_ = value;
        Q_EMIT valueChanged(value);
    }
}

// ---- ChannelMeterSet ----

ChannelMeterSet::ChannelMeterSet(vlx::MixerOutputID id) : meterCount(isMonoUsbChannel(id) ? 1 : 2) {
    for (auto& meter : meters) {
        // The meters are array elements, not heap objects. Without this mark the QML engine could
        // take over a parentless object handed to it and delete it during garbage collection.
        QQmlEngine::setObjectOwnership(&meter, QQmlEngine::CppOwnership);
    }
}

// Example: the counter goes from 1000 to 1010 and the left sum grows by 80. That is 10 blocks or
// 320 samples, a mean square of 0.25 and a level of about -6 dB.
void ChannelMeterSet::update(const OutputChannelData& data) {
    // Widened to signed 64 bits before subtracting, so an older counter gives a negative result:
    // 90 after 100 is -10, where unsigned arithmetic would wrap to a huge advance.
    const std::int64_t blocks =
        static_cast<std::int64_t>(data.numBlockTimestamp) - static_cast<std::int64_t>(last.numBlockTimestamp);
    // Also keeps a zero sample count away from rmsDb. The baseline in last stays untouched, so the
    // next accepted report covers the whole span since the previous accepted one.
    if (blocks <= 0) {
        return;
    }
    const float samples = static_cast<float>(blocks) * kSamplesPerBlock;
    // A negative difference means the device's running sum restarted: keep the last level.
    const float sumLeft = data.sumSquaresL - last.sumSquaresL;
    // Left and right are tested separately, so a restarted sum on one side does not hold back the
    // other.
    if (sumLeft >= 0.0f) {
        levelLeftDb = rmsDb(sumLeft, samples);
    }
    const float sumRight = data.sumSquaresR - last.sumSquaresR;
    if (sumRight >= 0.0f) {
        levelRightDb = rmsDb(sumRight, samples);
    }
    // Replaced even when a sum went backwards. After 500 then 3 the level is kept, but a following
    // 8 is measured from 3 and gives a difference of 5.
    last = data;
    meters[0].setLevel(levelLeftDb, data.clipStatusL);
    if (meterCount == 2) {
        meters[1].setLevel(levelRightDb, data.clipStatusR);
    }
}

// The pointers lead into this object's own array. They stay valid when more channels are added,
// because an unordered_map does not move its elements when it grows.
std::vector<OutputChannelMeter*> ChannelMeterSet::meterPointers() {
    std::vector<OutputChannelMeter*> pointers;
    for (int meter = 0; meter < meterCount; ++meter) {
        pointers.push_back(&meters[static_cast<std::size_t>(meter)]);
    }
    return pointers;
}

// ---- OutputList ----

int OutputList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant OutputList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return {};
    }
    // The maps have no order, so rows_ translates the row into an id first.
    const vlx::MixerOutputID id = rows_[static_cast<std::size_t>(index.row())];
    const OutputChannelEntry& entry = entries_.at(id);
    switch (role) {
    case NameRole:
        return entry.name;
    case ProcessedRole:
        return entry.processed;
    case PreActiveRole:
        return entry.preActive;
    case AssignedRole:
        return entry.assigned;
    case FaderLevelRole:
        return static_cast<double>(entry.faderLevel);
    case BluetoothRole:
        return entry.bluetooth;
    case AuxRole:
        return entry.aux;
    case SoloRole:
        return entry.solo;
    case MuteRole:
        return entry.mute;
    case MetersRole:
        // The cast is needed because data is const while QML needs mutable QObject pointers.
        // Levels then reach the screen through the meters' own signals, without a dataChanged on
        // the row.
        return QVariant::fromValue(const_cast<ChannelMeterSet&>(meters_.at(id)).meterPointers());
    case PreRole:
        return entry.pre;
    default:
        return {};
    }
}

bool OutputList::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return false;
    }
    const vlx::MixerOutputID id = rows_[static_cast<std::size_t>(index.row())];
    OutputChannelEntry& entry = entries_.at(id);
    // The bool roles only select a field and share one conversion below; the fader level is a
    // float, so it writes itself and leaves the pointer null.
    bool* flag = nullptr;
    switch (role) {
    case AssignedRole:
        flag = &entry.assigned;
        break;
    case BluetoothRole:
        flag = &entry.bluetooth;
        break;
    case AuxRole:
        flag = &entry.aux;
        break;
    case SoloRole:
        flag = &entry.solo;
        break;
    case MuteRole:
        flag = &entry.mute;
        break;
    case PreRole:
        flag = &entry.pre;
        break;
    case FaderLevelRole:
        entry.faderLevel = value.toFloat();
        break;
    default:
        AppLogger::instance().log(LogCategory::Backend, spdlog::level::warn, "OutputList::setData: Invalid role");
        return false;
    }
    if (flag != nullptr) {
        *flag = value.toBool();
    }
    // The cast to Roles holds because the default branch has already returned for roles that
    // cannot be edited. The variant goes out unconverted, and the receiver converts it by role.
    Q_EMIT outputChannelChanged(id, static_cast<Roles>(role), value);
    return true;
}

Qt::ItemFlags OutputList::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> OutputList::roleNames() const {
    return {
        {NameRole, "name"},
        {ProcessedRole, "processed"},
        {PreActiveRole, "preActive"},
        {AssignedRole, "assigned"},
        {FaderLevelRole, "faderLevel"},
        {BluetoothRole, "bluetooth"},
        {AuxRole, "aux"},
        {SoloRole, "solo"},
        {MuteRole, "mute"},
        {MetersRole, "meters"},
        {PreRole, "pre"},
    };
}

OutputChannelEntry OutputList::makeEntry(vlx::MixerOutputID id, const OutputChannelState& state) {
    OutputChannelEntry entry;
    entry.name = tables::outputChannelNames.at(id);
    // Depends on whether sources are listed, not on whether they are on: a channel whose only
    // source is off still counts as processed.
    entry.processed = !state.sourceActive.empty();
    entry.preActive = state.sourceActive.empty();
    entry.assigned = state.linkToMasterLvl;
    entry.faderLevel = state.faderLevel;
    entry.solo = state.soloActive;
    entry.mute = state.muteActive;
    entry.pre = state.preEnabled;
    // A source missing from the state leaves the flag false, so it looks the same as a source that
    // is switched off.
    if (const auto source = state.sourceActive.find(kBluetoothSource); source != state.sourceActive.end()) {
        entry.bluetooth = source->second;
    }
    if (const auto source = state.sourceActive.find(kAuxSource); source != state.sourceActive.end()) {
        entry.aux = source->second;
    }
    return entry;
}

bool OutputList::insertChannel(vlx::MixerOutputID id, const OutputChannelEntry& entry) {
    if (contains(id)) {
        return false;
    }
    // The headphones lead the strips; the others follow in the order the device reported them.
    const int row = id == vlx::MixerOutputID{2} ? 0 : static_cast<int>(rows_.size());
    // The containers change only between the begin and end calls, and all three are filled before
    // endInsertRows, when views start asking for the new row. Example: channels 5 and 4 are
    // present and 2 arrives; it takes row 0 and the order becomes 2, 5, 4.
    beginInsertRows(QModelIndex(), row, row);
    rows_.insert(rows_.begin() + row, id);
    entries_.emplace(id, entry);
    // The first id is the key, the second the constructor argument. The set cannot be copied, so
    // it is built in place.
    meters_.try_emplace(id, id);
    endInsertRows();
    return true;
}

bool OutputList::updateChannel(vlx::MixerOutputID id, const OutputChannelState& state) {
    const auto entry = entries_.find(id);
    if (entry == entries_.end()) {
        return false;
    }
    entry->second = makeEntry(id, state);
    const auto row = std::find(rows_.begin(), rows_.end(), id) - rows_.begin();
    const QModelIndex changed = index(static_cast<int>(row));
    Q_EMIT dataChanged(changed, changed,
                       {AssignedRole, FaderLevelRole, BluetoothRole, AuxRole, SoloRole, MuteRole, PreRole});
    return true;
}

bool OutputList::updateChannelData(vlx::MixerOutputID id, const OutputChannelData& data) {
    const auto meters = meters_.find(id);
    if (meters == meters_.end()) {
        return false;
    }
    meters->second.update(data);
    return true;
}

void OutputList::resetMeterTimestamps() {
    for (auto& [id, meters] : meters_) {
        // The old sums stay. If the restarted device reports a smaller sum, update keeps the level
        // for that report and takes the new sum as its baseline.
        meters.last.numBlockTimestamp = 0;
    }
}

// ---- OutputMixerUiSettings ----

OutputMixerUiSettings::OutputMixerUiSettings(IOutputMixerManager* service, Clock clock)
    : service_(service), clock_(std::move(clock)), lastAcceleratedCall_(clock_()) {
    QQmlEngine::setObjectOwnership(&list_, QQmlEngine::CppOwnership);
    // A direct connection runs the handler inside setData, so the request signal has gone out
    // before setData returns.
    connect(&list_, &OutputList::outputChannelChanged, this, &OutputMixerUiSettings::onOutputChannelChanged,
            Qt::DirectConnection);
    service_->subscribeMasterVolumeLevelChanged(this, [this](float level) {
        masterVolumeLevel_ = level;
        Q_EMIT masterVolumeLevelChanged(level);
    });
}

void OutputMixerUiSettings::setMasterVolumeLevel(float level) {
    // A knob step from a level that is no number is no number either (std::clamp passes a NaN).
    if (!std::isfinite(level)) {
        settings_pages::warnRefused("Master volume level", "it is not a number; nothing sent");
        return;
    }
    if (level != masterVolumeLevel_) {
        service_->setMasterVolume(level);
    }
}

void OutputMixerUiSettings::startRequestingMixerChannelsData() {
    service_->startChannelMetering();
}

void OutputMixerUiSettings::stopRequestingMixerChannelsData() {
    service_->stopChannelMetering();
}

void OutputMixerUiSettings::requestMixerChannelsDataOnce() {
    service_->requestAllChannelsDisplayData();
}

// Example from 0.50 with angle 1: a turn after a pause uses index 0, adds nothing extra and asks
// for 0.51. The fourth turn of a quick series uses index 3, adds 2 and asks for 0.03 more.
void OutputMixerUiSettings::setMasterVolumeLevelWithAcceleration(float angle) {
    const std::chrono::duration<float> elapsed = clock_() - lastAcceleratedCall_;
    accelerationStep_ = elapsed.count() <= kAccelerationWindowSeconds ? accelerationStep_ + 1 : 0;
    // Stops at the last table entry, so a long quick series keeps an extra step of 5 and never
    // reads past the table.
    accelerationStep_ = std::clamp(accelerationStep_, 0, static_cast<int>(kMasterVolumeAccelerationSteps.size()) - 1);
    const auto step = static_cast<float>(kMasterVolumeAccelerationSteps[static_cast<std::size_t>(accelerationStep_)]);
    const float signedStep = angle >= 0.0f ? step : -step;
    // Adds to the last reported level, so turns made before the device answers start from the same
    // value. At a stored level of 1 a further upward turn clamps to 1 and sends nothing.
    setMasterVolumeLevel(std::clamp(masterVolumeLevel_ + (angle + signedStep) / 100.0f, 0.0f, 1.0f));
    lastAcceleratedCall_ = clock_();
}

AbstractFrontPanelItem::Identifier OutputMixerUiSettings::getFtswForIndex(uint index) {
    return stripFootswitchIdentifier(index);
}

void OutputMixerUiSettings::onChannelStateChanged(vlx::MixerOutputID id, const OutputChannelState& state) {
    // makeEntry looks the name up with at(), which throws for an unknown id, so such a channel has
    // to be turned away here.
    if (!tables::outputChannelNames.contains(id)) {
        settings_pages::warnRefused("Output mixer channel state",
                                    "channel " + settings_pages::describeValue(id) + " is not a mixer channel");
        return;
    }
    // The first state of a channel finds no strip and inserts one; later states overwrite it.
    if (!list_.updateChannel(id, state)) {
        list_.insertChannel(id, OutputList::makeEntry(id, state));
    }
}

void OutputMixerUiSettings::onChannelDataChanged(vlx::MixerOutputID id, const OutputChannelData& data) {
    // The result is ignored on purpose of order: data that arrives before the channel's first
    // state has no meters to go to and is dropped.
    list_.updateChannelData(id, data);
}

void OutputMixerUiSettings::onDeviceConnectedChanged(bool connected) {
    // A disconnect changes nothing here, so the strips keep their last values.
    if (connected) {
        list_.resetMeterTimestamps();
    }
}

void OutputMixerUiSettings::onOutputChannelChanged(vlx::MixerOutputID id, OutputList::Roles role,
                                                   const QVariant& value) {
    switch (role) {
    case OutputList::AssignedRole:
        Q_EMIT channelLinkToMasterChanged(id, value.toBool());
        break;
    case OutputList::FaderLevelRole:
        Q_EMIT channelFaderLevelChanged(id, value.toFloat());
        break;
    case OutputList::BluetoothRole:
        // Bluetooth and aux share one signal and differ only in the source constant.
        Q_EMIT channelSrcStateChanged(id, kBluetoothSource, value.toBool());
        break;
    case OutputList::AuxRole:
        Q_EMIT channelSrcStateChanged(id, kAuxSource, value.toBool());
        break;
    case OutputList::SoloRole:
        Q_EMIT channelSoloStateChanged(id, value.toBool());
        break;
    case OutputList::MuteRole:
        Q_EMIT channelMuteStateChanged(id, value.toBool());
        break;
    case OutputList::PreRole:
        Q_EMIT channelPreEnabledChanged(id, value.toBool());
        break;
    default:
        break;
    }
}
