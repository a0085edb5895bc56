// Every hand-kept list of cabinet names against the one cabinet table (cabsim/CabinetTable.h):
// the same names, each at the position the table gives it, and each list's stated exceptions.
// A failure names the list and the cabinet.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cabsim/CabSimBVS/CabSimClasses.h"
#include "cabsim/CabinetTable.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"
#include "common/ImpedanceModelFactory.h"
#include "common/SicNames.h"
#include "dsp4-acd/AcdDatabase/ModelDefinition.h"
#include "dsp4-core/CddAcdTranslator/CabinetLists.h"

namespace {

using cabinet::CabinetRow;
using cabinet::kCabinetTable;
using cabinet::kNotListed;

// The names of a list whose positions the column gives, kNotListed rows left out, in the column's
// order; positions no row claims stay empty.
template <typename Column> std::vector<std::string> namesInOrderOf(Column column, std::size_t size) {
    // Each slot starts as an empty string, and the empty string is what marks a position as
    // unclaimed, both for the duplicate check below and for callers that count the gaps.
    std::vector<std::string> names(size);
    for (const CabinetRow& row : kCabinetTable) {
        const int index = column(row);
        if (index != kNotListed) {
            // The cast turns any negative index other than kNotListed into a huge unsigned value,
            // so this one comparison catches both ends of the range.
            EXPECT_LT(static_cast<std::size_t>(index), size) << row.name;
            // EXPECT_LT records a failure but does not stop the function, so this second test is
            // what keeps a bad index from writing outside the vector.
            if (static_cast<std::size_t>(index) < size) {
                // When two rows claim one position, the message names both; the later row then
                // replaces the earlier one, and the walk goes on to report further clashes.
                EXPECT_TRUE(names[index].empty())
                    << "position " << index << " of " << row.name << " and " << names[index];
                names[index] = std::string(row.name);
            }
        }
    }
    return names;
}

// Compares a list entry by entry, so a failure names the position and both names.
void expectSameList(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                    const std::string& list) {
    // A size mismatch is not fatal, so the common prefix is still compared. With actual {A, C} and
    // expected {A, B, C}, the sizes differ and position 1 reports C against B, which shows where
    // the entry went missing.
    EXPECT_EQ(actual.size(), expected.size()) << list;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        EXPECT_EQ(actual[i], expected[i]) << list << ", position " << i;
    }
}

nlohmann::json catalogueFile(const std::string& path) {
    std::ifstream in(std::string(VARNOCK_MODEL_CATALOGUE_DIR) + "/" + path);
    // The path is recorded here because parsing a stream that failed to open throws a parse error
    // that does not name the file; the exception then ends the calling test.
    EXPECT_TRUE(in.good()) << path;
    return nlohmann::json::parse(in);
}

// Returns the items of the first control with this id. Missing "controls", "id" or "items" keys
// make at() throw, while an id that matches nothing is reported as an ordinary failure.
std::vector<std::string> itemsOf(const nlohmann::json& unit, const std::string& controlId) {
    for (const nlohmann::json& control : unit.at("controls")) {
        if (control.at("id") == controlId) {
            return control.at("items").get<std::vector<std::string>>();
        }
    }
    ADD_FAILURE() << unit.at("id").get<std::string>() << " has no control " << controlId;
    // The empty list lets the caller carry on; its expectSameList then also reports a size
    // mismatch under the list's own name.
    return {};
}

// Asks for kCabinetCount positions, so a row marked kNotListed in this column would leave an empty
// string in the result.
std::vector<std::string> constructionOrder() {
    return namesInOrderOf([](const CabinetRow& row) { return row.constructionIndex; }, cabinet::kCabinetCount);
}
std::vector<std::string> descriptorOrder() {
    return namesInOrderOf([](const CabinetRow& row) { return row.descriptorIndex; }, cabinet::kCabinetCount);
}

