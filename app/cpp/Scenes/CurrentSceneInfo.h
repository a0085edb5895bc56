#pragma once

#include "ConnectionManager/ManagerInterfaces.h"

#include <optional>

#include <QObject>

// Follows the current scene of the preset through the scene service's loaded and moved events (a
// move carries the current scene along, or shifts it by one when another scene passes it). The
// chain model and the footswitch scene functions read it.
//
// GUI thread only; the service delivers its reports queued to this thread.
class CurrentSceneInfo : public QObject {
    Q_OBJECT

public:
    // `scenes` is not owned and may be null (then there is never a current scene unless the
    // owner seeds one); it must outlive this object.
    explicit CurrentSceneInfo(IScenesManager* scenes, QObject* parent = nullptr);

    std::optional<vlx::SceneSlot> currentScene() const { return currentScene_; }
    bool hasCurrentScene() const { return currentScene_.has_value(); }

    // What the scene-loaded report does; public so that the owner can seed it.
    void setCurrentScene(vlx::SceneSlot slot) { onSceneLoaded(slot); }

Q_SIGNALS:
    void currentSceneChanged(vlx::SceneSlot slot);

private:
    void onSceneLoaded(vlx::SceneSlot slot);
    void onSceneMoved(vlx::SceneSlot from, vlx::SceneSlot to);

    std::optional<vlx::SceneSlot> currentScene_;
};
