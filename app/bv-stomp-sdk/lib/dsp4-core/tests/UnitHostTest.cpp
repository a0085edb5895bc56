/*
 * Runs a stereo host over the test database and checks its audio, its graph calls and the document
 * it reads and writes. The fixture feeds constant input and lets the mute ramps settle, so a
 * marker unit's effect shows as a plain sum in output 0. The document tests load JSON with
 * setArchive and write it back with getArchive; comparing the text before and after a refused load
 * shows whether the host kept its state. One test leaves the host out and draws connection ids
 * from two threads.
 */
#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "FlushModes.h"
#include "UnitTestModels.h"
#include "dsp4-core/DspUnitSystem/AudioConnection.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/DspUnitHost.h"
#include "dsp4-utility/Exception.h"

namespace {

using unittest::MarkerUnit;
using unittest::nodeRecord;

constexpr int kBlock = 64;
constexpr float kRate = 44100.0f;

// Test host: 2 in, 2 out, over the test database, with constant inputs it feeds itself.
struct HostFixture : ::testing::Test {
    HostFixture() : host("host", kBlock, kRate, 2, 2, &database), left(kBlock), right(kBlock) {
        // The host keeps reading from these buffers, which is why settledOutput refills them in
        // place and never resizes them.
        host.connectInput(0, left.data(), -1);
        host.connectInput(1, right.data(), -2);
        host.setSleepFunction([](std::chrono::nanoseconds) {});
    }
    // Runs enough blocks for the 1 ms mute ramps to settle and returns host output 0.
    float settledOutput(float input) {
        // 20 blocks of 64 samples last about 29 ms, far longer than the ramps.
        for (int b = 0; b < 20; ++b) {
            std::fill(left.begin(), left.end(), input);
            std::fill(right.begin(), right.end(), input);
            host.process();
        }
        return host.getOutputBuffer(0)[kBlock - 1];
    }
    std::string addMarker(float marker) {
        // Without an id in the record, the host names the unit itself: ACD_Marker, then
        // ACD_Marker_1.
        DspArchive record(nodeRecord("", "ACD_Marker", R"({"marker":)" + std::to_string(marker) + "}"));
        return host.addNode(record);
    }