// Proves each full order by elimination: no index is out of range, none is claimed twice and no
// position stays empty, so every position has exactly one row. Other tests here index vectors
// directly by these columns and rely on that.
TEST(CabinetTable, RowsAreDistinctAndEveryOrderIsAPermutation) {
    std::map<std::string_view, int> names;
    std::map<std::string_view, int> stems;
    for (const CabinetRow& row : kCabinetTable) {
        // Only the number of distinct keys is used afterwards. A repeated name or stem merges into
        // one key and leaves the map smaller than kCabinetCount.
        ++names[row.name];
        ++stems[row.stem];
    }
    EXPECT_EQ(names.size(), cabinet::kCabinetCount);
    EXPECT_EQ(stems.size(), cabinet::kCabinetCount);
    // namesInOrderOf fails on a position claimed twice or out of range; here every one is claimed.
    for (const auto& order :
         {constructionOrder(), descriptorOrder(),
          namesInOrderOf([](const CabinetRow& row) { return row.unitIndex; }, cabinet::kCabinetCount)}) {
        EXPECT_EQ(std::count(order.begin(), order.end(), std::string()), 0);
    }
    const auto curves = namesInOrderOf([](const CabinetRow& row) { return row.curveIndex; }, cabinet::kCurveNameCount);
    // Exactly two gaps, together with the two checks below that say where they are, means every
    // other curve position belongs to a cabinet.
    EXPECT_EQ(std::count(curves.begin(), curves.end(), std::string()), 2); // "None" and "User"
    EXPECT_TRUE(curves[cabinet::kNoneCurvePosition].empty());
    EXPECT_TRUE(curves[cabinet::kUserCurvePosition].empty());
    // Rows marked kNotListed are skipped, so this order covers fewer rows than the table, but its
    // kChoiceCount positions must still have no gaps.
    const auto choices = namesInOrderOf([](const CabinetRow& row) { return row.choiceIndex; }, cabinet::kChoiceCount);
    EXPECT_EQ(std::count(choices.begin(), choices.end(), std::string()), 0);
}

// Here the order of the table's rows is itself the expected order; no index column is involved, so
// moving a row in the table changes what this test expects.
TEST(CabinetTable, SpeakerImpedanceNamesAreTheRowsWithUser) {
    std::vector<std::string> expected;
    for (const CabinetRow& row : kCabinetTable) {
        expected.emplace_back(row.name);
    }
    // Rows before kUserSicPosition keep their row number as position, and rows from there on move
    // up by one. With a position of 3, row 2 stays at 2 and row 3 lands at 4.
    expected.insert(expected.begin() + cabinet::kUserSicPosition, "User");
    expectSameList(std::vector<std::string>(sicNames.begin(), sicNames.end()), expected, "sicNames");
}

