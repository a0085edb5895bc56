/*
 * Checks the signal-chain templates and their run lists against tables written out by hand. A
 * template is a JSON text whose connections are compared with a short link notation: expandLinks
 * turns the notation into records, recordsOf reads the same records from the document, and the two
 * must agree in order. The connections are then held against the channels that each host node has,
 * and the run lists against the connections and a fixed order. The tests share constant tables and
 * change no state, so they can run in any order.
 */
#include "dsp4-core/DspUnitSystem/ChainTemplates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A stereo link "A:p>B:r" stands for the two records A:p -> B:r and A:p+1 -> B:r+1.
struct TemplateCase {
    // Both the key of the template map and the "templateName" inside the document.
    const char* name;
    // The header's number of channels, not the highest index in use: micSeries has 2 and takes
    // preset channels 2 and 3.
    int numInputs;
    int numOutputs;
    // Length of the whole JSON text in bytes, so a stray space or line break shows even before the
    // text is parsed.
    std::size_t textLength;
    // Links stand in the order of the document's connections, separated by spaces. Where a list
    // spans several literals, the space before the closing quote matters, as the compiler joins
    // the literals with nothing between them.
    const char* links;
};

// In template-type order.
const TemplateCase kTemplates[] = {
    {"gtrSeries", 2, 2, 1304,
     "preset:0>G1:0 G1:0>G2:0 G2:0>G3:0 G3:0>G4:0 G4:0>G5:0 G5:0>G6:0 G6:0>G7:0 G7:0>preset:0"},
    {"gtrParallel1", 2, 2, 1769,
     "preset:0>G1:0 G1:0>split1:0 split1:0>G2:0 split1:2>G3:0 G2:0>mix1:0 G3:0>mix1:2 mix1:0>G4:0 G4:0>G5:0 "
     "G5:0>G6:0 G6:0>G7:0 G7:0>preset:0"},
    {"gtrParallel2", 2, 2, 2231,
     "preset:0>G1:0 G1:0>split1:0 split1:0>G2:0 split1:2>G3:0 G2:0>mix1:0 G3:0>mix1:2 mix1:0>G4:0 G4:0>split2:0 "
     "split2:0>G5:0 split2:2>G6:0 G5:0>mix2:0 G6:0>mix2:2 mix2:0>G7:0 G7:0>preset:0"},
    {"gtrMicSeries", 4, 4, 2033,
     "preset:0>G1:0 G1:0>G2:0 G2:0>G3:0 G3:0>G4:0 G4:0>G5:0 G5:0>G6:0 G6:0>G7:0 G7:0>preset:0 preset:2>M1:0 "
     "M1:0>M2:0 M2:0>M3:0 M3:0>M4:0 M4:0>preset:2"},
    {"micSeries", 2, 2, 878, "preset:2>M1:0 M1:0>M2:0 M2:0>M3:0 M3:0>M4:0 M4:0>preset:2"},
    {"micParallel1", 2, 2, 1343,
     "preset:2>M1:0 M1:0>split3:0 split3:0>M2:0 split3:2>M3:0 M2:0>mix3:0 M3:0>mix3:2 mix3:0>M4:0 M4:0>preset:2"},
    {"gtrMicParallel", 2, 2, 2959,
     "preset:0>G1:0 G1:0>split1:0 split1:0>G2:0 split1:2>G3:0 G2:0>mix1:0 G3:0>mix1:2 mix1:0>G4:0 G4:0>G5:0 "
     "G5:0>G6:0 G6:0>G7:0 G7:0>preset:0 preset:2>M1:0 M1:0>split3:0 split3:0>M2:0 split3:2>M3:0 M2:0>mix3:0 "
     "M3:0>mix3:2 mix3:0>M4:0 M4:0>preset:2"},
    {"gtrMicMix", 4, 2, 2176,
     "preset:0>G1:0 G1:0>mix1:0 mix1:0>G2:0 G2:0>G3:0 G3:0>G4:0 G4:0>G5:0 G5:0>G6:0 G6:0>G7:0 G7:0>preset:0 "
     "preset:2>M1:0 M1:0>M2:0 M2:0>M3:0 M3:0>M4:0 M4:0>mix1:2"},
    {"gtrMicMix2", 4, 2, 2639,
     "preset:0>G1:0 G1:0>split1:0 split1:0>G2:0 split1:2>G3:0 G2:0>mix1:0 G3:0>mix1:2 mix1:0>G4:0 G4:0>mix2:0 "
     "mix2:0>G5:0 G5:0>G6:0 G6:0>G7:0 G7:0>preset:0 preset:2>M1:0 M1:0>M2:0 M2:0>M3:0 M3:0>M4:0 M4:0>mix2:2"},
    {"gtrMicMix3", 4, 2, 3101,
     "preset:0>G1:0 G1:0>split1:0 split1:0>G2:0 split1:2>G3:0 G2:0>mix1:0 G3:0>mix1:2 mix1:0>G4:0 G4:0>mix2:0 "
     "mix2:0>G5:0 G5:0>G6:0 G6:0>G7:0 G7:0>preset:0 preset:2>M1:0 M1:0>split3:0 split3:0>M2:0 split3:2>M3:0 "
     "M2:0>mix3:0 M3:0>mix3:2 mix3:0>M4:0 M4:0>mix2:2"},
    {"gtrSplit", 2, 4, 1619,
     "preset:0>G1:0 G1:0>split1:0 split1:0>G2:0 split1:2>G3:0 G2:0>preset:0 G3:0>G4:0 G4:0>G5:0 G5:0>G6:0 "
     "G6:0>G7:0 G7:0>preset:2"},
    {"micSplit", 2, 4, 1193,
     "preset:2>M1:0 M1:0>split3:0 split3:0>M2:0 split3:2>M3:0 M2:0>preset:0 M3:0>M4:0 M4:0>preset:2"},
};

