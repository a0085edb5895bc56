#pragma once

// The manager interfaces through which the user-interface models reach the device. The
// connection manager implements every one; the composition root hands each model only the
// interfaces it needs. All of them are called on the GUI thread only: the SDK's request queue
// has a single producer, and that producer is the GUI thread.
//
// A request made while no device is connected is dropped without a log line, a signal or a
// message. Interfaces declare a virtual destructor only where a pointer to them may own the
// object; the others are never deleted through.

#include <map>
#include <string>
#include <vector>

#include <QtPlugin>

#include "Core/NodeId.h"

// The node-library categories of the device's product profile: each category's model ids in
// the order the device sent them.
using NodeCategoryTable = std::map<CategoryId, std::vector<std::string>>;

class ISignalChainManager {
public:
};

class INodeInfoProvider {
public:
    virtual ~INodeInfoProvider() = default;
    // The table of the last product profile; empty until one arrived. Kept across disconnects.
    virtual const NodeCategoryTable& getNodeCategories() const = 0;
    // "RUVO_Unknown" is Unknown and "ACD_CabSimBVS" Cabinets whatever the table says; any other
    // id is looked up in ascending category order. Throws std::runtime_error "Could not find
    // category for node: <id>" for an id that no category lists.
    virtual CategoryId getNodeCategory(const std::string& modelId) const = 0;
};

class IUserPreferencesManager {
public:
    virtual ~IUserPreferencesManager() = default;
};

class IFootswitchSettingsManager {
public:
};

class IOSettingsManager {
public:
};

class IGlobalEqSettingsManager {
public:
    virtual ~IGlobalEqSettingsManager() = default;
};

class IOutputMixerManager {
public:
    // While connected, start (or restart) and stop the 40 ms requests for the channels' meter
    // readings; while not connected, nothing.
    virtual void startChannelMetering() = 0;
    virtual void stopChannelMetering() = 0;
};

class ITunerSettingsManager {
public:
    virtual ~ITunerSettingsManager() = default;
};

class IBluetoothSettingsManager {
public:
};

// The settings pages take the seven settings interfaces as one.
class SettingsManager : public IUserPreferencesManager,
                        public IFootswitchSettingsManager,
                        public IOSettingsManager,
                        public IGlobalEqSettingsManager,
                        public IOutputMixerManager,
                        public ITunerSettingsManager,
                        public IBluetoothSettingsManager {};

class IBaseAssignmentsManager {
public:
    virtual ~IBaseAssignmentsManager() = default;
};

class IExpPedalAssignmentsManager : public IBaseAssignmentsManager {};

class IPresetFootswitchAssignmentsManager : public IBaseAssignmentsManager {};

// Both assignment interfaces; the object holds two IBaseAssignmentsManager parts (plain, not
// virtual, inheritance).
class PresetAssignmentsManager : public IExpPedalAssignmentsManager, public IPresetFootswitchAssignmentsManager {};

class IFrontPanelConnector {
public:
    virtual ~IFrontPanelConnector() = default;
};

class IPresetSettingsManager {
public:
    virtual ~IPresetSettingsManager() = default;
};

class IPresetMidiSettingsManager {
public:
    virtual ~IPresetMidiSettingsManager() = default;
};

class ITapTempoManager {
public:
};

class IUserIRsManager {
public:
    virtual ~IUserIRsManager() = default;
};

class ISongsManager {
public:
};

class ISetlistsManager {
public:
};

class IOutputAssignManager {
public:
};

class ILooperManager {
public:
};

class IPresetsManager {
public:
};

class IBlockPresetManager {
public:
    virtual ~IBlockPresetManager() = default;
};

class ILocalBackupsManager {
public:
    virtual ~ILocalBackupsManager() = default;
};

class IScenesManager {
public:
    virtual ~IScenesManager() = default;
};

class IDawModeManager {
public:
};

class IUpdateManager {
public:
    virtual ~IUpdateManager() = default;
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
