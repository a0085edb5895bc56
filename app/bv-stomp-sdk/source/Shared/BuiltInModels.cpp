/*
 * Supplies the texts and records from which a CddAcdTranslator knows the built-in models, the
 * reserved split and mix nodes and three FX-loop models. Ordinary models come from the acd model
 * tables, while the nodes and loops are JSON texts put together here around an id.
 * addNodeDescriptions feeds those texts to a translator, builtInRecords lays what they read as
 * over the model records, and builtInCatalogue wraps the merged result. The six global node
 * strings must be constructed before addNodeDescriptions runs, so static initialisation in another
 * file must not reach it or its callers.
 */
#include "source/Shared/BuiltInModels.h"

#include <memory>
#include <utility>

#include "dsp4-acd/AcdDatabase/AcdRegistry.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"

namespace vlx {
namespace {

// The split and mix nodes differ only in their ids.
std::string splitCdd(const char* nodeId) {
    // nodeId is spliced in unescaped, so it must be non-null and hold no quote or backslash; the
    // builders below rely on the same. Each controlId here has a parameter with that controlId in
    // splitAcd, so rename a control in both texts.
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

// The pans are shown from -50 to 50 while mixAcd gives them the range 0 to 1. Changing the
// displayMap therefore changes what is shown, not what the parameter accepts.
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

// The id key is VelmarId in a descriptor and velmarId in a control description; keep each spelling
// with its kind of text. min and max are the range of the parameter: under the rule in
// OutsideValues.h an xoverFreq of 18000 is clamped to 15000. enableXover is a bool without ends,
// so it has no range to clamp to.
std::string splitAcd(const char* nodeId) {
    return std::string(R"({"VelmarId":")") + nodeId +
           R"(","info":{"algoName":"ACD_SplitData","algoCategory":"amp","acdCategory":"DspUnitACDAmp",)"
           R"("tapTempo":"none","tapTempoParam":"none","tapTempoParam2":"none","algoRootFolder":"AC30",)"
           R"("comments":["This file is auto generated"]},"io":{"hasBypass":false,"inputs":2,"outputs":2},"parameters":[)"
           R"({"name":"BalanceA","controlId":"balanceA","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"BalanceB","controlId":"balanceB","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"EnableCrossover","controlId":"enableXover","controlType":"bool"},)"
           R"({"name":"LevelA","controlId":"levelA","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"LevelB","controlId":"levelB","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"CrossoverFrequency","controlId":"xoverFreq","controlType":"continuous","min":20,"max":15000}]})";
}

// All mix nodes share the fixed algoName, and only VelmarId tells them apart. The seven parameters
// are listed in another order than in mixCdd, since the two texts correspond by controlId and not
// by position.
std::string mixAcd(const char* nodeId) {
    return std::string(R"({"VelmarId":")") + nodeId +
           R"(","info":{"algoName":"ACD_MixData","algoCategory":"amp","acdCategory":"DspUnitACDAmp",)"
           R"("tapTempo":"none","tapTempoParam":"none","tapTempoParam2":"none","algoRootFolder":"AC30",)"
           R"("comments":["This file is auto generated"]},"io":{"hasBypass":false,"inputs":2,"outputs":2},"parameters":[)"
           R"({"name":"ToneA","controlId":"toneA","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"ToneB","controlId":"toneB","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"PanA","controlId":"panA","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"PanB","controlId":"panB","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"LevelA","controlId":"levelA","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"LevelB","controlId":"levelB","controlType":"continuous","min":0,"max":1},)"
           R"({"name":"MainLevel","controlId":"mainLevel","controlType":"continuous","min":0,"max":1}]})";
}

// modelId fills both VelmarId and algoName, unlike the split and mix texts with their fixed
// algoName. hasBypass is true here and goes together with the bypass parameter.
std::string fxLoopAcd(const char* modelId) {
    return std::string(R"({"VelmarId":")") + modelId + R"(","info":{"algoName":")" + modelId +
           R"(","algoCategory":"fxloop","acdCategory":"na","tapTempo":"none","tapTempoParam":"none",)"
           R"("tapTempoParam2":"none","algoRootFolder":"na","comments":[]},"io":{"hasBypass":true,"inputs":2,"outputs":2},)"
           R"("parameters":[{"name":"Bypass","controlId":"bypass","controlType":"bool"},)"
           R"({"name":"trails","controlId":"trails","controlType":"bool"}]})";
}

