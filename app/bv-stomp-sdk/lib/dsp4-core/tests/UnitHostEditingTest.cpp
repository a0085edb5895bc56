/*
 * Edits a host's node graph and checks the outcome through the order of the ids, the connections
 * and the audio that comes out. A marker unit adds its marker to the signal, so the settled output
 * tells which units it passed: 0.5 through A(1), B(2) and C(4) gives 7.5. The fixture feeds
 * constant input and records requested sleeps instead of waiting. Other tests cover the cpu
 * budget, which needs a host built with a profile, and the warnings the host logs while it loads
 * or replaces units.
 */
#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "LogCapture.h"
#include "StandardOutputFlush.h"
#include "UnitTestModels.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-utility/Exception.h"

namespace {

using unittest::nodeRecord;

constexpr int kBlock = 32;
constexpr float kRate = 44100.0f;

struct EditingFixture : ::testing::Test {
    explicit EditingFixture(bool withProfile = false)
        : host(withProfile
                   ? DspUnitHost("host", kBlock, kRate, 2, 2, &database, DspArchive(unittest::testProfileText()))
                   : DspUnitHost("host", kBlock, kRate, 2, 2, &database)),
          left(kBlock), right(kBlock) {
        // The host reads straight from these vectors, so they may be refilled but not resized. The
        // tests fill them in place before each block.
        host.connectInput(0, left.data(), -1);
        host.connectInput(1, right.data(), -2);
        host.setSleepFunction([this](std::chrono::nanoseconds d) { sleeps.push_back(d); });
    }
    std::string add(const std::string& model, float marker = 0.0f) {
        // The node id is left empty because addNode picks one from the model name and returns it.
        DspArchive record(nodeRecord("", model, R"({"marker":)" + std::to_string(marker) + "}"));
        return host.addNode(record);
    }
    IDspUnit* fromJson(const std::string& id, float marker) {
        // Unlike addNode, this path keeps the id of the record and wires the new unit in between
        // the current last unit and the host's outputs. Three calls in a row therefore make a
        // serial chain.
        return host.addNodeFromJson(
            nlohmann::json::parse(nodeRecord(id, "ACD_Marker", R"({"marker":)" + std::to_string(marker) + "}")));
    }
    // Host output 0 for a constant input once the mute ramps have settled, on channel `channel`.
    float settled(float input, int channel = 0) {
        // 40 blocks of 32 samples are 1280 samples, about 29 ms at 44.1 kHz. The last sample of
        // the last block is returned, the one furthest from any ramp.
        for (int b = 0; b < 40; ++b) {
            std::fill(left.begin(), left.end(), input);
            std::fill(right.begin(), right.end(), input);
            host.process();
        }
        return host.getOutputBuffer(channel)[kBlock - 1];
    }
    // The chain host -> A(1) -> B(2) -> C(4) -> host.
    void buildChain() {
        fromJson("A", 1.0f);
        fromJson("B", 2.0f);
        fromJson("C", 4.0f);
    }
    std::vector<int> sourcesOf(const std::string& nodeId, int channel) {
        const std::list<int> ids = host.getNode(nodeId)->getInputConnections(channel);
        return {ids.begin(), ids.end()};
    }

