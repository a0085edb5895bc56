// The curve rules one at a time, each on a small curve made to break the fact it steers: after the
// rule the fact holds, the elements the data fixes have not moved, and the values moved stay a
// hundredth from where they were (the rules move run ends and single elements, never the course).
// The whole chain over the real data is held by ImpedanceCurveHashes and ImpedanceCurveData.

#include <algorithm>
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
    return static_cast<std::size_t>(std::count_if(lengths.begin(), lengths.end(), [length](std::size_t l) { return l >= length; }));
}

// No element moved more than a hundredth, none of the fixed ones at all.
void expectMovedAHundredthAtMost(const Work& before, const Work& after) {
    for (std::size_t i = 0; i < kN; ++i) {
        ASSERT_LE(std::abs(after.v[i] - before.v[i]), 1) << "element " << i;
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
    expectMovedAHundredthAtMost(fixedBefore, w);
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
    expectMovedAHundredthAtMost(before, w);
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
    expectMovedAHundredthAtMost(before, w);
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
    expectMovedAHundredthAtMost(before, w);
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
    expectMovedAHundredthAtMost(before, w);
}

TEST(ImpedanceCurveRules, SteerSumsAndLevelCountsMoveRunEndsToTheStatedFigure) {
    struct Case {
        const char* name;
        long long sumChange;
        int levelCountChange;
    };
    const Case cases[] = {{"sum raised", 7, 0}, {"sum lowered", -7, 0}, {"level count up", 0, 3}, {"level count down", 0, -3}};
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
            facts.levelCounts.push_back({range, level, static_cast<std::size_t>(10 + c.levelCountChange), std::nullopt});
            steerLevelCounts(w, facts, ElementLimits{});
            EXPECT_EQ(std::count(w.v.begin(), w.v.begin() + 1000, level), 10 + c.levelCountChange);
        }
        EXPECT_EQ(runLengths(w.v).size(), runLengths(before.v).size()) << "the runs keep their number";
        expectMovedAHundredthAtMost(before, w);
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
    expectMovedAHundredthAtMost(before, w);
}

} // namespace
