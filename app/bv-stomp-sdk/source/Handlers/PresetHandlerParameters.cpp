#include "source/Handlers/PresetHandler.h"

#include "PresetMessage.pb.h"
#include "VelmarMessageBVS.pb.h"

namespace vlx {

void PresetHandler::changeParameter(GroupId, NodeId, ParameterId, DisplayDataVariant) {}
void PresetHandler::changeParameterWire(std::string, NodeId, ParameterId, std::string) {}
void PresetHandler::changeParameterWire(std::string, NodeId, ParameterId, int) {}
void PresetHandler::changeParameterWire(std::string, NodeId, ParameterId, float) {}
void PresetHandler::changeParameterWire(std::string, NodeId, ParameterId, bool) {}
void PresetHandler::handleParameterChanged(const ParameterChanged&) {}
std::vector<std::string> PresetHandler::removeIgnoredParameters(const std::vector<std::string>& ids) { return ids; }
std::string PresetHandler::findVelmarId(const std::string&, const std::string&) const { return {}; }

} // namespace vlx
