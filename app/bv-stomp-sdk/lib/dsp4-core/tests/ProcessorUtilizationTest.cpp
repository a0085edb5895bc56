/*
 * Checks the budget arithmetic that decides whether another node still fits on the processor, and
 * the JSON readers that feed it. A profile gives a budget and a cost per model id; the data class
 * turns it into a lookup with defaults, and the manager adds a running total on top. Cases build a
 * manager from profile text, drive it by single adds and removes or by a whole preset or graph,
 * then read back the used and remaining amounts. The helpers below supply small profiles with
 * round costs, so expected totals can be worked out by hand.
 */
#include "dsp4-core/DspUnitSystem/ProcessorUtilizationManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dsp4-core/DspUnitSystem/DspArchive.h"
#include "dsp4-core/DspUnitSystem/UtilizationProfiles.h"

namespace {

// Budget 76.5 as on the device, with costs that land on both sides of the rounding limit.
const char* const kEdgeProfile = R"({"utilizationBudget": 76.5, "modules": [
    {"velmarId": "A", "utilizationPercentage": 72}, {"velmarId": "B", "utilizationPercentage": 4.4},
    {"velmarId": "C", "utilizationPercentage": 4.5}, {"velmarId": "D", "utilizationPercentage": 4.49}]})";

// A and B together cost 70 and fit the 76.5 budget; one unlisted node at 20 more makes 90 and does
// not.
const char* const kPresetProfile = R"({"utilizationBudget": 76.5, "modules": [
    {"velmarId": "A", "utilizationPercentage": 30}, {"velmarId": "B", "utilizationPercentage": 40}]})";

// Parses the profile from text, so these cases touch no file; the file constructor takes a path
// instead.
ProcessorUtilizationManager managerOf(const std::string& document) {
    return ProcessorUtilizationManager(DspArchive(document));
}

// Writes content to a named file, replacing what an earlier run left there, and returns its path.
// The folder comes from the environment variable when set, otherwise from the test framework's
// temporary directory. The stream is a temporary, so it is flushed and closed before the path is
// returned and a reader sees the full text.
std::filesystem::path scratchFile(const std::string& name, const std::string& content) {
    const char* dir = std::getenv("VARNOCK_TEST_TMP");
    const std::filesystem::path folder = dir != nullptr ? dir : testing::TempDir();
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    std::ofstream(path) << content;
    return path;
}

} // namespace

// The running total plus the new cost is rounded to a whole number before it is compared with the
// budget, while the stored total stays unrounded. With 72 used, adding 4.49 gives 76.49, which
// rounds to 76 and passes; adding 4.5 gives 76.5, which rounds to 77 and is refused.
TEST(ProcessorUtilizationManager, AdmitsANodeOnlyWhileTheRoundedTotalStaysWithinTheBudget) {
    struct Step {
        const char* velmarId;
        bool admitted;
    };
    struct Case {
        const char* what;
        // nullptr: built from an empty file path (no profile).
        const char* document;
        // Run in order on one manager, so each step starts from what the admitted ones before it
        // have used.
        std::vector<Step> steps;
        float usedAfter;
    };
    // The first case keeps only a pointer into this string, so it has to outlive the table.
    const std::string bvStomp = vlx::UTILIZATION_PROFILE_BVSTOMP;
    const Case kCases[] = {
        {"two synths and a 4.4 cabinet: 76.4 rounds to 76",
         bvStomp.c_str(),
         {{"ACD_GuitarSynth", true}, {"ACD_GuitarSynth", true}, {"ACD_VelSablinRvb_c12k", true}},
         76.4f},
        {"76.5 rounds to 77", kEdgeProfile, {{"A", true}, {"C", false}}, 72.0f},
        {"76.49 rounds to 76", kEdgeProfile, {{"A", true}, {"D", true}}, 76.49f},
        {"a refusal leaves room for a cheaper node", kEdgeProfile, {{"A", true}, {"C", false}, {"B", true}}, 76.4f},
        {"unlisted models cost 20 against the default budget of 100",
         nullptr,
         {{"ACD_Boost", true},
          {"ACD_Boost", true},
          {"ACD_Boost", true},
          {"ACD_Boost", true},
          {"ACD_Boost", true},
          {"ACD_Boost", false}},
         100.0f},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        auto manager = testCase.document != nullptr ? managerOf(testCase.document) : ProcessorUtilizationManager("");
        for (const auto& step : testCase.steps) {
            EXPECT_EQ(manager.tryAdd(step.velmarId), step.admitted) << step.velmarId;
        }
        // A refused node must not be charged: after A and a refused C the total is still 72, not
        // 76.5.
        EXPECT_FLOAT_EQ(manager.getUsed(), testCase.usedAfter);
    }
}

