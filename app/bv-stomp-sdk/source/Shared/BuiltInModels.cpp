#include "source/Shared/BuiltInModels.h"

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"

namespace vlx {
namespace {

// The split and mix nodes differ only in their ids.
std::string splitCdd(const char* nodeId) {
    return std::string(R"({"velmarId":")") + nodeId +
           R"(","info":{"comments":"","displayNames":{"name32":"Splitter","name8":"Splitter"}},"ui":[)"
           R"({"controlId":"enableXover","displayNames":{"name32":"Xover","name8":"Xover"},)"
           R"("displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]},)"
           R"({"controlId":"levelA","displayNames":{"name32":"Level A","name8":"Level A"},"displayType":"knob"},)"
           R"({"controlId":"balanceA","displayNames":{"name32":"Pan A","name8":"Pan A"},"displayType":"knob",)"
           R"("displayMap":{"min":-50,"max":50,"step":1,"taper":"t50","units":"","precision":0}},)"
           R"({"controlId":"xoverFreq","displayNames":{"name32":"Freq","name8":"Freq"},"displayType":"knob",)"
           R"("displayMap":{"min":20,"max":15000,"step":1,"taper":"t50","units":"Hz","precision":0}},)"
           R"({"controlId":"levelB","displayNames":{"name32":"Level B","name8":"Level B"},"displayType":"knob"},)"
           R"({"controlId":"balanceB","displayNames":{"name32":"Pan B","name8":"Pan B"},"displayType":"knob",)"
           R"("displayMap":{"min":-50,"max":50,"step":1,"taper":"t50","units":"","precision":0}}]})";
}

std::string mixCdd(const char* nodeId) {
    return std::string(R"({"velmarId":")") + nodeId +
           R"(","info":{"comments":"","displayNames":{"name32":"Mixer","name8":"Mixer"}},"ui":[)"
           R"({"controlId":"levelA","displayNames":{"name32":"Level A","name8":"Level A"},"displayType":"knob"},)"
           R"({"controlId":"toneA","displayNames":{"name32":"Tone A","name8":"Tone A"},"displayType":"knob"},)"
           R"({"controlId":"panA","displayNames":{"name32":"Pan A","name8":"Pan A"},"displayType":"knob",)"
           R"("displayMap":{"min":-50,"max":50,"step":1,"taper":"t50","units":"","precision":0}},)"
           R"({"controlId":"levelB","displayNames":{"name32":"Level B","name8":"Level B"},"displayType":"knob"},)"
           R"({"controlId":"toneB","displayNames":{"name32":"Tone B","name8":"Tone B"},"displayType":"knob"},)"
           R"({"controlId":"panB","displayNames":{"name32":"Pan B","name8":"Pan B"},"displayType":"knob",)"
           R"("displayMap":{"min":-50,"max":50,"step":1,"taper":"t50","units":"","precision":0}},)"
           R"({"controlId":"mainLevel","displayNames":{"name32":"Main Level","name8":"Main Level"},"displayType":"knob"}]})";
}

} // namespace

// Made from the model tables, so a model's descriptor, control description and unit cannot
// disagree.
const std::vector<const char*> builtInModelDescriptors = ::acd::acdDocuments();
const std::vector<const char*> builtInControlDescriptions = ::acd::cddDocuments();

const std::string split1Cdd = splitCdd("split1");
const std::string split2Cdd = splitCdd("split2");
const std::string split3Cdd = splitCdd("split3");
const std::string mix1Cdd = mixCdd("mix1");
const std::string mix2Cdd = mixCdd("mix2");
const std::string mix3Cdd = mixCdd("mix3");

} // namespace vlx