    // Declared before the host, whose constructor takes its address; members are destroyed in
    // reverse order, so the database also outlives the host.
    unittest::TestDatabase database;
    DspUnitHost host;
    std::vector<float> left;
    std::vector<float> right;
    std::vector<std::chrono::nanoseconds> sleeps;
};

struct BudgetFixture : EditingFixture {
    // The profile gives the host a cpu budget, which shows up as 76.5 in the test below.
    BudgetFixture() : EditingFixture(true) {}
};

TEST_F(EditingFixture, IdsAreModelNamesWithTheFirstFreeSuffix) {
    EXPECT_EQ(add("ACD_Marker"), "ACD_Marker");
    EXPECT_EQ(add("ACD_Marker"), "ACD_Marker_1");
    EXPECT_EQ(add("ACD_Marker"), "ACD_Marker_2");
    // Deleting _1 frees its suffix, and the next unit takes it instead of _3. Only the id is
    // reused, not the place: the new unit goes to the end, so the order becomes ACD_Marker, _2,
    // _1.
    host.deleteNode("ACD_Marker_1");
    EXPECT_EQ(add("ACD_Marker"), "ACD_Marker_1");
    EXPECT_EQ(add("ACD_Whatever"), "RUVO_Unknown"); // named after the unit the database made
    EXPECT_EQ(host.getNodeIds(),
              (std::vector<std::string>{"ACD_Marker", "ACD_Marker_2", "ACD_Marker_1", "RUVO_Unknown"}));
    EXPECT_TRUE(host.getNode("ACD_Marker_1")->getInputConnections(0).empty()); // added unconnected
}

TEST_F(EditingFixture, WhenEveryIdIsTakenNothingIsAdded) {
    std::string nodes = nodeRecord("ACD_Marker", "ACD_Marker");
    // The bare name plus the suffixes 1 to 999 make 1000 ids, all that can be generated for one
    // model. The next add then reports failure with an empty id instead of throwing.
    for (int n = 1; n <= 999; ++n) {
        nodes += "," + nodeRecord("ACD_Marker_" + std::to_string(n), "ACD_Marker");
    }
    DspArchive full(R"({"nodeId":"host","audioGraph":{"nodes":[)" + nodes + "]}}");
    host.setArchive(full);
    EXPECT_EQ(add("ACD_Marker"), "");
    EXPECT_EQ(host.getNodeIds().size(), 1000u);
}

TEST_F(EditingFixture, InsertingInFrontOfTheOutputsReplacesThePassThrough) {
    DspArchive record(nodeRecord("", "ACD_Marker", R"({"marker":3})"));
    // An empty location means the spot in front of the host's outputs. A new host links its inputs
    // to its outputs directly; one source per output shows that this link was taken out and not
    // left next to the unit. The signal is then 0.5 + 3 = 3.5 on both channels.
    const std::string id = host.insertNode("", record);
    EXPECT_EQ(sourcesOf("host", 0).size(), 1u);
    EXPECT_EQ(host.getNode(id)->getInputConnections(1).size(), 1u);
    EXPECT_NEAR(settled(0.5f), 3.5f, 1e-4f);
    EXPECT_NEAR(settled(0.5f, 1), 3.5f, 1e-4f);

    DspArchive another(nodeRecord("", "ACD_Marker"));
    try {
        host.insertNode("missing", another);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "nodeIdInsertLocation doesn't exist");
    }
    // The refused insert must not leave its unit behind, so the count stays at one.
    EXPECT_EQ(host.getNodeIds().size(), 1u);
}

TEST_F(EditingFixture, SplicingAcrossChannelCounts) {
    buildChain();
    DspArchive mono(nodeRecord("", "ACD_Mono"));
    // The unit has a single input but two outputs. Spliced between A and B, it can take over only
    // one of the two links that A had, yet it still feeds both channels of B.
    const std::string id = host.insertNode("B", mono);
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"A", id, "B", "C"}));
    EXPECT_EQ(host.getNode(id)->getInputConnections(0).size(), 1u); // A's channel 0
    EXPECT_EQ(sourcesOf("B", 0).size(), 1u);                        // the unit's outputs 0 and 1
    EXPECT_EQ(sourcesOf("B", 1).size(), 1u);
    EXPECT_TRUE(host.getNode("A")->getOutputConnections(1).empty()); // A's channel 1 is dropped
}

