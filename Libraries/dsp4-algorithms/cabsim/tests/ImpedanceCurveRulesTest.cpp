// The curve rules one at a time, each on a small curve made to break the fact it steers: after the
// rule the fact holds, the elements the data fixes have not moved, and the values moved stay a
// hundredth from where they were (the rules move run ends and single elements, never the course;
// a stated step of two hundredths moves an element two).
// The whole chain over the real data is held by ImpedanceCurveHashes and ImpedanceCurveData.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cabsim/ImpedanceCurves/rules/CurveRules.h"

namespace {

using namespace impedance;
using namespace impedance::curve_rules;

constexpr std::size_t kN = kImpedanceCurveLength;

// Runs of `runLength` equal values rising a hundredth each, from element `from` to `to`; the level
// of `from` before it and of `to` after it.
Work staircase(std::size_t runLength, std::size_t from = 0, std::size_t to = kN - 1) {
    Work w{std::vector<int>(kN), std::vector<bool>(kN, false)};
    for (std::size_t i = 0; i < kN; ++i) {
        w.v[i] = static_cast<int>((std::clamp(i, from, to) - from) / runLength);
    }
    return w;
}

std::size_t longestRun(const std::vector<int>& v, const ElementRange& r) {
    std::size_t longest = 1;
    for (std::size_t i = r.from + 1, run = 1; i <= r.to; ++i) {
        run = v[i] == v[i - 1] ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<std::size_t> runLengths(const std::vector<int>& v) {
    std::vector<std::size_t> lengths{1};
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] == v[i - 1]) {
            ++lengths.back();
        } else {
            lengths.push_back(1);
        }
    }
    return lengths;
}

std::size_t runsOfAtLeast(const std::vector<int>& v, std::size_t length) {
    const std::vector<std::size_t> lengths = runLengths(v);
    return static_cast<std::size_t>(
        std::count_if(lengths.begin(), lengths.end(), [length](std::size_t l) { return l >= length; }));
}

// No element moved more than `hundredths`, none of the fixed ones at all.
void expectMovedAtMost(const Work& before, const Work& after, int hundredths = 1) {
    for (std::size_t i = 0; i < kN; ++i) {
        ASSERT_LE(std::abs(after.v[i] - before.v[i]), hundredths) << "element " << i;
        if (before.fixed[i]) {
            ASSERT_EQ(after.v[i], before.v[i]) << "fixed element " << i;
        }
    }
}

std::size_t movedCount(const Work& before, const Work& after) {
    std::size_t moved = 0;
    for (std::size_t i = 0; i < kN; ++i) {
        moved += after.v[i] != before.v[i] ? 1 : 0;
    }
    return moved;
}

TEST(ImpedanceCurveRules, SettleToShapeMovesFreeValuesIntoCoursesStepsBoundsAndLimits) {
    CurveFacts facts;
    Work w{std::vector<int>(kN, 0), std::vector<bool>(kN, false)};
    // A fall where a rise is stated, a jump where steps are limited, a peak over a bound.
    for (std::size_t i = 100; i <= 110; ++i) {
        w.v[i] = static_cast<int>(110 - i);
    }
    w.v[300] = 50;
    w.fixed[300] = true; // the steps must still reach it
    w.v[500] = 90;
    w.v[600] = 40;
    facts.shape.push_back({{100, 110}, CurveCourse::Rise, 0, true, std::nullopt});
    facts.steps.push_back({{200, 300}, 2, StepDirection::Either});
    facts.bounds.push_back({{400, 550}, std::nullopt, 30});
    ElementLimits limits;
    limits.hi[600] = 25;

    settleToShape(w, facts, limits, facts.steps);

    for (std::size_t i = 101; i <= 110; ++i) {
        EXPECT_GT(w.v[i], w.v[i - 1]) << "strict rise at " << i;
    }
    for (std::size_t i = 200; i < 300; ++i) {
        EXPECT_LE(std::abs(w.v[i + 1] - w.v[i]), 2) << "step at " << i;
    }
    EXPECT_EQ(w.v[300], 50);
    EXPECT_EQ(w.v[500], 30);
    EXPECT_EQ(w.v[600], 25);
}

