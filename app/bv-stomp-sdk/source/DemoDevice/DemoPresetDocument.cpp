/*
 * Builds one fixed preset document as JSON text and the LZ4 block made from that text. Small
 * helpers each return one fragment, buildDocument() nests them under the top-level keys, and the
 * two public accessors keep their results in function-local statics, so the work is done on first
 * use and the returned references stay valid. The compressed accessor takes its input from the
 * text accessor, so both forms hold the same document. The JSON type keeps members in insertion
 * order, which makes the order of the initialisers below part of the output.
 */
#include "source/DemoDevice/DemoPresetDocument.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "dsp4-utility/VelmarLogger.h"
#include "dsp4-utility/compression/Lz4.h"

namespace vlx {
namespace {

using Json = nlohmann::ordered_json;

// The amp's node id and its model id at once. Footswitches and pedals name the amp through this
// constant too, so their assignments keep pointing at the node in G1 if it changes.
constexpr const char* kAmpNode = "ACD_AC30Brilliant";

// A braced list of pairs that each start with a string becomes a JSON object. Where a list is
// wanted, the code says Json::array() so that the library does not have to choose.
Json outputsState() {
    return Json{{"headphones", true}, {"out1", true}, {"out2", true}};
}

Json audioGraph() {
    Json splitPoints = Json::array();
    for (const char* nodeId : {"split1", "split2", "split3"}) {
        splitPoints.push_back(Json{{"nodeId", nodeId},
                                   {"parameters",
                                    {{"balanceA", 0.5},
                                     {"balanceB", 0.5},
                                     {"enableXover", false},
                                     {"levelA", 1},
                                     {"levelB", 1},
                                     {"xoverFreq", 1000}}}});
    }
    Json mixPoints = Json::array();
    for (const char* nodeId : {"mix1", "mix2", "mix3"}) {
        mixPoints.push_back(Json{{"nodeId", nodeId},
                                 {"parameters",
                                  {{"toneA", 0.5},
                                   {"toneB", 0.5},
                                   {"panA", 0.5},
                                   {"panB", 0.5},
                                   {"levelA", 1},
                                   {"levelB", 1},
                                   {"mainLevel", 1}}}});
    }
    Json guitarNodes = Json::object();
    guitarNodes["G1"] = Json::array({Json{
        {"nodeId", kAmpNode},
        {"nodeType", "dspUnit"},
        {"VelmarId", kAmpNode},
        {"dspUnitParameters",
         {{"bypass", false}, {"bypassType", "Post"}, {"volume", 0.5}, {"treble", 0.5}, {"bass", 0.5}, {"cut", 0.5}}}}});
    // A group without a block still holds one empty object, so its value is [{}] and not []. The
    // microphone groups below follow the same form.
    for (const char* group : {"G2", "G3", "G4", "G5", "G6", "G7"}) {
        guitarNodes[group] = Json::array({Json::object()});
    }
    Json micNodes = Json::object();
    for (const char* group : {"M1", "M2", "M3", "M4"}) {
        micNodes[group] = Json::array({Json::object()});
    }
    return Json{{"presetLevel", 0.75},        {"template", "gtrMicSeries"},
                {"spillover", true},          {"splitMix", {{"splitPoints", splitPoints}, {"mixPoints", mixPoints}}},
                {"guitarNodes", guitarNodes}, {"micNodes", micNodes}};
}

// Footswitches 1 to 10 hold one function each (the last none); the alternate functions of
// addresses 10 to 19 repeat them.
Json footswitches() {
    const std::vector<Json> functions{
        Json{{"func", "on-off"}, {"nodes", Json::array({Json{{"groupId", "G1"}, {"nodeId", kAmpNode}}})}},
        Json{{"func", "param"},
             {"groupId", "G1"},
             {"nodeId", kAmpNode},
             {"parameterId", "volume"},
             {"valueA", 0.1},
             {"valueB", 0.8},
             {"valueType", 2}},
        Json{{"func", "ampcontrol1"}},
        Json{{"func", "ampcontrol2"}},
        Json{{"func", "midi"}, {"channel", 0}, {"cc", 0}, {"valueA", 0}, {"valueB", 0}},
        Json{{"func", "tap-tuner"}},
        Json{{"func", "tap"}},
        Json{{"func", "tuner"}},
        Json{{"func", "mode"}, {"mode", 0}},
    };
    Json footswitch = Json::array();
    for (const Json& function : functions) {
        // A copy, because the members common to every switch are added to it while the table stays
        // const.
        Json entry = function;
        entry["colorA"] = 3;
        entry["colorB"] = 0;
        entry["customLabel"] = "";
        entry["switchType"] = 0;
        entry["isActive"] = true;
        // Each switch holds a list of functions, here with a single entry.
        footswitch.push_back(Json::array({entry}));
    }
    // The tenth switch has no function but needs its place: without it the second pass would start
    // at index 9 instead of 10.
    footswitch.push_back(Json::array({Json::object()}));
    Json all = Json::array();
    // The first pass fills indices 0 to 9 and the second 10 to 19, so the volume function at index
    // 1 appears again at index 11.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Json& list : footswitch) {
            all.push_back(list);
        }
    }
    return all;
}

