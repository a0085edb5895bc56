/*
 * Checks the preset document that the simulated device serves: its compressed form, its sections,
 * and whether the SDK's own readers, unit host and processor budget accept it. The first two tests
 * take the LZ4 route through received() or compare it with the plain text, while the others parse
 * that text directly. The tests share no state, since each parses its own copy and builds its own
 * readers or host, so they can run in any order.
 */
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LinkTestSupport.h"
#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-acd/AcdDatabase/AcdDspUnitDatabase.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"
#include "dsp4-core/Parameter/Parameter.h"
#include "source/DemoDevice/DemoPresetDocument.h"

namespace {

using Json = nlohmann::ordered_json;

// What the SDK reads from it: the document arrives as one LZ4 block and parses with its
// members in text order.
Json received() {
    // ordered_json keeps members in the order of the text, where plain nlohmann::json would sort
    // them by key.
    return Json::parse(linktest::lz4Text(vlx::demoPresetJsonCompressed()));
}

TEST(DemoPresetDocument, TravelsCompactAsOneLz4Block) {
    const std::string& text = vlx::demoPresetJson();
    EXPECT_EQ(linktest::lz4Text(vlx::demoPresetJsonCompressed()), text);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Parsing and dumping gives back the same bytes only if the text has no optional whitespace
    // and its members stay in order, so this relies on the ordered Json alias.
    EXPECT_EQ(Json::parse(text).dump(), text) << "compact form";
    // rfind with position 0 can match only at the very start, which makes this a prefix test: it
    // yields 0 or npos.
    EXPECT_EQ(text.rfind(R"({"info":{"displayName":"AC30Brilliant",)", 0), 0u);
}

TEST(DemoPresetDocument, HoldsEverySectionThePresetHandlerRequires) {
    const Json document = received();
    // contains() lets the loop report each absent section by name, while the at() calls further
    // down throw on a missing key and end the test there.
    for (const char* section : {"audioGraph", "ftsw", "fxLoop", "exp", "ampControl", "outputMixerSettings",
                                "inputImpedanceMode", "onLoadMidiMsgs"}) {
        EXPECT_TRUE(document.contains(section)) << section;
    }
    for (const char* flag : {"fxLoop1Enabled", "fxLoop2Enabled", "fxLoop1Bypassed", "fxLoop2Bypassed"}) {
        EXPECT_TRUE(document.at("fxLoop").at(flag).is_boolean()) << flag;
    }
    for (const char* flag : {"ampControl1", "ampControl2"}) {
        EXPECT_TRUE(document.at("ampControl").at(flag).is_boolean()) << flag;
    }
    for (const char* output : {"instrumentOutput", "comboOutput", "USB12Input"}) {
        for (const char* destination : {"headphones", "out1", "out2"}) {
            // The value must be the JSON boolean true; a number 1 would compare unequal.
            EXPECT_EQ(document.at("outputMixerSettings").at(output).at(destination), true)
                << output << "." << destination;
        }
    }
    EXPECT_EQ(document.at("inputImpedanceMode"), "auto");
    EXPECT_EQ(document.at("onLoadMidiMsgs"), Json::array());
}

TEST(DemoPresetDocument, AssignmentsReadWithTheSdkReaders) {
    const nlohmann::json document = nlohmann::json::parse(vlx::demoPresetJson());

    vlx::FootswitchAssignments footswitches;
    ASSERT_NO_THROW(from_json(document.at("ftsw"), footswitches));
    const auto& lists = footswitches.getAssignments();
    // Addresses count from 0, so the empty tenth footswitch is address 9, and 19 in the repeated
    // set: 19 % 10 is 9, while address 10 gives 0 and must hold one function.
    for (std::size_t address = 0; address < lists.size(); ++address) {
        // Footswitches 1 to 9 hold one function, the tenth none; 10 to 19 repeat them.
        EXPECT_EQ(lists[address].size(), address % 10 == 9 ? 0u : 1u) << "address " << address;
    }

    vlx::ExpPedalAssignments pedals;
    ASSERT_NO_THROW(from_json(document.at("exp"), pedals));
    for (const vlx::ExpPedalType type : {vlx::ExpPedalType::Exp1, vlx::ExpPedalType::Exp2, vlx::ExpPedalType::ExpMidi1,
                                         vlx::ExpPedalType::ExpMidi2, vlx::ExpPedalType::ToeSwitch}) {
        EXPECT_EQ(pedals.getFunctionCount(type), 1u) << static_cast<int>(type);
    }

    vlx::OnLoadMidiMsgAssignments onLoad;
    ASSERT_NO_THROW(from_json(document.at("onLoadMidiMsgs"), onLoad));
    EXPECT_EQ(onLoad.size(), 0u);
}

TEST(DemoPresetDocument, AudioGraphLoadsIntoTheUnitHost) {
    // Built as the current-preset model builds its host.
    AcdDspUnitDatabase database;
    DspArchive profile;
    // The host holds a pointer to the database, which is declared first and so is destroyed after
    // the host.
    DspUnitHostBVS host("DspUnitHost", 512, 44100.0f, &database, profile);
    const nlohmann::json document = nlohmann::json::parse(vlx::demoPresetJson());
    ASSERT_NO_THROW(host.loadPreset(document.at("audioGraph"), 120.0f));

    EXPECT_EQ(host.getTemplateId(), "gtrMicSeries");
    EXPECT_FLOAT_EQ(host.getPresetLevel(), 0.75f);
    EXPECT_TRUE(host.getSpillover());
    // The cast gives null when G1 is missing or is not a group, and the assertion below stops the
    // test before it is dereferenced.
    auto* group = dynamic_cast<DspUnitHost*>(host.getNode("G1"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->getNodeIds().size(), 1u);
    IDspUnit* amp = group->getNode(group->getNodeIds().front());
    ASSERT_NE(amp, nullptr);
    IParameter* volume = amp->getParameter("volume");
    ASSERT_NE(volume, nullptr);
    // The static_cast below is valid only for a float parameter, so a type mismatch has to end the
    // test here.
    ASSERT_EQ(volume->getType(), typeid(float));
    EXPECT_FLOAT_EQ(static_cast<Parameter<float>*>(volume)->get(), 0.5f);
    // A sample of the groups that must exist and yet hold no unit, guitar and microphone side
    // alike.
    for (const char* empty : {"G2", "G7", "M1", "M4"}) {
        auto* other = dynamic_cast<DspUnitHost*>(host.getNode(empty));
        ASSERT_NE(other, nullptr) << empty;
        EXPECT_TRUE(other->getNodeIds().empty()) << empty;
    }
}

// The device's preset and typical chains put into its guitar groups pass the budget check the
// unit host runs on a loaded preset. The chain of the maker's own figures totals 70.5; the others
// hold unmeasured models of the kinds those figures price (a gate and a boost at 1, an amp with
// cabinet at 13.6 to 18, a delay at 1, a plate at 18) and fit at those figures too.
TEST(DemoPresetDocument, PresetAndTypicalChainsFitTheProcessorBudget) {
    struct Chain {
        const char* name;
        std::vector<std::string> models;
    };
    const Chain kChains[] = {
        {"the device's preset", {}},
        {"the maker's figures",
         {"ACD_ChromeGate", "ACD_Boost", "ACD_AC30BrilliantCabIR", "ACD_SmallStone", "ACD_BoilerPlateMono",
          "ACD_BVRichPlateConv", "ACD_FiveBandParamEQ", "ACD_UA1176", "ACD_Bramlet"}},
        {"a pedalboard into one amp",
         {"ACD_NoiseGate", "ACD_DynaComp", "ACD_TubeScreamer", "ACD_JCM800BVSCabIR", "ACD_ChorusCE2", "ACD_MemoryMan",
          "ACD_BVLargeHall", "ACD_PalomarSevenBandEq"}},
        {"two amps with cabinets",
         {"ACD_CompressorSimple", "ACD_KlonCentaur", "ACD_MarshallPlexiCabIR", "ACD_JubileeCabIR", "ACD_PhaserP90",
          "ACD_EchoplexEP3", "ACD_BVWarmPlateConv"}},
        {"a high-gain amp with stereo effects",
         {"ACD_NoiseGatePalomar", "ACD_Rat", "ACD_Kdz100SBlueCabIR", "ACD_Flanger2p0Stereo", "ACD_SpaceEchoStereo",
          "ACD_VelmarLargeHall", "ACD_TenBandEQStereo"}},
    };
    for (const Chain& chain : kChains) {
        // Parsed anew for each chain, so the nodes put in for one chain do not remain in the next.
        nlohmann::json graph = nlohmann::json::parse(vlx::demoPresetJson()).at("audioGraph");
        // A chain takes the place of the preset's amp.
        auto& nodes = graph.at("guitarNodes").at("G1");
        // The first chain lists no models, which leaves the preset's own amp in G1 and so prices
        // the document as served.
        if (!chain.models.empty()) {
            nodes = nlohmann::json::array();
        }
        for (const std::string& model : chain.models) {
            // The model's id doubles as its node id; no chain names a model twice, so the ids
            // within G1 stay distinct.
            nodes.push_back({{"nodeId", model}, {"nodeType", "dspUnit"}, {"VelmarId", model}});
        }
        // A new manager for each chain starts its own count, so the cost printed on failure is
        // that of this chain alone.
        ProcessorUtilizationManager manager{DspArchive(vlx::UTILIZATION_PROFILE_BVSTOMP)};
        EXPECT_TRUE(manager.checkAudioGraph(graph)) << chain.name << " costs " << manager.getUsed();
    }
}

} // namespace
