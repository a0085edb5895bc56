#include "source/Interfaces/PresetInterface.h"

#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/ModelRefs.h"

namespace vlx {

std::pair<std::string, std::string> PresetInterface::getNodeDisplayNames(const std::string&) const { return {}; }
DisplayDataVariant PresetInterface::getDisplayData(const std::string&, const std::string&, const ParameterValue&) const { return {}; }
PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string&, const std::string&, const std::string&) const { return {}; }
PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string&, const std::string&, int) const { return {}; }
PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string&, const std::string&, float) const { return {}; }
PresetInterface::ParameterValue PresetInterface::getDisplayData(const std::string&, const std::string&, bool) const { return {}; }
float PresetInterface::getPositionFromDisplayValue(const std::string&, const std::string&, float) const { return {}; }
bool PresetInterface::getNodeSceneEdit(const std::string&, const std::string&) const { return {}; }
bool PresetInterface::getFxLoop1SceneEdit() const { return {}; }
bool PresetInterface::getFxLoop2SceneEdit() const { return {}; }
std::vector<std::string> PresetInterface::getSceneList() const { return {}; }
std::vector<DisplayParameterData> PresetInterface::getActiveDisplayParameters() const { return {}; }

} // namespace vlx
