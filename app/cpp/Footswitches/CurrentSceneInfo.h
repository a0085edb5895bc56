#pragma once

// Which scene of the current preset is loaded, as the scene service last reported it. The
// footswitch scene functions read it to tell whether their scene is the current one.
//
// GUI thread only; the service delivers its reports queued to this thread.

#include "ConnectionManager/ManagerInterfaces.h" // first: the SDK's headers must precede Qt's

#include <optional>

#include <QObject>

class CurrentSceneInfo : public QObject {
    Q_OBJECT

public:
    // `scenes` may be null (nothing is followed then); it must outlive this object.
    explicit CurrentSceneInfo(IScenesManager* scenes, QObject* parent = nullptr);

    bool hasCurrentScene() const { return current_.has_value(); }
    // Meaningful only while hasCurrentScene().
    vlx::SceneSlot currentScene() const { return current_.value_or(vlx::SceneSlot{0}); }

    // What the scene-loaded report does; public so that the owner can seed it.
    void setCurrentScene(vlx::SceneSlot slot);

signals:
    void currentSceneChanged(vlx::SceneSlot slot);

private:
    std::optional<vlx::SceneSlot> current_;
};