// The names are spliced in unescaped like the id. The trails control is labelled Spillover: the
// label can change alone, but the controlId ties it to fxLoopAcd.
std::string fxLoopCdd(const char* modelId, const char* name32, const char* name8) {
    return std::string(R"({"velmarId":")") + modelId + R"(","info":{"comments":"","displayNames":{"name32":")" +
           name32 + R"(","name8":")" + name8 +
           R"("}},"ui":[{"controlId":"bypass","displayNames":{"name32":"Bypass","name8":"Bypass"},)"
           R"("displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]},)"
           R"({"controlId":"trails","displayNames":{"name32":"Spillover","name8":"Spillover"},)"
           R"("displayType":"2PositionToggle","displayListItems":[{"name32":"Off","name8":""},{"name32":"On","name8":""}]}]})";
}

} // namespace

// Made from the model tables, so a model's descriptor, control description and unit cannot
// disagree.
const std::vector<const char*>& builtInModelDescriptors() {
    return ::acd::acdDocuments();
}

// Match an entry to its descriptor by model id, not by index: a model without display names can
// have a descriptor and no control description.
const std::vector<const char*>& builtInControlDescriptions() {
    return ::acd::cddDocuments();
}

// Built during static initialisation of this file, before any function-local static here is needed
// by ordinary code. The header declares them extern, which gives these const objects external
// linkage.
const std::string split1Cdd = splitCdd("split1");
const std::string split2Cdd = splitCdd("split2");
const std::string split3Cdd = splitCdd("split3");
const std::string mix1Cdd = mixCdd("mix1");
const std::string mix2Cdd = mixCdd("mix2");
const std::string mix3Cdd = mixCdd("mix3");

// Both texts of a pair must carry the same id, as the records are later keyed by it. Only the
// split and mix control descriptions are kept as globals; the other texts are built anew on each
// call.
void addNodeDescriptions(CddAcdTranslator& translator) {
    translator.addCddAcdText(split1Cdd, splitAcd("split1"));
    translator.addCddAcdText(split2Cdd, splitAcd("split2"));
    translator.addCddAcdText(split3Cdd, splitAcd("split3"));
    translator.addCddAcdText(mix1Cdd, mixAcd("mix1"));
    translator.addCddAcdText(mix2Cdd, mixAcd("mix2"));
    translator.addCddAcdText(mix3Cdd, mixAcd("mix3"));
    translator.addCddAcdText(fxLoopCdd("ACD_FxLoop3", "FX Loop 3", "FX Loop 3"), fxLoopAcd("ACD_FxLoop3"));
    translator.addCddAcdText(fxLoopCdd("ACD_FxLoop4", "FX Loop 4", "FX Loop 4"), fxLoopAcd("ACD_FxLoop4"));
    translator.addCddAcdText(fxLoopCdd("ACD_FxLoop3_4", "FX Loop 3+4 Stereo", "FX Loop 3+4"),
                             fxLoopAcd("ACD_FxLoop3_4"));
}

// The maps are filled once as plain local data and become const only when complete, so no reader
// can see them half made.
const CddAcdTranslator::SharedRecords& builtInRecords() {
    // Read straight from the model tables (no text between) and the node descriptions, which win
    // over a model of the same id; then shared as they are, never copied.
    static const CddAcdTranslator::SharedRecords records = [] {
        CddAcdTranslator::CddDataMap descriptions;
        CddAcdTranslator::AcdDataMap descriptors;
        for (const ::acd::ModelDefinition* model : ::acd::builtInModelDefinitions()) {
            descriptors[model->modelId] = ::acd::descriptorRecord(*model);
            // A model without display names gets a descriptor but no control description, which
            // keeps the rule that every description has a descriptor.
            if (model->displayNames) {
                descriptions[model->modelId] = ::acd::controlDescriptionRecord(*model);
            }
        }
        // This scratch translator starts empty and serves to turn the node texts into records. It
        // is discarded after the merge, so its records may be moved out.
        CddAcdTranslator nodes(CddAcdTranslator::Records{});
        addNodeDescriptions(nodes);
        // Must come after the model loop: assigning through operator[] replaces a model's record
        // of the same id, which is how the node descriptions win.
        for (auto& [id, description] : nodes.getCddDataMap()) {
            descriptions[id] = std::move(description);
        }
        for (auto& [id, descriptor] : nodes.getAcdDataMap()) {
            descriptors[id] = std::move(descriptor);
        }
        // Pointers to const maps let many translators hold the same data without being able to
        // change it.
        return CddAcdTranslator::SharedRecords{
            std::make_shared<const CddAcdTranslator::CddDataMap>(std::move(descriptions)),
            std::make_shared<const CddAcdTranslator::AcdDataMap>(std::move(descriptors))};
    }();
    return records;
}

const CddAcdTranslator& builtInCatalogue() {
    // Constructing this also makes the shared records if nobody has asked for them yet.
    static const CddAcdTranslator catalogue(builtInRecords());
    return catalogue;
}

} // namespace vlx