// One mono connection, from the channel that gives the signal to the channel that takes it.
struct Record {
    std::string fromNode;
    int fromChannel;
    std::string toNode;
    int toChannel;
    // Lets whole vectors of records be compared with EXPECT_EQ.
    bool operator==(const Record& other) const {
        return fromNode == other.fromNode && fromChannel == other.fromChannel && toNode == other.toNode &&
               toChannel == other.toChannel;
    }
};

// Used by the test library to print records that differ, and by the messages below that stream a
// record. It stands in the namespace of Record so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Record& record) {
    return out << record.fromNode << ':' << record.fromChannel << '>' << record.toNode << ':' << record.toChannel;
}

// Turns the stereo notation into mono records, lower channel first: "split1:2>G3:0" gives split1:2
// to G3:0, then split1:3 to G3:1. The result is compared in order with the document's connections,
// so the order of the two matters.
std::vector<Record> expandLinks(const std::string& links) {
    std::vector<Record> records;
    std::istringstream in(links);
    std::string link;
    while (in >> link) {
        const auto arrow = link.find('>');
        const auto fromColon = link.find(':');
        // Searches from the arrow onwards; a search from the start would find the first node's
        // colon again.
        const auto toColon = link.find(':', arrow);
        const std::string fromNode = link.substr(0, fromColon);
        // In "split1:2>G3:0" the first colon is at 6 and the arrow at 8, so this takes 8 - 6 - 1 =
        // 1 character from position 7, "2". The second node is cut out in the same way, between
        // the arrow and the second colon.
        const int fromChannel = std::stoi(link.substr(fromColon + 1, arrow - fromColon - 1));
        const std::string toNode = link.substr(arrow + 1, toColon - arrow - 1);
        const int toChannel = std::stoi(link.substr(toColon + 1));
        records.push_back({fromNode, fromChannel, toNode, toChannel});
        records.push_back({fromNode, fromChannel + 1, toNode, toChannel + 1});
    }
    return records;
}

