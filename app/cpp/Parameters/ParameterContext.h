#pragma once

// What every parameter object of a block's panel is built with, and the helpers the parameter
// kinds share. GUI thread only, like the objects themselves.

#include <cstddef>
#include <string>

#include "dsp4-core/CddAcdTranslator/DisplayData.h"

#include <QString>

#include "Core/NodeId.h"

class AssetsProvider;
class INodeInfoProvider;

// The node a panel belongs to. The parameters model owns it and keeps it at one address for
// its whole life, so every parameter object reads the node's current name and model id
// through a pointer (a rename reaches them without a rebuild).
struct ParametersNode {
    NodeId nodeId;
    std::string modelId;
};

// The construction record of every parameter object.
struct ParameterContext {
    const ParametersNode* node = nullptr; // not owned; outlives the object
    AssetsProvider* assets = nullptr;     // not owned; may be null in tests without images
    INodeInfoProvider* nodeInfo = nullptr;
    vlx::ParameterId id;
    bool usesPlaceholder = false; // the node is drawn as the placeholder block
};

namespace parameters {

// The asset catalogue's placeholder record and control, used for a block without a picture.
inline const char* const kPlaceholderModelId = "ACD_PlaceholderBlock";
inline const char* const kPlaceholderParameterId = "param";

// One warning line on the Backend logger.
void logWarning(const std::string& text);
void logDebug(const std::string& text);
void logCritical(const std::string& text);

// "<prefix>: The received update doesn't match the parameter type: vlx::DisplayDataVariant index
// is <index> but <expected> is expected"
void logMismatch(const char* prefix, std::size_t receivedIndex, int expectedIndex);

// Rounds half away from zero, the rule of every image percent.
int roundHalfAway(double value);

// True when a and b differ beyond the relative tolerance of device values:
// |a − b| × 100000 > min(|a|, |b|). At 0 every other value counts as a change.
bool differsRelative(float a, float b);

// The first text of a display data alternative, decoded from UTF-8.
QString displayText(const vlx::DisplayDataVariant& data);

} // namespace parameters
