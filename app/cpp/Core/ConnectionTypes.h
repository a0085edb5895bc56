#pragma once

// The value types that the connection manager's Qt signals carry, and their meta-type
// declarations. The signals are delivered through queued connections to receivers on the GUI
// thread, so every argument type must be known to Qt's meta-type system under the name the
// signal's signature spells (see registerConnectionMetaTypes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Builders/SdkValueTypes.h"
#include "source/Handlers/FrontPanelHandler.h"
#include "source/Shared/CurrentPresetStructs.h"
#include "source/Shared/DeviceInfo.h"
#include "source/Shared/GlobalSettings.h"
#include "source/Shared/PresetLists.h"
#include "source/Shared/PresetTabListTypes.h"
#include "bv-stomp-shared-cpp/source/AssignmentTypes.h"
#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"

#include <QMetaType>
#include <QStringList>

#include "Core/NodeId.h"
#include "Core/StdStringMetaType.h"

// A slot number of a setlist or of a song inside a setlist, as the setlist signals carry it.
using SlotNumber = unsigned int;

// The names of the backup files on the device's SD card.
using BackupList = QStringList;

// The state of one output-mixer channel, as one channel-state notification reports it.
struct OutputChannelState {
    float faderLevel = 0.0f;
    bool linkToMasterLvl = false;
    bool isStereo = false;
    bool muteActive = false;
    bool soloActive = false;
    bool cutActive = false;
    bool monoOutActive = false;
    bool globalEqActive = false;
    std::map<vlx::StereoOutputChannelSource, bool> sourceActive;
    bool preEnabled = false;
};

// The meter reading of one output-mixer channel.
struct OutputChannelData {
    std::uint32_t numBlockTimestamp = 0;
    float sumSquaresL = 0.0f;
    float sumSquaresR = 0.0f;
    bool clipStatusL = false;
    bool clipStatusR = false;
};

// Which preset the device loaded, or which list entry a partial load showed.
struct LoadedPresetInfo {
    vlx::TabType tabType = vlx::TabType::NotSet;
    unsigned int setlistSlot = 0;
    unsigned int setlistSongSlot = 0;
    unsigned int songSlot = 0;
    unsigned int songPresetSlot = 0;
    unsigned int presetSlot = 0;
    bool partially = false;
    bool sync = false;
};

// The place of one footswitch function: the footswitch address and the function's index in that
// address's list.
struct AssignmentSlot {
    vlx::FootswitchAddress footswitchAddress{};
    std::uint32_t functionIndex = 0;

    bool operator==(const AssignmentSlot& other) const {
        return footswitchAddress == other.footswitchAddress && functionIndex == other.functionIndex;
    }
};

template <> struct std::hash<AssignmentSlot> {
    std::size_t operator()(const AssignmentSlot& slot) const noexcept {
        const auto address = static_cast<std::uint64_t>(slot.footswitchAddress);
        return std::hash<std::uint64_t>()((address << 32) | slot.functionIndex);
    }
};

// The place of one expression-pedal function: the pedal and the function's index in its list.
struct ExpPedalAssignmentSlot {
    vlx::ExpPedalType expPedalType = vlx::ExpPedalType::Exp1;
    std::int32_t functionIndex = 0;
};

// Single names for the template types that appear in signal signatures (the macro below takes
// no commas).
using BlockPresetsByModel = std::map<std::string, std::vector<vlx::BlockPresetData>>;
using GlobalEqBandLevels = std::map<vlx::BVSGlobalEQBands, float>;

// Registers every argument type of the connection manager's signals under the names their
// signatures spell. Idempotent; call on the GUI thread before the first connection is made.
void registerConnectionMetaTypes();