TEST(CabinetTable, ImpedanceModelsAndCabSimClassesAreInConstructionOrder) {
    std::vector<std::string> expectedClasses(cabinet::kCabinetCount);
    std::vector<std::string> expectedStems(cabinet::kCabinetCount);
    std::vector<std::string> expectedCabSimClasses(cabinet::kCabinetCount);
    for (const CabinetRow& row : kCabinetTable) {
        // constructionIndex is used directly as a subscript, without the range check of
        // namesInOrderOf, so it must lie within 0 to kCabinetCount - 1 for every row.
        expectedClasses[row.constructionIndex] = std::string(row.stem) + "Impedance";
        expectedStems[row.constructionIndex] = std::string(row.stem);
        // The two suffixes differ only in the case of one letter, but class names are case
        // sensitive, so the table has to say which spelling each class uses.
        expectedCabSimClasses[row.constructionIndex] =
            std::string(row.stem) + (row.cabSimSuffix == cabinet::CabSimSuffix::Cabsim ? "Cabsim" : "CabSim");
    }

    std::vector<std::string> modelCabinets;
    std::vector<std::string> modelClasses;
    for (const impedance::ImpedanceModelInfo& model : impedance::impedanceModels()) {
        modelCabinets.emplace_back(model.cabinetName);
        modelClasses.emplace_back(model.className);
    }
    expectSameList(modelCabinets, constructionOrder(), "impedance models' cabinet names");
    expectSameList(modelClasses, expectedClasses, "impedance models' classes");

    std::vector<std::string> cabinetIds(cabinet::kCabinetIds.begin(), cabinet::kCabinetIds.end());
    expectSameList(cabinetIds, constructionOrder(), "cabinet::kCabinetIds");

    std::vector<std::string> cabSimClasses;
    std::vector<std::string> cabSimStems;
#define VLX_CABSIM_NAMES(Class, stem, levelDb)                                                                         \
    cabSimClasses.emplace_back(#Class);                                                                                \
    cabSimStems.emplace_back(#stem);
    // The list macro applies VLX_CABSIM_NAMES to its entries in order, and the # operator turns
    // the class and stem tokens into text. The names are thus compared as spelled in the source,
    // without creating any object; levelDb is accepted to fit the argument list and is not used.
    VLX_CABSIM_CLASSES(VLX_CABSIM_NAMES)
#undef VLX_CABSIM_NAMES
    expectSameList(cabSimClasses, expectedCabSimClasses, "VLX_CABSIM_CLASSES classes");
    expectSameList(cabSimStems, expectedStems, "VLX_CABSIM_CLASSES impedance stems");
}

TEST(CabinetTable, CurveNamesAndTheirDataFiles) {
    std::vector<std::string> expected =
        namesInOrderOf([](const CabinetRow& row) { return row.curveIndex; }, cabinet::kCurveNameCount);
    // namesInOrderOf leaves these two positions empty because no row claims them, so they must be
    // filled before the comparison.
    expected[cabinet::kNoneCurvePosition] = "None";
    expected[cabinet::kUserCurvePosition] = "User";
    expectSameList(impedance::impedanceCurveNames(), expected, "impedance curve names");

    for (const CabinetRow& row : kCabinetTable) {
        const std::ifstream data(std::string(VARNOCK_IMPEDANCE_CURVE_DATA_DIR) + "/" + std::string(row.name) + ".json");
        // Works in both directions: a row with a curve position must have a file that opens, and a
        // row marked kNotListed must have none. Adding a data file for a cabinet therefore also
        // requires giving its row a curveIndex.
        EXPECT_EQ(data.good(), row.curveIndex != kNotListed) << "curve data file of " << row.name;
    }
    for (const char* flat : {"None", "User"}) {
        const std::ifstream data(std::string(VARNOCK_IMPEDANCE_CURVE_DATA_DIR) + "/" + flat + ".json");
        EXPECT_TRUE(data.good()) << flat;
    }
}

// The speaker-impedance choice offers the cabinet list, then "User" and "None"; of those entries
// only "None" and the one cabinet without a curve of its own read the all-zero curve.
TEST(CabinetTable, OnlyNoneAndTheCabinetWithoutACurveReadTheNoneCurve) {
    // The address is kept, not the data, so the comparisons below ask whether a name resolves to
    // the very same curve object. A separate curve with equal values would not count as reading
    // "None".
    const impedance::ImpedanceCurve* const none = &impedance::getImpedanceCurve("None");
    std::vector<std::string> readingNone;
    for (const CabinetListEntry& entry : cabinetList) {
        if (&impedance::getImpedanceCurve(entry.cabId) == none) {
            readingNone.push_back(entry.cabId);
        }
    }
    EXPECT_EQ(cabinetList.size(), 62u);
    // Comparing whole vectors fixes both the cabinet and the count: a second cabinet that fell
    // back to the "None" curve would fail here, and so would this one gaining its own curve.
    EXPECT_EQ(readingNone, std::vector<std::string>{"Kdz412G12H30"});
    EXPECT_NE(&impedance::getImpedanceCurve("User"), none);
}

// The literal list does not depend on the table, so reordering descriptorIndex alone fails here.
// The same list is then held against the catalogue files and the amp's cabinet controls.
TEST(CabinetTable, DescriptorCabinetChoices) {
    // The descriptors' cabinet order, written out: not sorted (the Morvel custom 15 follows the two
    // Morvel reverb cabinets, the Vel rows come before the rest).
    const std::vector<std::string> expected{
        "Ampeg810E", "DorrickTV115", "PellumIV_CelestionTypeA", "PellumIV_Jensen_C12N",
        "Bogner_412STU_Celestion_G12H", "Bogner_412STU_Celestion_G12_V30", "British212AlnicoBlue",
        "British212Greenback", "Diezel412FV", "Kdz412G12H30", "Kdz6240iii_412st",
        "Kdz6240iii_4x12_Celestion_G12_KDZ", "Vel57Wrennet", "Vel57CustomSablin_eminence", "Vel57SablinBlue",
        "Vel65SablinGB", "Vel65SablinJBLD120f", "Vel65MorvelJBLD120f", "Vel68SablinG12V70",
        "Vel68KelderanG10R30", "VelGrindel412V30", "VelDorrick115Neo", "VelDorrick410Neo", "VelDorrick610Neo",
        "VelDorrick810Neo", "VelDorrickGB", "VelDorrick_Jensen_Special", "VelPellumZUV_JensenSpecial",
        "VelSeprenKelderanCS12", "VelSeprenKelderanJenC10R", "VelSablinRvbBVCream_g12neo", "VelSablinRvb_c12k",
        "VelKelderanGB", "VelKelderanRvb_jensen", "VelAlcorn_p10r", "VelQuenby100_412SLST_v30",
        "VelMorvelRvbBVCream_g12neo", "VelMorvelRvb_Jensen_C12K", "VelMorvelEmi15", "VelHalvard_p10rf",
        "VelHalvard_2x12_v30", "Vel_Grindel_Celestion_G12V_70", "FlipTop", "Fried_BE4x12_Greenback_V30",
        "Fried_BE4x12_V30_Greenback", "GKCX410", "Hiwatt412Fane", "Corvint_112", "Kasino_CTS_137_7014",
        "Mar1960aV30", "Mar1960aV30Alt", "Mar1960tvGB", "Mar212Cent100", "Mar412Cent100", "Mar412G1265",
        "MarG12H30BB", "Marshall_JCM800_1960A", "Mbg412HBBSClosed", "Mbg_MkIICPlus_EVM12L",
        "Mbg_RectifierTrad_CelestionV30", "Msh_Jubilee_Slant_Celestion_G12Vintage", "OrangePPC412",
        "Peavey6240_4x12_Sheffield_1200", "Ochrel210", "RolJazzChorus_JC120", "Sol_4x12_Slant_G12H",
        "TwoRock2x12Vertical", "VoxAC30_Celestion_G12_Alinco_Blue", "VoxAC30_Celestion_Greenback",
    };
    // Fatal, so a miscounted literal stops the test before it is used to judge the other lists.
    ASSERT_EQ(expected.size(), 69u);
    EXPECT_EQ(descriptorOrder(), expected);
    std::vector<std::string> withUserAndNone = expected;
    // The speaker-impedance selectors take these two extra entries at the end, "User" before
    // "None"; the cabinet selectors are compared with the plain list.
    withUserAndNone.insert(withUserAndNone.end(), {"User", "None"});

    // Held by value on purpose: at() returns a reference into the temporary document, which is
    // gone once this statement ends.
    const nlohmann::json dual = catalogueFile("cabinets/dualcabinet.json").at("units").at(0);
    expectSameList(itemsOf(dual, "cabsimid"), expected, "dualcabinet.json cabsimid");
    expectSameList(itemsOf(dual, "cab2simid"), expected, "dualcabinet.json cab2simid");
    const struct {
        const char* file;
        std::size_t unit;
    } kSicSelectors[] = {
        {"cabinets/speakerimpedance.json", 0}, {"cabinets/userir.json", 0}, {"effects/externalcab.json", 0}};
    for (const auto& selector : kSicSelectors) {
        const nlohmann::json unit = catalogueFile(selector.file).at("units").at(selector.unit);
        expectSameList(itemsOf(unit, "sicid"), withUserAndNone, std::string(selector.file) + " sicid");
    }

    for (const acd::ControlDefinition& control : acd::ampCabinetControls()) {
        if (control.controlId == "cabsimid" || control.controlId == "cab2simid") {
            expectSameList(control.listItems, expected, "ampCabinetControls " + control.controlId);
        }
    }
}

TEST(CabinetTable, SingleCabinetUnits) {
    const nlohmann::json units = catalogueFile("cabinets/singlecabinets.json").at("units");
    // Fatal, because the loop looks units up by unitIndex and a wrong count would make the
    // per-unit results misleading.
    ASSERT_EQ(units.size(), cabinet::kCabinetCount);
    for (const CabinetRow& row : kCabinetTable) {
        const nlohmann::json& unit = units.at(row.unitIndex);
        const std::string name(row.name);
        EXPECT_EQ(unit.at("id"), "ACD_" + name) << "unit " << row.unitIndex;
        EXPECT_EQ(unit.at("displayNames").at("name32"), std::string(row.displayNames.name32)) << name;
        EXPECT_EQ(unit.at("displayNames").at("name8"), std::string(row.displayNames.name8)) << name;
        // The argument carries its own quotation marks inside the string: for FlipTop the array
        // holds one nine-character string, the name's seven letters plus a quote at each end.
        EXPECT_EQ(unit.at("algorithm").at("initialCall").at("args"), nlohmann::json::array({"\"" + name + "\""}))
            << name;
    }
}

TEST(CabinetTable, ChoiceListIsTheOfferedRowsWithTheirUnitsNames) {
    // Must be fatal: the loop subscripts cabinetList by choiceIndex without a bounds check.
    ASSERT_EQ(cabinetList.size(), cabinet::kChoiceCount);
    for (const CabinetRow& row : kCabinetTable) {
        if (row.choiceIndex == kNotListed) {
            continue;
        }
        const CabinetListEntry& entry = cabinetList[row.choiceIndex];
        std::string_view name8 = row.displayNames.name8;
        // An exception replaces only the short name, and only in the choice list; the long name
        // must still equal the one in the row, and SingleCabinetUnits still checks the unit
        // against the row's own short name.
        for (const auto& exception : cabinet::kChoiceShortNameExceptions) {
            if (exception.name == row.name) {
                name8 = exception.choiceName8;
            }
        }
        EXPECT_EQ(entry.cabId, row.name) << "choice " << row.choiceIndex;
        EXPECT_EQ(entry.displayNames, (DisplayNames{std::string(row.displayNames.name32), std::string(name8)}))
            << row.name;
    }
}

TEST(CabinetTable, ProcessorProfileHoldsEveryCabinetUnitOnce) {
    std::ifstream profileFile(std::string(BVSTOMP_PROFILE_DATA_DIR) + "/bvStomp.json");
    ASSERT_TRUE(profileFile.good());
    const nlohmann::json profile = nlohmann::json::parse(profileFile);
    std::map<std::string, int> profiled;
    for (const nlohmann::json& module : profile.at("modules")) {
        // Counts rather than collects, so a module listed twice shows up as 2 and fails the
        // comparison with 1 below.
        ++profiled[module.at("velmarId").get<std::string>()];
    }

    std::ifstream categories(std::string(BVSTOMP_PROFILE_DATA_DIR) + "/bvStomp.categories");
    ASSERT_TRUE(categories.good());
    std::map<std::string, int> cabinetCategory;
    for (std::string line; std::getline(categories, line);) {
        std::istringstream fields(line);
        std::string id;
        std::string category;
        // Skips blank lines, lines starting with '#' and lines with fewer than two fields. Fields
        // are split on whitespace and anything after the second is ignored, so "ACD_FlipTop
        // cabinet x" still counts as a cabinet.
        if (line.empty() || line[0] == '#' || !(fields >> id >> category)) {
            continue;
        }
        if (category == "cabinet") {
            ++cabinetCategory[id];
        }
    }

    // The single cabinets less the unprofiled one, and the dual cabinet.
    EXPECT_EQ(cabinetCategory.size(), cabinet::kCabinetCount);
    // The size check above has to come before these lookups, since operator[] inserts a zero entry
    // for an absent id. The expected size works out as 69 - 1 + 1 = 69; looking up the unprofiled
    // cabinet first would raise it to 70.
    EXPECT_EQ(profiled["ACD_CabSimBVS"], 1);
    EXPECT_EQ(cabinetCategory["ACD_CabSimBVS"], 1);
    for (const CabinetRow& row : kCabinetTable) {
        const std::string id = "ACD_" + std::string(row.name);
        // The unprofiled cabinet must be absent from both files, and every other cabinet must
        // appear exactly once in each. An absent id reads as 0, so one comparison covers both
        // cases.
        const int expected = row.name == cabinet::kUnprofiledCabinet ? 0 : 1;
        EXPECT_EQ(profiled[id], expected) << "bvStomp.json " << id;
        EXPECT_EQ(cabinetCategory[id], expected) << "bvStomp.categories " << id;
    }
}

} // namespace