TEST_F(EditingFixture, RecordsFromJsonBuildASerialChain) {
    buildChain();
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NEAR(settled(0.5f), 7.5f, 1e-4f);

    struct Case {
        const char* record;
        const char* message;
    };
    // The numbers are the ids that nlohmann::json puts in its messages: 302 for a value of the
    // wrong type, 403 for a missing key, 304 for at() on something that is no object. They belong
    // to different exception classes, hence the catch of the common base.
    const Case bad[] = {
        {R"({"nodeId":5,"nodeType":"dspUnit","VelmarId":"ACD_Marker","dspUnitParameters":{}})", "302"},
        {R"({"nodeType":"dspUnit"})", "403"},
        {R"([1,2])", "304"},
    };
    for (const Case& c : bad) {
        try {
            host.addNodeFromJson(nlohmann::json::parse(c.record));
            FAIL() << c.record;
        } catch (const nlohmann::json::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(fromJson("B", 64.0f), vlx::Exception); // its id is taken: the registered B stays
    // A record without model and parameters is no error here: the call returns null and adds
    // nothing. The checks that follow cover all the refused records at once, since a marker of 64
    // or a broken link would change the 7.5.
    EXPECT_EQ(host.addNodeFromJson(nlohmann::json::parse(R"({"nodeId":"P","nodeType":"dspUnit"})")), nullptr);
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NEAR(settled(0.5f), 7.5f, 1e-4f);
}

TEST_F(EditingFixture, RemoveBridgesAndDeleteLeavesTheGap) {
    buildChain();
    // removeNode joins the neighbours of the node it takes out, so A feeds C and the output is 0.5
    // + 1 + 4 = 5.5.
    host.removeNode("B");
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"A", "C"}));
    EXPECT_NEAR(settled(0.5f), 5.5f, 1e-4f);

    // deleteNode drops the node with its links and joins nothing.
    host.deleteNode("A");
    EXPECT_TRUE(sourcesOf("C", 0).empty());
    EXPECT_NEAR(settled(0.5f), 4.0f, 1e-4f); // C reads silence

    // The host's own id is accepted by both calls and changes nothing, whereas an unknown id
    // throws.
    host.deleteNode("host");
    host.removeNode("host");
    EXPECT_NEAR(settled(0.5f), 4.0f, 1e-4f);
    EXPECT_THROW(host.removeNode("missing"), std::out_of_range);
}

TEST_F(EditingFixture, ReplaceKeepsThePositionAndTheChannelsTheNewUnitHas) {
    buildChain();
    // The record's id is not used: the replacement is named after its model, just as in addNode.
    // It stands in B's place, so the gain acts on the input plus A, and C comes after it: (0.5 +
    // 1) * 2 + 4 = 7.
    DspArchive record(nodeRecord("ignored", "ACD_Gain", R"({"gain":2.0,"bypass":false})"));
    const std::string id = host.replaceNode("B", record);
    EXPECT_EQ(id, "ACD_Gain");
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"A", "ACD_Gain", "C"}));
    EXPECT_NEAR(settled(0.5f), (0.5f + 1.0f) * 2.0f + 4.0f, 1e-3f);

    // Replacing a unit with a mute output waits 5 ms for the fade.
    DspArchive marker(nodeRecord("", "ACD_Marker", R"({"marker":2.0})"));
    EXPECT_EQ(host.replaceNode(id, marker), "ACD_Marker");
    // Exactly one entry: the first replacement took out a marker unit, which has no mute output,
    // and did not wait.
    EXPECT_EQ(sleeps, std::vector<std::chrono::nanoseconds>{std::chrono::nanoseconds(5000000)});
}

TEST_F(EditingFixture, AReplacementThatCannotBeBuiltLeavesTheNode) {
    buildChain();
    // Three ways to fail: missing parameters give an empty id, an unsupported node type throws,
    // and so does an attempt to replace the host itself. After each of them B must still be in
    // place and connected, which the ids and the 7.5 confirm.
    DspArchive withoutParameters(R"({"nodeId":"x","nodeType":"dspUnit","VelmarId":"ACD_Gain"})");
    EXPECT_EQ(host.replaceNode("B", withoutParameters), "");
    DspArchive unsupported(R"({"nodeId":"x","nodeType":"amp"})");
    EXPECT_THROW(host.replaceNode("B", unsupported), vlx::Exception);
    DspArchive marker(nodeRecord("", "ACD_Marker"));
    EXPECT_THROW(host.replaceNode("host", marker), vlx::Exception);
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_NEAR(settled(0.5f), 7.5f, 1e-4f);
    EXPECT_TRUE(sleeps.empty());
}

