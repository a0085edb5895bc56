/*
 * Checks the model of the currently loaded preset: its defaults, the signal chain it hands out,
 * how it applies parameter changes, and the control data and model ids it looks up. Most tests
 * load the same amplifier graph into the model's host, act through the model, and then read the
 * result back from the host's parameters or from a fresh chain. Tables of cases carry most of the
 * variants, and where a case can alter the preset it is loaded again first. The last test stands
 * apart and covers only the text forms of the template type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "ParameterChanged.pb.h"
#include "PresetTestSupport.h"
#include "bv-stomp-shared-cpp/source/EffectsLoops/FxLoopUnits.h"
#include "dsp4-core/CddAcdTranslator/CddAcdTranslator.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "dsp4-utility/Exception.h"
#include "source/Models/CurrentPresetModel.h"
#include "source/Shared/BuiltInModels.h"
#include "source/Shared/CurrentPresetStructs.h"

namespace {

using json = nlohmann::json;

// A device preset's "audioGraph": the AC30 in G1 and mix1's panA at 0.25.
json amplifierPreset() {
    json graph = presettest::amplifierAudioGraph("gtrMicMix");
    // Brace lists of string-keyed pairs turn into JSON objects, so json::array is spelled out to
    // make mixPoints a list with one mix point in it. The 0.25 is read back later as the position
    // of panA in the signal chain.
    graph["splitMix"]["mixPoints"] = json::array({{{"nodeId", "mix1"}, {"parameters", {{"panA", 0.25}}}}});
    return graph;
}

// Mixes the described model into a gtest fixture, so every TEST_F starts with a fresh model and
// translator and has to load a preset itself if it needs one.
struct CurrentPresetModelTest : ::testing::Test, presettest::DescribedModel {
    void loadAmplifier() { model.host.loadPreset(amplifierPreset(), model.tempoBpm); }
};

// Keeps the order of the parameters, so comparing the result with a list checks their sequence as
// well as which ones are there.
std::vector<std::string> parameterIds(const std::vector<vlx::ParameterControlData>& parameters) {
    std::vector<std::string> ids;
    for (const auto& entry : parameters) {
        ids.push_back(entry.first);
    }
    return ids;
}

// The order in which the chain lists the amplifier's controls. Volume is at index 1, and the
// signal chain test relies on that when it reads parameters[1].
const std::vector<std::string> kAmplifierUi{"bypass", "volume", "treble", "bass", "cut", "outputLevel", "gatePreset"};

TEST_F(CurrentPresetModelTest, StartsEmptyWithItsDefaults) {
    struct Case {
        const char* what;
        bool holds;
    };
    // Taken before any field is touched, so the chain rows in the table describe a model without a
    // preset.
    const vlx::SignalChain chain = model.getSignalChain();
    // The conditions are evaluated while the table is built, not in the loop, so all rows see the
    // same untouched state and a failing row does not hide the others.
    const Case cases[] = {
        {"base scene", model.currentScene == vlx::SceneSlot{8}},
        {"no scene edits", !model.fxLoop1SceneEdit && !model.fxLoop2SceneEdit && model.nodeSceneEdits.empty() &&
                               model.splitMixSceneEdits.empty() && model.sceneNames.empty()},
        {"routing all true", model.outputRouting == vlx::OutputRouting{true, true, true, true, true, true, true, true, true}},
        {"colours not set", model.presetFootswitchColorActive == vlx::RgbColor::NotSet &&
                                model.presetFootswitchColorInactive == vlx::RgbColor::NotSet},
        {"client id 1", model.clientId == 1},
        {"tempo 120", model.tempoBpm == 120.0f},
        {"auto-off 300 ms", model.expAutoOffTimeMs == 300.0f},
        {"no name, flags false", model.displayName.empty() && !model.isFavorite && !model.isDirty},
        {"FX loops off", !model.fxLoopState.fxLoop1Enabled && !model.fxLoopState.fxLoop2Enabled &&
                             !model.fxLoopState.fxLoop1Bypassed && !model.fxLoopState.fxLoop2Bypassed},
        {"amp controls off", !model.ampControl1 && !model.ampControl2},
        {"not ready", !model.isReady()},
        {"no active display parameters", model.activeDisplayParameters.empty()},
        {"seven empty guitar groups", chain.guitarGroups.size() == 7 && chain.guitarGroups[6].empty()},
        {"four empty mic groups", chain.micGroups.size() == 4 && chain.micGroups[3].empty()},
        {"new host template", chain.templateType == vlx::TemplateType::gtrMicSeries},
        {"three splits and mixes", chain.splitNodes.size() == 3 && chain.mixNodes.size() == 3},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.holds) << c.what;
    }
    // Readiness needs both flags: preset info alone leaves the model not ready, and the preset
    // data then completes it.
    model.presetInfoReceived = true;
    EXPECT_FALSE(model.isReady());
    model.presetDataReceived = true;
    EXPECT_TRUE(model.isReady());
}

// The block size and sample rate the host passed to the last unit it had the database build.
int builtBlockSize = 0;
float builtSampleRate = 0.0f;

// A plain function cannot capture anything, so it leaves the figures in the two variables above.
// It then builds a real unit under a fixed id, whatever id was asked for, so that the host gets
// something it can work with.
IDspUnit* buildRecordingItsFigures(std::string, int blockSize, float sampleRate) {
    builtBlockSize = blockSize;
    builtSampleRate = sampleRate;
    return ACD_FxLoop3::databaseEntry().create("ACD_FxLoop3", blockSize, sampleRate);
}

// Every unit of a preset is built at the device's figures: 512 samples at 44,100 Hz.
TEST_F(CurrentPresetModelTest, BuildsThePresetsUnitsAtTheDevicesBlockSizeAndRate) {
    // Static, so the registration outlives the fixture and the database it is added to.
    static const DspUnitRegistration probe{"FiguresProbe", &buildRecordingItsFigures, ""};
    model.database.addFactory(probe);
    // The VelmarId equals the name registered above, which is what makes the host build this node
    // through the recording function.
    const json node = {{"nodeId", "probe"}, {"nodeType", "dspUnit"}, {"VelmarId", "FiguresProbe"},
                       {"dspUnitParameters", json::object()}};
    model.host.loadPreset(presettest::audioGraph("gtrSeries", json::array({node})), model.tempoBpm);
    // Both variables start at zero, so these checks also fail if the function was never called.
    EXPECT_EQ(builtBlockSize, 512);
    EXPECT_EQ(builtSampleRate, 44100.0f);
}

TEST_F(CurrentPresetModelTest, SignalChainOfALoadedPreset) {
    loadAmplifier();
    // These fields are set on the model after loading and are not part of the graph. The chain has
    // to combine them with what it reads from the host.
    model.ampControl2 = true;
    model.inputImpedanceMode = "auto";
    model.presetFootswitchColorActive = vlx::RgbColor::BlueFull;
    // Only one of the nine routes is switched off, so a chain filled with default routing would be
    // noticed.
    model.outputRouting[4] = false;
    const vlx::SignalChain chain = model.getSignalChain();

    // The sizes are asserted, not just expected, because the lines after them index into the
    // groups.
    ASSERT_EQ(chain.guitarGroups.size(), 7u);
    ASSERT_EQ(chain.guitarGroups[0].size(), 1u);
    const vlx::NodeData& amp = chain.guitarGroups[0][0];
    EXPECT_EQ(amp.nodeId, "amp");
    EXPECT_EQ(amp.velmarId, "ACD_AC30Brilliant");
    EXPECT_EQ(parameterIds(amp.parameters), kAmplifierUi);
    // std::get throws if the entry holds another kind of control, so this line also checks that
    // volume is a knob.
    const auto& volume = std::get<vlx::KnobControlData>(amp.parameters[1].second);
    EXPECT_FLOAT_EQ(volume.displayData.position, 0.75f);
    for (std::size_t g = 1; g < 7; ++g) {
        EXPECT_TRUE(chain.guitarGroups[g].empty()) << g;
    }
    EXPECT_EQ(chain.templateType, vlx::TemplateType::gtrMicMix);
    EXPECT_FLOAT_EQ(chain.presetLevel, 0.5f);
    EXPECT_FALSE(chain.spillover);
    EXPECT_TRUE(chain.ampControl2);
    EXPECT_FALSE(chain.ampControl1);
    EXPECT_EQ(chain.inputImpedanceMode, "auto");
    EXPECT_EQ(chain.presetFootswitchColorActive, vlx::RgbColor::BlueFull);
    // Left unset on purpose next to the active colour, so that a mix-up of the two fields shows.
    EXPECT_EQ(chain.presetFootswitchColorInactive, vlx::RgbColor::NotSet);
    EXPECT_FALSE(chain.outputRouting[4]);
    ASSERT_EQ(chain.mixNodes.size(), 3u);
    EXPECT_EQ(chain.mixNodes[0].nodeId, "mix1");
    EXPECT_EQ(chain.splitNodes[2].nodeId, "split3");
    // Without this flag the loop would pass silently if panA were absent from the mix node.
    bool panSeen = false;
    for (const auto& entry : chain.mixNodes[0].parameters) {
        if (entry.first == "panA") {
            panSeen = true;
            EXPECT_FLOAT_EQ(std::get<vlx::KnobControlData>(entry.second).displayData.position, 0.25f);
        }
    }
    EXPECT_TRUE(panSeen);
}

TEST_F(CurrentPresetModelTest, ChainLeavesOutAControlTheUnitLacks) {
    // Copies the second control of the amplifier's description under the id "ghost", which the
    // unit has no parameter for, and registers the result with the unchanged model descriptor. The
    // chain must skip that control and still list the seven real ones.
    json description = json::parse(presettest::builtInText(vlx::builtInControlDescriptions(), "ACD_AC30Brilliant"));
    json ghost = description["ui"][1];
    ghost["controlId"] = "ghost";
    description["ui"].push_back(ghost);
    translator.addCddAcdPair(description.dump(), presettest::builtInText(vlx::builtInModelDescriptors(), "ACD_AC30Brilliant"));
    loadAmplifier();
    const vlx::SignalChain chain = model.getSignalChain();
    ASSERT_EQ(chain.guitarGroups[0].size(), 1u);
    EXPECT_EQ(parameterIds(chain.guitarGroups[0][0].parameters), kAmplifierUi);
}

TEST_F(CurrentPresetModelTest, ChainOfAnUndescribedSplitIsEmpty) {
    // This translator knows only the built-in descriptions, which do not cover the split nodes. It
    // is declared before the model that is built on it, so it is also destroyed after it.
    CddAcdTranslator bare{vlx::builtInControlDescriptions(), vlx::builtInModelDescriptors()};
    vlx::CurrentPresetModel undescribed{bare};
    undescribed.host.loadPreset(amplifierPreset(), 120.0f);
    const vlx::SignalChain chain = undescribed.getSignalChain();
    // One undescribed split empties the whole chain: there are no groups at all, where a model
    // without a preset gives seven empty ones. The template reads gtrSeries although gtrMicMix was
    // loaded, the level is 0 and not 0.5, and the colour is Off and not NotSet.
    EXPECT_TRUE(chain.guitarGroups.empty());
    EXPECT_TRUE(chain.splitNodes.empty());
    EXPECT_EQ(chain.templateType, vlx::TemplateType::gtrSeries);
    EXPECT_FLOAT_EQ(chain.presetLevel, 0.0f);
    EXPECT_EQ(chain.outputRouting, (vlx::OutputRouting{true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(chain.presetFootswitchColorActive, vlx::RgbColor::Off);
}

TEST_F(CurrentPresetModelTest, AppliesParameterChangesToTheHost) {
    using Read = std::function<bool(CurrentPresetModelTest&)>;
    // fill writes the message and holds inspects the host afterwards, so a row states both the
    // change and the state it must leave behind.
    struct Case {
        const char* what;
        std::function<void(ParameterChanged&)> fill;
        Read holds;
    };
    // The helpers return lambdas that run long after the helper has finished, so they capture
    // their arguments by value.
    const auto volumeIs = [](float expected) {
        return [expected](CurrentPresetModelTest& t) {
            // The static_cast is unchecked: the type given here has to match the parameter's real
            // type, as float does for volume and bool for bypass.
            return static_cast<Parameter<float>&>(t.parameter("G1", "amp", "volume")).get() == expected;
        };
    };
    const auto bypassIs = [](bool expected) {
        return [expected](CurrentPresetModelTest& t) {
            return static_cast<Parameter<bool>&>(t.parameter("G1", "amp", "bypass")).get() == expected;
        };
    };
    const auto change = [](const char* group, const char* node, const char* id) {
        return [=](ParameterChanged& m) {
            m.set_groupid(group);
            m.set_nodeid(node);
            m.set_parameterid(id);
        };
    };
    // Runs base first and value second on the same message: change() fills in the three ids and a
    // setter such as floatVal adds the value. The "no value" row uses change() alone and so sends
    // ids only.
    const auto with = [](auto base, auto value) {
        return [=](ParameterChanged& m) {
            base(m);
            value(m);
        };
    };
    const auto floatVal = [](float v) { return [v](ParameterChanged& m) { m.set_floatval(v); }; };
    const auto intVal = [](int v) { return [v](ParameterChanged& m) { m.set_intval(v); }; };
    const auto boolVal = [](bool v) { return [v](ParameterChanged& m) { m.set_boolval(v); }; };
    const auto stringVal = [](const char* v) { return [v](ParameterChanged& m) { m.set_stringval(v); }; };

    // Accepted changes expect the new value. Refused ones expect what the preset loaded, a volume
    // of 0.75 or a bypass of false. These floats are exact in binary, so comparing with == is
    // sound.
    const Case cases[] = {
        {"float on a float", with(change("G1", "amp", "volume"), floatVal(0.25f)), volumeIs(0.25f)},
        {"bool on a bool", with(change("G1", "amp", "bypass"), boolVal(true)), bypassIs(true)},
        {"string on a list",
         with(change("G1", "amp", "gatePreset"), stringVal("high")),
         [](CurrentPresetModelTest& t) {
             return static_cast<Parameter<std::string>&>(t.parameter("G1", "amp", "gatePreset")).get() == "high";
         }},
        {"split-and-mix node on the host",
         with(change("SplitMix", "mix1", "panA"), floatVal(0.625f)),
         [](CurrentPresetModelTest& t) {
             return static_cast<Parameter<float>&>(t.parameter("SplitMix", "mix1", "panA")).get() == 0.625f;
         }},
        {"int on a float: type error", with(change("G1", "amp", "volume"), intVal(1)), volumeIs(0.75f)},
        {"float on a bool: type error", with(change("G1", "amp", "bypass"), floatVal(1.0f)), bypassIs(false)},
        {"unknown group", with(change("G9", "amp", "volume"), floatVal(0.1f)), volumeIs(0.75f)},
        {"split node as group", with(change("split1", "amp", "volume"), floatVal(0.1f)), volumeIs(0.75f)},
        {"unknown node", with(change("G1", "nope", "volume"), floatVal(0.1f)), volumeIs(0.75f)},
        {"node of another group", with(change("G2", "amp", "volume"), floatVal(0.1f)), volumeIs(0.75f)},
        {"unknown parameter", with(change("G1", "amp", "nope"), floatVal(0.1f)), volumeIs(0.75f)},
        {"no value", change("G1", "amp", "volume"), volumeIs(0.75f)},
    };
    for (const Case& c : cases) {
        // Loaded anew for each row, because the first row leaves the volume at 0.25 and the
        // refused rows further down expect 0.75.
        loadAmplifier();
        ParameterChanged message;
        c.fill(message);
        // This form returns nothing, so a refusal can only be seen in the host's unchanged
        // parameter.
        model.setParameterValue(message);
        EXPECT_TRUE(c.holds(*this)) << c.what;
    }
}

// The typed apply that the parameter road uses with the unit it has already looked up; the
// message form above shares it, so only what it adds is checked here: the result and a unit
// that was not found.
TEST_F(CurrentPresetModelTest, TypedApplyOnALookedUpUnitSaysWhetherTheValueWasTaken) {
    loadAmplifier();
    IDspUnit* amp = model.findUnit("G1", "amp");
    ASSERT_NE(amp, nullptr);
    // Looking the unit up again gives the same object as long as no preset is loaded in between.
    EXPECT_EQ(amp, model.findUnit("G1", "amp"));
    EXPECT_EQ(model.findUnit("G1", "nope"), nullptr);
    // Fetches the parameter on every call and keeps no reference, since each case below loads the
    // preset again.
    const auto volume = [&] { return static_cast<Parameter<float>&>(parameter("G1", "amp", "volume")).get(); };
    struct Case {
        const char* what;
        // Only tells whether a unit is passed at all. The loop reloads the preset, so it looks the
        // amplifier up again and does not use this pointer itself.
        IDspUnit* unit;
        const char* parameterId;
        vlx::WireValueVariant value;
        bool taken;
        float volumeAfter;
    };
    // Just the first row is taken. The other four must return false and leave the volume at the
    // loaded 0.75; the integer 1 is not converted to a float.
    const Case cases[] = {
        {"float on a float", amp, "volume", 0.25f, true, 0.25f},
        {"int on a float", amp, "volume", 1, false, 0.75f},
        {"text on a float", amp, "volume", std::string("1"), false, 0.75f},
        {"unknown parameter", amp, "nope", 0.5f, false, 0.75f},
        {"no unit", nullptr, "volume", 0.5f, false, 0.75f},
    };
    for (const Case& c : cases) {
        loadAmplifier();
        EXPECT_EQ(model.setParameterValue(c.unit == nullptr ? nullptr : model.findUnit("G1", "amp"), "G1", "amp",
                                          c.parameterId, c.value),
                  c.taken)
            << c.what;
        EXPECT_EQ(volume(), c.volumeAfter) << c.what;
    }
}

TEST_F(CurrentPresetModelTest, ControlDataOfOneParameter) {
    loadAmplifier();
    // Moves the list away from its loaded value, so that the index and text expected below come
    // from the parameter's present value.
    static_cast<Parameter<std::string>&>(parameter("G1", "amp", "gatePreset")).set("mid");
    // G1 is itself a host nested in the model's host. The cast is to a reference, so a node of
    // another type throws here and is not used by mistake.
    IDspUnit& amp = *dynamic_cast<DspUnitHost&>(*model.host.getNode("G1")).getNode("amp");
    struct Case {
        const char* parameterId;
        // Position of the expected type within the variant: 0 for a knob, 1 for a multi-value
        // control and 3 for a two-position switch.
        std::size_t alternative;
        std::function<bool(const vlx::ControlDataVariant&)> holds;
    };
    const Case cases[] = {
        {"volume", 0,
         [](const vlx::ControlDataVariant& d) {
             const auto& knob = std::get<vlx::KnobControlData>(d);
             return knob.displayData.position == 0.75f && knob.displayNames.name32 == "Volume";
         }},
        {"bypass", 3, [](const vlx::ControlDataVariant& d) {
             return !std::get<vlx::TwoPositionSwitchControlData>(d).displayData.position;
         }},
        {"gatePreset", 1, [](const vlx::ControlDataVariant& d) {
             // The parameter holds "mid", but the control shows its third entry, index 2, with the
             // display name "MED".
             const auto& multi = std::get<vlx::MultiControlData>(d);
             return multi.displayData.index == 2 && multi.displayData.displayValue.name32 == "MED";
         }},
    };
    for (const Case& c : cases) {
        const vlx::ControlDataVariant data = model.makeDisplayParameterData(amp, c.parameterId, "ACD_AC30Brilliant");
        // Asserted before holds() runs, because std::get inside it would throw on the wrong
        // alternative and lose the parameter's name from the report.
        ASSERT_EQ(data.index(), c.alternative) << c.parameterId;
        EXPECT_TRUE(c.holds(data)) << c.parameterId;
    }
    // The unit and the parameter both exist here; the unknown model id alone is enough for the
    // throw.
    EXPECT_THROW(model.makeDisplayParameterData(amp, "volume", "ACD_NoSuchModel"), vlx::Exception);

    // Kept in a named variable because the next line takes a reference into the variant, which
    // would dangle if it pointed into a temporary.
    const vlx::ControlDataVariant defaultData = vlx::CurrentPresetModel::defaultControlData();
    const auto& fallback = std::get<vlx::KnobControlData>(defaultData);
    EXPECT_EQ(fallback.displayRange, (DisplayRange{0.0f, 100.0f, 1.0f}));
    EXPECT_EQ(fallback.displayNames, (DisplayNames{"?", "?"}));
    EXPECT_EQ(fallback.displayData.displayValue, (DisplayNames{"?", "?"}));
    EXPECT_EQ(fallback.displayData.position, 0.0f);
}

TEST_F(CurrentPresetModelTest, ModelIdOfANode) {
    loadAmplifier();
    struct Case {
        const char* groupId;
        const char* nodeId;
        const char* expected;
    };
    // An amplifier gives its model id, while a node of SplitMix gives its own node id. Any other
    // pairing in the table gives an empty string and no error, including mix1, which is a node and
    // not a group.
    const Case cases[] = {
        {"G1", "amp", "ACD_AC30Brilliant"}, {"SplitMix", "mix2", "mix2"}, {"G2", "amp", ""},
        {"G8", "amp", ""},                  {"SplitMix", "amp", ""},      {"mix1", "amp", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model.getVelmarId(c.groupId, c.nodeId), c.expected) << c.groupId << "/" << c.nodeId;
    }
}

TEST(CurrentPresetStructs, TemplateTextForms) {
    // Listed in the numeric order of the enum, 0 to 11, since the loop uses the same number as
    // index and as enum value. Inserting a template in the middle would shift every later entry.
    const char* names[] = {"gtrSeries",      "gtrParallel1", "gtrParallel2", "gtrMicSeries", "micSeries", "micParallel1",
                           "gtrMicParallel", "gtrMicMix",    "gtrMicMix2",   "gtrMicMix3",   "gtrSplit",  "micSplit"};
    for (int value = 0; value < 12; ++value) {
        const auto type = static_cast<vlx::TemplateType>(value);
        EXPECT_EQ(vlx::templateTypeToString(type), names[value]);
        EXPECT_EQ(vlx::templateTypeFromString(names[value]), type);
    }
    // Pins one name to its number on its own, in agreement with index 7 of the list above.
    EXPECT_EQ(vlx::templateTypeFromString("gtrMicMix"), vlx::TemplateType{7});
    // Values just below, just above and far beyond the range give an empty string.
    for (int value : {-1, 12, 99}) {
        EXPECT_EQ(vlx::templateTypeToString(static_cast<vlx::TemplateType>(value)), "") << value;
    }
    // Matching is exact: other capitals, a trailing space or an empty text all fall back to
    // gtrSeries. A bad value therefore does not survive the round trip: 12 becomes "" and then
    // gtrSeries, which is 0.
    for (const char* text : {"", "GtrMicMix", "gtrMicMix ", "split"}) {
        EXPECT_EQ(vlx::templateTypeFromString(text), vlx::TemplateType::gtrSeries) << text;
    }
}

} // namespace
