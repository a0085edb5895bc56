/*
 * Checks the text and SDK forms of node ids and the lookups around node categories. An id joins a
 * group name and a node name with a dollar sign, and the tests take it from text to id, to SDK
 * group and back. Failure is part of the contract: a wrong number of parts, an unknown group and
 * an out-of-range value throw, while an unknown SDK category name falls back to Unknown and leaves
 * a log entry.
 */
#include "Core/NodeId.h"
#include "Logging/CrashReportScope.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <stdexcept>

namespace {

// Indexes count from 0 and group names from 1, so guitar(0) is G1 and guitar(6) is G7.
NodeGroup guitar(int index) {
    return makeNodeGroup(false, index);
}
NodeGroup mic(int index) {
    return makeNodeGroup(true, index);
}

} // namespace

TEST(NodeId, TextFormRoundTripsThroughEveryKindOfGroup) {
    struct Case {
        const char* text;
        const char* name;
        NodeGroup group;
        vlx::GroupId sdkGroup;
    };
    // The first and last guitar and mic groups are here, and the SplitMix row shows which group a
    // default NodeGroup{} stands for.
    const Case cases[] = {
        {"G1$ACD_ExternalCab", "ACD_ExternalCab", guitar(0), vlx::GroupId::G1},
        {"G7$ACD_Ravell", "ACD_Ravell", guitar(6), vlx::GroupId::G7},
        {"SplitMix$split2", "split2", NodeGroup{}, vlx::GroupId::SplitMix},
        {"M1$mix1", "mix1", mic(0), vlx::GroupId::M1},
        {"M4$", "", mic(3), vlx::GroupId::M4}, // empty parts stay in the split
    };
    for (const Case& c : cases) {
        const NodeId id = NodeId::fromString(QString::fromLatin1(c.text));
        // Parsing is compared field by field before the round trip, so a failure tells whether
        // reading or writing the text went wrong.
        EXPECT_EQ(id.name, c.name) << c.text;
        EXPECT_EQ(id.group, c.group) << c.text;
        EXPECT_EQ(toSdkGroupId(id.group), c.sdkGroup) << c.text;
        EXPECT_EQ(id.toString(), QString::fromLatin1(c.text));
        // The constructor that takes a group name has to agree with the parser, which ties
        // nodeGroupName to the same table of names.
        EXPECT_EQ(id, NodeId(c.name, nodeGroupName(c.group))) << c.text;
    }
}

TEST(NodeId, MalformedTextsAndUnknownGroupsAreRejected) {
    // A text needs exactly two parts around the dollar sign: "G1" has one, while "G1$a$b" and "$$"
    // have three.
    for (const char* text : {"G1", "", "G1$a$b", "$$"}) {
        try {
            NodeId::fromString(QString::fromLatin1(text));
            // Reached only when nothing was thrown. ADD_FAILURE records the failure without
            // throwing, so the loop goes on to the next text.
            ADD_FAILURE() << text << " parsed";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), std::string("malformed node id: ") + text);
        }
    }
    // A bad group name is a failed table lookup, not a malformed text.
    for (const char* text : {"$ACD_Ravell", "g1$ACD_Ravell", "G8$x", "M0$x", "Splitmix$mix1"}) {
        // These texts split into two parts, so they pass the shape check and fail on the group: an
        // empty name, wrong case, or a number outside G1 to G7 and M1 to M4.
        try {
            NodeId::fromString(QString::fromLatin1(text));
            ADD_FAILURE() << text << " parsed";
        } catch (const std::out_of_range& error) {
            // The wording is compared as well as the type, so a lookup that throws out_of_range
            // with another message fails here.
            EXPECT_STREQ(error.what(), "invalid unordered_map<K, T> key") << text;
        }
    }
    EXPECT_THROW(NodeId("split1", "splitmix"), std::out_of_range);
}

TEST(NodeId, GroupsNameAndNumberOnlyWithinTheirRange) {
    EXPECT_EQ(nodeGroupName(mic(2)), "M3");
    EXPECT_EQ(toSdkGroupId(mic(2)), vlx::GroupId::M3);
    EXPECT_EQ(nodeGroupName(guitar(6)), "G7");
    EXPECT_EQ(toSdkGroupId(guitar(6)), vlx::GroupId::G7);
    // Each entry is just outside a range: guitar indexes end at 6, mic indexes at 3, SplitMix has
    // index 0 only, and kind 3 is cast from a number to get a value that neither function accepts.
    const NodeGroup outside[] = {guitar(7), guitar(-1), mic(4), NodeGroup{NodeGroup::Kind::SplitMix, 1},
                                 NodeGroup{static_cast<NodeGroup::Kind>(3), 0}};
    for (const NodeGroup& group : outside) {
        EXPECT_THROW(nodeGroupName(group), std::out_of_range) << static_cast<int>(group.kind) << '/' << group.index;
        EXPECT_THROW(toSdkGroupId(group), std::out_of_range) << static_cast<int>(group.kind) << '/' << group.index;
    }
}