TEST_F(EditingFixture, MoveKeepsTheIdAndChecksBeforeItChangesAnything) {
    buildChain();
    // The second argument names the node to move in front of, so A lands between B and C.
    host.moveNode("A", "C");
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"B", "A", "C"}));
    // The marker travels with the unit, so the move did not fall back to a unit with default
    // parameters.
    EXPECT_EQ(static_cast<unittest::MarkerUnit*>(host.getNode("A"))->getMarker(), 1.0f);
    EXPECT_NEAR(settled(0.5f), 7.5f, 1e-4f);
    // The sum of the markers is 7.5 in any order, so the audio can't prove the new one. The trace
    // records the markers as the units run; it is cleared first because settled() has filled it
    // with many blocks.
    unittest::processTrace().clear();
    host.process();
    EXPECT_EQ(unittest::processTrace(), (std::vector<float>{2.0f, 1.0f, 4.0f}));

    // Either id may be the unknown one, and neither call may take A out before it throws. Moving a
    // node in front of itself changes nothing.
    EXPECT_THROW(host.moveNode("A", "missing"), std::out_of_range);
    EXPECT_THROW(host.moveNode("missing", "C"), std::out_of_range);
    host.moveNode("A", "A");
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(EditingFixture, RenameRefusesATakenId) {
    buildChain();
    try {
        host.renameNode("A", "B");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "newId is not unique");
    }
    host.renameNode("A", "Z");
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"Z", "B", "C"}));
    // Removing Z has to find its links in order to join the host with B. With links still under
    // the old id the output would not be 0.5 + 2 + 4 = 6.5.
    host.removeNode("Z"); // its connections carry the new id
    EXPECT_NEAR(settled(0.5f), 6.5f, 1e-4f);
}

TEST_F(EditingFixture, PruneKeepsOnlyTheUnitsThatFeedTheOutputs) {
    buildChain();
    // This unit is unconnected, and its id happens to equal the name expected next. That name is
    // C's, though: the list holds unit names, not ids, and has C once although it feeds both
    // outputs.
    add("ACD_Marker");
    EXPECT_EQ(host.getOutputFeederNames(), std::vector<std::string>{"ACD_Marker"});
    // Only direct feeders stay. A and B go as well, although their signal reached the outputs
    // through C.
    host.pruneNodes();
    EXPECT_EQ(host.getNodeIds(), std::vector<std::string>{"C"});
    host.removeAllNodes();
    EXPECT_TRUE(host.getNodeIds().empty());
    buildChain();
    host.deleteAllNodes();
    EXPECT_TRUE(host.getNodeIds().empty());
}

TEST_F(BudgetFixture, CostsAreCountedOnlyWhileTheyFit) {
    // Each of these units costs 36 and the gain unit costs 10, against a budget of 76.5.
    add("ACD_Heavy");
    add("ACD_Heavy");
    EXPECT_EQ(host.getCpuUsage(), 72.0f);
    const std::string extra = add("ACD_Gain"); // 82 would exceed 76.5: added, not counted
    EXPECT_FALSE(extra.empty());
    EXPECT_EQ(host.getCpuUsage(), 72.0f);
    EXPECT_EQ(host.getCpuRemaining(), 4.5f);

    DspArchive heavy(nodeRecord("", "ACD_Heavy"));
    // 72 - 10 + 36 does not fit: the replacement goes on and the old cost is counted again.
    EXPECT_EQ(host.replaceNode(extra, heavy), "ACD_Heavy_2");
    EXPECT_EQ(host.getCpuUsage(), 72.0f);
    host.removeNode("ACD_Heavy");
    // One heavy unit's cost is left although two such units remain, because ACD_Heavy_2 was never
    // counted.
    EXPECT_EQ(host.getCpuUsage(), 36.0f);
}