TEST(ImpedanceCurveRules, ALargestStepIsTakenAtItsPairsAndAHundredthLessElsewhere) {
    const CurveLargestStep largest{{10, 20}, 5, StepDirection::Rise, std::vector<std::size_t>{12, 17}, std::nullopt};
    const std::vector<CurveStepLimit> limits = largestStepLimits(largest);
    std::map<std::size_t, int> maxAt; // first element of each pair → its limit
    for (const CurveStepLimit& l : limits) {
        EXPECT_EQ(l.direction, StepDirection::Rise);
        for (std::size_t e = l.range.from; e < l.range.to; ++e) {
            ASSERT_EQ(maxAt.count(e), 0u) << "pair " << e << " limited twice";
            maxAt[e] = l.maxHundredths;
        }
    }
    ASSERT_EQ(maxAt.size(), 10u);
    for (const auto& [e, max] : maxAt) {
        EXPECT_EQ(max, e == 12 || e == 17 ? 5 : 4) << "pair " << e;
    }
}

TEST(ImpedanceCurveRules, ElementLimitsHoldTheLinesBetweenPinsAndTheDifferencesToOtherCurves) {
    CurveFacts facts;
    facts.pins = {{100, 0}, {200, 100}};
    CurveLines line;
    line.through = {100, 200};
    line.maxDb = 0.05;
    facts.lines.push_back(line);
    ElementLimits limits = elementLimits(facts);
    EXPECT_EQ(limits.lo[150], 45); // the line is at 0.50 dB there
    EXPECT_EQ(limits.hi[150], 55);
    EXPECT_EQ(limits.lo[100], INT_MIN); // the pins themselves hold their values
    EXPECT_EQ(limits.lo[300], INT_MIN);

    const std::vector<int> other(kN, 40);
    facts.differences.push_back({"Other", {140, 160}, -2, 3});
    addDifferenceLimits(limits, facts, {{"Other", &other}});
    EXPECT_EQ(limits.lo[140], 38); // the line's band at 140 is 35..45, the difference's 38..43
    EXPECT_EQ(limits.hi[140], 43);
    EXPECT_EQ(limits.hi[161], 66); // past the difference's range, the line alone
}

TEST(ImpedanceCurveRules, BreakLongRunsAlternatesAtTheChangesOfLevel) {
    CurveFacts facts;
    const ElementRange range{1000, 1999};
    facts.longestRuns.push_back({range, 4, false, std::nullopt});
    const Work before = staircase(10);
    Work w = before;
    w.fixed[1005] = true;
    Work fixedBefore = w;
    breakLongRuns(w, facts, ElementLimits{});
    EXPECT_LE(longestRun(w.v, range), 4u);
    expectMovedAtMost(fixedBefore, w);
    EXPECT_EQ(longestRun(w.v, {0, 999}), 10u) << "outside its range a run keeps its length";

    // Where a strict rise forbids the flicker, nothing moves.
    facts.shape.push_back({range, CurveCourse::Rise, 0, true, std::nullopt});
    Work held = before;
    breakLongRuns(held, facts, ElementLimits{});
    EXPECT_EQ(held.v, before.v);
}

TEST(ImpedanceCurveRules, BreakLongDipsLiftsADipToTheHighestValueBeforeIt) {
    CurveFacts facts;
    facts.shape.push_back({{100, 200}, CurveCourse::Rise, 1, false, std::size_t{2}});
    Work w{std::vector<int>(kN, 5), std::vector<bool>(kN, false)};
    for (std::size_t i = 120; i < 130; ++i) {
        w.v[i] = 4;
    }
    const Work before = w;
    breakLongDips(w, facts, ElementLimits{});
    std::size_t dip = 0;
    for (std::size_t i = 101; i <= 200; ++i) {
        dip = w.v[i] < 5 ? dip + 1 : 0;
        EXPECT_LE(dip, 2u) << "element " << i;
    }
    expectMovedAtMost(before, w);
    EXPECT_GT(movedCount(before, w), 0u);
}

