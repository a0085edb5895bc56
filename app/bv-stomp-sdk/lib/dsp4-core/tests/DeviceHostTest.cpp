/*
 * Drives a complete device host through templates, chain edits, preset loads and saves, and reads
 * the result from its audio outputs, node lists, CPU total and saved text. Marker units add a
 * different power of two per group, so one output value tells which groups the signal passed and
 * how splits and mixes weighted them. The fixture owns the database, the host and the input
 * buffers; run fills those buffers and processes blocks, and out reads the latest one. Tests of
 * refused edits and loads take a saved text first and compare it afterwards to show that nothing
 * changed. Levels glide, so most output checks run 40 blocks first.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FlushModes.h"
#include "UnitTestModels.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHostBVS.h"
#include "dsp4-utility/Exception.h"

namespace {

using nlohmann::json;
using unittest::nodeRecord;

// With these values run(40) covers 2560 samples, about 58 ms, the time the tests allow for ramps
// to settle.
constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

// The marker of each group: a signal that passed a group carries its power of two.
const std::map<std::string, float> kGroupMarkers = {
    {"G1", 1.0f},  {"G2", 2.0f},   {"G3", 4.0f},   {"G4", 8.0f},   {"G5", 16.0f},   {"G6", 32.0f},
    {"G7", 64.0f}, {"M1", 128.0f}, {"M2", 256.0f}, {"M3", 512.0f}, {"M4", 1024.0f},
};

// The parameters are JSON text, not a json value, and must form an object because they are placed
// inside the record's text before it is parsed.
json record(const std::string& nodeId, const std::string& model, const std::string& parameters = "{}") {
    return json::parse(nodeRecord(nodeId, model, parameters));
}

json markerRecord(const std::string& group) {
    // std::to_string writes 4.0f as 4.000000, which is a valid JSON number. The lookup with at
    // throws for a name outside the marker table.
    return record("marker" + group, "ACD_Marker", R"({"marker":)" + std::to_string(kGroupMarkers.at(group)) + "}");
}

// A device preset's "audioGraph" with no units.
json emptyPreset(const std::string& templateId) {
    // Tests start from this graph and change single keys. The keys are not optional in general: a
    // load without "spillover" throws, as AFailingLoadLeavesTheHostAsItWas checks.
    json graph = {{"presetLevel", 1.0},
                  {"template", templateId},
                  {"spillover", true},
                  {"splitMix", {{"splitPoints", json::array()}, {"mixPoints", json::array()}}},
                  {"guitarNodes", json::object()},
                  {"micNodes", json::object()}};
    return graph;
}

// The same with a marker unit in every group.
json markedPreset(const std::string& templateId) {
    json graph = emptyPreset(templateId);
    for (const auto& entry : kGroupMarkers) {
        // The first letter picks the path: G3 goes to "guitarNodes", M3 to "micNodes". Groups the
        // template does not use get a marker too, so a signal wrongly routed through one would
        // show in the sum.
        graph[entry.first[0] == 'G' ? "guitarNodes" : "micNodes"][entry.first] =
            json::array({markerRecord(entry.first)});
    }
    return graph;
}

// The host is given a pointer to the database, so the database is declared first: members are
// constructed in declaration order and destroyed in reverse.
struct DeviceHostFixture : ::testing::Test {
    DeviceHostFixture()
        : host("DspUnitHost", kBlock, kRate, &database, DspArchive(unittest::testProfileText())), inputs(4) {
        for (int c = 0; c < 4; ++c) {
            // The buffer gets its size before its address is handed to the host. Later code may
            // only overwrite the samples in place, since resizing a channel could move the data
            // away from the connected address.
            inputs[static_cast<std::size_t>(c)].assign(kBlock, 0.0f);
            host.connectInput(c, inputs[static_cast<std::size_t>(c)].data(), -1 - c);
        }
        // Replaces the host's sleep with nothing, so operations that would wait for the audio side
        // take no real time here.
        host.setSleepFunction([](std::chrono::nanoseconds) {});
    }
    void run(int blocks, float input = 0.0f) {
        for (int b = 0; b < blocks; ++b) {
            for (auto& channel : inputs) {
                std::fill(channel.begin(), channel.end(), input);
            }
            // Inputs are filled before the call because the host reads them through the addresses
            // connected in the constructor.
            host.process();
        }
    }
    // Defaults to the last sample of the latest block, where a ramp is furthest along. Pass sample
    // 0 to see whether a change applied at once.
    float out(int channel, int sample = kBlock - 1) { return host.getOutputBuffer(channel)[sample]; }
    // Casting to a reference throws std::bad_cast if the node is not itself a host, so a wrong
    // type cannot go unnoticed.
    DspUnitHost& group(const std::string& id) { return dynamic_cast<DspUnitHost&>(*host.getNode(id)); }
    std::string saved() {
        DspArchive archive;
        // Saving is not a pure read: it also empties the groups of a path that the current
        // template lacks. Call it with that in mind before checking group contents.
        host.getArchive(archive);
        return archive.toString();
    }
    std::string add(const std::string& groupId, const std::string& model) {
        // The record has an empty node id, so the host picks one from the model name and returns
        // it. Use the returned id in later calls.
        DspArchive node(nodeRecord("", model));
        return host.insertNode(groupId, "", node);
    }

    unittest::TestDatabase database;
    DspUnitHostBVS host;
    std::vector<std::vector<float>> inputs;
};

// ---- Templates -------------------------------------------------------------------------------

struct TemplateCase {
    const char* id;
    // Holds the groups, splits and mixes in the order they run; nodes the template leaves out are
    // absent.
    std::vector<std::string> runOrder;
    // For gtrParallel1, G1 gives 1, the two paths carry 1 + 2 = 3 and 1 + 4 = 5, and the mix makes
    // 0.5 x 3 + 0.5 x 5 = 4. G4 to G7 then add 8 + 16 + 32 + 64, which gives 124.
    float guitarOut; // host output 0/1 with silent inputs and a marker in every group
    // Not only for mic signals: in gtrSplit the second guitar path ends here, with 1 + 4 + 8 + 16
    // + 32 + 64 = 125, while outputs 0/1 carry 1 + 2 = 3.
    float micOut;    // host output 2/3
};

// Worked out from the chain diagrams: splits copy at level 1, mixes add their paths at 0.5.
const TemplateCase kTemplates[] = {
    {"gtrSeries", {"G1", "G2", "G3", "G4", "G5", "G6", "G7"}, 127.0f, 0.0f},
    {"gtrParallel1", {"G1", "split1", "G2", "G3", "mix1", "G4", "G5", "G6", "G7"}, 124.0f, 0.0f},
    {"gtrParallel2", {"G1", "split1", "G2", "G3", "mix1", "G4", "split2", "G5", "G6", "mix2", "G7"}, 100.0f, 0.0f},
    {"gtrMicSeries", {"G1", "M1", "G2", "M2", "G3", "M3", "G4", "M4", "G5", "G6", "G7"}, 127.0f, 1920.0f},
    {"micSeries", {"M1", "M2", "M3", "M4"}, 0.0f, 1920.0f},
    {"micParallel1", {"M1", "split3", "M2", "M3", "mix3", "M4"}, 0.0f, 1536.0f},
    {"gtrMicParallel",
     {"G1", "M1", "split1", "split3", "G2", "M2", "G3", "M3", "mix1", "mix3", "G4", "M4", "G5", "G6", "G7"},
     124.0f,
     1536.0f},
    {"gtrMicMix", {"G1", "M1", "M2", "M3", "M4", "mix1", "G2", "G3", "G4", "G5", "G6", "G7"}, 1086.5f, 0.0f},
    {"gtrMicMix2",
     {"G1", "M1", "split1", "G2", "M2", "G3", "M3", "mix1", "G4", "M4", "mix2", "G5", "G6", "G7"},
     1078.0f,
     0.0f},
    {"gtrMicMix3",
     {"G1", "M1", "split1", "split3", "G2", "M2", "G3", "M3", "mix1", "mix3", "G4", "M4", "mix2", "G5", "G6", "G7"},
     886.0f,
     0.0f},
    {"gtrSplit", {"G1", "split1", "G2", "G3", "G4", "G5", "G6", "G7"}, 3.0f, 125.0f},
    {"micSplit", {"M1", "split3", "M2", "M3", "M4"}, 384.0f, 1664.0f},
};

// One host goes through all the templates in turn, so each load must also undo the wiring of the
// one before. The two-stage mixes show the weighting best: in gtrMicMix3 the guitar side reaches
// 12 and the mic side 1536, their mix is 774, and G5 to G7 add 112 to make 886.
TEST_F(DeviceHostFixture, EveryTemplateLoadsWiresAndRunsInOrder) {
    for (const TemplateCase& c : kTemplates) {
        host.loadPreset(markedPreset(c.id), 120.0f);
        EXPECT_EQ(host.getTemplateId(), c.id);
        EXPECT_EQ(host.getNodeIds(), c.runOrder) << c.id;

        // The trace is shared and keeps growing, so it is cleared just before the single block
        // whose order is compared. With more blocks each marker would appear repeatedly.
        unittest::processTrace().clear();
        run(1);
        std::vector<float> expectedTrace;
        for (const std::string& id : c.runOrder) {
            // Splits and mixes have no marker and leave no trace, so gtrParallel1 is expected to
            // give just 1, 2, 4, 8, 16, 32, 64.
            if (kGroupMarkers.count(id) != 0) {
                expectedTrace.push_back(kGroupMarkers.at(id));
            }
        }
        EXPECT_EQ(unittest::processTrace(), expectedTrace) << c.id;

        run(40);
        for (int channel = 0; channel < 4; ++channel) {
            const float expected = channel < 2 ? c.guitarOut : c.micOut;
            // The tolerance grows with the level, about 0.013 at 127, and the small constant keeps
            // it above zero for outputs that should be silent.
            EXPECT_NEAR(out(channel), expected, 1e-4f * expected + 1e-5f) << c.id << " output " << channel;
        }
    }
}

TEST_F(DeviceHostFixture, ANewHostIsWiredAsGtrMicSeries) {
    EXPECT_EQ(host.getTemplateId(), "gtrMicSeries");
    EXPECT_EQ(host.getNodeId(), "preset");
    EXPECT_EQ(host.getGroupIds(),
              (std::vector<std::string>{"G1", "G2", "G3", "G4", "G5", "G6", "G7", "M1", "M2", "M3", "M4"}));
    EXPECT_EQ(host.getSplitMixIds(), (std::vector<std::string>{"mix1", "mix2", "mix3", "split1", "split2", "split3"}));
    // Index 3 is the gtrMicSeries row, so moving rows in the table breaks this check.
    EXPECT_EQ(host.getNodeIds(), kTemplates[3].runOrder);
    for (const auto& entry : kGroupMarkers) {
        DspArchive node(nodeRecord("", "ACD_Marker", R"({"marker":)" + std::to_string(entry.second) + "}"));
        // All eleven groups answer the same id, so a node id is unique within its group and not
        // across the host. That is why edits name the group as well.
        EXPECT_EQ(host.insertNode(entry.first, "", node), "ACD_Marker");
    }
    run(40);
    EXPECT_NEAR(out(1), 127.0f, 0.02f);
    EXPECT_NEAR(out(3), 1920.0f, 0.2f);
    // Eleven markers at a cost of 1 each.
    EXPECT_EQ(host.getCpuUsage(), 11.0f);
}

TEST_F(DeviceHostFixture, SwitchTemplateStripsPathsTheTemplateLacks) {
    add("G1", "ACD_Gain");
    add("M1", "ACD_Gain");
    // A new host already has this template, and switching to it again keeps both units, at 10
    // each.
    host.switchTemplate("gtrMicSeries");
    EXPECT_EQ(host.getCpuUsage(), 20.0f);

    host.switchTemplate("gtrSeries");
    EXPECT_EQ(group("M1").getNodeIds().size(), 0u);
    EXPECT_EQ(group("G1").getNodeIds().size(), 1u);
    EXPECT_EQ(host.getCpuUsage(), 10.0f);

    // A mic-only template, so this time the guitar side is emptied and its cost of 10 released.
    host.switchTemplate("micSplit");
    EXPECT_EQ(group("G1").getNodeIds().size(), 0u);
    EXPECT_EQ(host.getCpuUsage(), 0.0f);

    add("M2", "ACD_Gain");
    try {
        // The id is checked before anything is stripped: the template and the unit in M2 must
        // survive the exception.
        host.switchTemplate("bogus");
        FAIL() << "no exception";
    } catch (const vlx::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Trying to switch to an invalid template with id: bogus"),
                  std::string::npos);
    }
    EXPECT_EQ(host.getTemplateId(), "micSplit");
    EXPECT_EQ(group("M2").getNodeIds().size(), 1u);
    // The query reports an unknown template with a different exception type than the switch does,
    // while an unknown signal type is simply answered with false.
    EXPECT_THROW(host.templateHasNodesInPath("bogus", SignalType::Guitar), std::out_of_range);
    EXPECT_FALSE(host.templateHasNodesInPath("micSplit", static_cast<SignalType>(7)));
}

// ---- Chain editing ---------------------------------------------------------------------------

TEST_F(DeviceHostFixture, EditsOverBudgetAreRefusedAndChangeNothing) {
    // Each heavy unit costs 36, so 72 of the budget of 76.5 is used. A gain at 10 would make 82
    // and is refused, while a marker at 1 still fits.
    add("G1", "ACD_Heavy");
    add("M1", "ACD_Heavy");
    struct Case {
        const char* group;
        bool insert;
        const char* message;
    };
    const Case cases[] = {
        {"G3", true, "Can't insert node to guitar group: over cpu budget"},
        {"M2", true, "Can't insert node to mic group: over cpu budget"},
        {"G3", false, "Can't add node to guitar group: over cpu budget"},
        {"M2", false, "Can't add node to mic group: over cpu budget"},
    };
    for (const Case& c : cases) {
        DspArchive node(nodeRecord("", "ACD_Gain"));
        try {
            if (c.insert) {
                host.insertNode(c.group, "", node);
            } else {
                host.addNode(c.group, node);
            }
            FAIL() << c.message;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(group(c.group).getNodeIds().empty()) << c.group;
        EXPECT_EQ(host.getCpuUsage(), 72.0f);
    }

    const std::string gain = add("G2", "ACD_Marker");
    const float used = host.getCpuUsage();
    DspArchive heavy(nodeRecord("", "ACD_Heavy"));
    try {
        // The replaced marker would give back only 1: 73 - 1 + 36 = 108 is still over the budget.
        // The old unit has to stay in place, because the check comes before the exchange.
        host.replaceNode("G2", gain, heavy);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Can't replace guitar node: over cpu budget");
    }
    EXPECT_EQ(group("G2").getNodeIds(), std::vector<std::string>{gain});
    EXPECT_EQ(host.getCpuUsage(), used);
}

TEST_F(DeviceHostFixture, EditsNamingNoGroupAreRefused) {
    // This unit sits in G1 under a known id, so a lenient reading of "G1 ", "G10" or "g1" as G1
    // would find it and visibly remove, replace or move it.
    const std::string kept = add("G1", "ACD_Marker");
    const std::string before = saved();
    for (const char* bad : {"X1", "G0", "G8", "G9", "G10", "G11", "G1 ", "g1", "M5", "M0", "M11", "G", ""}) {
        DspArchive node(nodeRecord("", "ACD_Marker"));
        // A name that is no group is answered with an empty id and no exception, unlike an unknown
        // node id in a real group, which throws.
        EXPECT_EQ(host.addNode(bad, node), "") << bad;
        EXPECT_EQ(host.insertNode(bad, "", node), "") << bad;
        EXPECT_EQ(host.replaceNode(bad, kept, node), "") << bad;
        host.removeNode(bad, kept);
        host.deleteNode(bad, kept);
        EXPECT_EQ(host.moveNode("G1", bad, kept, ""), "") << bad;
        EXPECT_EQ(host.moveNode(bad, "G2", kept, ""), "") << bad;
        EXPECT_EQ(host.getNodeJson(kept, bad), "") << bad;
    }
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(host.getCpuUsage(), 1.0f);
}

// The index is the first digit minus one, held within the path's range: G0 gives -1 and becomes 0,
// G8 gives 7 and becomes 6, M5 gives 4 and becomes 3. Later digits are ignored, so G34 is read as
// G3, index 2. Edits and loads are stricter and refuse such names, so this must not serve as their
// validity check.
TEST_F(DeviceHostFixture, GroupIndexesClampAsStoredPresetsMapThem) {
    EXPECT_EQ(host.getGroupIndex("G0", 'G'), 0);
    EXPECT_EQ(host.getGroupIndex("G8", 'G'), 6);
    EXPECT_EQ(host.getGroupIndex("G9", 'G'), 6);
    EXPECT_EQ(host.getGroupIndex("M5", 'M'), 3);
    EXPECT_EQ(host.getGroupIndex("G34", 'G'), 2);
    EXPECT_THROW(host.getGroupIndex("G", 'G'), std::out_of_range);
}

TEST_F(DeviceHostFixture, MoveChecksEverythingBeforeTheNodeLeaves) {
    const std::string id = add("G1", "ACD_Gain");
    const std::string other = add("G2", "ACD_Marker");
    // Here the node exists and the target position does not; the next call is the reverse. In both
    // cases the node must still be in G1 afterwards.
    EXPECT_THROW(host.moveNode("G1", "G2", id, "missing"), std::out_of_range);
    EXPECT_THROW(host.moveNode("G1", "G2", "missing", ""), std::out_of_range);
    EXPECT_EQ(group("G1").getNodeIds(), std::vector<std::string>{id});

    // The last argument names the node to insert in front of, which the order in G2 confirms.
    EXPECT_EQ(host.moveNode("G1", "G2", id, other), "ACD_Gain");
    EXPECT_TRUE(group("G1").getNodeIds().empty());
    EXPECT_EQ(group("G2").getNodeIds(), (std::vector<std::string>{"ACD_Gain", other}));
    EXPECT_EQ(host.getCpuUsage(), 11.0f); // the budget is not touched
    // A node moved in front of itself is left alone and keeps its id.
    EXPECT_EQ(host.moveNode("G2", "G2", id, id), id);
}

TEST_F(DeviceHostFixture, RemoveAndDeleteReleaseCostsButNotForTheGroupTerminals) {
    const std::string a = add("G1", "ACD_Gain");
    const std::string b = add("G1", "ACD_Gain");
    host.removeNode("G1", "G1"); // the group's own terminals
    // Inside a group, the group's own id names its terminals. Neither call may release any cost,
    // so the total stays at 20 for the two gains.
    host.deleteNode("G1", "G1");
    EXPECT_EQ(host.getCpuUsage(), 20.0f);
    host.removeNode("G1", a);
    host.deleteNode("G1", b);
    EXPECT_EQ(host.getCpuUsage(), 0.0f);
    EXPECT_THROW(host.removeNode("G1", "missing"), std::out_of_range);
    EXPECT_THROW(host.getNodeJson("missing", "G1"), std::out_of_range);
}

TEST_F(DeviceHostFixture, NodeJsonIsTheNodesRecord) {
    const std::string id = add("M3", "ACD_Marker");
    // The comparison is on the text, so key order and the form 0.0 count as well as the values.
    // The id is the model name because the unit was added without one.
    EXPECT_EQ(
        host.getNodeJson(id, "M3"),
        R"({"nodeId":"ACD_Marker","nodeType":"dspUnit","VelmarId":"ACD_Marker","dspUnitParameters":{"marker":0.0}})");
}

TEST_F(DeviceHostFixture, DeprecatedOperationsChangeNothing) {
    add("G1", "ACD_Marker");
    const std::string before = saved();
    DspArchive node(nodeRecord("", "ACD_Marker"));
    // These versions take no group id, which a host made of groups cannot act on. They are called
    // through the base type and must return an empty id or do nothing.
    DspUnitHost& base = host;
    EXPECT_EQ(base.addNode(node), "");
    EXPECT_EQ(base.insertNode("", node), "");
    EXPECT_EQ(base.replaceNode("G1", node), "");
    base.moveNode("G1", "G2");
    base.removeNode("G1");
    base.deleteNode("G1");
    DspArchive document(R"({"audioGraph":{"nodes":[]}})");
    base.setArchive(document);
    EXPECT_EQ(saved(), before);
}

TEST_F(DeviceHostFixture, GuitarInputLoad) {
    // The pair of 1000000 and 0.01 is the answer when no active unit decides the load.
    EXPECT_EQ(host.getGuitarInputLoad(), (std::pair<float, float>{1000000.0f, 0.01f}));
    DspArchive bypassed(nodeRecord("", "ACD_Gain", R"({"bypass":true})"));
    host.addNode("G1", bypassed);
    EXPECT_EQ(host.getGuitarInputLoad(), (std::pair<float, float>{1000000.0f, 0.01f}));
    DspArchive active(nodeRecord("", "ACD_Gain", R"({"bypass":false})"));
    // The bypassed gain in G1 is passed over and the first active unit further down the chain,
    // here in G3, sets the value.
    const std::string id = host.addNode("G3", active);
    EXPECT_EQ(host.getGuitarInputLoad().first, 250000.0f);

    host.switchTemplate("gtrParallel1"); // uses split1: G1 decides, and it has no active unit
    EXPECT_EQ(host.getGuitarInputLoad(), (std::pair<float, float>{1000000.0f, 0.01f}));
}

// ---- Presets ---------------------------------------------------------------------------------

TEST_F(DeviceHostFixture, LoadedLevelAppliesAtOnceWhereSetGlides) {
    json graph = emptyPreset("gtrSeries");
    run(40, 1.0f);
    host.loadPreset(graph, 120.0f);
    // Lets the ramps of the newly loaded groups settle, so that the next load differs only in its
    // level.
    run(40, 1.0f);
    graph["presetLevel"] = 0.75;
    host.loadPreset(graph, 120.0f); // the groups swapped in now have settled ramps
    run(1, 1.0f);
    // Sample 0 of the first block is checked: had the level glided from 1, it would still be well
    // above 0.75 here.
    EXPECT_NEAR(out(0, 0), 0.75f, 1e-4f);
    EXPECT_EQ(host.getPresetLevel(), 0.75f);

    // The same kind of change through the setter is caught partway between 0.75 and 1 in its first
    // block.
    host.setPresetLevel(1.0f);
    run(1, 1.0f);
    EXPECT_GT(out(0, 0), 0.76f);
    EXPECT_LT(out(0, 0), 0.99f);

    // A boolean level is 0 or 1, applied at once like a number.
    for (const bool level : {false, true}) {
        // Starting from 0.5 makes both false and true a real change. A load that ignored a boolean
        // would leave 0.5 at the output.
        host.setPresetLevel(0.5f);
        run(40, 1.0f);
        graph["presetLevel"] = level;
        host.loadPreset(graph, 120.0f);
        run(1, 1.0f);
        EXPECT_NEAR(out(0, 0), level ? 1.0f : 0.0f, 1e-4f) << level;
        EXPECT_EQ(host.getPresetLevel(), level ? 1.0f : 0.0f) << level;
    }
}

TEST_F(DeviceHostFixture, ProcessLeavesTheCallersDenormalModeAsItFoundIt) {
    host.loadPreset(markedPreset("gtrMicMix"), 120.0f); // with a mix node
    // The helper names the modes that differ after the call, so an empty list means process
    // restored whatever it had set.
    EXPECT_EQ(unittest::flushModesChangedBy([&] { run(2, 1.0f); }), std::vector<std::string>{});
}

// The groups flush within their own blocks, but the device host's output mute decays outside
// them: without its own flush it would end on a denormal that every muted sample carries.
TEST_F(DeviceHostFixture, AMutedOutputSettlesAtAnExactZero) {
    run(40, 1.0f);
    // Confirms that signal was passing, so the zeros below come from the mute and not from a
    // silent host.
    ASSERT_NEAR(out(0), 1.0f, 1e-4f);
    host.setMuteOutput(true);
    // 400 blocks are 25600 samples, about 0.58 s, long enough for the decay to run out completely.
    run(400, 1.0f);
    for (int channel = 0; channel < 4; ++channel) {
        for (int i = 0; i < kBlock; ++i) {
            // An exact comparison on purpose: a tolerance would accept the tiny leftover this test
            // is about.
            ASSERT_EQ(out(channel, i), 0.0f) << "channel " << channel << ", sample " << i;
        }
    }
}

TEST_F(DeviceHostFixture, LoadPutsEachGroupKeysNodesInThatGroupAndSkipsEmptyRecords) {
    // An unknown template in a document falls back to gtrMicSeries, while switchTemplate throws
    // for one.
    json graph = emptyPreset("not-a-template");
    graph["spillover"] = false;
    // The empty object here and the null in G7 are both skipped without leaving a node or a cost
    // behind.
    graph["guitarNodes"] = {{"G1", json::array({json::object()})},
                            {"G2", json::array()},
                            {"G7", json::array({record("c", "ACD_Gain"), nullptr, record("b", "ACD_Gain")})}};
    graph["micNodes"] = {{"M1", json::array({record("d", "ACD_Gain")})}};
    host.loadPreset(graph, 97.0f);
    EXPECT_EQ(host.getTemplateId(), "gtrMicSeries");
    EXPECT_FALSE(host.getSpillover());
    EXPECT_TRUE(group("G1").getNodeIds().empty());
    EXPECT_TRUE(group("G2").getNodeIds().empty());
    // Document order is kept, c before b, and not sorted.
    EXPECT_EQ(group("G7").getNodeIds(), (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(group("M1").getNodeIds(), std::vector<std::string>{"d"});
    auto* unit = dynamic_cast<DspUnitStereo*>(group("M1").getNode("d"));
    ASSERT_NE(unit, nullptr);
    // The tempo passed to the load has to reach the units it builds.
    EXPECT_EQ(unit->getTapTimeBPM(), 97.0f);
    EXPECT_EQ(host.getCpuUsage(), 30.0f);
}

// A document that would put a node in the wrong place, lose one, or store an impossible level
// is refused as a whole (vlx::Exception, whose text the caller logs), and the loaded preset
// stays as it was.
TEST_F(DeviceHostFixture, MalformedDocumentsAreRefusedWhole) {
    // The loaded template differs from the micSeries of the refused documents, so even a partly
    // applied load would change the saved text or the output.
    host.loadPreset(markedPreset("gtrParallel1"), 120.0f);
    run(40);
    const std::string before = saved();
    const float used = host.getCpuUsage();
    const float level = host.getPresetLevel();

    struct Case {
        const char* what;
        std::function<void(json&)> spoil;
        // Keys are checked as a whole and before their contents: G11 is refused although
        // getGroupIndex would read it as G1, and M5 is refused even with an empty list. A node
        // cannot be called M3 within M3 because the group's terminals already use that id. The
        // level has to fit a float, whose largest value is about 3.4e38.
        const char* message;
    };
    const auto guitarKey = [](const char* key) {
        // The key is captured as a pointer, which is fine for the string literals used below; a
        // temporary string would not live long enough.
        return [key](json& g) { g["guitarNodes"][key] = json::array({record("x", "ACD_Gain")}); };
    };
    const Case cases[] = {
        {"G11", guitarKey("G11"), "G11 is not a valid group"},
        {"G10", guitarKey("G10"), "G10 is not a valid group"},
        {"G0", guitarKey("G0"), "G0 is not a valid group"},
        {"G8", guitarKey("G8"), "G8 is not a valid group"},
        {"lower case g1", guitarKey("g1"), "g1 is not a valid group"},
        {"a mic group among the guitar groups", guitarKey("M1"), "M1 is not a valid group"},
        {"X", guitarKey("X"), "X is not a valid group"},
        {"empty key", guitarKey(""), " is not a valid group"},
        {"M5", [](json& g) { g["micNodes"]["M5"] = json::array(); }, "M5 is not a valid group"},
        {"a group that is an object",
         [](json& g) {
             g["guitarNodes"]["G3"] = {{"x", record("x", "ACD_Gain")}};
         },
         "G3 is not a list of nodes"},
        {"a group that is a text", [](json& g) { g["micNodes"]["M2"] = "ACD_Gain"; }, "M2 is not a list of nodes"},
        {"a node id twice",
         [](json& g) {
             g["guitarNodes"]["G2"] = json::array({record("x", "ACD_Gain"), record("x", "ACD_Marker")});
         },
         "Duplicate node id: x"},
        {"a node named like its group", [](json& g) { g["micNodes"]["M3"] = json::array({record("M3", "ACD_Gain")}); },
         "Duplicate node id: M3"},
        {"a level beyond float", [](json& g) { g["presetLevel"] = 1e300; }, "Number out of range"},
        {"a level that is not finite", [](json& g) { g["presetLevel"] = NAN; }, "Number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document per case, so a single fault is present each time and the message can be
        // matched to it.
        json graph = markedPreset("micSeries");
        c.spoil(graph);
        try {
            host.loadPreset(graph, 120.0f);
            ADD_FAILURE() << "not refused";
        } catch (const vlx::Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(host.getCpuUsage(), used);
        EXPECT_EQ(host.getPresetLevel(), level);
    }
    // The audio has to survive the refusals too: the output is still the 124 of gtrParallel1.
    run(40);
    EXPECT_NEAR(out(0), 124.0f, 0.02f);
}

// Unlike the refusals above, these loads end in exceptions from the JSON library or from a
// container lookup. Callers of loadPreset therefore have to expect more than vlx::Exception, and
// the host must be unchanged whichever type is thrown.
TEST_F(DeviceHostFixture, AFailingLoadLeavesTheHostAsItWas) {
    host.loadPreset(markedPreset("gtrParallel1"), 120.0f);
    run(40);
    const std::string before = saved();
    const float used = host.getCpuUsage();

    json missingSpillover = markedPreset("micSeries");
    missingSpillover.erase("spillover");
    json badSplit = markedPreset("micSeries");
    // No split has this id, so the lookup by id fails.
    badSplit["splitMix"]["splitPoints"] = json::array({{{"nodeId", "split9"}, {"parameters", json::object()}}});
    json badNode = markedPreset("micSeries");
    // A valid record comes first, so the load has good data in the same group before it meets the
    // bad record.
    badNode["micNodes"]["M2"] = json::array({markerRecord("M2"), {{"nodeId", "x"}, {"nodeType", "amp"}}});
    json badRecord = markedPreset("micSeries");
    badRecord["guitarNodes"]["G4"] = json::array({{{"nodeId", 5}}});
    json noModelId = markedPreset("micSeries");
    noModelId["guitarNodes"]["G4"] = json::array({{{"nodeId", "n"}, {"nodeType", "dspUnit"}, {"parameters", {}}}});
    json wrongType = markedPreset("micSeries");
    wrongType["presetLevel"] = "loud";

    try {
        host.loadPreset(badSplit, 120.0f);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid unordered_map<K, T> key");
    }
    // json::out_of_range belongs to the JSON library and does not derive from std::out_of_range,
    // so a handler for one does not catch the other.
    EXPECT_THROW(host.loadPreset(missingSpillover, 120.0f), json::out_of_range);
    // The cost check reads every record's model id before any unit is built: a record without
    // one is refused there.
    EXPECT_THROW(host.loadPreset(badNode, 120.0f), json::out_of_range);
    EXPECT_THROW(host.loadPreset(badRecord, 120.0f), json::out_of_range);
    EXPECT_THROW(host.loadPreset(noModelId, 120.0f), json::out_of_range);
    EXPECT_THROW(host.loadPreset(wrongType, 120.0f), json::type_error);

    EXPECT_EQ(saved(), before);
    EXPECT_EQ(host.getCpuUsage(), used);
    EXPECT_EQ(host.getTemplateId(), "gtrParallel1");
    run(40);
    EXPECT_NEAR(out(0), 124.0f, 0.02f);
}

// A document over the budget loads whole, and the host reports its whole total: the edits
// that charge the budget are refused until units leave. (The Error record the load logs goes
// to sinks that keep nothing; the load and the total are what callers see.)
TEST_F(DeviceHostFixture, ADocumentOverTheBudgetLoadsWholeAndReportsItsTotal) {
    const auto documentOf = [](const std::vector<std::string>& models) {
        json graph = emptyPreset("gtrMicSeries");
        json& g1 = graph["guitarNodes"]["G1"];
        g1 = json::array();
        for (std::size_t k = 0; k < models.size(); ++k) {
            // Ids follow the position in the list, so n0 and n1 are the first two models. The
            // removals at the end of the test depend on that.
            g1.push_back(record("n" + std::to_string(k), models[k]));
        }
        return graph;
    };
    // 36 + 36 + 4 x 1 = 76, which rounds to 76 and fits the budget of 76.5; one marker more is
    // 77, the smallest total over it.
    const std::vector<std::string> atTheBudget{"ACD_Heavy", "ACD_Heavy", "ACD_Marker",
                                               "ACD_Marker", "ACD_Marker", "ACD_Marker"};
    std::vector<std::string> oneOver = atTheBudget;
    oneOver.push_back("ACD_Marker");
    std::vector<std::string> plusOneHeavy = atTheBudget;
    plusOneHeavy.push_back("ACD_Heavy");
    struct Case {
        const char* what;
        std::vector<std::string> models;
        float used;
    };
    // The totals follow from 76: one marker more is 77, one heavy unit more is 112, and 200 heavy
    // units alone are 200 x 36 = 7200.
    const Case cases[] = {
        {"at the budget", atTheBudget, 76.0f},
        {"one marker over", oneOver, 77.0f},
        {"one heavy unit over", plusOneHeavy, 112.0f},
        {"200 heavy units", std::vector<std::string>(200, "ACD_Heavy"), 7200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a marker in M1, so that its absence after the second load proves the first preset
        // was replaced.
        host.loadPreset(markedPreset("micSeries"), 120.0f);
        // The counter keeps running across tests, so only the difference over the load is
        // meaningful.
        const int built = unittest::unitsBuilt();
        host.loadPreset(documentOf(c.models), 120.0f);
        EXPECT_EQ(unittest::unitsBuilt() - built, static_cast<int>(c.models.size())); // exactly the preset's units
        EXPECT_EQ(group("G1").getNodeIds().size(), c.models.size());
        EXPECT_EQ(host.getTemplateId(), "gtrMicSeries");
        EXPECT_TRUE(group("M1").getNodeIds().empty()); // the previous preset is gone
        EXPECT_EQ(host.getCpuUsage(), c.used);
        EXPECT_EQ(json::parse(saved())["audioGraph"]["guitarNodes"]["G1"].size(), c.models.size());
    }

    // Over the budget, even the cheapest unit does not fit; removing units makes room again.
    host.loadPreset(documentOf(plusOneHeavy), 120.0f);
    // The remainder stops at zero; 76.5 - 112 would be -35.5.
    EXPECT_EQ(host.getCpuRemaining(), 0.0f);
    try {
        add("G2", "ACD_Marker");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Can't insert node to guitar group: over cpu budget");
    }
    EXPECT_TRUE(group("G2").getNodeIds().empty());
    // n0 and n1 are heavy units: 112 - 72 leaves 40, so a marker fits again.
    host.removeNode("G1", "n0");
    host.removeNode("G1", "n1");
    EXPECT_EQ(host.getCpuUsage(), 40.0f);
    EXPECT_FALSE(add("G2", "ACD_Marker").empty());
}

TEST_F(DeviceHostFixture, SavingOrdersSplitAndMixEntriesAndResetsUnusedOnes) {
    json graph = emptyPreset("micParallel1");
    // The document lists split1 first, but micParallel1 uses split3. A save writes the points in
    // use first and the others after them in order, which gives split3, split1, split2.
    graph["splitMix"]["splitPoints"] = json::array({{{"nodeId", "split1"}, {"parameters", {{"levelA", 0.25}}}},
                                                    {{"nodeId", "split3"}, {"parameters", {{"levelB", 0.5}}}}});
    host.loadPreset(graph, 120.0f);
    const json written = json::parse(saved())["audioGraph"];
    const json& splits = written["splitMix"]["splitPoints"];
    ASSERT_EQ(splits.size(), 3u);
    EXPECT_EQ(splits[0]["nodeId"], "split3");
    EXPECT_EQ(splits[0]["parameters"]["levelB"], 0.5);
    EXPECT_EQ(splits[1]["nodeId"], "split1");
    EXPECT_EQ(splits[1]["parameters"]["levelA"], 1.0); // unused: back to its default
    EXPECT_EQ(splits[2]["nodeId"], "split2");
    EXPECT_EQ(written["splitMix"]["mixPoints"][0]["nodeId"], "mix3");

    // This template uses split1 and split2, so split3 now moves to the end.
    host.switchTemplate("gtrParallel2");
    const json parallel = json::parse(saved())["audioGraph"]["splitMix"]["splitPoints"];
    EXPECT_EQ(parallel[0]["nodeId"], "split1");
    EXPECT_EQ(parallel[1]["nodeId"], "split2");
    EXPECT_EQ(parallel[2]["nodeId"], "split3");
}

// A load replaces the split and mix parameters of the previous preset whole, whatever the new
// document lists: what it leaves out comes back as the default (found by fuzzing the preset
// handler: a second document without mix1's "levelA" kept the first one's value).
TEST_F(DeviceHostFixture, SplitAndMixParametersTheDocumentLeavesOutTakeTheirDefaults) {
    const auto point = [](const char* id, const json& parameters) {
        return json{{"nodeId", id}, {"parameters", parameters}};
    };
    struct Case {
        const char* what;
        json splitPoints;
        json mixPoints;
    };
    const Case cases[] = {
        {"no points at all", json::array(), json::array()},
        {"the points without parameters", json::array({point("split1", json::object())}),
         json::array({point("mix1", json::object())})},
        {"other parameters of the points", json::array({point("split1", {{"balanceA", 0.5}})}),
         json::array({point("mix1", {{"toneA", 0.5}})})},
    };
    json first = emptyPreset("gtrParallel1");
    // Both values differ from their defaults, 0.5 against 1 and 0.25 against 0.5, so a value left
    // over from this document cannot pass for a default.
    first["splitMix"]["splitPoints"] = json::array({point("split1", {{"levelB", 0.5}})});
    first["splitMix"]["mixPoints"] = json::array({point("mix1", {{"levelA", 0.25}})});
    // The defaults: split levels 1, mix levels 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.loadPreset(first, 120.0f);
        const json loaded = json::parse(saved())["audioGraph"]["splitMix"];
        // Asserted first: without proof that the values arrived, finding the defaults later would
        // show nothing.
        ASSERT_EQ(loaded["splitPoints"][0]["parameters"]["levelB"], 0.5);
        ASSERT_EQ(loaded["mixPoints"][0]["parameters"]["levelA"], 0.25);

        json second = emptyPreset("gtrParallel1");
        second["splitMix"]["splitPoints"] = c.splitPoints;
        second["splitMix"]["mixPoints"] = c.mixPoints;
        host.loadPreset(second, 120.0f);
        const json written = json::parse(saved())["audioGraph"]["splitMix"];
        EXPECT_EQ(written["splitPoints"][0]["nodeId"], "split1");
        EXPECT_EQ(written["splitPoints"][0]["parameters"]["levelB"], 1.0);
        EXPECT_EQ(written["mixPoints"][0]["nodeId"], "mix1");
        EXPECT_EQ(written["mixPoints"][0]["parameters"]["levelA"], 0.5); // a mix's level defaults to half
    }
}

TEST_F(DeviceHostFixture, SavingEmptiesThePathTheTemplateLacks) {
    json graph = markedPreset("gtrMicSeries");
    host.loadPreset(graph, 120.0f);
    host.switchTemplate("gtrSeries");
    add("M1", "ACD_Marker"); // edits still reach a group off the path
    const json written = json::parse(saved())["audioGraph"];
    // All four mic groups are still written, each as an empty list, so the document keeps its full
    // set of keys.
    EXPECT_EQ(written["micNodes"].size(), 4u);
    for (const auto& entry : written["micNodes"].items()) {
        EXPECT_TRUE(entry.value().empty()) << entry.key();
    }
    // The save emptied the live group as well, not only the text.
    EXPECT_TRUE(group("M1").getNodeIds().empty());
    EXPECT_EQ(written["guitarNodes"]["G7"][0]["nodeId"], "markerG7");
}

TEST_F(DeviceHostFixture, SaveLoadSaveRoundTripsByteForByte) {
    json graph = markedPreset("gtrMicMix3");
    graph["presetLevel"] = 0.6;
    graph["spillover"] = false;
    // The non-ASCII letter checks that text passes through load and save without being altered or
    // escaped differently.
    graph["guitarNodes"]["G2"].push_back(
        record("g", "ACD_Gain", R"({"bypass":true,"bypassType":"PostNoPreKill","gain":3.5,"steps":2,"mode":"ß"})"));
    graph["micNodes"]["M2"].push_back(record("u", "ACD_Unheard"));
    graph["splitMix"]["mixPoints"] = json::array({{{"nodeId", "mix3"}, {"parameters", {{"panB", 0.125}}}}});
    host.loadPreset(graph, 120.0f);

    const std::string first = saved();
    // The comparison starts from the first saved text and not from the graph above, because a save
    // may write something other than it was given. Here the text holds the model id RUVO_Unknown,
    // which is in none of the records.
    host.loadPreset(json::parse(first)["audioGraph"], 120.0f);
    EXPECT_EQ(saved(), first);
    EXPECT_NE(first.find(R"("VelmarId":"RUVO_Unknown")"), std::string::npos);

    DspArchive withOtherKeys(R"({"info":{"name":"kept"},"audioGraph":5})");
    host.getArchive(withOtherKeys);
    // rfind with position 0 can only match at the very start, so this is a prefix check. It shows
    // that the other key is kept in place and that the old "audioGraph" value, a number, is
    // replaced.
    EXPECT_EQ(withOtherKeys.toString().rfind(R"({"info":{"name":"kept"},"audioGraph":{"presetLevel":0.6)", 0), 0u);
}

TEST_F(DeviceHostFixture, SetTempoReachesEveryUnit) {
    // One unit at the start of the guitar path and one in the last mic group, so both paths are
    // covered.
    add("G1", "ACD_Gain");
    add("M4", "ACD_Gain");
    host.setTempo(100.0f, false);
    auto tempoOf = [this](const std::string& groupId, const char* name) {
        DspUnitHost& g = group(groupId);
        // The cast is unchecked, so only names of float parameters may be passed, and the group
        // must hold at least one unit for index 0 to exist.
        return static_cast<Parameter<float>*>(g.getNode(g.getNodeIds()[0])->getParameter(name))->get();
    };
    EXPECT_EQ(tempoOf("G1", "tapTimeBPM"), 100.0f);
    EXPECT_EQ(tempoOf("M4", "tapTimeBPM"), 100.0f);
    // The flag selects the parameter that receives the tempo: false sets tapTimeBPM, true sets
    // tapTimeBPMSeamless.
    host.setTempo(90.0f, true);
    EXPECT_EQ(tempoOf("M4", "tapTimeBPMSeamless"), 90.0f);
}

} // namespace