// The host's warnings flush standard output as its errors do. Each row logs its one host warning and
// no error, so the flush it shows is the warning's; a document the host reads without a warning
// flushes nothing.
TEST(UnitHostWarnings, EachFlushesStandardOutput) {
    const std::string host = "app/bv-stomp-sdk/lib/dsp4-core/DspUnitSystem/DspUnitHost";
    const std::string counts = R"("numInputs":2,"numOutputs":2)";
    // The head is followed by a comma, so it must be non-empty and must not end in one itself.
    const auto document = [](const std::string& head, const std::string& nodes = "") {
        return "{" + head + R"(,"audioGraph":{"nodes":[)" + nodes + "]}}";
    };
    const auto load = [](const std::string& text) {
        // The text is captured by value because the callable is stored in the table and runs long
        // after the argument is gone.
        return [text](DspUnitHost& h) {
            DspArchive archive(text);
            h.setArchive(archive);
        };
    };
    const std::string heavy =
        nodeRecord("H1", "ACD_Heavy") + "," + nodeRecord("H2", "ACD_Heavy") + "," + nodeRecord("H3", "ACD_Heavy");
    struct Case {
        const char* name;
        std::function<void(DspUnitHost&)> call;
        std::string text;
    };
    // Apart from the fault it is about, each loaded document has an info object and matching
    // channel counts, which keeps the other warnings quiet. The last row loads three units of 36,
    // hence 108.0%.
    const Case cases[] = {
        {"no info", load(document(counts)), "missing info array"},
        {"four inputs", load(document(R"("info":{},"numInputs":4,"numOutputs":2)")),
         "preset specifies different number of inputs than host node"},
        {"three outputs", load(document(R"("info":{},"numInputs":2,"numOutputs":3)")),
         "preset specifies different number of outputs than host node"},
        {"a timestamp that is no number", load(document(R"("info":{"timestamp":"soon"},)" + counts)),
         "Failed to get value at key \"timestamp\"."},
        {"a unit record without parameters",
         load(document(R"("info":{},)" + counts, R"({"nodeId":"x","nodeType":"dspUnit","VelmarId":"ACD_Gain"})")),
         "No \"parameters\" archive for the dspUnit node x"},
        {"a unit that cannot be muted",
         [](DspUnitHost& h) {
             h.addNodeFromJson(nlohmann::json::parse(nodeRecord("A", "ACD_Marker")));
             DspArchive record(nodeRecord("", "ACD_Gain"));
             h.replaceNode("A", record);
         },
         "Unsuccessfully tried to mute A"},
        {"over budget", load(document(R"("info":{},)" + counts, heavy)), "preset cpu usage is over budget, 108.0%"},
    };
    unittest::TestDatabase database;
    for (const Case& c : cases) {
        // A new host for each row keeps one row's units and cost out of the next. The profile is
        // needed for the budget row, and the empty sleep function spares the test any real wait.
        DspUnitHost unitHost("host", kBlock, kRate, 2, 2, &database, DspArchive(unittest::testProfileText()));
        unitHost.setSleepFunction([](std::chrono::nanoseconds) {});
        // Capturing starts after the host is built, so the records come from the call under test.
        vlx::testing::LogCapture capture;
        EXPECT_TRUE(vlx::testing::flushesStandardOutput([&] { c.call(unitHost); })) << c.name;
        const std::vector<vlx::testing::LogRecord> records = capture.records();
        EXPECT_TRUE(vlx::testing::holdsRecord(records, "Warn", host, c.text)) << c.name;
        // An error flushes too, so a row that logged one would prove nothing about the warning.
        EXPECT_TRUE(std::none_of(records.begin(), records.end(), [](const vlx::testing::LogRecord& r) {
            return r.level == "Error";
        })) << c.name;
    }
    // The counterpart to the table: without it, a host that flushed on every load would pass all
    // the rows.
    DspUnitHost unitHost("host", kBlock, kRate, 2, 2, &database);
    EXPECT_FALSE(vlx::testing::flushesStandardOutput([&] {
        load(document(R"("info":{},)" + counts, nodeRecord("A", "ACD_Marker")))(unitHost);
    })) << "a document read without a warning";
}

} // namespace