// Reads the connections in document order without sorting. at() throws for a missing member, so a
// malformed document fails the calling test instead of giving a shorter list.
std::vector<Record> recordsOf(const Json& document) {
    std::vector<Record> records;
    for (const auto& connection : document.at("audioGraph").at("connections")) {
        // The names are seen from the connection: its "input" is the node that gives the signal
        // and its "output" the node that takes it.
        const auto& from = connection.at("input");
        const auto& to = connection.at("output");
        records.push_back({from.at("nodeId").get<std::string>(), from.at("index").get<int>(),
                           to.at("nodeId").get<std::string>(), to.at("index").get<int>()});
    }
    return records;
}

// Channels of each node of the unit host: how many a node feeds (at the "input" end of a
// record) and how many are fed into it (at the "output" end).
struct Channels {
    int feeds;
    int fedBy;
};

// Built once, on the first call, and then shared; the reference stays valid until the program
// ends, so iterators from separate calls can be compared with each other.
const std::map<std::string, Channels>& hostNodeChannels() {
    static const std::map<std::string, Channels> channels = [] {
        // The preset stands at both ends of the chains. Its channels 0 and 1 carry one stereo pair
        // and 2 and 3 the other, in each direction.
        std::map<std::string, Channels> nodes{{"preset", {4, 4}}};
        for (const char* group : {"G1", "G2", "G3", "G4", "G5", "G6", "G7", "M1", "M2", "M3", "M4"}) {
            nodes[group] = {2, 2};
        }
        for (const char* split : {"split1", "split2", "split3"}) {
            // One stereo pair goes in and two come out, at channels 0 and 2.
            nodes[split] = {4, 2};
        }
        for (const char* mix : {"mix1", "mix2", "mix3"}) {
            // The mirror of a split: two stereo pairs go in, at channels 0 and 2, and one comes
            // out.
            nodes[mix] = {2, 4};
        }
        return nodes;
    }();
    return channels;
}

} // namespace

TEST(SignalChainTemplates, HoldsTheTwelveTemplatesByNameAndByTypeNumber) {
    const std::vector<std::string> byName{"gtrMicMix",    "gtrMicMix2",   "gtrMicMix3",   "gtrMicParallel",
                                          "gtrMicSeries", "gtrParallel1", "gtrParallel2", "gtrSeries",
                                          "gtrSplit",     "micParallel1", "micSeries",    "micSplit"};
    std::vector<std::string> keys;
    for (const auto& entry : vlx::signalChainTemplates) {
        keys.push_back(entry.first);
    }
    // Order counts here: iterating the container must give the names sorted, which differs from
    // the order by type.
    EXPECT_EQ(keys, byName);

    // The loop indexes both arrays with the same number, so their lengths must agree first.
    ASSERT_EQ(std::size(vlx::generated::chainTemplateTexts), std::size(kTemplates));
    for (std::size_t type = 0; type < std::size(kTemplates); ++type) {
        // Compares the characters; EXPECT_EQ on two char pointers would compare addresses. The
        // position in the array is the type number, so two swapped templates fail even though both
        // names exist.
        EXPECT_STREQ(vlx::generated::chainTemplateTexts[type].name, kTemplates[type].name) << "type " << type;
    }
}

TEST(SignalChainTemplates, NamesMatchOnlyExactly) {
    for (const char* name : {"GtrSeries", "gtrseries", "gtrSeries2", "micSplit ", ""}) {
        // Uses count because it looks a name up without adding it or throwing. The names differ
        // from real ones by case, an added digit or a trailing space.
        EXPECT_EQ(vlx::signalChainTemplates.count(name), 0u) << '"' << name << '"';
    }
}

