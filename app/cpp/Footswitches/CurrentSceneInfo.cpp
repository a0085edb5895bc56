/*
 * Follows the loaded scene through the service's load and move reports and signals only real
 * changes.
 */
#include "Footswitches/CurrentSceneInfo.h"

CurrentSceneInfo::CurrentSceneInfo(IScenesManager* scenes, QObject* parent) : QObject(parent) {
    if (scenes == nullptr) {
        return;
    }
    scenes->subscribeSceneLoaded(this, [this](vlx::SceneSlot slot, const QString&) { setCurrentScene(slot); });
    // A move carries the current scene along to its new slot.
    scenes->subscribeSceneMoved(this, [this](vlx::SceneSlot from, vlx::SceneSlot to) {
        if (current_ == from) {
            setCurrentScene(to);
        }
    });
}

void CurrentSceneInfo::setCurrentScene(vlx::SceneSlot slot) {
    // An empty optional differs from every slot, so the first report signals even for slot 0.
    if (current_ != slot) {
        current_ = slot;
        emit currentSceneChanged(slot);
    }
}
