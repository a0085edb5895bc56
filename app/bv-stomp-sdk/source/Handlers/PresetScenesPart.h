#pragma once

#include "source/Handlers/PresetHandlerShared.h"
#include "source/Shared/ModelRefs.h"

class FxLoop1SceneEditSet;
class FxLoop2SceneEditSet;
class NodeSceneEditSet;
class SceneCreated;
class SceneDeleted;
class SceneListResponse;
class SceneLoaded;
class SceneMoved;
class SceneNameSet;

namespace vlx {

class PresetInterface;

// The scenes of the current preset: keeps the current scene, the scene names and the
// scene-edit marks in the current-preset model in step with the device's scene events.
//
// Threading: worker thread only; writes the model under its mutex and signals after releasing it.
class PresetScenesPart {
public:
    PresetScenesPart(PresetInterface& presetInterface, ModelRefs modelRefs, DocumentBuffer& decompressionBuffer)
        : presetInterface_(presetInterface), modelRefs_(modelRefs), decompressionBuffer_(decompressionBuffer) {}

    void handleSceneLoaded(const SceneLoaded& message);
    void handleSceneCreated(const SceneCreated& message);
    void handleSceneDeleted(const SceneDeleted& message);
    void handleSceneNameSet(const SceneNameSet& message);
    void handleSceneMoved(const SceneMoved& message);
    void handleSceneListResponse(const SceneListResponse& message);
    void handleNodeSceneEditSet(const NodeSceneEditSet& message);
    void handleFxLoop1SceneEditSet(const FxLoop1SceneEditSet& message);
    void handleFxLoop2SceneEditSet(const FxLoop2SceneEditSet& message);

private:
    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    DocumentBuffer& decompressionBuffer_;
};

} // namespace vlx