TEST(ProcessorUtilizationManager, ReadsTheBvStompProfile) {
    const auto manager = managerOf(vlx::UTILIZATION_PROFILE_BVSTOMP);
    EXPECT_FLOAT_EQ(manager.getBudget(), 76.5f);
    EXPECT_FLOAT_EQ(manager.getUtilization("ACD_AC30Brilliant"), 13.8f);
    // A listed cost of zero is kept as zero and does not fall back to the charge for unlisted
    // models.
    EXPECT_FLOAT_EQ(manager.getUtilization("ACD_FxLoop3_4"), 0.0f);
    // Unlisted models cost what the listed fallback block costs.
    for (const char* unlisted : {"ACD_WhammyV5Harmony", "ACD_Ac30TbRW", "ACD_SICBVS", "ACD_FxLoop1"}) {
        EXPECT_FLOAT_EQ(manager.getUtilization(unlisted), 20.0f) << unlisted;
    }
    EXPECT_FLOAT_EQ(manager.getUtilization("RUVO_Unknown"), 20.0f);
}

// The budget and the costs default independently: a missing or unusable budget becomes 100, and a
// model without a numeric cost is charged 20, even when the rest of the document is good.
TEST(ProcessorUtilizationData, ReadsWhatTheDocumentHoldsAndDefaultsTheRest) {
    struct Probe {
        const char* velmarId;
        float cost;
    };
    struct Case {
        const char* what;
        const char* document;
        float budget;
        std::vector<Probe> probes;
    };
    const Case kCases[] = {
        {"budget -1 counts as missing", R"({"utilizationBudget": -1, "modules": []})", 100.0f, {}},
        {"no budget", R"({"modules": [{"velmarId": "A", "utilizationPercentage": 3}]})", 100.0f, {{"A", 3.0f}}},
        {"budget of the wrong type", R"({"utilizationBudget": "high", "modules": []})", 100.0f, {}},
        {"no modules", R"({"utilizationBudget": 50})", 50.0f, {{"A", 20.0f}}},
        {"a later entry wins",
         R"({"utilizationBudget": 50, "modules": [{"velmarId": "A", "utilizationPercentage": 3},
                                                  {"velmarId": "A", "utilizationPercentage": 5}]})",
         50.0f,
         {{"A", 5.0f}}},
        {"an entry without a cost is charged as unlisted",
         R"({"utilizationBudget": 50, "modules": [{"velmarId": "A"},
                                                  {"velmarId": "B", "utilizationPercentage": "x"},
                                                  {"velmarId": "C", "utilizationPercentage": 0.5}]})",
         50.0f,
         {{"A", 20.0f}, {"B", 20.0f}, {"C", 0.5f}}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        const ProcessorUtilizationData data{DspArchive(std::string(testCase.document))};
        EXPECT_FLOAT_EQ(data.getUtilizationBudget(), testCase.budget);
        for (const auto& probe : testCase.probes) {
            EXPECT_FLOAT_EQ(data.getUtilization(probe.velmarId), probe.cost) << probe.velmarId;
        }
    }
}

