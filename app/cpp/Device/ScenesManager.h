#pragma once

#include <vector>

#include "Core/ConnectionTypes.h"

#include <QObject>
#include <QString>

#include "Core/EnumWrappers.h"

class IScenesManager;

// The scenes of the current preset as the screens see them: the scene names, the scene loaded on
// the device and the requests to load, rename, delete and move scenes. Every request goes to the
// device through the scenes service; the names and the current slot change only when the
// service's scene events come back.
//
// GUI thread only: the service delivers its events here through queued connections. The service
// is not owned and outlives this object.
class ScenesManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<QString> currentScenes READ currentScenes NOTIFY currentPresetScenesChanged)
    Q_PROPERTY(PresetSceneSlot::Slot currentSceneSlot READ currentSceneSlot NOTIFY currentSceneSlotChanged)
    Q_PROPERTY(bool baseSceneLoaded READ baseSceneLoaded NOTIFY baseSceneLoadedChanged)

public:
    explicit ScenesManager(IScenesManager* scenes);

    // A copy of the scene names, index = scene slot.
    std::vector<QString> currentScenes() const { return currentScenes_; }
    PresetSceneSlot::Slot currentSceneSlot() const { return currentSceneSlot_; }
    bool baseSceneLoaded() const { return baseSceneLoaded_; }

    Q_INVOKABLE void loadBaseScene();
    Q_INVOKABLE void loadScene(PresetSceneSlot::Slot sceneSlot);
    // Nothing for an index outside the service's scene names or for the current slot.
    Q_INVOKABLE void loadSceneByIndex(int index);
    Q_INVOKABLE void deleteScene(PresetSceneSlot::Slot sceneSlot);
    Q_INVOKABLE void renameScene(PresetSceneSlot::Slot sceneSlot, QString sceneName);
    Q_INVOKABLE void moveScene(PresetSceneSlot::Slot oldSlot, PresetSceneSlot::Slot newSlot);
    // True when the current preset holds all eight scenes.
    Q_INVOKABLE bool scenesLimitReached();

    // Where the current scene ends up when the scene at `from` moves to `to`.
    static PresetSceneSlot::Slot slotAfterMove(PresetSceneSlot::Slot current, PresetSceneSlot::Slot from,
                                               PresetSceneSlot::Slot to);

public Q_SLOTS:
    // A partial load (announced by the application itself) returns to the base scene; a load the
    // device reports brings its own scene-loaded event.
    void onPresetLoaded(LoadedPresetInfo preset);

Q_SIGNALS:
    void baseSceneLoadedChanged(bool);
    void currentPresetScenesReceived(std::vector<QString> scenes);
    void currentPresetScenesChanged(std::vector<QString> scenes);
    void currentSceneSlotChanged(PresetSceneSlot::Slot);
    void sceneLoaded(PresetSceneSlot::Slot);
    void sceneCreated(PresetSceneSlot::Slot, QString sceneName);
    void sceneNameChanged(PresetSceneSlot::Slot, QString sceneName);
    void sceneDeleted(PresetSceneSlot::Slot);
    void sceneMoved(PresetSceneSlot::Slot, PresetSceneSlot::Slot);

private:
    void onSceneLoaded(vlx::SceneSlot slot);
    void onSceneCreated(vlx::SceneSlot slot, const QString& name);
    void onSceneNameChanged(vlx::SceneSlot slot, const QString& name);
    void onSceneDeleted(vlx::SceneSlot slot);
    void onSceneMoved(vlx::SceneSlot from, vlx::SceneSlot to);
    void onSceneListResponse(const std::vector<std::string>& names);
    void setCurrentSceneSlot(PresetSceneSlot::Slot slot);

    IScenesManager* const scenes_;
    std::vector<QString> currentScenes_;
    PresetSceneSlot::Slot currentSceneSlot_ = PresetSceneSlot::BaseScene;
    bool baseSceneLoaded_ = true;
};
