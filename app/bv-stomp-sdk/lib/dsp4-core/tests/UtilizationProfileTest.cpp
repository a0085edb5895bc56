#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <set>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

Json bvStompProfile() {
    return Json::parse(vlx::UTILIZATION_PROFILE_BVSTOMP);
}

} // namespace

TEST(UtilizationProfile, BvStompHoldsItsBudgetAndOneEntryPerModel) {
    const Json profile = bvStompProfile();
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
        EXPECT_EQ(entry.items().begin().key(), "velmarId") << entry.dump();
        const double cost = entry.at("utilizationPercentage").get<double>();
        EXPECT_TRUE(cost >= 0.0 && cost <= 36.0) << entry.dump();
        EXPECT_TRUE(ids.insert(entry.at("velmarId").get<std::string>()).second) << "twice: " << entry.dump();
    }
    EXPECT_EQ(modules.front().at("velmarId"), "ACD_AC30Brilliant");
    EXPECT_EQ(modules.back().at("velmarId"), "RUVO_Unknown");
}

TEST(UtilizationProfile, TextIsOneLineWithOneBlankAfterEachColon) {
    const std::string& text = vlx::UTILIZATION_PROFILE_BVSTOMP;
    EXPECT_EQ(text.rfind("{\"productId\": \"bvStomp\",\"utilizationBudget\": 76.5,\"modules\": [{\"velmarId\": ", 0),
              0u);
    std::size_t blanks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            ++blanks;
            EXPECT_TRUE(i > 0 && text[i - 1] == ':') << "blank at " << i;
        }
        EXPECT_TRUE(text[i] != '\n' && text[i] != '\t' && text[i] != '\r') << "white space at " << i;
    }
    EXPECT_EQ(blanks, 3u + 2u * 468u);
    // Numbers have at most one fractional digit, and whole numbers no fraction. Only numbers
    // hold a '.' here: model ids are letters, digits and underscores.
    for (auto dot = text.find('.'); dot != std::string::npos; dot = text.find('.', dot + 1)) {
        ASSERT_LT(dot + 2, text.size());
        const bool oneNonZeroDigit = std::isdigit(static_cast<unsigned char>(text[dot + 1])) && text[dot + 1] != '0' &&
                                     !std::isdigit(static_cast<unsigned char>(text[dot + 2]));
        EXPECT_TRUE(oneNonZeroDigit) << text.substr(dot - 8, 16);
    }
}

TEST(UtilizationProfile, CarriesTheMeasuredFigures) {
    const std::pair<const char*, double> kFigures[] = {
        {"ACD_GuitarSynth", 36},
        {"ACD_KelderanReverb65CabIRConvRvb", 32.9},
        {"ACD_POG", 29},
        {"ACD_SablinReverb65NoFxKV", 12.3},
        {"ACD_AC30Brilliant", 13.8},
        {"ACD_AC30BrilliantCabIR", 18},
        {"ACD_PellumIVKV", 10.2},
        {"ACD_BVSpring63Conv", 20.8},
        {"ACD_HarwickDriveConv", 18.6},
        {"ACD_CabSimBVS", 4.2},
        {"ACD_ExternalCab", 4.3},
        {"ACD_UserIRBVS", 4.1},
        {"ACD_British212AlnicoBlue", 2},
        {"ACD_VelSablinRvb_c12k", 4.4},
        {"ACD_Mar1960tvGB", 3.9},
        {"ACD_Boost", 1},
        {"ACD_LinearGain", 1.1},
        {"ACD_RackDelayStereo", 26.4},
        {"ACD_FxLoop3", 0},
        {"ACD_FxLoop3_4", 0},
        {"ACD_FxLoop4", 0},
        {"RUVO_Unknown", 20},
    };
    const Json profile = bvStompProfile();
    for (const auto& [id, cost] : kFigures) {
        bool found = false;
        for (const auto& entry : profile.at("modules")) {
            if (entry.at("velmarId") == id) {
                found = true;
                EXPECT_DOUBLE_EQ(entry.at("utilizationPercentage").get<double>(), cost) << id;
            }
        }
        EXPECT_TRUE(found) << id;
    }
}