Json expressionPedals() {
    // Spelled differently from the footswitch function for the same volume control: the key is
    // paramId instead of parameterId, and valueType is a word instead of a number.
    const Json paramFunction{{"func", "param"},      {"nodeId", kAmpNode}, {"paramId", "volume"},
                             {"valueType", "float"}, {"toe", 100},         {"heel", 0},
                             {"taper", "t50"},       {"autoOn", false},    {"groupId", "G1"}};
    const Json midiFunction{{"func", "midi"}, {"channel", 0}, {"cc", 7}, {"toe", 200}, {"heel", 0}};
    return Json{{"toe", Json::array({Json{{"func", "on-off"}, {"nodeId", kAmpNode}, {"groupId", "G1"}}})},
                {"exp1", Json::array({paramFunction})},
                {"exp2", Json::array({paramFunction})},
                {"midiExp1", Json::array({midiFunction})},
                {"midiExp2", Json::array({midiFunction})}};
}

Json buildDocument() {
    return Json{
        {"info",
         {{"displayName", "AC30Brilliant"},
          {"comments", ""},
          {"version", "2.0"},
          {"preset_id", "2cb4508d-7240-4089-a58c-786c07c1fa63"},
          {"author", "v4 uuid of user"},
          {"source_id", "url slug of preset"},
          {"timestamp", 1519917309},
          {"created_at", 0},
          {"product_id", "bvStomp"},
          {"is_factory_default", true}}},
        {"bpm", 120},
        // A new preset routes every source to every output, the USB input included.
        {"outputMixerSettings",
         {{"instrumentOutput", outputsState()}, {"comboOutput", outputsState()}, {"USB12Input", outputsState()}}},
        {"audioGraph", audioGraph()},
        {"fxLoop",
         {{"fxLoop1Enabled", false},
          {"fxLoop2Enabled", false},
          {"fxLoop1Bypassed", false},
          {"fxLoop2Bypassed", false}}},
        {"ampControl", {{"ampControl1", false}, {"ampControl2", false}}},
        {"ftsw", footswitches()},
        {"exp", expressionPedals()},
        {"inputImpedanceMode", "auto"},
        // A new preset sends no MIDI messages when it loads.
        {"onLoadMidiMsgs", Json::array()}};
}

std::string compress(const std::string& text) {
    // The bound is the largest size the block can reach for this input, so a buffer of that size
    // cannot be too small.
    const int bound = Lz4::compressBound(static_cast<int>(text.size()));
    std::string compressed(static_cast<std::size_t>(bound), '\0');
    const int size = Lz4::compress(text.data(), static_cast<int>(text.size()), compressed.data(), bound);
    if (size <= 0) {
        VLX_LOG_ERROR("Could not compress the demo preset.");
        // The caller caches this empty string as well, so a failure is logged once and not tried
        // again.
        return std::string();
    }
    // Cuts the unused rest of the buffer. The block carries no size of its own, so the string's
    // length is what tells where it ends.
    compressed.resize(static_cast<std::size_t>(size));
    return compressed;
}

} // namespace

const std::string& demoPresetJson() {
    static const std::string text = buildDocument().dump();
    return text;
}

const std::string& demoPresetJsonCompressed() {
    static const std::string compressed = compress(demoPresetJson());
    return compressed;
}

} // namespace vlx
