/*
 * Checks the two utilisation profiles held as JSON text in the library: their layout, their costs
 * and how those costs relate to each other. Most tests parse the text afresh into a map from model
 * id to cost and compare it with the table of measured figures or with lists read at run time from
 * the profile's data directory. The checks overlap on purpose of coverage: changing one cost can
 * move a category's bounds, a bucket count, a variant's difference and the ratio between the two
 * products. Adding or removing a model also changes the entry totals and the lists.
 */
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// The ordered JSON type keeps members as they stand in the text, which the checks on key order
// depend on; the default type would sort them by name.
Json bvStompProfile() {
    return Json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
}

std::map<std::string, double> bvStompCosts() {
    std::map<std::string, double> costs;
    // Held in a named variable because the loop walks a reference into it; looping over a member
    // of the temporary directly would leave that reference dangling.
    const Json profile = bvStompProfile();
    for (const auto& entry : profile.at("modules")) {
        // A repeated id would silently keep its last cost here, so uniqueness is checked on the
        // raw entries in a test of its own. A missing key makes at() throw, which fails the
        // calling test.
        costs[entry.at("velmarId").get<std::string>()] = entry.at("utilizationPercentage").get<double>();
    }
    return costs;
}

// The blank-separated fields of each line of a list kept beside the profile; '#' starts a comment line.
std::vector<std::vector<std::string>> readProfileList(const std::string& name) {
    // The directory comes from a macro that the build has to define as a string literal.
    std::ifstream file(std::string(BVSTOMP_PROFILE_DATA_DIR) + "/" + name);
    // A non-fatal check, as gtest's fatal ones can only be used in functions returning void. When
    // the file cannot be opened the caller gets an empty list after the reported failure.
    EXPECT_TRUE(file.good()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(file, line)) {
        // Only a '#' in the first column makes a comment. A line holding nothing but blanks is not
        // skipped and yields an empty row, which the callers' checks on the row size reject.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string field; fields >> field;) {
            row.push_back(field);
        }
        rows.push_back(row);
    }
    return rows;
}

// The measured costs the profile's maker states, telling rows and each category's extremes.
const std::pair<const char*, double> kMeasuredFigures[] = {
    {"ACD_GuitarSynth", 36},
    {"ACD_KelderanReverb65CabIRConvRvb", 32.9},
    {"ACD_SablinReverb65VibratoCabIRConvRvb", 32},
    {"ACD_POG", 29},
    {"ACD_SablinReverb65NoFx", 11.4},
    {"ACD_SablinReverb65NoFxKV", 12.3},
    {"ACD_SablinReverb65NoFxCabIR", 15.6},
    {"ACD_AC30Brilliant", 13.8},
    {"ACD_AC30BrilliantKV", 14.4},
    {"ACD_AC30BrilliantCabIR", 18},
    {"ACD_PellumIV", 9.3},
    {"ACD_PellumIVKV", 10.2},
    {"ACD_PellumIVCabIR", 13.6},
    {"ACD_AcousticSim", 4.9},
    {"ACD_Grindel15", 4.8},
    {"ACD_Grindel15CabIR", 8.9},
    {"ACD_Grindel15KV", 5.5},
    {"ACD_Grindel15Med", 5.8},
    {"ACD_Grindel15MedCabIR", 9.9},
    {"ACD_Grindel15MedKV", 6.5},
    {"ACD_Grindel15High", 6.4},
    {"ACD_Grindel15HighCabIR", 10.6},
    {"ACD_Grindel15HighKV", 7.2},
    {"ACD_BVRichPlateConv", 18},
    {"ACD_BVSpring63Conv", 20.8},
    {"ACD_HarwickDriveConv", 18.6},
    {"ACD_CabSimBVS", 4.2},
    {"ACD_ExternalCab", 4.3},
    {"ACD_UserIRBVS", 4.1},
    {"ACD_British212AlnicoBlue", 2},
    {"ACD_VelSablinRvb_c12k", 4.4},
    {"ACD_Mar1960tvGB", 3.9},
    {"ACD_Boost", 1},
    {"ACD_ChromeGate", 1},
    {"ACD_BoilerPlateMono", 1},
    {"ACD_LinearGain", 1.1},
    {"ACD_StudioPreamp", 1.1},
    {"ACD_Palladium", 18.1},
    {"ACD_SmallStone", 11.8},
    {"ACD_RackDelayStereo", 26.4},
    {"ACD_SpectralReverb", 22.3},
    {"ACD_FiveBandParamEQ", 6.2},
    {"ACD_Bramlet", 2.6},
    {"ACD_UA1176", 10.9},
    {"ACD_FxLoop3", 0},
    {"ACD_FxLoop3_4", 0},
    {"ACD_FxLoop4", 0},
    {"RUVO_Unknown", 20},
};

} // namespace