TEST(ImpedanceCurveRules, ShiftLongRunEndsHandsTheExcessToTheNeighbouringRun) {
    CurveFacts facts;
    const ElementRange range{0, 999};
    facts.longestRuns.push_back({range, 4, false, std::nullopt});
    facts.shape.push_back({range, CurveCourse::Rise, 0, false, std::nullopt}); // no room to alternate
    Work w = staircase(3, 0, 999);
    for (std::size_t i = 300; i < 303; ++i) {
        w.v[i] = w.v[299]; // one run of six among runs of three
    }
    for (std::size_t i = 303; i < kN; ++i) {
        --w.v[i];
    }
    ASSERT_EQ(longestRun(w.v, range), 6u);
    const Work before = w;
    shiftLongRunEnds(w, facts, ElementLimits{});
    EXPECT_LE(longestRun(w.v, {0, 998}), 4u);
    for (std::size_t i = 1; i < 1000; ++i) {
        ASSERT_GE(w.v[i], w.v[i - 1]) << "the course holds at " << i;
    }
    expectMovedAtMost(before, w);
}

TEST(ImpedanceCurveRules, ShortenLongRunsMeetsAStatedCountOfLongRuns) {
    CurveFacts facts;
    Work w = staircase(5);
    const std::size_t had = runsOfAtLeast(w.v, 5);
    facts.runsOfAtLeast.push_back({5, had - 6});
    const Work before = w;
    shortenLongRuns(w, facts, ElementLimits{});
    EXPECT_EQ(runsOfAtLeast(w.v, 5), had - 6);
    EXPECT_EQ(runLengths(w.v).size(), runLengths(before.v).size()) << "the runs keep their number";
    expectMovedAtMost(before, w);
}

TEST(ImpedanceCurveRules, ReduceSingleRunsWidensAlternationsToTwo) {
    CurveFacts facts;
    Work w{std::vector<int>(kN, 0), std::vector<bool>(kN, false)};
    for (std::size_t i = 100; i <= 280; i += 20) {
        w.v[i] = 1; // ten single elements off the level around them
    }
    facts.singleRuns = 4;
    const Work before = w;
    reduceSingleRuns(w, facts, ElementLimits{});
    const std::vector<std::size_t> lengths = runLengths(w.v);
    EXPECT_EQ(std::count(lengths.begin(), lengths.end(), 1u), 4);
    EXPECT_EQ(lengths.size(), runLengths(before.v).size()) << "the runs keep their number";
    expectMovedAtMost(before, w);
}

TEST(ImpedanceCurveRules, SteerSumsAndLevelCountsMoveRunEndsToTheStatedFigure) {
    struct Case {
        const char* name;
        long long sumChange;
        int levelCountChange;
    };
    const Case cases[] = {
        {"sum raised", 7, 0}, {"sum lowered", -7, 0}, {"level count up", 0, 3}, {"level count down", 0, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveFacts facts;
        Work w = staircase(10, 0, 999);
        const Work before = w;
        long long sum = 0;
        for (int value : w.v) {
            sum += value;
        }
        const ElementRange range{0, 999};
        const int level = 50;
        if (c.sumChange != 0) {
            facts.sumHundredths = sum + c.sumChange;
            steerSums(w, facts, ElementLimits{});
            long long after = 0;
            for (int value : w.v) {
                after += value;
            }
            EXPECT_EQ(after, sum + c.sumChange);
        } else {
            facts.levelCounts.push_back(
                {range, level, static_cast<std::size_t>(10 + c.levelCountChange), std::nullopt});
            steerLevelCounts(w, facts, ElementLimits{});
            EXPECT_EQ(std::count(w.v.begin(), w.v.begin() + 1000, level), 10 + c.levelCountChange);
        }
        EXPECT_EQ(runLengths(w.v).size(), runLengths(before.v).size()) << "the runs keep their number";
        expectMovedAtMost(before, w);
    }
}

TEST(ImpedanceCurveRules, SpaceReachesDelaysALevelReachedTooSoon) {
    CurveFacts facts;
    const ElementRange range{0, 999};
    facts.reachGaps.push_back({range, 8, 12, false});
    Work w = staircase(10, 0, 999);
    for (std::size_t i = 500; i < 510; ++i) {
        w.v[i] = 51; // level 51 reached at 500, only after level 50's five elements (from 495)
    }
    for (std::size_t i = 495; i < 500; ++i) {
        w.v[i] = 50;
    }
    const Work before = w;
    spaceReaches(w, facts, ElementLimits{});
    const std::vector<CurveRiseLevel> levels = curveRiseLevels(w.v, range);
    for (std::size_t k = 1; k < levels.size(); ++k) {
        const std::size_t gap = levels[k].first - levels[k - 1].first;
        EXPECT_GE(gap, 8u) << "level " << levels[k].hundredths;
        EXPECT_LE(gap, 12u) << "level " << levels[k].hundredths;
    }
    expectMovedAtMost(before, w);
}

std::size_t stepsOf(const std::vector<int>& v, const ElementRange& r, int step) {
    std::size_t count = 0;
    for (std::size_t i = r.from; i < r.to; ++i) {
        count += v[i + 1] - v[i] == step ? 1 : 0;
    }
    return count;
}

CurveStepCounts stepCount(const ElementRange& r, int step, std::size_t count) {
    CurveStepCounts c;
    c.range = r;
    c.stepHundredths = step;
    c.count = count;
    return c;
}

TEST(ImpedanceCurveRules, StatedStepCountsAreMetWithAlternations) {
    struct Case {
        const char* name;
        int step; // hundredths; the twin of the opposite sign is stated with it
        std::size_t rises;
        std::size_t falls;
    };
    // The staircase rises a hundredth 99 times over the range and never falls.
    const Case cases[] = {{"steps of a hundredth", 1, 119, 20}, {"steps of two hundredths", 2, 5, 5}};
    const ElementRange range{0, 999};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurveFacts facts;
        facts.stepCounts = {stepCount(range, c.step, c.rises), stepCount(range, -c.step, c.falls)};
        Work w = staircase(10, 0, 999);
        const Work before = w;
        if (c.step == 1) {
            addAlternations(w, facts, ElementLimits{});
        } else {
            addStepsOfTwoHundredths(w, facts, ElementLimits{}, {});
        }
        EXPECT_EQ(stepsOf(w.v, range, c.step), c.rises);
        EXPECT_EQ(stepsOf(w.v, range, -c.step), c.falls);
        expectMovedAtMost(before, w, c.step); // a step of two strays two hundredths off its run
    }
}

