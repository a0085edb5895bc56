// The content and order of the cabinet and microphone lists, their other names, and the lookup of
// a speaker-impedance curve id by display name. How the control-description reader puts the lists
// into a control is tested in ControlDocumentsTest.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CabinetListsOtherFile.h"
#include "common/SicNames.h"
#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

namespace {

// Keeps just the long names, in list order, so that a list can be compared with plain strings and
// a mismatch prints readable text. The short names are dropped here; the microphone test checks
// them on their own.
std::vector<std::string> longNames(const std::vector<DisplayNames>& list) {
    std::vector<std::string> names;
    for (const DisplayNames& entry : list) {
        names.push_back(entry.name32);
    }
    return names;
}

TEST(CabinetList, OrderAndContent) {
    // Stops the test on a wrong length, because the indexes below run up to 61 and operator[] does
    // not check them.
    ASSERT_EQ(cabinetList.size(), 62u);
    // Entries that a shifted, sorted or retyped list would change: the ends, the two layout runs
    // (53 starts the bass cabinets), the shared short name, and entry 46, which alone does not
    // begin with its speaker layout.
    const struct {
        std::size_t index;
        const char* cabId;
        const char* name32;
        const char* name8;
    } kEntries[] = {
        {0, "Vel57Wrennet", "1x8 '57 Wrennet", "1x8 '57 Wrennet"},
        {13, "Vel_Grindel_Celestion_G12V_70", "1x12 Grindel", "1x12 Grindel15"},
        {18, "VelMorvelEmi15", "1x15 Morvel Custom", "1x15 Cust Morvel"},
        {24, "British212Greenback", "2x12 British Greenback", "2x12 British GB"},
        {30, "VelDorrick_Jensen_Special", "4x10 '59 Dorrick", "4x10 Dorrick"},
        {31, "VelDorrickGB", "4x10 '59 Dorrick Greenback", "4x10 Dorrick GB"},
        {46, "Mbg412HBBSClosed", "4z12 Ozev Idozev", "4v12 Ivorid"},
        {52, "Bogner_412STU_Celestion_G12_V30", "4x12 Uber V30", "4x12 Uber V30"},
        {53, "Ochrel210", "2x10 PLN Ochrel", "2x10 Ochrel"},
        {54, "GKCX410", "4x10 Rock-Bottom", "4x10 Rock-Bottom"},
        {55, "VelDorrick410Neo", "4x10 Dorrick Pro Neo", "4x10 Dorrick"},
        {58, "Ampeg810E", "8x10 Rampage Bass", "8x10 Rampage"},
        {61, "FlipTop", "1x15 Rampage Bass", "1x15 Rampage"},
    };
    for (const auto& expected : kEntries) {
        const CabinetListEntry& entry = cabinetList[expected.index];
        EXPECT_EQ(entry.cabId, expected.cabId) << "entry " << expected.index;
        // The parentheses round the braced value are needed: the macro would otherwise take the
        // comma between the two names as the end of an argument.
        EXPECT_EQ(entry.displayNames, (DisplayNames{expected.name32, expected.name8})) << "entry " << expected.index;
    }

    // Two runs, each grouped by speaker layout, the first word of the long name; within a group
    // the order is the table's. Entry 46, "4z12 Ozev Idozev", stands among the 4x12 cabinets.
    const std::vector<std::pair<std::string, std::size_t>> kLayoutRuns{
        {"1x8", 1},  {"1x10", 4}, {"1x12", 13}, {"1x15", 1}, {"2x12", 10}, {"3x10", 1}, {"4x10", 3}, {"4x12", 13},
        {"4z12", 1}, {"4x12", 6}, {"2x10", 1},  {"4x10", 2}, {"6x10", 1},  {"8x10", 2}, {"1x15", 3},
    };
    // Run-length form of the layouts: one pair for each stretch of neighbouring entries with the
    // same first word.
    std::vector<std::pair<std::string, std::size_t>> layoutRuns;
    for (const CabinetListEntry& entry : cabinetList) {
        // The text before the first space: "4x10 '59 Dorrick" gives "4x10". A name without a space
        // would count whole, as find then returns npos.
        const std::string layout = entry.displayNames.name32.substr(0, entry.displayNames.name32.find(' '));
        // Compares with the last run alone, so a layout that comes back later opens a new run.
        // That is how "4x12" appears twice, 13 entries before "4z12" and 6 after it, and how a
        // moved cabinet shows although the totals stay the same.
        if (layoutRuns.empty() || layoutRuns.back().first != layout) {
            // A new run starts at 0 because the increment below also counts the entry that opened
            // it.
            layoutRuns.emplace_back(layout, 0);
        }
        ++layoutRuns.back().second;
    }
    // The run lengths add up to 62, so they also fix where each run starts: the first eight cover
    // entries 0 to 45, "4z12" is entry 46, the next six are 47 to 52, and "2x10" starts at 53.
    EXPECT_EQ(layoutRuns, kLayoutRuns);

    std::set<std::string> ids;
    std::set<std::string> allLongNames;
    // Holds the indexes and not just a count, so that the entries sharing a short name can be told
    // apart. They are added in rising order.
    std::map<std::string, std::vector<std::size_t>> entriesByShortName;
    for (std::size_t i = 0; i < cabinetList.size(); ++i) {
        const CabinetListEntry& entry = cabinetList[i];
        ids.insert(entry.cabId);
        allLongNames.insert(entry.displayNames.name32);
        entriesByShortName[entry.displayNames.name8].push_back(i);
        // Inclusive bounds in characters. "FlipTop" meets the lower one with exactly 7.
        EXPECT_GE(entry.cabId.size(), 7u) << entry.cabId;
        EXPECT_LE(entry.cabId.size(), 38u) << entry.cabId;
        EXPECT_GE(entry.displayNames.name32.size(), 7u) << entry.cabId;
        // "4x10 '59 Dorrick Greenback" reaches this limit with 26 characters.
        EXPECT_LE(entry.displayNames.name32.size(), 26u) << entry.cabId;
        EXPECT_GE(entry.displayNames.name8.size(), 7u) << entry.cabId;
        // The short name is not held to eight characters, whatever its field is called: "1x12
        // Grindel15" has 14.
        EXPECT_LE(entry.displayNames.name8.size(), 17u) << entry.cabId;
    }
    // A set drops repeats, so a full count of 62 means that no two entries share an id. The same
    // holds for the long names.
    EXPECT_EQ(ids.size(), 62u);
    EXPECT_EQ(allLongNames.size(), 62u);
    // One short name belongs to two entries; every other to one.
    EXPECT_EQ(entriesByShortName.size(), 61u);
    // Must come after the size check: operator[] adds an empty element for a key that is absent,
    // which would change the count.
    EXPECT_EQ(entriesByShortName["4x10 Dorrick"], (std::vector<std::size_t>{30, 55}));
    for (const CabinetListEntry& entry : cabinetList) {
        // Entries whose two names are equal are left out, since their short name would find their
        // own long name. For the rest, a short name must not be some entry's long name, or a
        // lookup by name could mean two cabinets.
        if (entry.displayNames.name8 != entry.displayNames.name32) {
            EXPECT_EQ(allLongNames.count(entry.displayNames.name8), 0u) << "short name of " << entry.cabId;
        }
        // Ids and display names are separate sets of words, so a text cannot be both the id of one
        // cabinet and the name of another.
        EXPECT_EQ(ids.count(entry.displayNames.name32) + ids.count(entry.displayNames.name8), 0u) << entry.cabId;
    }
    // The lookup by display name gives these two words as answers of its own, so no cabinet may
    // use them as its id.
    EXPECT_EQ(ids.count("User") + ids.count("None"), 0u);
}

// Checks both directions: each cabinet id is a known curve name, and the curve names without a
// cabinet are exactly the ones listed. A curve added without a cabinet therefore fails here until
// it is listed too.
TEST(CabinetList, IdsAreSpeakerImpedanceCurveNames) {
    std::set<std::string> ids;
    for (const CabinetListEntry& entry : cabinetList) {
        EXPECT_TRUE(isSicName(entry.cabId)) << entry.cabId;
        ids.insert(entry.cabId);
    }
    std::vector<std::string> withoutEntry;
    for (const std::string_view name : sicNames) {
        // The set holds std::string and its count takes no string_view, hence the conversion.
        if (ids.count(std::string(name)) == 0) {
            withoutEntry.emplace_back(name);
        }
    }
    // The seven cabinets that no choice offers, and the user curve; in the curve-name order.
    EXPECT_EQ(withoutEntry,
              (std::vector<std::string>{"British212AlnicoBlue", "Kdz6240iii_412st", "VelPellumZUV_JensenSpecial",
                                        "VelQuenby100_412SLST_v30", "Kasino_CTS_137_7014",
                                        "Peavey6240_4x12_Sheffield_1200", "User", "TwoRock2x12Vertical"}));
}

// A text must equal a long or short name character for character; case, outer spaces and doubled
// spaces all matter. "User" answers itself, and whatever matches nothing, the empty text included,
// gives "None". Where two entries share a short name, the earlier one wins.
TEST(CabinetList, SicIdForDisplayName) {
    const struct {
        const char* text;
        const char* sicId;
    } kCases[] = {
        {"4x10 Dorrick", "VelDorrick_Jensen_Special"}, // entry 30's short name, also entry 55's
        {"4x10 Dorrick Pro Neo", "VelDorrick410Neo"},
        {"1x8 '57 Wrennet", "Vel57Wrennet"}, // both names of entry 0
        {"1x12 Pellum", "PellumIV_CelestionTypeA"},
        {"4x10 '59 Dorrick Greenback", "VelDorrickGB"},
        {"4x10 Dorrick GB", "VelDorrickGB"},
        {"4v12 Ivorid", "Mbg412HBBSClosed"},
        {"1x15 Rampage Bass", "FlipTop"},
        {"User", "User"},
        {"None", "None"},
        {"", "None"},
        {"Vel57Wrennet", "None"}, // ids are not display names
        {"1x8 '57 wrennet", "None"},
        {"1X8 '57 WRENNET", "None"},
        {"1x8 '57 Wrennet ", "None"},
        {" 1x8 '57 Wrennet", "None"},
        {"1x8  '57 Wrennet", "None"},
        {"user", "None"},
        {"User ", "None"},
    };
    for (const auto& test : kCases) {
        EXPECT_EQ(sicIdForDisplayName(test.text), test.sicId) << '"' << test.text << '"';
    }
    // Every name finds its own entry, but for the one shared short name.
    for (std::size_t i = 0; i < cabinetList.size(); ++i) {
        const CabinetListEntry& entry = cabinetList[i];
        EXPECT_EQ(sicIdForDisplayName(entry.displayNames.name32), entry.cabId) << "entry " << i;
        // Entry 55 has the short name "4x10 Dorrick" in common with entry 30, which comes first,
        // so its short name leads to entry 30's id. Its long name still finds entry 55.
        EXPECT_EQ(sicIdForDisplayName(entry.displayNames.name8), i == 55 ? cabinetList[30].cabId : entry.cabId)
            << "entry " << i;
    }
}

TEST(MicrophoneLists, OrderContentAndMaps) {
    EXPECT_EQ(longNames(micDisplayListItems),
              (std::vector<std::string>{"Cond C414", "Cond M23", "Dyn MD421", "Dyn RE20", "Dyn SM7B", "Dyn SM57",
                                        "Ribbon R121"}));
    EXPECT_EQ(longNames(micPositionDisplayListItems), (std::vector<std::string>{"cap", "capEdge", "cone", "coneEdge"}));
    EXPECT_EQ(longNames(micDistanceDisplayListItems),
              (std::vector<std::string>{"0inch", "05inch", "1inch", "2inch", "3inch", "4inch", "5inch", "6inch"}));
    EXPECT_EQ(longNames(micAxisDisplayListItems), (std::vector<std::string>{"off", "on"}));
    // Indexed by display position, with the unit's own index as the value: position 2, "Dyn
    // MD421", holds 4, and item 4 of the unit's list is "md421".
    EXPECT_EQ(micAcdListMap, (std::vector<std::int32_t>{0, 1, 4, 2, 5, 6, 3}));
    // The two axis lists run in opposite order, so the map swaps them: position 0, "off", selects
    // unit item 1, "off_axis".
    EXPECT_EQ(micAxisAcdListMap, (std::vector<std::int32_t>{1, 0}));
    for (const auto* list :
         {&micDisplayListItems, &micPositionDisplayListItems, &micDistanceDisplayListItems, &micAxisDisplayListItems}) {
        for (const DisplayNames& entry : *list) {
            // The long names compared above are thus the whole content of these lists.
            EXPECT_TRUE(entry.name8.empty()) << entry.name32;
        }
    }

    // Through its map a display position selects the unit's own list item. The units' lists, in
    // their own order:
    const std::vector<std::string> unitMics{"c414", "m23", "re20", "r121", "md421", "sm7b", "sm57"};
    const std::vector<std::string> unitAxes{"on_axis", "off_axis"};
    // The lists and maps are held by reference, which is sound here because they outlive the
    // table; the expected selection is a value of its own.
    const struct {
        const std::vector<DisplayNames>& display;
        const std::vector<std::int32_t>& map;
        const std::vector<std::string>& unitItems;
        std::vector<std::string> selected; // by display position
    } kMaps[] = {
        {micDisplayListItems, micAcdListMap, unitMics, {"c414", "m23", "md421", "re20", "sm7b", "sm57", "r121"}},
        {micAxisDisplayListItems, micAxisAcdListMap, unitAxes, {"off_axis", "on_axis"}},
    };
    for (const auto& test : kMaps) {
        // The map and its display list must be equally long, or a display position would have no
        // unit item, or a map element no position.
        ASSERT_EQ(test.map.size(), test.display.size());
        // Sorts a copy, as the order of the map itself carries the meaning and is needed again
        // below.
        std::vector<std::int32_t> sorted = test.map;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            // Sorted, the map must read 0, 1, 2 and so on, so that no unit item is chosen twice or
            // left out.
            EXPECT_EQ(sorted[i], static_cast<std::int32_t>(i)) << test.display.front().name32 << ": not a permutation";
        }
        std::vector<std::string> selected;
        for (const std::int32_t unitIndex : test.map) {
            // at() throws for an index outside the unit's list; a negative one becomes a huge
            // unsigned value in the cast and throws as well.
            selected.push_back(test.unitItems.at(static_cast<std::size_t>(unitIndex)));
        }
        EXPECT_EQ(selected, test.selected);
    }
}