TEST(UtilizationProfile, BvStompHoldsItsBudgetAndOneEntryPerModel) {
    const Json profile = bvStompProfile();
    // Fatal, because the lines below step through exactly three members.
    ASSERT_EQ(profile.size(), 3u);
    auto member = profile.items().begin();
    EXPECT_EQ(member.key(), "productId");
    EXPECT_EQ((++member).key(), "utilizationBudget");
    EXPECT_EQ((++member).key(), "modules");
    EXPECT_EQ(profile.at("productId"), "bvStomp");
    EXPECT_DOUBLE_EQ(profile.at("utilizationBudget").get<double>(), 76.5);

    const auto& modules = profile.at("modules");
    ASSERT_EQ(modules.size(), 468u);
    std::set<std::string> ids;
    for (const auto& entry : modules) {
        ASSERT_EQ(entry.size(), 2u) << entry.dump();
        // The id has to be the first member of each entry, not merely present.
        EXPECT_EQ(entry.items().begin().key(), "velmarId") << entry.dump();
        const double cost = entry.at("utilizationPercentage").get<double>();
        EXPECT_TRUE(cost >= 0.0 && cost <= 36.0) << entry.dump();
        // insert reports false in second when the id is already in the set, which is how a
        // duplicate shows up.
        EXPECT_TRUE(ids.insert(entry.at("velmarId").get<std::string>()).second) << "twice: " << entry.dump();
    }
    // Pins the two ends of the stored order; the order in between is not checked here.
    EXPECT_EQ(modules.front().at("velmarId"), "ACD_AC30Brilliant");
    EXPECT_EQ(modules.back().at("velmarId"), "RUVO_Unknown");
    // The Grindel's RW units carry no rating: only its plain, CabIR and KV units are rated.
    for (const char* id : {"ACD_Grindel15RW", "ACD_Grindel15MedRW", "ACD_Grindel15HighRW"}) {
        EXPECT_EQ(ids.count(id), 0u) << id;
    }
}

TEST(UtilizationProfile, TextIsOneLineWithOneBlankAfterEachColon) {
    const std::string& text = vlx::UTILIZATION_PROFILE_BVSTOMP;
    // rfind with start position 0 can only match at the very beginning, so this is a prefix test
    // that does not search the rest of the text.
    EXPECT_EQ(text.rfind("{\"productId\": \"bvStomp\",\"utilizationBudget\": 76.5,\"modules\": [{\"velmarId\": ", 0),
              0u);
    std::size_t blanks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            ++blanks;
            // Testing i first keeps text[i - 1] in range for a blank at the very start.
            EXPECT_TRUE(i > 0 && text[i - 1] == ':') << "blank at " << i;
        }
        EXPECT_TRUE(text[i] != '\n' && text[i] != '\t' && text[i] != '\r') << "white space at " << i;
    }
    // One blank for each of the 3 top-level members and 2 for each entry: 3 + 936 = 939. Together
    // with the check in the loop this also shows that no colon lacks its blank.
    EXPECT_EQ(blanks, 3u + 2u * 468u);
    // Numbers have at most one fractional digit, and whole numbers no fraction. Only numbers
    // hold a '.' here: model ids are letters, digits and underscores.
    for (auto dot = text.find('.'); dot != std::string::npos; dot = text.find('.', dot + 1)) {
        // Guards the two characters read after the dot.
        ASSERT_LT(dot + 2, text.size());
        // 76.5 passes; 20.0 fails on the zero and 4.25 on its second digit. The casts are needed
        // because isdigit is undefined for negative char values.
        const bool oneNonZeroDigit = std::isdigit(static_cast<unsigned char>(text[dot + 1])) && text[dot + 1] != '0' &&
                                     !std::isdigit(static_cast<unsigned char>(text[dot + 2]));
        // The first dot in the text belongs to the budget, far past the eighth character, so with
        // the opening checked above the subtraction cannot wrap.
        EXPECT_TRUE(oneNonZeroDigit) << text.substr(dot - 8, 16);
    }
}