TEST(ProcessorUtilizationData, ReadsAFileForgivingly) {
    // This path goes through a regular file as if it were a folder, so it cannot be opened.
    const auto missing = scratchFile("budget-missing.json", "") / "nothing-here";
    const auto broken = scratchFile("budget-broken.json", R"({"utilizationBudget": 50, "modules": [)");
    // The file is read like a stream: whatever follows the first document is not looked at.
    const auto trailing = scratchFile("budget-trailing.json", R"({"utilizationBudget": 50} trailing words)");

    EXPECT_FLOAT_EQ(ProcessorUtilizationData(missing.string()).getUtilizationBudget(), 100.0f);
    // The budget of 50 stands before the break, yet the result is 100: a document that fails to
    // parse contributes nothing.
    EXPECT_FLOAT_EQ(ProcessorUtilizationData(broken.string()).getUtilizationBudget(), 100.0f);
    EXPECT_FLOAT_EQ(ProcessorUtilizationData(trailing.string()).getUtilizationBudget(), 50.0f);
    EXPECT_FLOAT_EQ(ProcessorUtilizationData(broken.string()).getUtilization("A"), 20.0f);
}

// Flat nodes and numbered groups follow different rules. A flat record without an id is charged
// 20, while a group record with an empty id adds nothing. Groups are looked up by number, so
// group3 without a group2 is left out and that case totals 30, not 70.
TEST(ProcessorUtilizationManager, ChecksAHostPresetAndLeavesTheCursorAtTheRoot) {
    struct Case {
        const char* what;
        const char* preset;
        float total;
        bool fits;
    };
    const Case kCases[] = {
        {"flat nodes: a record without a model id costs 20",
         R"({"audioGraph": {"nodes": [{"VelmarId": "A"}, {"name": "x"}]}})", 50.0f, true},
        {"groups group1 to groupN only, records without a model id skipped",
         R"({"audioGraph": {"guitarNodes": {"group1": [{"VelmarId": "A"}, {"VelmarId": ""}],
                                            "group3": [{"VelmarId": "B"}]}}})",
         30.0f, true},
        {"guitar and microphone groups",
         R"({"audioGraph": {"guitarNodes": {"group1": [{"VelmarId": "A"}]},
                            "micNodes": {"group1": [{"VelmarId": "B"}]}}})",
         70.0f, true},
        {"over budget",
         R"({"audioGraph": {"guitarNodes": {"group1": [{"VelmarId": "A"}, {"VelmarId": "B"}]},
                            "micNodes": {"group1": [{"VelmarId": "unlisted"}]}}})",
         90.0f, false},
        {"a group that is no array is not counted",
         R"({"audioGraph": {"micNodes": {"group1": {"0": {"VelmarId": "A"}}}}})", 0.0f, true},
        {"no audio graph", "{}", 0.0f, true},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.what);
        auto manager = managerOf(kPresetProfile);
        manager.add("A"); // the check replaces the total rather than adding to it
        DspArchive preset{std::string(testCase.preset)};
        EXPECT_EQ(manager.checkPreset(preset), testCase.fits);
        EXPECT_FLOAT_EQ(manager.getUsed(), testCase.total);
        // The remainder stops at zero: a total of 50 leaves 26.5, but 90 leaves 0 rather than
        // -13.5.
        EXPECT_FLOAT_EQ(manager.getRemaining(), testCase.fits ? 76.5f - testCase.total : 0.0f);
        EXPECT_EQ(preset.dump(), preset.toString()) << "cursor left inside the document";
    }
}

