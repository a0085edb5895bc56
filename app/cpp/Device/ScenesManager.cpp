/*
 * Turns scene requests into calls on the scenes service, and the service's events into cached
 * state and signals. A request changes nothing here by itself: currentScenes_ and
 * currentSceneSlot_ move when the handlers subscribed in the constructor run, and onPresetLoaded
 * can also set the slot back to the base scene. Names are indexed by slot number, so the handlers
 * that index by slot check it against the list size first.
 */
#include "Device/ScenesManager.h"

#include <cstddef>

#include "ConnectionManager/ManagerInterfaces.h"

namespace {

constexpr std::size_t kMaxScenes = 8;

// Converts by number, as toSdk does the other way: both enums must give a scene the same value, or
// a request would compile and still address another scene.
PresetSceneSlot::Slot toSlot(vlx::SceneSlot slot) {
    return static_cast<PresetSceneSlot::Slot>(slot);
}

vlx::SceneSlot toSdk(PresetSceneSlot::Slot slot) {
    return static_cast<vlx::SceneSlot>(slot);
}

} // namespace

ScenesManager::ScenesManager(IScenesManager* scenes) : scenes_(scenes) {
    scenes_->subscribeSceneLoaded(this, [this](vlx::SceneSlot slot, const QString&) { onSceneLoaded(slot); });
    scenes_->subscribeSceneCreated(this,
                                   [this](vlx::SceneSlot slot, const QString& name) { onSceneCreated(slot, name); });
    scenes_->subscribeSceneNameChanged(
        this, [this](vlx::SceneSlot slot, const QString& name) { onSceneNameChanged(slot, name); });
    scenes_->subscribeSceneDeleted(this, [this](vlx::SceneSlot slot) { onSceneDeleted(slot); });
    scenes_->subscribeSceneMoved(this, [this](vlx::SceneSlot from, vlx::SceneSlot to) { onSceneMoved(from, to); });
    scenes_->subscribeSceneListResponse(this,
                                        [this](const std::vector<std::string>& names) { onSceneListResponse(names); });
}

void ScenesManager::loadBaseScene() {
    if (currentSceneSlot_ != PresetSceneSlot::BaseScene) {
        scenes_->loadScene(toSdk(PresetSceneSlot::BaseScene));
    }
}

// Has no check against the current slot, unlike the two other load methods, so the loaded scene
// can be requested again.
void ScenesManager::loadScene(PresetSceneSlot::Slot sceneSlot) {
    scenes_->loadScene(toSdk(sceneSlot));
}

void ScenesManager::loadSceneByIndex(int index) {
    // The bound comes from the service's own names, not from currentScenes_. With three names,
    // indexes 0 to 2 can load and 3 is ignored.
    const std::size_t count = scenes_->getSceneNames().size();
    if (index < 0 || static_cast<std::size_t>(index) >= count || index == static_cast<int>(currentSceneSlot_)) {
        return;
    }
    scenes_->loadScene(static_cast<vlx::SceneSlot>(index));
}

void ScenesManager::deleteScene(PresetSceneSlot::Slot sceneSlot) {
    scenes_->deleteScene(toSdk(sceneSlot));
}

void ScenesManager::renameScene(PresetSceneSlot::Slot sceneSlot, QString sceneName) {
    scenes_->setSceneName(toSdk(sceneSlot), sceneName);
}

void ScenesManager::moveScene(PresetSceneSlot::Slot oldSlot, PresetSceneSlot::Slot newSlot) {
    scenes_->moveScene(toSdk(oldSlot), toSdk(newSlot));
}

bool ScenesManager::scenesLimitReached() {
    return currentScenes_.size() >= kMaxScenes;
}