TEST(SignalChainTemplates, EachDocumentIsTheCompactFormOfItsHeaderAndLinks) {
    for (const auto& expected : kTemplates) {
        SCOPED_TRACE(expected.name);
        const auto found = vlx::signalChainTemplates.find(expected.name);
        // Ends the test when the name is missing, as the next step reads through the iterator.
        ASSERT_NE(found, vlx::signalChainTemplates.end());
        const std::string text = found->second;
        EXPECT_EQ(text.size(), expected.textLength);

        // The ordered form of the JSON type keeps members as they stand in the text. The default
        // type sorts them by key, and both the member check and the round trip below would then
        // fail.
        const Json document = Json::parse(text); // strict: nothing may follow the object
        std::vector<std::string> members;
        for (const auto& member : document.items()) {
            members.push_back(member.key());
        }
        EXPECT_EQ(members, (std::vector<std::string>{"nodeType", "nodeId", "templateName", "version", "numInputs",
                                                     "numOutputs", "audioGraph"}));
        EXPECT_EQ(document.at("nodeType"), "bvsTemplate");
        EXPECT_EQ(document.at("nodeId"), "bvsTemplate");
        EXPECT_EQ(document.at("templateName"), expected.name);
        EXPECT_EQ(document.at("version"), "1.0");
        EXPECT_EQ(document.at("numInputs"), expected.numInputs);
        EXPECT_EQ(document.at("numOutputs"), expected.numOutputs);
        // The graph holds its connections and nothing else.
        EXPECT_EQ(document.at("audioGraph").size(), 1u);

        EXPECT_EQ(recordsOf(document), expandLinks(expected.links));
        // Member order, spacing and number form all survive a round trip only if the text is
        // exactly the compact serialisation.
        EXPECT_EQ(document.dump(), text);
    }
}

TEST(SignalChainTemplates, EveryRecordJoinsHostChannelsOnceEach) {
    for (const auto& [name, text] : vlx::signalChainTemplates) {
        SCOPED_TRACE(name);
        // The two directions are kept apart, because a node may use the same channel number on
        // both sides: preset:0 gives the signal to G1 and also takes it back from G7.
        std::set<std::pair<std::string, int>> feeding;
        std::set<std::pair<std::string, int>> fed;
        for (const auto& record : recordsOf(Json::parse(text))) {
            const auto from = hostNodeChannels().find(record.fromNode);
            const auto to = hostNodeChannels().find(record.toNode);
            ASSERT_NE(from, hostNodeChannels().end()) << record;
            ASSERT_NE(to, hostNodeChannels().end()) << record;
            // Channel numbers start at 0 and stay below the node's count: a split feeds 4, so
            // split1:3 is the last one allowed.
            EXPECT_TRUE(record.fromChannel >= 0 && record.fromChannel < from->second.feeds) << record;
            EXPECT_TRUE(record.toChannel >= 0 && record.toChannel < to->second.fedBy) << record;
            // insert reports false when the pair is already there. A channel therefore feeds one
            // place at most, and dividing a signal takes a split node.
            EXPECT_TRUE(feeding.insert({record.fromNode, record.fromChannel}).second) << "feeds twice: " << record;
            // A channel takes at most one signal, so joining two takes a mix node.
            EXPECT_TRUE(fed.insert({record.toNode, record.toChannel}).second) << "fed twice: " << record;
        }
    }
}

