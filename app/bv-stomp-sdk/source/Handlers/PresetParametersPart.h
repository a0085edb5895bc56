#pragma once

#include <string>
#include <vector>

#include "dsp4-core/CddAcdTranslator/DisplayData.h"
#include "source/Handlers/PresetHandlerShared.h"
#include "source/Shared/ModelRefs.h"

class CddAcdTranslator;
class ParameterChanged;

namespace vlx {

class PresetInterface;

// The road of one control value between the editor and the device, both ways. A change sent
// from a display value is applied and reported at once and remembered as a pending echo; the
// device's first matching report from this client is then dropped.
//
// Threading: worker thread only. Lock order: the model's mutex, then the translator's.
class PresetParametersPart {
public:
    PresetParametersPart(PresetSender& sender, PresetInterface& presetInterface, ModelRefs modelRefs,
                         CddAcdTranslator& translator, PresetEchoes& echoes)
        : sender_(sender), presetInterface_(presetInterface), modelRefs_(modelRefs), translator_(translator),
          echoes_(echoes) {}

    // The parameter ids of the list that the handler reports, in their order: the ids that
    // every stereo unit registers for itself are left out.
    static std::vector<std::string> removeIgnoredParameters(const std::vector<std::string>& parameterIds);

    void changeParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId, DisplayDataVariant displayData);
    // The display-parameter request: changeParameter's lookup and translation with their
    // records, then the send; the model, the pending list and the signal are left alone.
    void requestDisplayParameter(GroupId groupId, NodeId nodeId, ParameterId parameterId,
                                 DisplayDataVariant displayData);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, std::string value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, int value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, float value);
    void changeParameterWire(std::string groupId, NodeId nodeId, ParameterId parameterId, bool value);
    void handleParameterChanged(const ParameterChanged& message);

private:
    PresetSender& sender_;
    PresetInterface& presetInterface_;
    ModelRefs modelRefs_;
    CddAcdTranslator& translator_;
    PresetEchoes& echoes_;
};

} // namespace vlx
