#pragma once

#include "ConnectionManager/ManagerInterfaces.h"
#include "FrontPanel/FrontPanelItems.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QVariant>

// One level meter bar of a mixer strip: the level in dB and the clip flag.
class OutputChannelMeter : public QObject {
    Q_OBJECT
    Q_PROPERTY(float value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool clip READ clip NOTIFY clipChanged)

public:
    using QObject::QObject;

    float value() const { return value_; }
    bool clip() const { return clip_; }
    // The clip flag first, then the level; each announced only when it changed.
    void setLevel(float value, bool clip);

Q_SIGNALS:
    void valueChanged(float);
    void clipChanged(bool);

private:
    float value_ = 0.0f;
    bool clip_ = false;
};

// One mixer strip as the screens show it.
struct OutputChannelEntry {
    QString name;
    bool processed = false; // the channel state carried at least one source
    bool preActive = false; // the negation of processed
    bool assigned = false;  // the level is linked to the master volume
    float faderLevel = 0.0f;
    bool bluetooth = false; // source 3
    bool aux = false;       // source 2
    bool solo = false;
    bool mute = false;
    bool pre = false;
};

// The meters of one channel and the meter data they were last computed from. The device reports
// running sums of squared samples and a block counter; a level is the RMS of the samples between
// two reports.
struct ChannelMeterSet {
    // The mono USB channels have one meter, every other channel two (left, right).
    explicit ChannelMeterSet(vlx::MixerOutputID id);
    ChannelMeterSet(const ChannelMeterSet&) = delete;
    ChannelMeterSet& operator=(const ChannelMeterSet&) = delete;

    // Ignores data whose block counter did not advance (a stale or repeated report).
    void update(const OutputChannelData& data);
    std::vector<OutputChannelMeter*> meterPointers();

    std::array<OutputChannelMeter, 2> meters;
    int meterCount;
    float levelLeftDb = 0.0f;
    float levelRightDb = 0.0f;
    OutputChannelData last;
};

// The mixer strips, one row per channel in the order the device first reported them, the
// headphones always first. Edits are shown at once (optimistic) and announced through
// outputChannelChanged; the device's next channel state overwrites them.
//
// GUI thread only.
class OutputList : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles {
        NameRole = Qt::UserRole,
        ProcessedRole,
        PreActiveRole,
        AssignedRole,
        FaderLevelRole,
        BluetoothRole,
        AuxRole,
        SoloRole,
        MuteRole,
        MetersRole,
        PreRole,
    };

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool contains(vlx::MixerOutputID id) const { return entries_.count(id) != 0; }
    // Each returns whether it acted: insert only a new id, update and data only a known one.
    bool insertChannel(vlx::MixerOutputID id, const OutputChannelEntry& entry);
    bool updateChannel(vlx::MixerOutputID id, const OutputChannelState& state);
    bool updateChannelData(vlx::MixerOutputID id, const OutputChannelData& data);
    // After a reconnect the device's block counters restart: accept the next data of every
    // channel.
    void resetMeterTimestamps();
    // `id` must be one of the six channels (the caller checks).
    static OutputChannelEntry makeEntry(vlx::MixerOutputID id, const OutputChannelState& state);

Q_SIGNALS:
    void outputChannelChanged(vlx::MixerOutputID id, Roles role, QVariant value);

private:
    std::vector<vlx::MixerOutputID> rows_;
    std::unordered_map<vlx::MixerOutputID, OutputChannelEntry> entries_;
    std::unordered_map<vlx::MixerOutputID, ChannelMeterSet> meters_;
};

// The output mixer page: the strips, the master volume and the metering requests. Strip edits
// leave through the channel request signals, which the composition root connects to the
// connection manager's mixer slots; channel state and data come back through
// onChannelStateChanged and onChannelDataChanged.
//
// GUI thread only.
class OutputMixerUiSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(OutputList* model READ model CONSTANT)
    Q_PROPERTY(
        float masterVolumeLevel READ masterVolumeLevel WRITE setMasterVolumeLevel NOTIFY masterVolumeLevelChanged)

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `clock` times the accelerated volume knob; the steady clock unless a test injects one.
    explicit OutputMixerUiSettings(IOutputMixerManager* service, Clock clock = &std::chrono::steady_clock::now);

    OutputList* model() { return &list_; }
    float masterVolumeLevel() const { return masterVolumeLevel_; }
    // Sends a level that differs from the stored one; the stored level follows the device.
    void setMasterVolumeLevel(float level);

    Q_INVOKABLE void startRequestingMixerChannelsData();
    Q_INVOKABLE void stopRequestingMixerChannelsData();
    Q_INVOKABLE void requestMixerChannelsDataOnce();
    // The volume knob: `angle` steps of 1/100, plus an extra step that grows while the turns come
    // within 100 ms of each other.
    Q_INVOKABLE void setMasterVolumeLevelWithAcceleration(float angle);
    // The front-panel footswitch under strip `index` (0 to 5); Footswitch1, logged, beyond them.
    Q_INVOKABLE AbstractFrontPanelItem::Identifier getFtswForIndex(uint index);

    // Wired by the composition root, not for the screens.
    void onChannelStateChanged(vlx::MixerOutputID id, const OutputChannelState& state);
    void onChannelDataChanged(vlx::MixerOutputID id, const OutputChannelData& data);
    void onDeviceConnectedChanged(bool connected);

Q_SIGNALS:
    void channelFaderLevelChanged(vlx::MixerOutputID id, float value);
    void channelMuteStateChanged(vlx::MixerOutputID id, bool value);
    void channelSoloStateChanged(vlx::MixerOutputID id, bool value);
    void channelLinkToMasterChanged(vlx::MixerOutputID id, bool value);
    void channelSrcStateChanged(vlx::MixerOutputID id, vlx::StereoOutputChannelSource src, bool value);
    void masterVolumeLevelChanged(float);
    void channelPreEnabledChanged(vlx::MixerOutputID id, bool value);

private:
    void onOutputChannelChanged(vlx::MixerOutputID id, OutputList::Roles role, const QVariant& value);

    IOutputMixerManager* service_;
    Clock clock_;
    OutputList list_;
    float masterVolumeLevel_ = 0.0f;
    std::chrono::steady_clock::time_point lastAcceleratedCall_;
    int accelerationStep_ = 0;
};
