#include "Core/FxLoopBlocks.h"
#include "Operations/LoopSwitch.h"

#include <gtest/gtest.h>

#include <type_traits>

// A block's parameter is the node type's pair of control id and control data.
static_assert(std::is_same_v<vlx::NodeParameter, std::pair<std::string, vlx::ControlDataVariant>>);
static_assert(std::is_same_v<decltype(vlx::NodeData::parameters), std::vector<vlx::NodeParameter>>);

TEST(FxLoopBlocks, EachLoopIsABlockOfGuitarGroupOneNamedAfterItsModel) {
    const std::pair<const FxLoopBlockId*, const vlx::NodeData*> loops[] = {
        {&FX_LOOP_1_BLOCK_ID, &FX_LOOP_1_NODE_DATA},
        {&FX_LOOP_2_BLOCK_ID, &FX_LOOP_2_NODE_DATA},
    };
    const char* names[] = {"ACD_FxLoop1", "ACD_FxLoop2"};
    for (std::size_t loop = 0; loop < 2; ++loop) {
        const auto& [blockId, nodeData] = loops[loop];
        EXPECT_EQ(blockId->velmarId, names[loop]);
        EXPECT_EQ(blockId->nodeId.name, names[loop]);
        EXPECT_EQ(blockId->nodeId.toString(), QStringLiteral("G1$") + QString::fromLatin1(names[loop]));
        EXPECT_EQ(nodeData->nodeId, names[loop]);
        EXPECT_EQ(nodeData->velmarId, names[loop]);
        // The block data hold the whole control list, built before them.
        ASSERT_EQ(nodeData->parameters.size(), 1u) << names[loop];
        EXPECT_EQ(nodeData->parameters[0].first, "bypass");
        ASSERT_EQ(nodeData->parameters[0].second.index(), 3u);
    }
    EXPECT_NE(FX_LOOP_1_BLOCK_ID.nodeId, FX_LOOP_2_BLOCK_ID.nodeId);
}

TEST(FxLoopBlocks, TheBypassSwitchShowsOffWithEmptyControlTexts) {
    const auto& control = std::get<vlx::TwoPositionSwitchControlData>(FX_LOOP_1_NODE_DATA.parameters[0].second);
    const std::vector<DisplayNames> items{{"Off", ""}, {"On", ""}};
    EXPECT_EQ(control.displayListItems, items);
    EXPECT_EQ(control.displayData.displayValue, (DisplayNames{"Off", ""}));
    EXPECT_FALSE(control.displayData.position);
    EXPECT_EQ(control.displayNames, (DisplayNames{"", ""}));
    const auto& loop2 = std::get<vlx::TwoPositionSwitchControlData>(FX_LOOP_2_NODE_DATA.parameters[0].second);
    EXPECT_EQ(loop2.displayListItems, items);
}

TEST(FxLoopBlocks, OnlyTheWholeNodeIdTellsALoopFromAnOrdinaryNodeOfTheSameName) {
    const NodeId inSecondGroup("ACD_FxLoop1", makeNodeGroup(false, 1));
    const NodeId inMicGroup("ACD_FxLoop1", makeNodeGroup(true, 0));
    EXPECT_NE(inSecondGroup, FX_LOOP_1_BLOCK_ID.nodeId);
    EXPECT_NE(inMicGroup, FX_LOOP_1_BLOCK_ID.nodeId);
    EXPECT_EQ(inSecondGroup.name, FX_LOOP_1_BLOCK_ID.nodeId.name);
    EXPECT_EQ(NodeId::fromString(QStringLiteral("G1$ACD_FxLoop1")), FX_LOOP_1_BLOCK_ID.nodeId);
}

// The bypass flag goes onto a copy through the switch's own list items and only onto the entry
// named "bypass"; the constants stay as they are.
TEST(FxLoopBlocks, SettingBypassOnACopyTakesTheSwitchsListItemsAndOnlyTheBypassEntry) {
    vlx::NodeData copy = FX_LOOP_1_NODE_DATA;
    vlx::TwoPositionSwitchControlData other = FX_LOOP_BYPASS_CONTROL;
    other.displayListItems = {DisplayNames{"Mono", "M"}, DisplayNames{"Stereo", "St"}};
    copy.parameters.emplace_back("routing", vlx::ControlDataVariant{other});
    auto& bypass = std::get<vlx::TwoPositionSwitchControlData>(copy.parameters[0].second);
    bypass.displayListItems = {DisplayNames{"Off", "o"}, DisplayNames{"Bypassed", "b"}};

    setLoopBypass(copy, true);
    EXPECT_EQ(bypass.displayData.displayValue, (DisplayNames{"Bypassed", "b"}));
    EXPECT_TRUE(bypass.displayData.position);
    const auto& routing = std::get<vlx::TwoPositionSwitchControlData>(copy.parameters[1].second);
    EXPECT_EQ(routing.displayData.displayValue, (DisplayNames{"Off", ""}));
    EXPECT_FALSE(routing.displayData.position);

    setLoopBypass(copy, false);
    EXPECT_EQ(bypass.displayData.displayValue, (DisplayNames{"Off", "o"}));
    EXPECT_FALSE(bypass.displayData.position);

    const auto& constant = std::get<vlx::TwoPositionSwitchControlData>(FX_LOOP_1_NODE_DATA.parameters[0].second);
    EXPECT_EQ(constant.displayData.displayValue, (DisplayNames{"Off", ""}));
    EXPECT_FALSE(constant.displayData.position);
}
