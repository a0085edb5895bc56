// The preset interface's direct queries: answered at once on the caller's thread (the GUI
// thread) from the control translator and the current-preset model, while the worker keeps
// changing both. Model fields are read and copied under the model's mutex; the translator
// locks itself. No query takes the model's mutex from inside a translator call, which keeps
// the lock order of the worker (model, then translator).
//
// A query never throws: the host's lookups throw std::out_of_range before a preset is
// loaded, and the translator throws for a model or control it does not describe. Each query
// then logs and answers with its default.

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/CddAcdTranslator/WireValueTranslator.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Interfaces/PresetInterface.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/ModelRefs.h"

namespace vlx {
namespace {

// Passed as the source of each log record below through the two macros, so the records name the
// interface rather than this translation unit.
constexpr const char* kQuerySource = "app/bv-stomp-sdk/source/Interfaces/PresetInterface";

#define PIQ_LOG_WARN(...) VLX_LOG_WARN_AT(kQuerySource, __VA_ARGS__)
#define PIQ_LOG_ERROR(...) VLX_LOG_ERROR_AT(kQuerySource, __VA_ARGS__)

// The current scene holds this slot while the base preset is active; getNodeSceneEdit compares
// against it before searching any scene edits.
constexpr SceneSlot kBaseScene = SceneSlot{8};

// The answer of `query`, or `fallback` with an Error record when it throws anything.
template <typename Result, typename Query>
Result answerOrDefault(const char* queryName, Result fallback, Query&& query) {
    // The return sits inside the try, so building the result is covered as well as the lookup. A
    // lock taken inside the query is released by stack unwinding before a handler runs, so the
    // record is written without it.
    try {
        return query();
    } catch (const std::exception& error) {
        PIQ_LOG_ERROR("%s failed: %s", queryName, error.what());
    } catch (...) {
        PIQ_LOG_ERROR("%s failed", queryName);
    }
    // Reached only after one of the handlers has logged; a successful query has already returned.
    return fallback;
}

// The parameter value a wire value stands for, by the wire-value translator of its type.
template <typename Wire>
PresetInterface::ParameterValue parameterValueOf(const CddAcdTranslator& translator, const std::string& velmarId,
                                                 const std::string& parameterId, const Wire& wireValue) {
    // The four wire overloads share this body, so their failures are all logged under the one name
    // getDisplayData.
    return answerOrDefault("getDisplayData", PresetInterface::ParameterValue{}, [&] {
        const ParameterPair pair = translator.findControl(velmarId, parameterId);
        // The branch is picked at compile time by the exact type of Wire, with no implicit
        // conversion: true goes to fromBool and not to fromInt as 1.
        if constexpr (std::is_same_v<Wire, std::string>) {
            return WireValueTranslator::fromString(pair.uiElement, pair.acdParameter, wireValue);
        } else if constexpr (std::is_same_v<Wire, int>) {
            return WireValueTranslator::fromInt(pair.uiElement, pair.acdParameter, wireValue);
        } else if constexpr (std::is_same_v<Wire, float>) {
            return WireValueTranslator::fromFloat(pair.uiElement, pair.acdParameter, wireValue);
        } else {
            // Turns any other type, such as double, into a compile error instead of letting it be
            // treated as a bool.
            static_assert(std::is_same_v<Wire, bool>);
            return WireValueTranslator::fromBool(pair.uiElement, pair.acdParameter, wireValue);
        }
    });
}

} // namespace

// The pair holds the name32 form first and the name8 form second; the fixed FX loop names below
// keep that order.
std::pair<std::string, std::string> PresetInterface::getNodeDisplayNames(const std::string& velmarId) const {
    // The FX loops have no control description of their own.
    if (velmarId == "ACD_FxLoop1") {
        return {"FX Loop 1", "FX LOOP 1"};
    }
    if (velmarId == "ACD_FxLoop2") {
        return {"FX Loop 2", "FX LOOP 2"};
    }
    // Has its own handler instead of answerOrDefault so that the record can carry the model id
    // that failed.
    try {
        const DisplayNames names = modelRefs_->currentPresetModel->translator->getDisplayNames(velmarId);
        return {names.name32, names.name8};
    } catch (...) {
        PIQ_LOG_ERROR("Failed to get display names using velmarId: %s", velmarId.c_str());
    }
    return {};
}

// This overload turns a parameter value into display data. The four below share its name but go
// from a wire value to a parameter value, so the type of the last argument decides which
// conversion runs.
DisplayDataVariant PresetInterface::getDisplayData(const std::string& velmarId, const std::string& parameterId,
                                                   const ParameterValue& value) const {
    return answerOrDefault("getDisplayData", DisplayDataVariant{}, [&] {
        return modelRefs_->currentPresetModel->translator->getParameterDisplayValue(velmarId, parameterId, value);
    });
}

PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string& velmarId,
                                                                const std::string& parameterId,
                                                                const std::string& wireValue) const {
    return parameterValueOf(*modelRefs_->currentPresetModel->translator, velmarId, parameterId, wireValue);
}

PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string& velmarId,
                                                                const std::string& parameterId, int wireValue) const {
    return parameterValueOf(*modelRefs_->currentPresetModel->translator, velmarId, parameterId, wireValue);
}

PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string& velmarId,
                                                                const std::string& parameterId, float wireValue) const {
    return parameterValueOf(*modelRefs_->currentPresetModel->translator, velmarId, parameterId, wireValue);
}

PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string& velmarId,
                                                                const std::string& parameterId, bool wireValue) const {
    return parameterValueOf(*modelRefs_->currentPresetModel->translator, velmarId, parameterId, wireValue);
}