    // Must come before the host, which is built with a pointer to it and is destroyed first.
    unittest::TestDatabase database;
    DspUnitHost host;
    std::vector<float> left;
    std::vector<float> right;
};

std::string document(const std::string& nodes, const std::string& connections, const std::string& extra = "") {
    // `extra` goes in between two members, so when it is not empty it has to bring its own
    // trailing comma.
    return R"({"nodeType":"preset","nodeId":"host","version":"1.0","numInputs":2,"numOutputs":2,)" + extra +
           R"("audioGraph":{"nodes":[)" + nodes + R"(],"connections":[)" + connections + "]}}";
}

std::string link(const std::string& from, int fromChannel, const std::string& to, int toChannel) {
    // The names are seen from the connection: "input" is the node the signal comes from and
    // "output" the node it goes to.
    return R"({"input":{"nodeId":")" + from + R"(","index":)" + std::to_string(fromChannel) +
           R"(},"output":{"nodeId":")" + to + R"(","index":)" + std::to_string(toChannel) + "}}";
}

// host -> A -> B -> host on both channels.
std::string chainDocument() {
    return document(nodeRecord("A", "ACD_Marker", R"({"marker":1.0})") + "," +
                        nodeRecord("B", "ACD_Marker", R"({"marker":2.0})"),
                    link("host", 0, "A", 0) + "," + link("host", 1, "A", 1) + "," + link("A", 0, "B", 0) + "," +
                        link("A", 1, "B", 1) + "," + link("B", 0, "host", 0) + "," + link("B", 1, "host", 1));
}

// ---- Structure and processing ----------------------------------------------------------------

TEST_F(HostFixture, AnEmptyHostPassesItsInputThroughAfterTheMuteRampsRise) {
    std::fill(left.begin(), left.end(), 1.0f);
    host.process();
    // The mutes start at zero gain, so the first sample of a new host is nearly silent even with
    // full input.
    EXPECT_LT(host.getOutputBuffer(0)[0], 0.01f);
    EXPECT_NEAR(settledOutput(1.0f), 1.0f, 1e-5f);
    EXPECT_EQ(host.getNodeType(), "preset");
    EXPECT_TRUE(host.getNodeIds().empty());
}

TEST_F(HostFixture, ProcessLeavesTheCallersDenormalModeAsItFoundIt) {
    addMarker(1.0f);
    // The helper returns the modes that differ after the call; an empty list means that process()
    // restored whatever it had switched on for itself.
    EXPECT_EQ(unittest::flushModesChangedBy([&] { settledOutput(1.0f); }), std::vector<std::string>{});
}

// The output mute's gain decays toward zero sample by sample. Without the flush it would end on
// a denormal that no further step can lower, and every muted sample would carry it.
TEST_F(HostFixture, AMutedOutputSettlesAtAnExactZero) {
    ASSERT_NEAR(settledOutput(1.0f), 1.0f, 1e-5f);
    host.setMuteOutput(true);
    // 400 blocks in all, over half a second of input at 1.0, give the gain time to get through the
    // denormal range. The check is for equality, since a tolerance would also accept a denormal
    // remainder.
    for (int settle = 0; settle < 20; ++settle) {
        settledOutput(1.0f);
    }
    for (int i = 0; i < kBlock; ++i) {
        ASSERT_EQ(host.getOutputBuffer(0)[i], 0.0f) << i;
    }
}

TEST_F(HostFixture, ConnectionsWireUnitsInRunOrder) {
    const std::string a = addMarker(1.0f);
    const std::string b = addMarker(2.0f);
    EXPECT_EQ(host.getNodeIds(), (std::vector<std::string>{"ACD_Marker", "ACD_Marker_1"}));
    // A new host has its inputs linked to its outputs, so that link has to go before the chain is
    // wired by hand; the host's own id serves as both source and destination. The result is 0.5 +
    // 1 + 2 = 3.5.
    host.disconnect("host", 0, "host", 0);
    host.disconnect("host", 1, "host", 1);
    host.connectAll("host", a);
    host.connectAll(a, b);
    host.connectAll(b, "host");
    EXPECT_NEAR(settledOutput(0.5f), 3.5f, 1e-4f);

    host.disconnectNodeInputs(b); // B's inputs read silence
    // B still runs and adds its 2 to silence, while A's signal no longer reaches the output.
    EXPECT_NEAR(settledOutput(0.5f), 2.0f, 1e-4f);
}

TEST_F(HostFixture, ConnectChecksNodesAndChannels) {
    addMarker(1.0f);
    try {
        host.connect("nowhere", 0, "host", 0);
        FAIL() << "no exception";
    } catch (const vlx::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("inputNodeId is not in nodeList: nowhere"), std::string::npos);
    }
    EXPECT_THROW(host.connect("host", 0, "nowhere", 0), vlx::Exception);

    // Each AudioConnection that is built draws the next id, so these two probes count the
    // connections made in between. Two adjacent ids mean that neither call got as far as building
    // one.
    const int before = AudioConnection("x", 0, "y", 0).getId();
    // Unknown nodes throw, but a channel outside the range, here -1 and 2 on a stereo unit, is
    // turned down without an exception.
    host.connect("host", -1, "ACD_Marker", 0);
    host.connect("host", 0, "ACD_Marker", 2);
    const int after = AudioConnection("x", 0, "y", 0).getId();
    EXPECT_EQ(after, before + 1); // out-of-range channels use no id
    EXPECT_TRUE(host.getNode("ACD_Marker")->getInputConnections(0).empty());
}

TEST_F(HostFixture, DisconnectDeletesOnlyAnExactMatch) {
    // Both ends exist, but no link runs from input 1 to output 0, so the one into output 0 has to
    // survive.
    host.disconnect("host", 1, "host", 0); // logged, kept
    EXPECT_EQ(host.getNode("host")->getInputConnections(0).size(), 1u);
    host.disconnect("host", 0, "host", 0);
    EXPECT_TRUE(host.getNode("host")->getInputConnections(0).empty());
    EXPECT_NEAR(settledOutput(1.0f), 0.0f, 1e-6f);
}