TEST(ImpedanceCurveRules, AStatedRunCountIsMetWithAlternations) {
    CurveFacts facts;
    Work w = staircase(10);
    const std::size_t had = runLengths(w.v).size();
    facts.runCount = had + 40;
    const Work before = w;
    addAlternations(w, facts, ElementLimits{});
    EXPECT_EQ(runLengths(w.v).size(), had + 40);
    expectMovedAtMost(before, w);
}

TEST(ImpedanceCurveRules, StatedReversalsAreMetWithFlicker) {
    CurveFacts facts;
    const ElementRange range{0, 999};
    facts.reversals.push_back({range, 10, false});
    Work w = staircase(10, 0, 999);
    ASSERT_EQ(curveReversals(w.v, range), 0u);
    const Work before = w;
    addStatedFlicker(w, facts, ElementLimits{});
    EXPECT_EQ(curveReversals(w.v, range), 10u);
    expectMovedAtMost(before, w);
}

// The runs of one to maxLength elements that stand a hundredth off the equal runs on both sides,
// by length, and how many of them lie above their neighbours.
struct OffRuns {
    std::vector<std::size_t> byLength;
    std::size_t above = 0;
};
OffRuns offRuns(const std::vector<int>& v, const ElementRange& r, std::size_t maxLength) {
    struct Run {
        std::size_t length;
        int level;
    };
    std::vector<Run> runs;
    for (std::size_t i = r.from; i <= r.to; ++i) {
        if (i == r.from || v[i] != v[i - 1]) {
            runs.push_back({1, v[i]});
        } else {
            ++runs.back().length;
        }
    }
    OffRuns off{std::vector<std::size_t>(maxLength, 0), 0};
    for (std::size_t k = 1; k + 1 < runs.size(); ++k) {
        if (runs[k - 1].level == runs[k + 1].level && std::abs(runs[k].level - runs[k - 1].level) == 1 &&
            runs[k].length <= maxLength) {
            ++off.byLength[runs[k].length - 1];
            off.above += runs[k].level > runs[k - 1].level ? 1 : 0;
        }
    }
    return off;
}

TEST(ImpedanceCurveRules, StatedOffLevelRunsAreAddedByLength) {
    CurveFacts facts;
    const ElementRange range{0, 999};
    CurveOffLevelRuns stated;
    stated.range = range;
    stated.lengths = {6, 3};
    stated.above = 4;
    facts.offLevelRuns.push_back(stated);
    Work w = staircase(10, 0, 999);
    const Work before = w;
    addOffLevelRuns(w, facts, ElementLimits{});
    const OffRuns off = offRuns(w.v, range, 2);
    EXPECT_EQ(off.byLength, stated.lengths);
    EXPECT_EQ(off.above, 4u);
    expectMovedAtMost(before, w);
}