// Element types are declared one by one; Qt derives the std::vector and std::map forms itself.
Q_DECLARE_METATYPE(OutputChannelState)
Q_DECLARE_METATYPE(OutputChannelData)
Q_DECLARE_METATYPE(LoadedPresetInfo)
Q_DECLARE_METATYPE(AssignmentSlot)
Q_DECLARE_METATYPE(ExpPedalAssignmentSlot)
Q_DECLARE_METATYPE(vlx::ExpPedalType)
Q_DECLARE_METATYPE(vlx::ExpPedalAssignments)
Q_DECLARE_METATYPE(vlx::ExpressionPedalFunction)
Q_DECLARE_METATYPE(vlx::FootswitchAssignments)
Q_DECLARE_METATYPE(vlx::FootswitchFunction)
Q_DECLARE_METATYPE(vlx::DeviceInfo)
Q_DECLARE_METATYPE(vlx::PresetDisplayData)
Q_DECLARE_METATYPE(vlx::PresetSlot)
Q_DECLARE_METATYPE(vlx::FavoriteSlot)
Q_DECLARE_METATYPE(vlx::WifiStatus)
Q_DECLARE_METATYPE(vlx::WifiSecurity)
Q_DECLARE_METATYPE(vlx::WifiNetworkInfo)
Q_DECLARE_METATYPE(vlx::MixerOutputID)
Q_DECLARE_METATYPE(vlx::StereoOutputChannelSource)
Q_DECLARE_METATYPE(vlx::BVSGlobalEQBands)
Q_DECLARE_METATYPE(vlx::SignalChain)
Q_DECLARE_METATYPE(vlx::NodeData)
Q_DECLARE_METATYPE(vlx::DisplayDataVariant)
Q_DECLARE_METATYPE(vlx::FootswitchAddress)
Q_DECLARE_METATYPE(vlx::LinkGroup)
Q_DECLARE_METATYPE(vlx::PresetListType)
Q_DECLARE_METATYPE(vlx::GlobalSettings::LooperPosition)
Q_DECLARE_METATYPE(vlx::GlobalSettings::TunerDisplay)
Q_DECLARE_METATYPE(vlx::GlobalSettings::PresetFootswitchModeLayout)
Q_DECLARE_METATYPE(vlx::GlobalSettings::SongsFootswitchModeLayoutAuto)
Q_DECLARE_METATYPE(vlx::GlobalSettings::SongsLabelDisplay)
Q_DECLARE_METATYPE(vlx::GlobalSettings::EffectsFootswitchModeLayout)
Q_DECLARE_METATYPE(vlx::GlobalSettings::ModeLayout)
Q_DECLARE_METATYPE(vlx::GlobalSettings::TapLed)
Q_DECLARE_METATYPE(vlx::GlobalSettings::TapTempoMode)
Q_DECLARE_METATYPE(vlx::GlobalSettings::DefaultFootswitchColorActive)
Q_DECLARE_METATYPE(vlx::GlobalSettings::SceneChangeBehavior)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Loop3Level)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Loop4Level)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Outputs1Level)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Outputs2Level)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Outputs1)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Outputs2)
Q_DECLARE_METATYPE(vlx::GlobalSettings::ExpressionGlobalVolume)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Expression1Polarity)
Q_DECLARE_METATYPE(vlx::GlobalSettings::Expression2Polarity)
Q_DECLARE_METATYPE(vlx::GlobalSettings::ExpressionToeSwitch)
Q_DECLARE_METATYPE(vlx::GlobalSettings::AmpControl1Polarity)
Q_DECLARE_METATYPE(vlx::GlobalSettings::AmpControl2Polarity)
Q_DECLARE_METATYPE(vlx::GlobalSettings::SampleRate)
Q_DECLARE_METATYPE(vlx::GlobalSettings::MidiOutThruMerge)
Q_DECLARE_METATYPE(vlx::GlobalSettings::MidiReceiveChannel)
Q_DECLARE_METATYPE(vlx::GlobalSettings::MidiOptions)
Q_DECLARE_METATYPE(vlx::GlobalSettings::MidiReceiveClock)
Q_DECLARE_METATYPE(vlx::GlobalSettings::MidiChannelNames)
Q_DECLARE_METATYPE(vlx::UserEq)
Q_DECLARE_METATYPE(vlx::RgbColor)
Q_DECLARE_METATYPE(vlx::OnLoadMidiMsgAssignments)
Q_DECLARE_METATYPE(vlx::OnLoadMidiMessageFunction)
Q_DECLARE_METATYPE(vlx::UserIRListEntry)
Q_DECLARE_METATYPE(vlx::OutputType)
Q_DECLARE_METATYPE(vlx::BlockPresetData)
Q_DECLARE_METATYPE(vlx::SongListEntry)
Q_DECLARE_METATYPE(vlx::SongChangedListEntry)
Q_DECLARE_METATYPE(vlx::SongPresetList)
Q_DECLARE_METATYPE(vlx::SongPresetChangedListEntry)
Q_DECLARE_METATYPE(vlx::SceneSlot)
Q_DECLARE_METATYPE(vlx::SetlistListEntry)
Q_DECLARE_METATYPE(vlx::SetlistChangedListEntry)
Q_DECLARE_METATYPE(vlx::SetlistSongListEntry)
Q_DECLARE_METATYPE(vlx::SetlistSongChangedListEntry)
Q_DECLARE_METATYPE(vlx::SetlistSongRemovedListEntry)
Q_DECLARE_METATYPE(vlx::LooperData)
Q_DECLARE_METATYPE(vlx::BVSLooperPosition)
Q_DECLARE_METATYPE(vlx::TabType)
Q_DECLARE_METATYPE(vlx::TemplateType)
Q_DECLARE_METATYPE(vlx::OutputAssign)
Q_DECLARE_METATYPE(std::vector<vlx::ControlDataVariant>)