TEST_F(HostFixture, LookupsThrowTheMapErrorForUnknownIds) {
    try {
        host.getNode("missing");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // The text is compared in full, so rewording the message breaks this test.
        EXPECT_STREQ(e.what(), "invalid map<K, T> key");
    }
    EXPECT_THROW(host.disconnectNodeInputs("missing"), std::out_of_range);
}

TEST_F(HostFixture, LoadIsThatOfTheFirstUnbypassedBypassUnit) {
    addMarker(1.0f);
    // What the host reports when no unit qualifies; a marker unit has no bypass and doesn't count.
    EXPECT_EQ(host.getFirstActiveUnitLoad(), (std::pair<float, float>{1000000.0f, 0.01f}));
    EXPECT_FALSE(host.hasActiveBypassableUnit());

    DspArchive bypassed(nodeRecord("", "ACD_Gain", R"({"bypass":true})"));
    DspArchive active(nodeRecord("", "ACD_Gain", R"({"bypass":false})"));
    host.addNode(bypassed);
    const std::string second = host.addNode(active);
    // The bypassed unit comes first in the graph and is passed over, so the load has to be the
    // 47000 of the second.
    static_cast<unittest::GainUnit*>(host.getNode(second))->impedance = 47000.0f;
    EXPECT_TRUE(host.hasActiveBypassableUnit());
    EXPECT_EQ(host.getFirstActiveUnitLoad(), (std::pair<float, float>{47000.0f, 0.01f}));
}

TEST_F(HostFixture, GlobalBypassReachesUnitsCreatedLater) {
    const std::string before = addMarker(1.0f);
    host.setGlobalFxBypass(true);
    // The unit is added after the switch was set, so the host has to remember the state and hand
    // it to units it creates later.
    const std::string after = addMarker(2.0f);
    EXPECT_TRUE(static_cast<MarkerUnit*>(host.getNode(before))->globalBypass);
    EXPECT_TRUE(static_cast<MarkerUnit*>(host.getNode(after))->globalBypass);
}

TEST_F(HostFixture, ClearRestoresThePassThroughAndResetsTheTotal) {
    DspArchive archive(chainDocument());
    host.setArchive(archive);
    // Makes sure there is a total to reset; otherwise the zero after clear() would say nothing.
    EXPECT_GT(host.getCpuUsage(), 0.0f);
    host.clear();
    EXPECT_TRUE(host.getNodeIds().empty());
    EXPECT_EQ(host.getCpuUsage(), 0.0f);
    EXPECT_NEAR(settledOutput(0.25f), 0.25f, 1e-5f);
}

TEST_F(HostFixture, InitMuteFadesInFromSilenceWhereSetRampsFromTheCurrentGain) {
    settledOutput(1.0f);
    host.setMuteInput(true);
    EXPECT_NEAR(settledOutput(1.0f), 0.0f, 1e-6f);
    // initMuteInput starts the gain again from silence, so the first sample after it is still near
    // zero.
    host.initMuteInput(false);
    host.process();
    EXPECT_LT(host.getOutputBuffer(0)[0], 0.05f);

    // Brings the input gain back to full first, or the next check would measure that fade and not
    // the output mute.
    settledOutput(1.0f);
    host.setMuteOutput(false); // already unmuted: no dip
    host.process();
    EXPECT_NEAR(host.getOutputBuffer(0)[0], 1.0f, 1e-5f);
}

TEST(AudioConnectionIds, AreUniqueAcrossThreads) {
    std::vector<int> first, second;
    // Each thread writes to its own vector, so the source of the ids is all that they share.
    // std::ref is needed because std::thread copies its arguments.
    auto take = [](std::vector<int>& ids) {
        for (int i = 0; i < 20000; ++i) {
            ids.push_back(AudioConnection("a", 0, "b", 0).getId());
        }
    };
    std::thread one(take, std::ref(first));
    std::thread two(take, std::ref(second));
    one.join();
    two.join();
    std::set<int> all(first.begin(), first.end());
    all.insert(second.begin(), second.end());
    // 2 * 20000 ids with no duplicate among them. The ids one thread receives must also rise,
    // which matters because the document lists connections in id order.
    EXPECT_EQ(all.size(), 40000u);
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
}