TEST(ImpedanceCurveRules, SingleFallBacksWidenToTheStatedLengths) {
    for (const std::size_t length : {std::size_t{2}, std::size_t{3}}) {
        SCOPED_TRACE(length);
        CurveFacts facts;
        const ElementRange range{0, 999};
        Work w{std::vector<int>(kN, 5), std::vector<bool>(kN, false)};
        for (std::size_t i = 100; i <= 300; i += 20) {
            w.v[i] = 4; // eleven fall-backs of one element
        }
        facts.fallBackLengths.push_back({range, 1, 7, std::nullopt, false});
        facts.fallBackLengths.push_back({range, length, 4, std::nullopt, false});
        const Work before = w;
        if (length == 2) {
            lengthenFallBacks(w, facts, ElementLimits{});
        } else {
            widenLongFallBacks(w, facts, ElementLimits{});
        }
        EXPECT_EQ(fallBacksOfLength(w.v, range.from, range.to, length), 4u);
        EXPECT_EQ(fallBacksOfLength(w.v, range.from, range.to, 1), 7u);
        expectMovedAtMost(before, w);
    }
}

// The response rules on a model's response, rounded (halves away from zero) or cut down to
// hundredths: how many elements lie on the rounded response, below and above it, and on the cut-down one.
struct ResponseSides {
    std::size_t equal = 0;
    std::size_t below = 0;
    std::size_t above = 0;
    std::size_t onCutDown = 0;
};
constexpr const char* kModel = "Ampeg810E";

std::vector<int> modelResponse(bool cutDown) {
    const std::vector<double> db = impedanceModelCurveResponseDb(kModel);
    std::vector<int> v(kN);
    for (std::size_t i = 0; i < kN; ++i) {
        v[i] = static_cast<int>(cutDown ? std::floor(db[i] * 100.0 + 1e-9) : std::lround(db[i] * 100.0));
    }
    return v;
}

ResponseSides sidesOf(const std::vector<int>& v) {
    const std::vector<int> rounded = modelResponse(false);
    const std::vector<int> cut = modelResponse(true);
    ResponseSides s;
    for (std::size_t i = 0; i < kN; ++i) {
        s.equal += v[i] == rounded[i] ? 1 : 0;
        s.below += v[i] < rounded[i] ? 1 : 0;
        s.above += v[i] > rounded[i] ? 1 : 0;
        s.onCutDown += v[i] == cut[i] ? 1 : 0;
    }
    return s;
}

CurveRoundedResponse statedResponse(std::size_t equal) {
    CurveRoundedResponse r;
    r.modelName = kModel;
    r.equal = equal;
    r.equalUpTo = equal;
    return r;
}