// Moving one scene shifts those between the two places by one. With current 3, a move from 1 to 5
// gives 2, and a move from 5 to 2 gives 4. A current scene at the target place shifts too: a move
// from 1 to 3 gives 2.
PresetSceneSlot::Slot ScenesManager::slotAfterMove(PresetSceneSlot::Slot current, PresetSceneSlot::Slot from,
                                                   PresetSceneSlot::Slot to) {
    if (current == from) {
        return to;
    }
    if ((current < from && current < to) || (current > from && current > to)) {
        return current;
    }
    // The current scene lies between the two places: it shifts one place towards from's side.
    return static_cast<PresetSceneSlot::Slot>(from < current ? current - 1 : current + 1);
}

void ScenesManager::onPresetLoaded(LoadedPresetInfo preset) {
    if (preset.partially) {
        setCurrentSceneSlot(PresetSceneSlot::BaseScene);
    }
}

void ScenesManager::onSceneLoaded(vlx::SceneSlot slot) {
    const PresetSceneSlot::Slot loaded = toSlot(slot);
    // Set before the slot, so a handler of currentSceneSlotChanged already reads the matching
    // flag.
    baseSceneLoaded_ = loaded == PresetSceneSlot::BaseScene;
    setCurrentSceneSlot(loaded);
    Q_EMIT sceneLoaded(loaded);
    Q_EMIT baseSceneLoadedChanged(baseSceneLoaded_); // every time: the screens re-read on each load
}

void ScenesManager::onSceneCreated(vlx::SceneSlot slot, const QString& name) {
    currentScenes_.push_back(name); // the device creates scenes at the end, whatever the slot
    Q_EMIT sceneCreated(toSlot(slot), name);
    Q_EMIT currentPresetScenesChanged(currentScenes_);
}

void ScenesManager::onSceneNameChanged(vlx::SceneSlot slot, const QString& name) {
    // Sent before the cache is written: a handler that reads currentScenes() here still gets the
    // old name.
    Q_EMIT sceneNameChanged(toSlot(slot), name);
    const auto index = static_cast<std::size_t>(slot);
    if (index < currentScenes_.size()) {
        currentScenes_[index] = name;
        Q_EMIT currentPresetScenesChanged(currentScenes_);
    }
}

void ScenesManager::onSceneDeleted(vlx::SceneSlot slot) {
    Q_EMIT sceneDeleted(toSlot(slot));
    const auto index = static_cast<std::size_t>(slot);
    if (index < currentScenes_.size()) {
        // Later names move down one index: deleting slot 1 of A, B, C leaves C at index 1.
        currentScenes_.erase(currentScenes_.begin() + static_cast<std::ptrdiff_t>(index));
        Q_EMIT currentPresetScenesChanged(currentScenes_);
    }
}

void ScenesManager::onSceneMoved(vlx::SceneSlot from, vlx::SceneSlot to) {
    Q_EMIT sceneMoved(toSlot(from), toSlot(to));
    // Only the current slot follows a move; the names keep their order until the next scene list.
    const PresetSceneSlot::Slot next = slotAfterMove(currentSceneSlot_, toSlot(from), toSlot(to));
    // The second test also notifies when the current scene is moved onto its own place, where the
    // slot number stays the same.
    if (next != currentSceneSlot_ || toSlot(from) == currentSceneSlot_) {
        currentSceneSlot_ = next;
        Q_EMIT currentSceneSlotChanged(currentSceneSlot_);
    }
}

void ScenesManager::onSceneListResponse(const std::vector<std::string>& names) {
    currentScenes_.clear();
    currentScenes_.reserve(names.size());
    for (const std::string& name : names) {
        currentScenes_.push_back(QString::fromStdString(name));
    }
    Q_EMIT currentPresetScenesReceived(currentScenes_);
    Q_EMIT currentPresetScenesChanged(currentScenes_);
}

void ScenesManager::setCurrentSceneSlot(PresetSceneSlot::Slot slot) {
    if (slot != currentSceneSlot_) {
        currentSceneSlot_ = slot;
        Q_EMIT currentSceneSlotChanged(currentSceneSlot_);
    }
}