// ---- Host document ---------------------------------------------------------------------------

TEST_F(HostFixture, WritesNodesInRunOrderAndConnectionsInIdOrder) {
    DspArchive archive(chainDocument());
    host.setArchive(archive);
    // The expected text also holds what the document left out: the whole info object with its
    // defaults. Connections draw their ids while the document is read, so they come out in the
    // order in which they stood there.
    DspArchive written;
    host.getArchive(written);
    EXPECT_EQ(written.toString(),
              R"({"nodeType":"preset","nodeId":"host","version":"1.0","numInputs":2,"numOutputs":2,)"
              R"("info":{"displayName":"","preset_id":"","author":"","source_id":"","timestamp":0.0,)"
              R"("created_at":0.0,"product_id":"","is_factory_default":false,"bpm":120.0},)" // no "info" read
              R"("audioGraph":{"nodes":[)"
              R"({"nodeId":"A","nodeType":"dspUnit","VelmarId":"ACD_Marker","dspUnitParameters":{"marker":1.0}},)"
              R"({"nodeId":"B","nodeType":"dspUnit","VelmarId":"ACD_Marker","dspUnitParameters":{"marker":2.0}}],)"
              R"("connections":[)" +
                  link("host", 0, "A", 0) + "," + link("host", 1, "A", 1) + "," + link("A", 0, "B", 0) + "," +
                  link("A", 1, "B", 1) + "," + link("B", 0, "host", 0) + "," + link("B", 1, "host", 1) + "]}}");
    EXPECT_NEAR(settledOutput(0.5f), 3.5f, 1e-4f);
}

