#pragma once

// The rules that steer a curve towards its stated facts, each in its own file of this folder. The
// generator (ImpedanceCurveGenerator.cpp) applies them in the order of its table of rules; each
// moves only values the data leaves free and keeps what the rules before it met.

#include "cabsim/ImpedanceCurves/rules/CurveRuleKit.h"

namespace impedance::curve_rules {

// SettleToShape.cpp
// A largest step as step limits: `value` at the pairs that take it, one hundredth less at every
// other pair of the range (every pair, when the pairs are not named).
std::vector<CurveStepLimit> largestStepLimits(const CurveLargestStep& largest);

// The free values moved, pass by pass, into the shape segments, the step limits, the bounds and the
// element limits, until a pass moves nothing (at most kEnforcePasses passes). The first rule: the
// rules after it move single elements of the curve it leaves.
void settleToShape(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                   const std::vector<CurveStepLimit>& stepLimits);

// ElementLimits.cpp
// The limits of the tolerances to the model responses and of the distances to the lines.
ElementLimits elementLimits(const CurveFacts& facts);

// The stated differences to other curves as limits: within the band around the values of a curve
// generated before this one, else around the values that curve's data fixes (pins, runs, chosen
// values) and within its bounds moved by the band.
void addDifferenceLimits(ElementLimits& limits, const CurveFacts& facts,
                         const std::map<std::string, const std::vector<int>*>& generatedBefore);

// BreakLongRuns.cpp
// Breaks every run longer than a `longestRun` maximum: walking the run, the last free element
// before a stretch grows too long takes the level of the run's next (else previous) neighbour, where
// the limits, bounds and shapes let it, as the stored curves alternate between two hundredths at a
// change of level.
void breakLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// BreakLongDips.cpp
// Breaks every dip longer than its segment's `maxDipLength`: walking the dip (the elements in a row
// below the highest value before them in a rise, above the lowest in a fall), the last free element
// before it grows too long that may take the extreme level (within its limits and bounds, in no
// strict, flat or slack-free segment) takes it, and the dip counts anew after it.
void breakLongDips(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// ShiftLongRunEnds.cpp
// Where a run is still too long (a monotone stretch gives no room to alternate), its last elements
// take the level of the run after it, or its first elements the level of the run before it, when
// that level is one hundredth away and the elements may take it: the change of level moves, and the
// course stays as it was. Runs later in the curve absorb the shift in turn.
void shiftLongRunEnds(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// AddStepsOfTwoHundredths.cpp
// Stated counts of steps of two hundredths (a step of 0.02 and its -0.02 twin over the same range)
// that the curve falls short of. While one count lacks more than the other, the last element of a
// run of two or more before a change of level of one hundredth steps one hundredth the other way,
// overshooting the change: a fall L, L, L - 1 becomes L, L + 1, L - 1 (a rise of 0.01 and a fall of
// 0.02), a rise mirrors it. Then, while both lack, single elements inside runs of three or more
// stray two hundredths off their run and back, upwards and downwards by turns. Either is spread
// evenly over the places the range offers, where the element may move as an alternation does and
// every step limit, course and longest run still holds.
void addStepsOfTwoHundredths(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                             const std::vector<CurveStepLimit>& stepLimits);

// AddAlternations.cpp
// Stated counts of steps of a hundredth, and a stated run count, that the curve falls short of are
// met with alternations (a run count only when it lies an even number of runs above).
void addAlternations(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// AddStatedFlicker.cpp
// Where the data states how often the curve flickers at its changes of level and the curve falls
// short, single elements step to a neighbouring run's level and back (spread over the range by
// spreadAlternations, where they may move as in breakLongRuns, every course and longest run holds
// and the number of runs of a stated least length stays), in this order:
// - a fall-back count: the levels chosen to fall back (FallBackLevels) that do not yet take, each,
//   the level below at their second element (above, over a fall); for `most`, levels evenly spread
//   over the range until more than half fall back;
// - a count of steps back of a hundredth over a range (a `stepCounts` entry of step -0.01 with no
//   +0.01 twin over the same range, which addAlternations meets with it): alternations there, at
//   the chosen levels;
// - a count of reversals of the direction of change (exact or a least one): alternations that add
//   two each, narrower ranges first, each outside the reversal ranges met before and the ranges of
//   stated step counts.
void addStatedFlicker(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// AddOffLevelRuns.cpp
// Stated numbers of runs that stand one hundredth off the equal values on both sides, by length,
// and of those above and below their neighbours, that the curve falls short of: first single
// elements step off their run and back (as spreadAlternations places them, upwards or downwards
// while that side still lacks), until the runs counted number as many as stated; then, for each
// length from two up, runs one element shorter widen by one element (the neighbour on their right,
// else on their left, takes their level, where the run beyond it stays), evenly spread over the
// range, until the runs of that length or longer number as many as stated. Every move is one an
// alternation may make: the element free, within its limits and bounds, every course and longest
// run kept and the number of runs of each stated least length too.
void addOffLevelRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// ShortenLongRuns.cpp
// A stated number of runs of a least length below the curve's: runs that long, the shortest first,
// hand the elements they have to spare to the run after them (else the one before), one hundredth
// away, where those elements may move as in breakLongRuns, every course holds and the number of
// such runs falls (the run that takes them stays shorter, or was that long already).
void shortenLongRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// SpaceReaches.cpp
// Stated gaps between the first reaches of the levels of a rise: a level reached too soon after
// the one before is reached later, from the bottom up, and a level reached too long before the next
// (whose reach stays) is reached later too, from the top down: the elements in between that hold it
// or more take the level below, where each is free, may take it and every course still holds.
void spaceReaches(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// ReduceSingleRuns.cpp
// A stated single-run count below the curve's, met at the alternations (a single element that
// stands off the level both its neighbours hold): a neighbour that the alternation leaves single
// takes one more element from the run beyond it, else the alternation widens to two elements, where
// the run that gives the element stays at least two long, the element may move as in breakLongRuns
// and every rise and fall over it keeps its course. Each move removes one single run and keeps the
// number of runs and the sign and size of every step but one pair's, which it moves by one element.
void reduceSingleRuns(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// WidenLongFallBacks.cpp
// A stated count of fall-backs three elements long or longer that the curve falls short of: single
// fall-backs of the range (evenly spread) widen to that length, the elements after the fall taking
// its level one by one where the level it left goes on beyond them and each may move as an
// alternation may; a widening that cannot reach the length is undone. Runs before
// lengthenFallBacks, which then widens singles to two.
void widenLongFallBacks(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// LengthenFallBacks.cpp
// Stated numbers of fall-backs two elements long above the curve's (with its one-element ones
// stated over the same range): single-element fall-backs widen to two, the element after (else
// before) taking the fall's level where the run it leaves goes on beyond it, the element may move
// as in breakLongRuns and every course and longest run holds; spread evenly over those that may.
// With a stated single-run count, a widening that removes a single run is followed by a run of
// two at a change of one hundredth, away from any fall-back, handing one element to the longer run
// beside it, so the single runs keep their number.
void lengthenFallBacks(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// ShiftRunEndsForTheResponse.cpp
// A rounded response stated to agree at another number of elements than the curve does once the
// run count is met: the element at the end of a run (else at the start of the next) takes the
// neighbouring run's level, one hundredth away, when it agrees with the response and the level does
// not (Off), or the other way round (Onto), where its run stays and, when stated, the number of
// single runs (a run of three or more hands it to a run of two or more, or a run of two to a single
// one), it may move as in
// breakLongRuns and every course and longest run holds. The runs keep their number. With
// OffAddingSingles, a run of two may also hand it to a run of two or more, leaving one more single
// run for reduceSingleRuns to remove, which may take one more agreeing element: such moves stop
// where that would pass the stated count. Returns whether anything moved.
bool shiftRunEndsForTheResponse(Work& w, const CurveFacts& facts, const ElementLimits& limits, EndShift shift);

// SteerResponseSides.cpp
// A rounded response stated with how many elements lie below it and above it, where the curve has
// the stated agreement but another split of the rest: run ends move by one element in pairs that
// keep the agreement, both the same way (down where too many lie above, up where too few): first
// one from the side that has too many onto the response, then one from the response to the side
// that has too few. Each element at a change of level of one hundredth takes the other level as in
// shiftRunEndsForTheResponse (its run stays, and the single runs and single flips when stated, it
// may move as in breakLongRuns, every course and longest run holds, no level count or step count
// changes), outside the ranges of stated fall-back lengths and off-level runs. Passes go on while
// pairs move.
void steerResponseSides(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// SteerCutDownCounts.cpp
// A stated count of elements equal to a response cut down to hundredths that the curve misses: run
// ends move by one element as in shiftRunEndsForTheResponse (the element at a change of level of one
// hundredth takes the other level, keeping its run and, when stated, the number of single runs,
// every course, longest run and limit), each towards the count. Where a rounded response is stated
// too, which every such move changes by one, the moves go in pairs that keep its agreement: one that
// moves onto the rounded response, then one that moves off it. Passes go on while they move any.
void steerCutDownCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// SteerSums.cpp
// A stated sum, or a stated mean difference to a model over a range, that the curve misses: run
// ends move by one element towards it, the higher (or lower) of the two elements at a change of
// one hundredth taking its neighbour's level, where its run stays (and, when stated, the number of
// single runs), it may move as in breakLongRuns, every course and longest run holds, and no stated
// rounded response changes its agreement there; passes go on while they move any.
void steerSums(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// SteerLevelCounts.cpp
// A stated number of elements at a level over a range that the curve misses: run ends move by one
// element towards it, the element at a change of one hundredth between the level and its
// neighbour taking the other side's level, where its run stays (and, when stated, the number of
// single runs), it may move as in breakLongRuns, every course and longest run holds, no other
// stated level count or step count changes, and no stated rounded response changes its agreement
// there; passes go on while they move any.
void steerLevelCounts(Work& w, const CurveFacts& facts, const ElementLimits& limits);

// SteerTwoOff.cpp
// A rounded response stated with a number of elements two hundredths off it, all inside a range,
// that the curve falls short of: elements of the range one hundredth off it move one hundredth
// further the same way (so the agreement stays), and elements on it two hundredths (the side
// the response leans to first) while the agreement stays within its stated count, evenly spread
// over the range, where the element
// is free, within its limits and bounds, every course, step limit and longest run holds and, with
// a stated distinct count, the number of distinct values stays.
void steerTwoOff(Work& w, const CurveFacts& facts, const ElementLimits& limits,
                 const std::vector<CurveStepLimit>& stepLimits);

} // namespace impedance::curve_rules
