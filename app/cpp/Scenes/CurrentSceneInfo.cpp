#include "Scenes/CurrentSceneInfo.h"

CurrentSceneInfo::CurrentSceneInfo(IScenesManager* scenes, QObject* parent) : QObject(parent) {
    if (scenes == nullptr) {
        return;
    }
    scenes->subscribeSceneLoaded(this, [this](vlx::SceneSlot slot, const QString&) { onSceneLoaded(slot); });
    scenes->subscribeSceneMoved(this, [this](vlx::SceneSlot from, vlx::SceneSlot to) { onSceneMoved(from, to); });
}

void CurrentSceneInfo::onSceneLoaded(vlx::SceneSlot slot) {
    const bool changed = !currentScene_ || *currentScene_ != slot;
    currentScene_ = slot;
    if (changed) {
        Q_EMIT currentSceneChanged(slot);
    }
}

void CurrentSceneInfo::onSceneMoved(vlx::SceneSlot from, vlx::SceneSlot to) {
    if (!currentScene_) {
        return;
    }
    const int c = static_cast<int>(*currentScene_);
    const int f = static_cast<int>(from);
    const int t = static_cast<int>(to);
    int next = c;
    if (f == c) {
        next = t;
    } else if ((c < f && c < t) || (c > f && c > t)) {
        return;
    } else {
        next = f < c ? c - 1 : c + 1;
    }
    currentScene_ = static_cast<vlx::SceneSlot>(next);
    Q_EMIT currentSceneChanged(*currentScene_);
}