TEST_F(HostFixture, GetSetGetRoundTripsByteForByte) {
    DspArchive archive(document(
        nodeRecord("A", "ACD_Gain", R"({"bypass":true,"bypassType":"Pre","gain":2.5,"steps":-4,"mode":"x"})") + "," +
            R"({"nodeId":"inner","nodeType":"preset","version":"2","numInputs":2,"numOutputs":2,"info":{},)"
            R"("audioGraph":{"nodes":[)" +
            nodeRecord("C", "ACD_Nope") + R"(],"connections":[)" + link("inner", 0, "C", 0) + "]}}",
        link("host", 0, "A", 0) + "," + link("A", 0, "inner", 1) + "," + link("inner", 1, "host", 1),
        R"("info":{"displayName":"Über","timestamp":1700000000123,"bpm":98.0,"is_factory_default":true},)"));
    host.setArchive(archive);
    // The first write is compared with the second, not with the input, because reading may fill in
    // defaults. From then on the text has to stay the same.
    DspArchive first;
    host.getArchive(first);
    DspArchive reread(first.toString());
    host.setArchive(reread);
    DspArchive second;
    host.getArchive(second);
    EXPECT_EQ(first.toString(), second.toString());
    // Too large for 32 bits, so the timestamp must keep its full width on the way through the
    // document.
    EXPECT_EQ(host.getTimestamp(), 1700000000123);
    EXPECT_EQ(host.getDisplayName(), "Über");
    // A nested record of type "preset" becomes a host of its own, and its unknown model turns into
    // the fallback unit there.
    auto* inner = dynamic_cast<DspUnitHost*>(host.getNode("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getNumInputs(), 2);
    EXPECT_EQ(inner->getNodeNames(), std::vector<std::string>{"RUVO_Unknown"});
}

TEST_F(HostFixture, InfoNumbersTruncateAndAMissingBpmReadsZero) {
    struct Case {
        const char* timestamp;
        std::int64_t expected;
    };
    // Fractions are cut toward zero: -42.9 gives -42, where rounding down would give -43. A text
    // counts as 0.
    for (const Case& c : {Case{"42", 42}, Case{"42.9", 42}, Case{"-42.9", -42}, Case{"\"text\"", 0}}) {
        DspArchive archive(document("", "", std::string(R"("info":{"timestamp":)") + c.timestamp + "},"));
        host.setArchive(archive);
        EXPECT_EQ(host.getTimestamp(), c.expected) << c.timestamp;
        // Once an info object has been read, a missing bpm is 0; the 120.0 default is left to a
        // host that has read none, as the fresh one below shows.
        EXPECT_EQ(host.getPresetInfo().bpm, 0) << c.timestamp;
    }
    DspUnitHost fresh("fresh", kBlock, kRate, 2, 2, &database);
    DspArchive written;
    fresh.getArchive(written);
    EXPECT_NE(written.toString().find(R"("bpm":120.0)"), std::string::npos);
}

TEST_F(HostFixture, ReadsLegacyParameterObjectsAndWritesTheCurrentOne) {
    // The older key is "parameters". It is accepted on reading, but writeNode puts out
    // "dspUnitParameters", so a document changes to the current form when it is saved.
    DspArchive archive(document(R"({"nodeId":"A","nodeType":"dspUnit","VelmarId":"ACD_Marker",)"
                                R"("parameters":{"marker":4.0}})",
                                ""));
    host.setArchive(archive);
    EXPECT_EQ(static_cast<MarkerUnit*>(host.getNode("A"))->getMarker(), 4.0f);
    DspArchive record;
    DspUnitHost::writeNode(host.getNode("A"), record);
    EXPECT_EQ(record.toString(),
              R"({"nodeId":"A","nodeType":"dspUnit","VelmarId":"ACD_Marker","dspUnitParameters":{"marker":4.0}})");
}

TEST_F(HostFixture, ForgivingReadsKeepTheHostsOwnShape) {
    DspArchive archive(R"({"nodeType":"preset","nodeId":"host","numInputs":4,"numOutputs":4,"audioGraph":{"nodes":[)" +
                       nodeRecord("A", "ACD_Marker") +
                       R"(,{"nodeId":"P","nodeType":"dspUnit","VelmarId":"ACD_Marker"}],)" + R"("connections":[)" +
                       link("host", 0, "A", 0) + "," + link("A", 0, "ghost", 0) + "," +
                       R"({"input":{"nodeId":"host","index":1},"output":{"nodeId":"A"}}]}})");
    host.setArchive(archive);
    // The channel counts come from the constructor; the 4 in the document doesn't resize the host.
    EXPECT_EQ(host.getNumInputs(), 2);
    EXPECT_EQ(host.getNodeIds(), std::vector<std::string>{"A"}); // P has no parameters: no unit
    // Just the link from host channel 0 arrived. A missing index is not taken as 0, or there would
    // be a second one here.
    EXPECT_EQ(host.getNode("A")->getInputConnections(0).size(), 1u);
    EXPECT_TRUE(host.getNode("A")->getInputConnections(1).empty()); // no "index": rejected
    // The link to the unknown node "ghost" is dropped, and the rest of the document still loads.
    EXPECT_TRUE(host.getNode("A")->getOutputConnections(0).empty());

    // Without an audioGraph the host ends up with no links at all, so it is silent. That differs
    // from clear(), which puts the pass-through back.
    DspArchive bare(R"({"nodeType":"preset","nodeId":"host"})");
    host.setArchive(bare);
    EXPECT_TRUE(host.getNodeIds().empty());
    EXPECT_TRUE(host.getNode("host")->getInputConnections(0).empty());
    EXPECT_NEAR(settledOutput(1.0f), 0.0f, 1e-6f);
}

// A node id twice (or the host's own id on a node) would either displace a registered unit or
// load the document without one of its nodes: the document is refused and the host keeps its
// graph.
TEST_F(HostFixture, ADuplicateNodeIdRefusesTheDocument) {
    DspArchive good(chainDocument());
    host.setArchive(good);
    DspArchive before;
    host.getArchive(before);
    const std::string a = nodeRecord("A", "ACD_Marker", R"({"marker":5.0})");
    // The second node carries marker 5 in one document, and the host's own id in the other. Both
    // markers, 5 and 7, are absent from the good chain, so any trace of them would give a partly
    // loaded graph away.
    const std::string duplicates[] = {
        document(nodeRecord("A", "ACD_Marker", R"({"marker":1.0})") + "," + a, link("host", 0, "A", 0)),
        document(a + "," + nodeRecord("host", "ACD_Marker", R"({"marker":7.0})"), link("host", 0, "A", 0)),
    };
    for (const std::string& text : duplicates) {
        DspArchive archive(text);
        try {
            host.setArchive(archive);
            ADD_FAILURE() << "not refused: " << text;
        } catch (const vlx::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Duplicate node id: "), std::string::npos) << e.what();
        }
        DspArchive after;
        host.getArchive(after);
        EXPECT_EQ(after.toString(), before.toString());
    }
    // Emptied so that it holds just the blocks run after the refusals; a unit from a refused
    // document that was still being processed would show up with its own marker.
    unittest::processTrace().clear();
    EXPECT_NEAR(settledOutput(0.5f), 3.5f, 1e-4f);
    EXPECT_TRUE(std::all_of(unittest::processTrace().begin(), unittest::processTrace().end(),
                            [](float m) { return m == 1.0f || m == 2.0f; }));
}

TEST_F(HostFixture, AFailedLoadLeavesTheHostAndTheCursorAsTheyWere) {
    DspArchive good(chainDocument());
    host.setArchive(good);
    DspArchive before;
    host.getArchive(before);

    std::string deep = nodeRecord("X", "ACD_Marker");
    // Each pass wraps the previous text in one more preset, so the nesting goes past the permitted
    // depth. The innermost unit is a valid one, which leaves the depth as the reason for the
    // refusal.
    for (int level = 0; level < DspUnitHost::kMaxNestingDepth + 1; ++level) {
        deep = R"({"nodeId":"n)" + std::to_string(level) +
               R"(","nodeType":"preset","numInputs":2,"numOutputs":2,"audioGraph":{"nodes":[)" + deep + "]}}";
    }
    // The first document also changes the display name: if the host took over the info before it
    // met the unsupported node, the comparison with `before` would fail. Likewise C is valid and
    // precedes the bad node, yet must not stay.
    const std::string failing[] = {
        document(nodeRecord("C", "ACD_Marker") + R"(,{"nodeId":"D","nodeType":"amp"})", "",
                 R"("info":{"displayName":"changed"},)"),
        document(deep, ""),
        document(R"({"nodeId":"N","nodeType":"preset","numInputs":100000,"numOutputs":2})", ""),
        // "nodes" of the wrong type would read as no nodes and empty the host.
        R"({"nodeType":"preset","nodeId":"host","numInputs":2,"numOutputs":2,"audioGraph":{"nodes":{"A":{}}}})",
        R"({"nodeType":"preset","nodeId":"host","numInputs":2,"numOutputs":2,"audioGraph":{"nodes":"A"}})",
    };
    for (const std::string& text : failing) {
        DspArchive bad(text);
        // Shows that each document does have an audioGraph object, so the refusal is due to what
        // is inside it. Leaving the object puts the cursor back where setArchive is to find it.
        ASSERT_TRUE(bad.enterObject("audioGraph"));
        bad.leaveObject();
        EXPECT_THROW(host.setArchive(bad), vlx::Exception);
        bad.set("cursorCheck", 1); // lands at the root again
        EXPECT_NE(bad.toString().find(R"(,"cursorCheck":1})"), std::string::npos);
        DspArchive after;
        host.getArchive(after);
        EXPECT_EQ(after.toString(), before.toString());
    }
    // Equal text alone would not show that the audio wiring survived; the chain must still yield
    // 0.5 + 1 + 2.
    EXPECT_NEAR(settledOutput(0.5f), 3.5f, 1e-4f);

    try {
        DspArchive amp(document(R"({"nodeId":"D","nodeType":"amp"})", ""));
        host.setArchive(amp);
    } catch (const vlx::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Node type \"amp\" is not supported"), std::string::npos);
    }
}

} // namespace