TEST(ImpedanceCurveRules, RunEndsMoveOffAndOntoAStatedRoundedResponse) {
    ASSERT_FALSE(impedanceModelCurveResponseDb(kModel).empty());
    struct Case {
        const char* name;
        bool fromCutDown; // else from the rounded response
        EndShift shift;
        int change; // of the elements on the rounded response
    };
    const Case cases[] = {{"off", false, EndShift::Off, -30}, {"onto", true, EndShift::Onto, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Work w{modelResponse(c.fromCutDown), std::vector<bool>(kN, false)};
        const Work before = w;
        const std::size_t had = sidesOf(w.v).equal;
        CurveFacts facts;
        facts.roundedResponse.push_back(statedResponse(static_cast<std::size_t>(static_cast<long>(had) + c.change)));
        EXPECT_TRUE(shiftRunEndsForTheResponse(w, facts, ElementLimits{}, c.shift));
        EXPECT_EQ(sidesOf(w.v).equal, facts.roundedResponse[0].equal);
        EXPECT_EQ(runLengths(w.v).size(), runLengths(before.v).size()) << "the runs keep their number";
        expectMovedAtMost(before, w);
    }
}

TEST(ImpedanceCurveRules, ResponseSidesMoveInPairsThatKeepTheAgreement) {
    // The rounded response with forty run ends moved off it, to either side.
    Work w{modelResponse(false), std::vector<bool>(kN, false)};
    CurveFacts facts;
    facts.roundedResponse.push_back(statedResponse(kN - 40));
    ASSERT_TRUE(shiftRunEndsForTheResponse(w, facts, ElementLimits{}, EndShift::Off));
    const Work before = w;
    const ResponseSides had = sidesOf(w.v);
    ASSERT_EQ(had.equal, kN - 40);
    ASSERT_GE(had.below, 5u);
    ASSERT_GE(had.above, 5u);
    for (const int change : {5, -5}) { // more above, then fewer
        SCOPED_TRACE(change);
        w = before;
        facts.roundedResponse[0].above = static_cast<std::size_t>(static_cast<long>(had.above) + change);
        facts.roundedResponse[0].below = static_cast<std::size_t>(static_cast<long>(had.below) - change);
        steerResponseSides(w, facts, ElementLimits{});
        const ResponseSides now = sidesOf(w.v);
        EXPECT_EQ(now.equal, had.equal);
        EXPECT_EQ(now.above, facts.roundedResponse[0].above);
        EXPECT_EQ(now.below, facts.roundedResponse[0].below);
        expectMovedAtMost(before, w);
    }
}

TEST(ImpedanceCurveRules, CutDownCountsMoveRunEndsKeepingTheRoundedAgreement) {
    for (const int change : {24, -25}) { // both a count reached in pairs and one reached with a single move
        SCOPED_TRACE(change);
        // Forty run ends off the rounded response, whose agreement is stated too.
        Work w{modelResponse(false), std::vector<bool>(kN, false)};
        CurveFacts facts;
        facts.roundedResponse.push_back(statedResponse(kN - 40));
        ASSERT_TRUE(shiftRunEndsForTheResponse(w, facts, ElementLimits{}, EndShift::Off));
        const Work before = w;
        const ResponseSides had = sidesOf(w.v);
        facts.cutDownResponse.push_back(
            statedResponse(static_cast<std::size_t>(static_cast<long>(had.onCutDown) + change)));
        steerCutDownCounts(w, facts, ElementLimits{});
        EXPECT_EQ(sidesOf(w.v).onCutDown, facts.cutDownResponse[0].equal);
        EXPECT_EQ(sidesOf(w.v).equal, kN - 40);
        expectMovedAtMost(before, w);
    }
}

// Elements two hundredths off a stated rounded response, all inside a range: the elements one
// hundredth off move one further, those on the response two while its stated agreement allows,
// and none outside the range or further off.
TEST(ImpedanceCurveRules, ElementsMoveTwoHundredthsOffInsideTheStatedRange) {
    Work w{modelResponse(false), std::vector<bool>(kN, false)};
    CurveFacts facts;
    facts.roundedResponse.push_back(statedResponse(kN - 40));
    ASSERT_TRUE(shiftRunEndsForTheResponse(w, facts, ElementLimits{}, EndShift::Off));
    const Work before = w;
    const std::vector<int> rounded = modelResponse(false);
    const ElementRange range{1, 4000};
    std::size_t offInside = 0;
    for (std::size_t i = range.from; i <= range.to; ++i) {
        offInside += std::abs(w.v[i] - rounded[i]) == 1 ? 1 : 0;
    }
    ASSERT_GE(offInside, 10u);
    // Every element one off inside the range and ten of those on the response, which the stated
    // agreement allows.
    facts.roundedResponse[0].equal = kN - 50;
    facts.roundedResponse[0].equalUpTo = kN - 40;
    facts.roundedResponse[0].twoOff = offInside + 10;
    facts.roundedResponse[0].twoOffRange = range;
    steerTwoOff(w, facts, ElementLimits{}, {});
    std::size_t twoOff = 0;
    for (std::size_t i = 0; i < kN; ++i) {
        const int off = std::abs(w.v[i] - rounded[i]);
        ASSERT_LE(off, 2) << "element " << i;
        ASSERT_TRUE(off < 2 || (i >= range.from && i <= range.to)) << "element " << i;
        twoOff += off == 2 ? 1 : 0;
    }
    EXPECT_EQ(twoOff, offInside + 10);
    EXPECT_EQ(sidesOf(w.v).equal, kN - 50);
    expectMovedAtMost(before, w, 2);
}

} // namespace
