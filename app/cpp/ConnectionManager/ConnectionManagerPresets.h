/*
 * Turns preset, block-preset, preset-setting, on-load MIDI and tap-tempo calls into SDK requests
 * and hands the SDK's notifications back to Qt receivers. The class declares no data members: the
 * pointer to the SDK core and the preset loading adapter belong to the ConnectionManager that the
 * object is also part of. No request returns a result, so answers and changes arrive only through
 * the subscribe methods, and a receiver has to subscribe before it sends a request whose answer it
 * needs.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ConnectionManager/ManagerInterfaces.h"

// The name alone is enough for the references returned by manager(). The cast to ConnectionManager
// needs the complete class, so the bodies of manager() stay in the .cpp.
class ConnectionManager;

// The connection manager's implementation of the preset, block-preset, preset-settings, preset-MIDI and tap-tempo
// interfaces. It is a base of ConnectionManager only and reaches the manager's request and subscription forms through
// manager(); the contract is that of ManagerInterfaces.h.
class ConnectionManagerPresets : public virtual IPresetsManager,
                                 public virtual IBlockPresetManager,
                                 public virtual IPresetSettingsManager,
                                 public virtual IPresetMidiSettingsManager,
                                 public virtual ITapTempoManager {
public:
    // clang-format off
    // cmgen.py writes the lines from here to the end mark from ConnectionManagerPresets.table.
    // IPresetsManager
    void importPreset(const std::string& presetJson) override;
    void exportPreset(vlx::PresetListType list, unsigned int presetSlot) override;
    // The slot goes in unsigned, but the answer reaches the subscribeNextEmptyPresetSlotReceived
    // callback as an int.
    void getNextEmptyPresetSlot(unsigned int afterSlot) override;
    QMetaObject::Connection subscribeNextEmptyPresetSlotReceived(QObject* receiver, std::function<void(int)> callback) override;
    QMetaObject::Connection subscribeImportPresetResponseReceived(QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) override;
    QMetaObject::Connection subscribeExportPresetResponseReceived(QObject* receiver, std::function<void(std::string, vlx::PresetListType, unsigned int)> callback) override;
    // Failure has its own notification, so a receiver that follows an import to its end needs this
    // subscription as well as the response one. The callback gets no arguments and can't tell
    // which of several imports failed.
    QMetaObject::Connection subscribeImportPresetFailed(QObject* receiver, std::function<void()> callback) override;
    QMetaObject::Connection subscribeUserPresetLimitReached(QObject* receiver, std::function<void()> callback) override;
    // IPresetSettingsManager
    void setPresetLevel(float value) override;
    void setPresetSpillover(bool value) override;
    void setAmpControl1(bool value) override;
    void setAmpControl2(bool value) override;
    // The scene variants have no subscription of their own in this class; only the two plain amp
    // controls do.
    void setSceneAmpControl1(bool value) override;
    void setSceneAmpControl2(bool value) override;
    void setPresetImpedanceMode(const std::string& value) override;
    void setPresetFootswitchColorActive(vlx::RgbColor rgbColor) override;
    void setPresetFootswitchColorInactive(vlx::RgbColor rgbColor) override;
    QMetaObject::Connection subscribePresetLevelChanged(QObject* receiver, std::function<void(float)> callback) override;
    QMetaObject::Connection subscribePresetSpilloverChanged(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeAmpControl1Changed(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeAmpControl2Changed(QObject* receiver, std::function<void(bool)> callback) override;
    QMetaObject::Connection subscribeInputImpedanceChanged(QObject* receiver, std::function<void(std::string)> callback) override;
    QMetaObject::Connection subscribePresetFootswitchColorActiveChanged(QObject* receiver, std::function<void(vlx::RgbColor)> callback) override;
    QMetaObject::Connection subscribePresetFootswitchColorInactiveChanged(QObject* receiver, std::function<void(vlx::RgbColor)> callback) override;
    // IPresetMidiSettingsManager
    void addOnLoadMidiMsgAssignment(const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) override;
    void removeOnLoadMidiMsgAssignment(unsigned int messageIndex) override;
    void changeOnLoadMidiMsgAssignment(unsigned int messageIndex, const vlx::OnLoadMidiMessageFunction& onLoadMidiMessageFunction) override;
    QMetaObject::Connection subscribeMidiMsgAssignmentsUpdated(QObject* receiver, std::function<void(vlx::OnLoadMidiMsgAssignments)> callback) override;
    // The callback gets the added message without an index, whereas the removed and changed
    // callbacks do get one.
    QMetaObject::Connection subscribeMidiMsgAssignmentAdded(QObject* receiver, std::function<void(vlx::OnLoadMidiMessageFunction)> callback) override;
    QMetaObject::Connection subscribeMidiMsgAssignmentRemoved(QObject* receiver, std::function<void(unsigned int)> callback) override;
    QMetaObject::Connection subscribeMidiMsgAssignmentChanged(QObject* receiver, std::function<void(unsigned int, vlx::OnLoadMidiMessageFunction)> callback) override;
    // ITapTempoManager
    void requestCurrentTapTempoBPM() override;
    void setTapTempoBpm(float value) override;
    // Takes no time or tempo: the class computes nothing from the taps, and a new tempo is
    // reported through subscribeTapTempoBpmChanged.
    void tempoButtonTap() override;
    QMetaObject::Connection subscribeTapTempoBpmChanged(QObject* receiver, std::function<void(float)> callback) override;
    // IBlockPresetManager
    void requestAllBlockPresets() override;
    void getNodeDefaultDisplayNames(const QString& modelId) override;
    void setShowFavoriteBlockPresets(bool value) override;
    QMetaObject::Connection subscribeAllBlockPresetsReceived(QObject* receiver, std::function<void(BlockPresetsByModel)> callback) override;
    QMetaObject::Connection subscribeBlockPresetUpdated(QObject* receiver, std::function<void(QString, std::vector<vlx::BlockPresetData>)> callback) override;
    QMetaObject::Connection subscribeShowOnlyFavoriteBlocksChanged(QObject* receiver, std::function<void(bool)> callback) override;
    // End of the lines cmgen.py writes from ConnectionManagerPresets.table.
    // clang-format on

    // Written by hand: the loading adapter, two lists at once, and the block presets' node and
    // argument order.
    // IPresetsManager
    void loadPreset(Selection::Choice list, int presetSlot, bool partially) override;
    // Sends two requests, the user list and then the favourites, and nothing at all while there is
    // no core object. The other lists are not requested here.
    void requestPresetLists() override;

    // IBlockPresetManager
    void saveBlockPreset(const NodeId& node, const QString& blockDisplayName) override;
    // The node supplies both the name and the group, which is converted to the SDK's group id; the
    // index is passed first.
    void updateBlockPreset(const NodeId& node, unsigned int index) override;
    void removeBlockPreset(const QString& modelId, unsigned int index) override;
    // The SDK step takes the new name, the index and then the model id. Both texts become
    // std::string, so swapping them would still compile.
    void renameBlockPreset(const QString& modelId, unsigned int index, const QString& newName) override;
    // The order of the two indexes matters and the compiler can't check it, as both are unsigned:
    // moving from 4 to 1 sends 4, 1 and then the model id.
    void moveBlockPreset(const QString& modelId, unsigned int oldIndex, unsigned int newIndex) override;
    // Passes the wanted state on rather than toggling a stored one.
    void setBlockPresetFavorite(const QString& modelId, unsigned int index, bool favorite) override;

private:
    // The cast is unchecked at run time, so it is valid only while this object is the base part of
    // a ConnectionManager. It must not be used from this class's constructor, which runs before
    // the derived object exists.
    ConnectionManager& manager();
    const ConnectionManager& manager() const;
};
