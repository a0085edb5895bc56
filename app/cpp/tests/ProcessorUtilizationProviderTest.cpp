/*
 * Checks how the processing costs of models are added up and whether one more, or a swap, still
 * fits the budget. Most tests feed the provider a small JSON profile, change the nodes and read
 * the total back; one uses the provider's default profile. Messages are counted through a crash
 * report scope shared by the whole process, so the expected counts grow within a test. The last
 * test is separate and pairs the application's signal path templates with the SDK's by number.
 */
#include "Core/ProcessorUtilizationProvider.h"
#include "Core/SignalPathTemplate.h"
#include "Logging/CrashReportScope.h"
#include "LogTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A budget of 76.5 and a few models whose costs sit on the rounding edges.
const std::string kProfile = R"({
    "productId": "bvStomp",
    "utilizationBudget": 76.5,
    "modules": [
        {"velmarId": "Small", "utilizationPercentage": 6.4},
        {"velmarId": "Seven", "utilizationPercentage": 7},
        {"velmarId": "Seventy", "utilizationPercentage": 70},
        {"velmarId": "Tenth", "utilizationPercentage": 0.1},
        {"velmarId": "Fifth", "utilizationPercentage": 0.2},
        {"velmarId": "Seven", "utilizationPercentage": 1}
    ]
})";

// Counts whole-message matches among everything the shared scope holds, including what earlier
// code recorded, so a text counted exactly should not be logged by other tests.
std::size_t breadcrumbsWithMessage(const std::string& message) {
    std::size_t count = 0;
    for (const CrashReportBreadcrumb& breadcrumb : CrashReportScope::instance().breadcrumbs()) {
        count += breadcrumb.message == message ? 1 : 0;
    }
    return count;
}


} // namespace

TEST(ProcessorUtilization, TotalsFitWhenTheyRoundToAWholePercentWithinTheBudget) {
    ProcessorUtilizationProvider provider(kProfile, nullptr);
    provider.setNodes({QStringLiteral("Seventy")});
    ASSERT_EQ(provider.currentUtilization(), 70.0);
    EXPECT_TRUE(provider.insertable(QStringLiteral("Small"))); // 76.4 rounds to 76
    // The rounded total is held against the unrounded budget: 77 exceeds 76.5, while 76 does not.
    EXPECT_FALSE(provider.insertable(QStringLiteral("Seven"))); // 77
    EXPECT_TRUE(provider.swappable(QStringLiteral("Seventy"), QStringLiteral("Seventy")));
    // The first model leaves and the second arrives. Small is not among the nodes here, yet its
    // cost is still subtracted.
    EXPECT_TRUE(provider.swappable(QStringLiteral("Small"), QStringLiteral("Seven"))); // 70 + 7 - 6.4 = 70.6
    provider.addNode(QStringLiteral("Small"));
    EXPECT_FALSE(provider.swappable(QStringLiteral("Tenth"), QStringLiteral("Seven"))); // 76.4 + 7 - 0.1
    EXPECT_EQ(provider.maximumUtilization(), 76.5);
    EXPECT_EQ(provider.utilizationOf(QStringLiteral("Seven")), 7.0) << "the first entry of an id wins";
}

TEST(ProcessorUtilization, TotalIsKeptToTwoDecimalsAndNeverClamped) {
    ProcessorUtilizationProvider provider(kProfile, nullptr);
    provider.addNode(QStringLiteral("Tenth"));
    provider.addNode(QStringLiteral("Fifth"));
    // Exact comparison works only because of the rounding: 0.1 + 0.2 in doubles is slightly more
    // than 0.3.
    EXPECT_EQ(provider.currentUtilization(), 0.3);
    provider.addNode(QStringLiteral("Small"));
    provider.removeNode(QStringLiteral("Small"));
    EXPECT_EQ(provider.currentUtilization(), 0.3);
    // 0.3 - 0.2 + 7 = 7.1.
    provider.replaceNode(QStringLiteral("Fifth"), QStringLiteral("Seven"));
    EXPECT_EQ(provider.currentUtilization(), 7.1);
    // Seventy was never added, but removal subtracts its cost all the same: 7.1 - 70 = -62.9.
    provider.removeNode(QStringLiteral("Seventy"));
    EXPECT_EQ(provider.currentUtilization(), -62.9);
    // Setting the nodes starts the sum afresh, 7 + 6.4, so the negative total leaves no trace.
    provider.setNodes({QStringLiteral("Seven"), QStringLiteral("Small")});
    EXPECT_EQ(provider.currentUtilization(), 13.4);
    // Every change of the total is logged with both figures.
    EXPECT_TRUE(logFileText().contains(QStringLiteral("[Backend] [info] Processor Utilization: 13.4/76.5\r\n")));
}