TEST(UtilizationProfile, CarriesTheMeasuredFigures) {
    const auto costs = bvStompCosts();
    for (const auto& [id, cost] : kMeasuredFigures) {
        const auto entry = costs.find(id);
        // Fatal, since the iterator is dereferenced on the next line.
        ASSERT_NE(entry, costs.end()) << id;
        EXPECT_DOUBLE_EQ(entry->second, cost) << id;
    }
}

// The costs nobody measured are estimated (estimate_costs.py beside the profile) and listed in
// bvStomp.estimated.
TEST(UtilizationProfile, EstimatedCostsAreListedApartFromTheMeasuredOnes) {
    const auto costs = bvStompCosts();
    std::set<std::string> estimated;
    for (const auto& row : readProfileList("bvStomp.estimated")) {
        // One id to a line. Being fatal, it also protects the uses of row[0] below.
        ASSERT_EQ(row.size(), 1u);
        EXPECT_EQ(costs.count(row[0]), 1u) << "not in the profile: " << row[0];
        EXPECT_TRUE(estimated.insert(row[0]).second) << "twice: " << row[0];
    }
    for (const auto& [id, cost] : kMeasuredFigures) {
        // An id may be in the table or in the list, not in both, so when a measured figure is
        // added to the table for a listed model, its line in the list has to go.
        EXPECT_EQ(estimated.count(id), 0u) << "measured, yet listed as estimated: " << id;
    }
    // 364 costs were the flat guess of 20 before the estimates; nine of them, the Grindel15
    // family's, are the maker's own figures since.
    EXPECT_EQ(estimated.size(), 355u);
}

TEST(UtilizationProfile, EachCategoryKeepsItsCountAndItsMeasuredBounds) {
    struct Category {
        const char* name;
        std::size_t entries;
        double lowest;
        double highest;
    };
    // The entry counts add up to 468, the number of models in the profile, so moving a model to
    // another category means changing two rows here.
    const Category kCategories[] = {
        {"amp", 193, 1.1, 32.9},     {"cabinet", 69, 2, 4.4},  {"drive", 41, 1, 18.1},    {"modulation", 36, 1, 11.8},
        {"delay", 35, 1, 26.4},      {"reverb", 33, 1.8, 22.3}, {"filter", 20, 1, 6.2},    {"pitch", 17, 2.6, 36},
        {"dynamics", 12, 1, 10.9},   {"utility", 2, 4.1, 4.3},  {"none", 10, 0, 20},
    };
    const auto costs = bvStompCosts();
    std::map<std::string, std::vector<double>> byCategory;
    std::map<std::string, std::string> categoryOf;
    for (const auto& row : readProfileList("bvStomp.categories")) {
        ASSERT_EQ(row.size(), 2u);
        // Fatal, because the cost is fetched with at() just below and that would throw for an
        // unknown id.
        ASSERT_EQ(costs.count(row[0]), 1u) << row[0];
        categoryOf[row[0]] = row[1];
        byCategory[row[1]].push_back(costs.at(row[0]));
    }
    // The rows are known to name models of the profile, so equal sizes mean that no model is
    // without a category. An id listed twice would not show here but would raise its category's
    // entry count.
    EXPECT_EQ(categoryOf.size(), costs.size());
    // Catches a category name in the list that has no row in the table, such as a misspelt one.
    EXPECT_EQ(byCategory.size(), std::size(kCategories));
    for (const Category& c : kCategories) {
        // An absent category is created empty by the subscript; the fatal size check then stops
        // before the extremes of an empty list are dereferenced.
        const auto& values = byCategory[c.name];
        ASSERT_EQ(values.size(), c.entries) << c.name;
        // Both names are iterators into values, smallest first.
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        EXPECT_DOUBLE_EQ(*highest, c.highest) << c.name;
        EXPECT_DOUBLE_EQ(*lowest, c.lowest) << c.name;
    }

    // The ranks the measured figures state.
    for (const auto& [id, cost] : costs) {
        const std::string& category = categoryOf[id];
        if (id != "ACD_GuitarSynth") {
            EXPECT_LT(cost, 36) << id << ": the guitar synth is the dearest model";
        }
        // Both named models belong to the exception: one costs 36 and the other is the 29 that the
        // rest have to stay below.
        if (category == "pitch" && id != "ACD_GuitarSynth" && id != "ACD_POG") {
            EXPECT_LT(cost, 29) << id << ": the POG is second only to the guitar synth";
        }
        // The excepted model is the one that sets the category's upper bound of 32.9, so the
        // others must be strictly cheaper.
        if (category == "amp" && id != "ACD_KelderanReverb65CabIRConvRvb") {
            EXPECT_LT(cost, 32.9) << id;
        }
        // Picks the ids that end in Conv. The length test comes first because the size is unsigned
        // and size() - 4 would wrap for a shorter id.
        if (category == "reverb" && id != "ACD_HarwickDriveConv" && id.size() > 4 &&
            id.compare(id.size() - 4, 4, "Conv") == 0) {
            // The two ends are measured figures: 18 for ACD_BVRichPlateConv and 20.8 for
            // ACD_BVSpring63Conv.
            EXPECT_TRUE(cost >= 18 && cost <= 20.8) << id << " " << cost << ": a convolution reverb";
        }
        // Of the four categories left out, only none has a lower bound under 1 in the table above;
        // the other three start at 1.1 or more.
        if (category != "amp" && category != "cabinet" && category != "utility" && category != "none") {
            EXPECT_GE(cost, 1) << id << ": the cheapest effects cost 1";
        }
    }
}