float PresetInterface::getPositionFromDisplayValue(const std::string& velmarId, const std::string& parameterId,
                                                   float displayValue) const {
    // The optional makes a failed lookup distinct from a found control: the fallback is empty, and
    // the reason is already logged when the function returns 0 for it.
    const auto pair = answerOrDefault("getPositionFromDisplayValue", std::optional<ParameterPair>{}, [&] {
        return std::optional<ParameterPair>{
            modelRefs_->currentPresetModel->translator->findControl(velmarId, parameterId)};
    });
    if (!pair) {
        return 0.0f;
    }
    const AcdParameter& parameter = pair->acdParameter;
    // Both limits are optional and are dereferenced just below, so a control lacking either one
    // has to leave here.
    if (!parameter.min || !parameter.max) {
        PIQ_LOG_WARN("getPositionFromDisplayValue() - No value range for %s of %s", parameterId.c_str(),
                     velmarId.c_str());
        return 0.0f;
    }
    // Example: a value range of 0 to 1 and a display range of -60 to 12 turn a display value of
    // -24 into 1 * 36 / 72 + 0 = 0.5. Nothing is clamped here, so 30 becomes 90 / 72 = 1.25.
    const float valueMin = *parameter.min;
    const float valueMax = *parameter.max;
    const float displayMin = pair->uiElement.displayMap.min;
    const float displayMax = pair->uiElement.displayMap.max;
    // The difference of these two is the divisor of the mapping, so equal limits must be turned
    // away first.
    if (displayMax == displayMin) {
        PIQ_LOG_WARN("getPositionFromDisplayValue() - Empty display range for %s of %s", parameterId.c_str(),
                     velmarId.c_str());
        return 0.0f;
    }
    // Linear from the display range onto the value range; the display conversion below then
    // applies the control's taper.
    const float value = (valueMax - valueMin) * (displayValue - displayMin) / (displayMax - displayMin) + valueMin;
    // The explicit ParameterValue selects the overload that yields display data; a bare float
    // would select the wire-value one. If the conversion fails, the default DisplayDataVariant
    // comes back and goes through the same checks as a real result.
    const DisplayDataVariant display = getDisplayData(velmarId, parameterId, ParameterValue{value});
    float position = 0.0f;
    if (const auto* knob = std::get_if<KnobDisplayData>(&display)) {
        position = knob->position;
    } else if (const auto* slider = std::get_if<SliderDisplayData>(&display)) {
        position = slider->position;
    } else {
        PIQ_LOG_WARN("getPositionFromDisplayValue() - Unsupported DisplayDataVariant type");
        return 0.0f;
    }
    // The earlier checks look at the control's limits and not at displayValue, so a NaN passed in
    // can travel through the arithmetic to this point.
    if (!std::isfinite(position)) {
        PIQ_LOG_WARN("getPositionFromDisplayValue() - No position for display value %f",
                     static_cast<double>(displayValue));
        return 0.0f;
    }
    return position;
}

bool PresetInterface::getNodeSceneEdit(const std::string& groupId, const std::string& nodeId) const {
    const CurrentPresetModel& model = *modelRefs_->currentPresetModel;
    // Held until the return, so the scene that is tested and the edit list that is searched belong
    // to the same state of the model.
    std::lock_guard lock(model.mutex);
    if (model.currentScene == kBaseScene) {
        PIQ_LOG_WARN("Cannot get scene edit field for node when base preset is loaded.");
        return false;
    }
    // Edits of this group are kept in a list of their own that stores node ids alone, so the group
    // takes no part in the comparison.
    if (groupId == "SplitMix") {
        const auto& edits = model.splitMixSceneEdits;
        return std::find(edits.begin(), edits.end(), nodeId) != edits.end();
    }
    // Entries here pair the node id with the group id, the reverse of this function's parameter
    // order. The group must match too: an edit of a node in G1 does not count for the same node id
    // in G2.
    const auto& edits = model.nodeSceneEdits;
    return std::find(edits.begin(), edits.end(), std::make_pair(nodeId, groupId)) != edits.end();
}

// Unlike getNodeSceneEdit, this does not look at the current scene; it returns the stored flag
// even while the base scene is active.
bool PresetInterface::getFxLoop1SceneEdit() const {
    const CurrentPresetModel& model = *modelRefs_->currentPresetModel;
    std::lock_guard lock(model.mutex);
    return model.fxLoop1SceneEdit;
}

bool PresetInterface::getFxLoop2SceneEdit() const {
    const CurrentPresetModel& model = *modelRefs_->currentPresetModel;
    std::lock_guard lock(model.mutex);
    // The return value is copied before the guard is destroyed, so the flag is read entirely under
    // the lock.
    return model.fxLoop2SceneEdit;
}

std::vector<std::string> PresetInterface::getSceneList() const {
    const CurrentPresetModel& model = *modelRefs_->currentPresetModel;
    // Copying the names allocates memory and can throw, so the copy runs inside answerOrDefault; a
    // failure gives an empty list.
    return answerOrDefault("getSceneList", std::vector<std::string>{}, [&] {
        std::lock_guard lock(model.mutex);
        // The lambda returns by value, so the copy is finished while the mutex is held. The caller
        // owns a snapshot that later changes by the worker do not touch.
        return model.sceneNames;
    });
}

std::vector<DisplayParameterData> PresetInterface::getActiveDisplayParameters() const {
    const CurrentPresetModel& model = *modelRefs_->currentPresetModel;
    // The lock is taken inside the lambda, not before the call, so it covers just the copy and is
    // already released if a failure has to be logged.
    return answerOrDefault("getActiveDisplayParameters", std::vector<DisplayParameterData>{}, [&] {
        std::lock_guard lock(model.mutex);
        return model.activeDisplayParameters;
    });
}

} // namespace vlx