TEST(ProcessorUtilization, UnlistedModelsCostTwentyAndAreLoggedEachTime) {
    ProcessorUtilizationProviderImpl provider(kProfile);
    const std::string message = "There is no capacity entry for Nowhere, the default value will be used";
    EXPECT_EQ(provider.utilizationOf(QStringLiteral("Nowhere")), 20.0);
    provider.addNode(QStringLiteral("Nowhere"));
    EXPECT_EQ(provider.currentUtilization(), 20.0);
    // One message comes from the direct query and one from adding the node.
    EXPECT_EQ(breadcrumbsWithMessage(message), 2u);
    // The two loops the device switches itself cost nothing though the profile lacks them.
    EXPECT_EQ(provider.utilizationOf(QStringLiteral("ACD_FxLoop1")), 0.0);
    EXPECT_EQ(provider.utilizationOf(QStringLiteral("ACD_FxLoop2")), 0.0);
    // An unchanged count shows that the loops are not treated as unlisted models.
    EXPECT_EQ(breadcrumbsWithMessage(message), 2u);
}

TEST(ProcessorUtilization, ProfileDocumentIsReadLeniently) {
    const std::string warning = "Unable to read the utilization budget value, falling back to default";
    const std::string invalid = "The processor utilization config contains an invalid entry";

    const ProcessorUtilizationProviderImpl noBudget(
        R"({"modules": [{"velmarId": "A", "utilizationPercentage": 5}, {"velmarId": "", "utilizationPercentage": 1},
                        {"velmarId": "B", "utilizationPercentage": -1}, {"velmarId": "C"},
                        {"velmarId": "ACD_FxLoop1", "utilizationPercentage": 3}]})");
    EXPECT_EQ(noBudget.maximumUtilization(), 76.0);
    EXPECT_EQ(breadcrumbsWithMessage(warning), 1u);
    // The two rejected entries are the empty id and the negative cost. C, which has no cost at
    // all, is accepted at 0.
    EXPECT_EQ(breadcrumbsWithMessage(invalid), 2u);
    EXPECT_EQ(noBudget.utilizationOf(QStringLiteral("C")), 0.0);
    EXPECT_EQ(noBudget.utilizationOf(QStringLiteral("ACD_FxLoop1")), 3.0) << "a listed loop keeps its cost";

    // Exactly 76 reads like a missing budget.
    const ProcessorUtilizationProviderImpl exactly76(
        R"({"utilizationBudget": 76, "modules": [{"velmarId": "A", "utilizationPercentage": 5}]})");
    EXPECT_EQ(breadcrumbsWithMessage(warning), 2u);

    // Invalid entries are tolerated only beside a usable one: an empty module list, or one whose
    // sole entry has no id, fails just like text that is not JSON.
    for (const char* document : {"", "not json", R"({"utilizationBudget": 80, "modules": []})",
                                 R"({"modules": [{"velmarId": "", "utilizationPercentage": 2}]})"}) {
        try {
            ProcessorUtilizationProviderImpl provider(document);
            // Reached only when the constructor does not throw; the failure is non-fatal, so the
            // remaining documents are still tried.
            ADD_FAILURE() << document << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Can't initialize ProcessorUtilizationProvider: json is missing or malformed");
        }
    }
}

TEST(ProcessorUtilization, DeviceProfileHoldsTheKnownFigures) {
    const ProcessorUtilizationProviderImpl provider;
    EXPECT_EQ(provider.maximumUtilization(), 76.5);
    // RUVO_Unknown gets the default of 20, showing that the fallback applies with this profile
    // too.
    const std::pair<const char*, double> costs[] = {
        {"ACD_AC30Brilliant", 13.8}, {"ACD_CabSimBVS", 4.2}, {"ACD_UserIRBVS", 4.1}, {"ACD_ExternalCab", 4.3},
        {"ACD_GuitarSynth", 36.0},   {"RUVO_Unknown", 20.0}, {"ACD_FxLoop3", 0.0},   {"ACD_FxLoop4", 0.0},
        {"ACD_FxLoop3_4", 0.0},      {"ACD_FxLoop1", 0.0},   {"ACD_FxLoop2", 0.0},
    };
    for (const auto& [velmarId, cost] : costs) {
        EXPECT_EQ(provider.utilizationOf(QString::fromLatin1(velmarId)), cost) << velmarId;
    }
}

TEST(SignalPathTemplateTypes, PairEveryTemplateByNumberAndRejectTheRest) {
    for (int number = 0; number <= 11; ++number) {
        const auto sdkType = static_cast<vlx::TemplateType>(number);
        EXPECT_EQ(static_cast<int>(fromSdkTemplateType(sdkType)), number);
        EXPECT_EQ(toSdkTemplateType(fromSdkTemplateType(sdkType)), sdkType);
    }
    // The loop proves only that numbers agree; this ties one named member to its namesake.
    EXPECT_EQ(toSdkTemplateType(SignalPathTemplate::Type::MicSplit), vlx::TemplateType::micSplit);
    // The two directions fail differently: std::out_of_range derives from std::logic_error, so the
    // std::runtime_error handler below would not catch it.
    EXPECT_THROW(fromSdkTemplateType(static_cast<vlx::TemplateType>(12)), std::out_of_range);
    try {
        toSdkTemplateType(static_cast<SignalPathTemplate::Type>(12));
        ADD_FAILURE() << "template 12 was matched";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Cannot match signal path template to template type");
    }
}