// Estimated and measured costs together spread as the maker's figures do: 72 entries cost at most
// 2, 148 above 2 to 5, 104 above 5 to 10, 105 above 10 to 20 and 39 above 20. Costs clustered at
// a typical figure would fill the 10-to-20 bucket and refuse chains the device runs.
TEST(UtilizationProfile, CostsSpreadOverTheStatedBuckets) {
    // Each limit belongs to the bucket below it, so a cost of exactly 2 counts in the first.
    const double kUpperLimits[] = {2, 5, 10, 20};
    // One bucket more than there are limits, for the costs above the last of them.
    std::vector<std::size_t> buckets(std::size(kUpperLimits) + 1);
    for (const auto& [id, cost] : bvStompCosts()) {
        // The number of limits a cost exceeds is its bucket index: 4.9 exceeds only 2 and goes to
        // bucket 1, 20 exceeds three and goes to bucket 3, 36 exceeds all four and goes to bucket
        // 4. The cost is captured by an initialiser because a structured binding cannot be
        // captured by plain name before C++20.
        const auto above = std::count_if(std::begin(kUpperLimits), std::end(kUpperLimits),
                                         [cost = cost](double limit) { return cost > limit + 1e-9; });
        ++buckets[static_cast<std::size_t>(above)];
    }
    // The five counts add up to 468, so a cost that crosses a limit changes two of them.
    EXPECT_EQ(buckets, (std::vector<std::size_t>{72, 148, 104, 105, 39}));
}

// A model with a cabinet impulse response costs 1.2 to 4.8 (typically about 4) more than the
// same amp alone, over 58 pairs; a KV variant 0.6 to 2.3 (typically 0.8) more, over 45 pairs. Both
// ends of each range occur.
TEST(UtilizationProfile, VariantsCostWhatTheMeasuredPairsShow) {
    // least and most are bounds that must be reached exactly, while typical is compared with the
    // median and has a tolerance of its own.
    struct Variant {
        const char* suffix;
        std::size_t pairs;
        double least;
        double most;
        double typical;
        double typicalTolerance;
    };
    const Variant kVariants[] = {{"CabIR", 58, 1.2, 4.8, 4.0, 0.5}, {"KV", 45, 0.6, 2.3, 0.8, 0.05}};
    const auto costs = bvStompCosts();
    for (const Variant& v : kVariants) {
        std::vector<double> differences;
        for (const auto& [id, cost] : costs) {
            // Pairs are found by name alone: ACD_AC30Brilliant at 13.8 pairs with
            // ACD_AC30BrilliantCabIR at 18, a difference of 4.2, and with ACD_AC30BrilliantKV at
            // 14.4, a difference of 0.6. An id without such a partner is passed over.
            const auto variant = costs.find(id + v.suffix);
            if (variant != costs.end()) {
                const double difference = variant->second - cost;
                // The small slack is needed because decimal costs are not exact in binary: 14.4 -
                // 13.8 may come out slightly under 0.6.
                EXPECT_TRUE(difference > v.least - 1e-9 && difference < v.most + 1e-9)
                    << variant->first << " over " << id << ": " << difference;
                differences.push_back(difference);
            }
        }
        // Fatal, so the extremes and the median below are never taken from an empty list.
        ASSERT_EQ(differences.size(), v.pairs) << v.suffix;
        // The stated ends are reached, not only respected.
        const auto [least, most] = std::minmax_element(differences.begin(), differences.end());
        EXPECT_NEAR(*least, v.least, 1e-9) << v.suffix;
        EXPECT_NEAR(*most, v.most, 1e-9) << v.suffix;
        // Reorders the list, so it has to come after the two iterators to the extremes were read.
        // It puts in the middle the value a full sort would have there: index 29 of 58 for CabIR
        // and 22 of 45 for KV.
        std::nth_element(differences.begin(), differences.begin() + differences.size() / 2, differences.end());
        // Allows a median of 3.5 to 4.5 for CabIR and of 0.75 to 0.85 for KV.
        EXPECT_NEAR(differences[differences.size() / 2], v.typical, v.typicalTolerance) << v.suffix;
    }
}