TEST(TemplateRunlists, RunEveryNodeOfTheTemplateOnceAfterTheNodesFeedingIt) {
    // With equal sizes and a successful lookup of every template name below, the two containers
    // hold the same names.
    ASSERT_EQ(vlx::templateRunlists.size(), vlx::signalChainTemplates.size());
    for (const auto& [name, text] : vlx::signalChainTemplates) {
        SCOPED_TRACE(name);
        const auto& runlist = vlx::templateRunlists.at(name);
        std::map<std::string, std::size_t> position;
        for (std::size_t i = 0; i < runlist.size(); ++i) {
            // emplace leaves an existing element alone and reports false, which is how a node
            // listed twice shows.
            EXPECT_TRUE(position.emplace(runlist[i], i).second) << runlist[i] << " runs twice";
        }

        std::set<std::string> graphNodes;
        for (const auto& record : recordsOf(Json::parse(text))) {
            for (const auto& node : {record.fromNode, record.toNode}) {
                // The preset is the start and the end of the chains and does not run as a node, so
                // it has no place in a run list.
                if (node != "preset") {
                    graphNodes.insert(node);
                }
            }
            // Records that touch the preset say nothing about order between nodes. For the others
            // the feeding node must come first: in gtrParallel1, G2 at position 2 and G3 at 3 both
            // come before mix1 at 4.
            if (record.fromNode != "preset" && record.toNode != "preset") {
                EXPECT_LT(position[record.fromNode], position[record.toNode]) << record;
            }
        }
        std::set<std::string> listed;
        for (const auto& entry : position) {
            listed.insert(entry.first);
        }
        EXPECT_EQ(listed, graphNodes);
    }
}

TEST(TemplateRunlists, LookupIsStrict) {
    for (const char* name : {"GtrSeries", "gtrseries", ""}) {
        EXPECT_THROW(vlx::templateRunlists.at(name), std::out_of_range) << '"' << name << '"';
    }
    EXPECT_EQ(vlx::templateRunlists.size(), 12u);
}

// Every template runs its nodes in the listed order. Where the graph leaves that order open (the
// guitar chain beside the microphone chain, the two branches between a split and its mix) the
// listed order binds: the groups interleave as given, the branch listed first runs first, and a mix
// that takes in the microphone path runs right after M4.
TEST(TemplateRunlists, RunEveryTemplateInTheListedOrder) {
    using List = std::vector<std::string>;
    const struct {
        const char* name;
        // Compared whole, so an order that also suits the graph still fails. In gtrMicMix2, mix1
        // needs just G2 and G3, while mix2 needs G4 and the end of the microphone path, M4, and
        // stands directly after it.
        List order;
    } kOrders[] = {
        {"gtrSeries", {"G1", "G2", "G3", "G4", "G5", "G6", "G7"}},
        {"gtrParallel1", {"G1", "split1", "G2", "G3", "mix1", "G4", "G5", "G6", "G7"}},
        {"gtrParallel2", {"G1", "split1", "G2", "G3", "mix1", "G4", "split2", "G5", "G6", "mix2", "G7"}},
        {"micSeries", {"M1", "M2", "M3", "M4"}},
        {"micParallel1", {"M1", "split3", "M2", "M3", "mix3", "M4"}},
        {"gtrMicSeries", {"G1", "M1", "G2", "M2", "G3", "M3", "G4", "M4", "G5", "G6", "G7"}},
        {"gtrMicParallel",
         {"G1", "M1", "split1", "split3", "G2", "M2", "G3", "M3", "mix1", "mix3", "G4", "M4", "G5", "G6", "G7"}},
        {"gtrMicMix", {"G1", "M1", "M2", "M3", "M4", "mix1", "G2", "G3", "G4", "G5", "G6", "G7"}},
        {"gtrMicMix2", {"G1", "M1", "split1", "G2", "M2", "G3", "M3", "mix1", "G4", "M4", "mix2", "G5", "G6", "G7"}},
        {"gtrMicMix3",
         {"G1", "M1", "split1", "split3", "G2", "M2", "G3", "M3", "mix1", "mix3", "G4", "M4", "mix2", "G5", "G6", "G7"}},
        {"gtrSplit", {"G1", "split1", "G2", "G3", "G4", "G5", "G6", "G7"}},
        {"micSplit", {"M1", "split3", "M2", "M3", "M4"}},
    };
    // Twelve different names are listed, so equal sizes mean that no template is left without an
    // expected order.
    ASSERT_EQ(std::size(kOrders), vlx::templateRunlists.size());
    for (const auto& expected : kOrders) {
        EXPECT_EQ(vlx::templateRunlists.at(expected.name), expected.order) << expected.name;
    }
}