TEST(NodeId, EqualityNeedsNameAndGroupWhileTheHashIgnoresTheKind) {
    const NodeId inGuitar("ACD_Ravell", guitar(0));
    const NodeId inMic("ACD_Ravell", mic(0));
    EXPECT_NE(inGuitar, inMic);
    // Equal hashes for unequal ids are allowed: a hash container then tells them apart by
    // equality. The reverse, equal ids with different hashes, would break lookups.
    EXPECT_EQ(std::hash<NodeId>()(inGuitar), std::hash<NodeId>()(inMic));
    EXPECT_NE(inGuitar, NodeId("ACD_ravell", guitar(0)));
    EXPECT_EQ(NodeId(), NodeId("", NodeGroup{}));

    // The id travels in Qt signals and QML values.
    EXPECT_EQ(QVariant::fromValue(inMic).value<NodeId>(), inMic);
}

TEST(NodeCategory, SdkNamesMatchExactlyAndUnknownNamesFallBack) {
    const std::pair<const char*, CategoryId> known[] = {
        {"combos", CategoryId::Combos},         {"halfstacks", CategoryId::HalfStacks},
        {"bassAmps", CategoryId::BassAmps},     {"head", CategoryId::Heads},
        {"stompbox", CategoryId::Stompbox},     {"modulation", CategoryId::Modulation},
        {"delay", CategoryId::Delay},           {"reverb", CategoryId::Reverb},
        {"dynamicRange", CategoryId::DynamicRange}, {"eq", CategoryId::Eq},
        {"filter", CategoryId::Filter},         {"pitch", CategoryId::Pitch},
        {"synth", CategoryId::Synth},           {"cabinets", CategoryId::Cabinets},
        {"IR", CategoryId::ImpulseResponse},    {"fxLoops", CategoryId::FxLoops},
    };
    for (const auto& [name, category] : known) {
        EXPECT_EQ(categoryIdFromSdkName(name), category) << name;
    }
    // Near misses of known names: "Delay" and "ir" differ in case, and "fxLoops " has a trailing
    // space. Split exists as a category, yet "split" is not a name the lookup knows.
    for (const char* name : {"Delay", "ir", "split", "", "fxLoops "}) {
        EXPECT_EQ(categoryIdFromSdkName(name), CategoryId::Unknown) << '"' << name << '"';
        // Logged at critical level on the Backend logger, so it also reaches crash reports.
        const auto trail = CrashReportScope::instance().breadcrumbs();
        // back() on an empty trail is undefined, so the test stops here rather than going on.
        ASSERT_FALSE(trail.empty());
        // The newest breadcrumb is taken to be the one from the lookup just made, so nothing else
        // may log between that call and breadcrumbs().
        EXPECT_EQ(trail.back().message, std::string("Unknown SDK node category: ") + name);
        EXPECT_EQ(trail.back().data.at("category"), "Backend");
        EXPECT_EQ(trail.back().data.at("level"), "critical");
    }
}

TEST(NodeCategory, DisplayNamesCoverEveryCategoryAndNothingElse) {
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::Combos), QStringLiteral("Combo Amps"));
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::Heads), QStringLiteral("Amp Heads"));
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::DynamicRange), QStringLiteral("Dynamics"));
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::ImpulseResponse), QStringLiteral("Impulse Response"));
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::Split), QStringLiteral("2 IN 1 OUT"));
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::Mix), QStringLiteral("1 IN 2 OUT"));
    EXPECT_EQ(nodeCategoryDisplayName(CategoryId::Unknown), QStringLiteral("Unknown"));
    // Unknown is a category with a text of its own; a number outside the table is not turned into
    // it but throws.
    EXPECT_THROW(nodeCategoryDisplayName(static_cast<CategoryId>(19)), std::out_of_range);
    EXPECT_THROW(nodeCategoryDisplayName(static_cast<CategoryId>(-1)), std::out_of_range);
}

TEST(NodeCategory, UserIrNodesAreFoundAnywhereInTheName) {
    // The id is matched as a substring, with text allowed before or after it, but case counts:
    // "UserIr" does not match "UserIR".
    EXPECT_TRUE(isUserIrNode("ACD_UserIRBVS"));
    EXPECT_TRUE(isUserIrNode("ACD_UserIRBVS_2"));
    EXPECT_TRUE(isUserIrNode("xACD_UserIRBVS"));
    EXPECT_FALSE(isUserIrNode("ACD_UserIrBVS"));
    EXPECT_FALSE(isUserIrNode("ACD_CabSimBVS"));
}