// Compares addresses, not content: a copy with equal elements would fail. The pointers are held as
// const void* so that lists of different element types fit in one table.
TEST(MicrophoneLists, OtherNamesAreTheSameInstances) {
    const struct {
        const void* alias;
        const void* list;
        const char* name;
    } kNames[] = {
        {&micModelAcdListMap, &micAcdListMap, "micModelAcdListMap"},
        {&micListItems, &micDisplayListItems, "micListItems"},
        {&micModelList, &micDisplayListItems, "micModelList"},
        {&micPositionListItems, &micPositionDisplayListItems, "micPositionListItems"},
        {&micPositionList, &micPositionDisplayListItems, "micPositionList"},
        {&micDistanceListItems, &micDistanceDisplayListItems, "micDistanceListItems"},
        {&micDistanceList, &micDistanceDisplayListItems, "micDistanceList"},
        {&micAxisListItems, &micAxisDisplayListItems, "micAxisListItems"},
        {&micAxisList, &micAxisDisplayListItems, "micAxisList"},
    };
    for (const auto& test : kNames) {
        EXPECT_EQ(test.alias, test.list) << test.name;
    }
    const std::size_t counts[] = {cabinetList.size(),     micModelAcdListMap.size(), micModelList.size(),
                                  micPositionList.size(), micDistanceList.size(),    micAxisAcdListMap.size(),
                                  micAxisList.size()};
    EXPECT_EQ(std::vector<std::size_t>(std::begin(counts), std::end(counts)),
              (std::vector<std::size_t>{62, 7, 7, 4, 8, 2, 2}));
    // Same order of lists as in the counts above, since the two are compared position by position.
    // A list grown by push_back could hold spare room and fail.
    const std::size_t capacities[] = {cabinetList.capacity(),     micModelAcdListMap.capacity(),
                                      micModelList.capacity(),    micPositionList.capacity(),
                                      micDistanceList.capacity(), micAxisAcdListMap.capacity(),
                                      micAxisList.capacity()};
    EXPECT_EQ(std::vector<std::size_t>(std::begin(capacities), std::end(capacities)),
              std::vector<std::size_t>(std::begin(counts), std::end(counts)))
        << "each list's storage is exactly its length";
    // The inner parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((std::is_same_v<CddDisplayNames, DisplayNames>));
}

} // namespace

// Every source file that includes the headers holds instances of its own, all with the same content.
TEST(CabinetList, EachSourceFileHoldsItsOwnEqualInstances) {
    // The function returns a reference, so this is the address of the other file's object and not
    // of a temporary.
    EXPECT_NE(&cabinetListOfOtherFile(), &cabinetList);
    // Guards the indexing in the loop below, which reads both lists up to this length.
    ASSERT_EQ(cabinetListOfOtherFile().size(), cabinetList.size());
    for (std::size_t i = 0; i < cabinetList.size(); ++i) {
        EXPECT_EQ(cabinetListOfOtherFile()[i].cabId, cabinetList[i].cabId) << i;
        EXPECT_EQ(cabinetListOfOtherFile()[i].displayNames, cabinetList[i].displayNames) << i;
    }
    EXPECT_NE(&micDisplayListItemsOfOtherFile(), &micDisplayListItems);
    EXPECT_EQ(micDisplayListItemsOfOtherFile(), micDisplayListItems);
    EXPECT_NE(&sicNamesOfOtherFile(), &sicNames);
    EXPECT_EQ(sicNamesOfOtherFile(), sicNames);
}