// Unlike the preset check, this one takes groups and their nodes as arrays or as objects, so B
// under key "0" counts. Null and empty records are skipped, giving 30 + 40 = 70.
TEST(ProcessorUtilizationManager, ChecksADeviceAudioGraph) {
    auto manager = managerOf(kPresetProfile);
    const auto graph = nlohmann::json::parse(R"({
        "guitarNodes": {"G1": [{"VelmarId": "A"}, null, {}, []], "G2": {"0": {"VelmarId": "B"}}},
        "micNodes": []})");
    EXPECT_TRUE(manager.checkAudioGraph(graph));
    EXPECT_FLOAT_EQ(manager.getUsed(), 70.0f);

    const auto over = nlohmann::json::parse(R"({"guitarNodes": [[{"VelmarId": "B"}, {"VelmarId": "B"}]],
                                                 "micNodes": {}})");
    EXPECT_FALSE(manager.checkAudioGraph(over));
    // 80 is this graph alone; the 70 from the previous check is replaced, and the total is stored
    // even though the graph does not fit.
    EXPECT_FLOAT_EQ(manager.getUsed(), 80.0f);
    EXPECT_FLOAT_EQ(manager.getRemaining(), 0.0f);
}

// Both node sections must be present, and a non-empty record needs a string id. The exception has
// to leave the earlier total of 30 in place, so a caller can catch it and carry on.
TEST(ProcessorUtilizationManager, RejectsAMalformedAudioGraphWithoutTouchingTheTotal) {
    const char* const kMalformed[] = {
        R"({"guitarNodes": {}})",
        R"({"guitarNodes": {"G1": [{"name": "A"}]}, "micNodes": {}})",
        R"({"guitarNodes": {"G1": [{"VelmarId": 7}]}, "micNodes": {}})",
        R"({"guitarNodes": {"G1": [5]}, "micNodes": {}})",
        R"([])",
    };
    for (const char* graph : kMalformed) {
        auto manager = managerOf(kPresetProfile);
        manager.add("A");
        EXPECT_THROW(manager.checkAudioGraph(nlohmann::json::parse(graph)), nlohmann::json::exception) << graph;
        EXPECT_FLOAT_EQ(manager.getUsed(), 30.0f) << graph;
    }
}

// Nothing checks that the model was added before, so the total can go below zero and the remainder
// above the budget: 76.5 + 40 = 116.5. The return values differ: remove gives back the cost it
// took off, add gives the new total, here -40 + 30 = -10.
TEST(ProcessorUtilizationManager, RemoveIsAPlainSubtraction) {
    auto manager = managerOf(kPresetProfile);
    EXPECT_FLOAT_EQ(manager.remove("B"), 40.0f);
    EXPECT_FLOAT_EQ(manager.getUsed(), -40.0f);
    EXPECT_FLOAT_EQ(manager.getRemaining(), 116.5f);
    EXPECT_FLOAT_EQ(manager.add("A"), -10.0f);
    manager.reset();
    EXPECT_FLOAT_EQ(manager.getUsed(), 0.0f);
}

// Managers on one table (the groups of a device host, a total saved before an edit) read the
// same costs and keep their totals apart.
TEST(ProcessorUtilizationManager, ManagersSharingATableKeepTheirOwnTotals) {
    const auto first = managerOf(kEdgeProfile);
    ProcessorUtilizationManager second(first.getTable());
    // Copied while second is still at zero, so the 72 that second takes on later does not count
    // here and C is admitted.
    ProcessorUtilizationManager third = second;
    EXPECT_EQ(second.getTable(), first.getTable());
    EXPECT_EQ(third.getTable(), first.getTable());
    EXPECT_TRUE(second.tryAdd("A"));
    EXPECT_FALSE(second.tryAdd("C"));
    EXPECT_TRUE(third.tryAdd("C"));
    EXPECT_FLOAT_EQ(first.getUsed(), 0.0f);
    EXPECT_FLOAT_EQ(second.getUsed(), 72.0f);
    EXPECT_FLOAT_EQ(third.getUsed(), 4.5f);
    EXPECT_FLOAT_EQ(third.getBudget(), 76.5f);
}