// The second product's profile, in the same layout: budget 100.0 (written so), its 83 models in their
// stored order, the loop blocks free, ACD_AcousticSim at 3 and ACD_MarkIICClassABCabIR the dearest at
// 18.6. 79 of its models are in the bvStomp profile too; each of those whose bvStomp cost is the
// maker's costs more here, except ACD_AcousticSim (4.9 there), and the typical ratio is 1.4.
TEST(UtilizationProfile, Kvr2HoldsItsBudgetAndItsModelsInOrder) {
    const std::string& text = vlx::UTILIZATION_PROFILE_KVR2;
    // The spelling 100.0 can only be checked on the raw text; once parsed, 100 and 100.0 are the
    // same double.
    EXPECT_EQ(text.rfind("{\"productId\": \"kvr2\",\"utilizationBudget\": 100.0,\"modules\": [{\"velmarId\": ", 0), 0u);
    const Json profile = Json::parse(text);
    ASSERT_EQ(profile.size(), 3u);
    EXPECT_EQ(profile.at("productId"), "kvr2");
    EXPECT_DOUBLE_EQ(profile.at("utilizationBudget").get<double>(), 100.0);
    // Position counts: each name is compared with the entry at the same index, so a new model has
    // to be inserted where the profile stores it.
    const std::vector<std::string> stored = {
        "ACD_Ac30Tb",
        "ACD_Lirrow",
        "ACD_AcousticSim",
        "ACD_BE100CabIR",
        "ACD_Grindel15CabIR",
        "ACD_Grindel15HighCabIR",
        "ACD_Grindel15MedCabIR",
        "ACD_Dorrick59",
        "ACD_BigFuzz",
        "ACD_Blackbox",
        "ACD_PellumIVCabIR",
        "ACD_BoilerPlateMono",
        "ACD_BoilerPlatePingPong",
        "ACD_BoilerPlateReverse",
        "ACD_BoilerPlateTapeLite",
        "ACD_Wrennet57",
        "ACD_ChorusSine",
        "ACD_ChorusTriangle",
        "ACD_ChromeGate",
        "ACD_DR103",
        "ACD_Sablin57",
        "ACD_Sablin65",
        "ACD_EcFilter",
        "ACD_EchoplexEP3",
        "ACD_Kdz3",
        "ACD_KdzFlanger",
        "ACD_Umbrin",
        "ACD_VelmarLargeHall",
        "ACD_VelmarLargeModulatedHall",
        "ACD_VelmarSmallModulatedHall",
        "ACD_VelmarSmallRoom",
        "ACD_FlangerSine",
        "ACD_FlangerTriangle",
        "ACD_FxLoop1",
        "ACD_FxLoop1_2",
        "ACD_FxLoop2",
        "ACD_GreenRussianBmp",
        "ACD_Greenbox",
        "ACD_JC120CabIR",
        "ACD_JC120ChorusEffect",
        "ACD_JC120VibratoEffect",
        "ACD_Jcm800",
        "ACD_JubileeCabIR",
        "ACD_JubileeClipCabIR",
        "ACD_JubileeLeadCabIR",
        "ACD_LargeOverdrive",
        "ACD_LargePlate",
        "ACD_LinearGain",
        "ACD_MarkIICClassABCabIR",
        "ACD_MarkIICClassACabIR",
        "ACD_MemoryMan",
        "ACD_ModDelay",
        "ACD_PalomarFiveBandEq1",
        "ACD_PalomarPEQ",
        "ACD_PalomarSevenBandEq",
        "ACD_FablorDrive",
        "ACD_Bramlet",
        "ACD_Or120",
        "ACD_PhaserVelmar",
        "ACD_PhaserP90",
        "ACD_Plexi87",
        "ACD_Kelderan65",
        "ACD_RamsHeadBmp",
        "ACD_Rect2",
        "ACD_RoundFuzz",
        "ACD_Silvertone",
        "ACD_SpaceEcho",
        "ACD_Spring65",
        "ACD_StudioTubePreamp",
        "ACD_Quenby",
        "ACD_Sustain",
        "ACD_TremoloHarmonic",
        "ACD_TremoloSine",
        "ACD_TubeDriver",
        "ACD_Morvel57",
        "ACD_Morvel65",
        "ACD_UberschallCabIR",
        "ACD_UniVibe",
        "ACD_VariFuzz",
        "ACD_Ossiter",
        "ACD_HalvardCabIR",
        "ACD_WhammyV5Classic",
        "ACD_WhammyV5Detune"};
    const auto& modules = profile.at("modules");
    // Fatal, as the loop uses the same index for the 83 names above.
    ASSERT_EQ(modules.size(), 83u);
    std::map<std::string, double> costs;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        ASSERT_EQ(modules[i].size(), 2u);
        EXPECT_EQ(modules[i].at("velmarId"), stored[i]) << i;
        costs[modules[i].at("velmarId").get<std::string>()] = modules[i].at("utilizationPercentage").get<double>();
    }
    for (const char* loop : {"ACD_FxLoop1", "ACD_FxLoop1_2", "ACD_FxLoop2"}) {
        // Exact comparison is fine here, since zero has an exact binary form.
        EXPECT_EQ(costs.at(loop), 0.0) << loop;
    }
    EXPECT_DOUBLE_EQ(costs.at("ACD_AcousticSim"), 3.0);
    EXPECT_DOUBLE_EQ(costs.at("ACD_MarkIICClassABCabIR"), 18.6);
    // The Grindel15 cabinet forms are the maker's figures, not estimates from their bvStomp costs.
    EXPECT_DOUBLE_EQ(costs.at("ACD_Grindel15CabIR"), 10.9);
    EXPECT_DOUBLE_EQ(costs.at("ACD_Grindel15MedCabIR"), 12.5);
    EXPECT_DOUBLE_EQ(costs.at("ACD_Grindel15HighCabIR"), 13.7);
    for (const auto& [id, cost] : costs) {
        if (id != "ACD_MarkIICClassABCabIR") {
            // Strictly less, so a second model at 18.6 would fail too.
            EXPECT_LT(cost, 18.6) << id;
        }
    }

    const auto bvStomp = bvStompCosts();
    // Ids whose cost in the first profile is an estimate; they are left out of the model by model
    // comparison below but still count towards the ratio.
    std::set<std::string> estimated;
    for (const auto& row : readProfileList("bvStomp.estimated")) {
        estimated.insert(row[0]);
    }
    std::size_t shared = 0;
    std::vector<double> ratios;
    for (const auto& [id, cost] : costs) {
        const auto there = bvStomp.find(id);
        if (there == bvStomp.end()) {
            // Passes over the models that exist only in this product, 83 - 79 = 4 of them.
            continue;
        }
        ++shared;
        ratios.push_back(cost / there->second);
        // Compares only against costs that are not estimates: ACD_Grindel15CabIR, for one, costs
        // 10.9 here and 8.9 there. ACD_AcousticSim goes the other way, 3 against 4.9, and is
        // therefore excepted by name.
        if (id != "ACD_AcousticSim" && estimated.count(id) == 0) {
            EXPECT_GT(cost, there->second) << id;
        }
    }
    EXPECT_EQ(shared, 79u);
    // With 79 ratios the middle index is 39, the true median. It is less moved by a few outliers,
    // such as the 3 / 4.9 of ACD_AcousticSim, than a mean would be.
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    // Accepts a median from 1.35 to 1.45.
    EXPECT_NEAR(ratios[ratios.size() / 2], 1.4, 0.05);
}
