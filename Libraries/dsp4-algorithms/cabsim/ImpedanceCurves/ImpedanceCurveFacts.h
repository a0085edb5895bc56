#pragma once

// The stated facts of each speaker-impedance curve, read from the data files of data/ (format in
// data/README.md), which are compiled into the library at configure time. The generator builds
// each curve from them and the tests check every fact through the lookup. Levels are held as whole
// hundredths of a dB (0.92 dB → 92), the unit every curve value is a multiple of.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace impedance {

enum class CurveSource {
    Model,  // a speaker-impedance model's response (sourceName: class or cabinet name)
    Rows,   // no model: the pins and runs, joined linearly
    Flat,   // zero everywhere
    CopyOf, // the values of another curve (sourceName: its curve name)
};

enum class CurveCourse { Rise, Fall, Flat };

struct ElementRange {
    std::size_t from = 0; // inclusive
    std::size_t to = 0;   // inclusive
};

struct CurvePin {
    std::size_t element = 0;
    int hundredths = 0;
};

// Every element of the range holds the level, and (unless `inside`) the range is the whole run of
// it: the elements just beside it hold another level, so a stretch stated from a to b ends there.
struct CurveRun {
    ElementRange range;
    int hundredths = 0;
    bool inside = false;
};

struct CurveBound {
    ElementRange range;
    std::optional<int> minHundredths;
    std::optional<int> maxHundredths;
};

// Rise: no element falls more than `slackHundredths` below the highest value before it within the
// range (strict: every element is above the one before it); Fall mirrors it; Flat: every element
// equals the first.
struct CurveSegment {
    ElementRange range;
    CurveCourse course = CurveCourse::Rise;
    int slackHundredths = 0;
    bool strict = false;
    std::optional<std::size_t> maxDipLength; // elements in a row below the extreme before them (rise) or above it (fall)
};

enum class StepDirection { Either, Rise, Fall };

// |v[i+1] − v[i]| ≤ maxHundredths for every pair inside the range (only the rises v[i+1] > v[i], or
// only the falls, when a direction is given).
struct CurveStepLimit {
    ElementRange range;
    int maxHundredths = 0;
    StepDirection direction = StepDirection::Either;
};

// The largest step between neighbours inside the range (of either sign, or only the rises or only
// the falls) is exactly `hundredths`, and, when `at` is given, it is taken exactly by the pairs
// (e, e + 1) of `at` and by no other pair of the range.
struct CurveLargestStep {
    ElementRange range;
    int hundredths = 0;
    StepDirection direction = StepDirection::Either;
    std::optional<std::vector<std::size_t>> at;
    std::optional<std::size_t> count; // how many pairs of the range take it
};

// The steps between neighbours inside the range (v[i + 1] - v[i], i and i + 1 both in it) first
// grow or hold and then shrink or hold: from the first step, `firstHundredths`, up to the largest,
// `largestHundredths`, and down to the last, `lastHundredths` ("the steps grow from +0.17 to +0.23
// and shrink to +0.01 into the peak"). Either stretch may be a single step. Over a fall
// (`falling`), the three are the sizes of the falls, which grow and then shrink the same way
// ("falls ever more steeply ... into the dip").
struct CurveStepsGrowThenShrink {
    ElementRange range;
    int firstHundredths = 0;
    int largestHundredths = 0;
    int lastHundredths = 0;
    bool falling = false;
};

// How many pairs (i, i + 1) inside the range rise, fall or hold, each when stated, and how many
// step by exactly `stepHundredths` (signed), or by more than `largerThanHundredths` either way.
struct CurveStepCounts {
    ElementRange range;
    std::optional<std::size_t> up;
    std::optional<std::size_t> down;
    std::optional<std::size_t> equal;
    std::optional<int> stepHundredths;
    std::size_t count = 0;
    std::optional<int> largerThanHundredths;
};

// The model's response rounded to hundredths (halves away from zero), taken at frequencyScale × f_i,
// equals the stored value at exactly `equal` elements; of the others, `below` lie below it and
// `above` above it, each when stated.
// Stages of a parametric model designed at `scale` times their frequency, by their index in the
// model's processing order.
struct StageFrequencyScale {
    double scale = 1.0;
    std::vector<std::size_t> stages;
};

struct CurveRoundedResponse {
    std::string modelName;
    double frequencyScale = 1.0;
    std::size_t equal = 0;
    std::size_t equalUpTo = 0; // the count lies in [equal, equalUpTo] (equalUpTo ≥ equal)
    bool wholeHertz = false;   // element i taken at frequencyScale × (20 + i) Hz
    // Counted against the model as the library builds it, not its sections worked in double.
    bool builtDesign = false;
    std::optional<std::size_t> below;
    std::optional<std::size_t> above;
    // Exactly this many elements lie two hundredths off it, all inside twoOffRange, and none further.
    std::optional<std::size_t> twoOff;
    ElementRange twoOffRange{0, 19979};
    // Every element off it lies exactly one hundredth off, where the unrounded response lies within
    // this many dB of a rounding boundary (a half hundredth).
    std::optional<double> othersNearHalfDb;
    // No element lies more than this many hundredths off it.
    std::optional<int> maxOffHundredths;
    // Exactly moreThanOffCount elements lie more than moreThanOffHundredths off it.
    std::optional<int> moreThanOffHundredths;
    std::size_t moreThanOffCount = 0;
    // Over each range no element lies more than maxHundredths off it; with `exact`, one lies that far.
    struct OffLimit {
        ElementRange range;
        int maxHundredths = 0;
        bool exact = false;
    };
    std::vector<OffLimit> maxOffIn;
    // When stated, the response is that of the model with these stages moved in frequency.
    std::optional<StageFrequencyScale> stageScale;
};

// No run of equal neighbouring values inside the range (clipped to it) is longer than maxLength;
// with `exact`, one is that long. When stated, the shortest of those runs is exactly `shortest`
// elements long.
struct CurveLongestRun {
    ElementRange range;
    std::size_t maxLength = 0;
    bool exact = false;
    std::optional<std::size_t> shortest;
};

// The runs of equal neighbouring values inside the range (cut at its ends) are minLength to
// maxLength elements long on average: range length / run count lies within.
struct CurveMeanRunLength {
    ElementRange range;
    double minLength = 1.0;
    double maxLength = 1.0;
};

// The maximal runs of equal neighbouring values of the whole curve at least minLength elements long
// number exactly `count`.
struct CurveRunsOfAtLeast {
    std::size_t minLength = 1;
    std::size_t count = 0;
};

// The level occurs at exactly the listed elements (nowhere, for none).
struct CurveLevelElements {
    int hundredths = 0;
    std::vector<std::size_t> at;
};

// Inside the range exactly `count` elements hold the level, in `runs` maximal runs (cut at the
// range's ends) when stated.
struct CurveLevelCount {
    ElementRange range;
    int hundredths = 0;
    std::size_t count = 0;
    std::optional<std::size_t> runs;
};

// Inside the range, each level from `lowestHundredths` to `highestHundredths` is held by more
// elements than the level one hundredth below it (the lowest by at least one).
struct CurveLevelCountsIncrease {
    ElementRange range;
    int lowestHundredths = 0;
    int highestHundredths = 0;
};

// The median of the `window` values centred on each element of the range (an odd count, the window
// inside the curve) is the level. With `exact`, the windows centred on the elements just outside the
// range, where they fit in the curve, have another median: the level starts and ends there. With
// `exact` and not `exactStart`, only the end is exact (a level that ends at a stated place and
// starts at a rough one).
struct CurveRunningMedian {
    ElementRange range;
    std::size_t window = 1;
    int hundredths = 0;
    bool exact = false;
    bool exactStart = true;
};

// Of the steps to a new highest value inside the range, exactly `count` are followed by a fall
// below that value before the next such step. When stated, the stretches those steps pass through
// (from the element the step reaches to the last element below its value) are shortest to
// longest elements long, and both lengths occur. With `falling`, the same of the steps to a new
// lowest value, each followed by a rise above it. With `most`, more than half of those steps fall
// back, in place of a count. When `steps` is stated, the range holds exactly that many steps to a
// new highest (lowest) value ("725 of the 1,409 changes of level").
struct CurveFallBacks {
    ElementRange range;
    std::size_t count = 0;
    std::optional<std::size_t> shortest;
    std::optional<std::size_t> longest;
    bool falling = false;
    bool most = false;
    bool once = false; // each step that falls back does so once, then keeps its value until the next step
    std::optional<std::size_t> steps;
};

// Inside the range (runs cut at its ends), the longest run of the level is minLength to maxLength
// elements long; with upToHundredths, so is the longest run of every level from `hundredths` up to
// it, and with `exact` the shortest of those longest runs is minLength and the longest maxLength.
struct CurveLevelLongestRun {
    ElementRange range;
    int hundredths = 0;
    std::size_t minLength = 0;
    std::size_t maxLength = 0;
    std::optional<int> upToHundredths;
    bool exact = false;
};

// Over the range, the largest rise across `elements` elements (v[i + elements] - v[i], both in the
// range) is exactly `hundredths`, and the first i that takes it is `first`; with `count`, that many
// i take it (1: the rise from `first` alone).
struct CurveWindowRise {
    ElementRange range;
    std::size_t elements = 1;
    int hundredths = 0;
    std::size_t first = 0;
    std::optional<std::size_t> count;
};

// Inside the range, exactly `count` times the value falls one hundredth, holds that for `length`
// elements (to maxLength, when stated, counted together) and comes back to the level it left (the
// fall's first element lies in the range). With `exact`, fall-backs of `length` and of maxLength
// elements both occur (checked only).
struct CurveFallBackLengths {
    ElementRange range;
    std::size_t length = 1;
    std::size_t count = 0;
    std::optional<std::size_t> maxLength;
    bool exact = false;
};

// The curve's turning points: an extreme counts once the curve has moved at least the threshold
// back from it (the first element is none). For every threshold from fromHundredths to
// toHundredths, the turning points are exactly those values, in order.
struct CurveTurningPoints {
    int fromHundredths = 2;
    int toHundredths = 2;
    std::vector<int> hundredths;
};

// Inside the range, over a rise (fall), where the previous value comes back before the new one
// holds: each run of equal values one hundredth below (above) the equal values on both sides of it,
// both those runs inside the range, is minLength to maxLength elements long; with `exact`, runs of
// both lengths occur.
struct CurveReturnLengths {
    ElementRange range;
    bool fall = false;
    std::size_t minLength = 1;
    std::size_t maxLength = 1;
    bool exact = false;
};

// Inside the range the direction of change reverses exactly `count` times: of the steps between
// neighbours inside it that are not zero, `count` have the other sign than the one before them.
// With `ends`, the count is of the range's local highs and lows, its first and last element among
// them (each reversal is one; the two ends add two when the range changes at all). With `atLeast`,
// the count is a least one. With `depthHundredths`, every high and low counted (the ends among them
// with `ends`) stands exactly that far from the levels next to it: the steps into and out of it.
struct CurveReversals {
    ElementRange range;
    std::size_t count = 0;
    bool ends = false;
    bool atLeast = false;
    std::optional<int> depthHundredths = std::nullopt;
};

// Inside the range, of the runs of equal values that stand one hundredth off the equal values on
// both sides of them (the runs on both sides inside the range), lengths[k] are k + 1 elements long
// (runs longer than the list are not counted); when stated, `above` of those counted lie above
// their neighbours and `below` below them. With atLeast, each of these numbers is a least one.
struct CurveOffLevelRuns {
    ElementRange range;
    std::vector<std::size_t> lengths;
    std::optional<std::size_t> above;
    std::optional<std::size_t> below;
    bool atLeast = false;
};

// Inside the range, where the value steps to a new highest hundredth and falls back below it, from
// the element that first holds the new value to the last that holds less there are at most
// maxLength elements; with longestRun, no run of equal values inside such a stretch is longer. With
// `exact`, a stretch of maxLength elements occurs, and a run of longestRun when it is given. With
// `grow`, no such stretch is narrower than the one before it in the range.
struct CurveAlternationSpan {
    ElementRange range;
    std::size_t maxLength = 0;
    std::optional<std::size_t> longestRun;
    bool exact = false;
    bool grow = false;
};

// Inside the range, no stretch of neighbouring elements each one hundredth off two equal neighbours
// (a value alternating between two neighbouring hundredths, element by element) is longer than
// maxLength elements; with `exact`, a stretch of maxLength elements occurs (checked only).
struct CurveFlipRuns {
    ElementRange range;
    std::size_t maxLength = 0;
    bool exact = false;
};

// Inside the range, each value above every one before it in the range is first reached minGap to
// maxGap elements after the previous such value; with `exact`, both gaps occur (checked only).
struct CurveReachGaps {
    ElementRange range;
    std::size_t minGap = 0;
    std::size_t maxGap = 0;
    bool exact = false;
};

enum class LineAxis { Element, LogFrequency };

// Straight lines between neighbouring elements of `through` (at their stored values), drawn in element
// number or in the logarithm of the element's frequency, come within maxDb of every element between
// them. When stated, the largest difference is at least largestAtLeastDb and lies in `largestIn`, and
// the mean distance over the elements from the first point to the last (the points counting as 0)
// lies within meanAbs.
struct CurveLines {
    std::vector<std::size_t> through;
    double maxDb = 0.0;
    LineAxis axis = LineAxis::Element;
    std::optional<double> largestAtLeastDb;
    std::optional<ElementRange> largestIn;
    std::optional<std::pair<double, double>> meanAbs;
    ElementRange over{0, 19979}; // the elements the distance is stated for
};

// Against the named curve, each when stated: exactly `differing` elements differ, by at most
// maxHundredths, that largest difference is taken at element `at`, and the root-mean-square
// difference over all elements, rounded to hundredths, is rmsHundredths, and the mean of the
// absolute differences, rounded to hundredths, meanHundredths.
struct CurveNearest {
    std::string name;
    std::optional<std::size_t> differing;
    std::optional<int> maxHundredths;
    std::optional<std::size_t> at;
    std::optional<int> rmsHundredths;
    std::optional<int> meanHundredths;
    // No other registered curve (outside `equals`) has a largest difference from this one as small
    // as the named curve's: "the nearest" read by the largest difference.
    bool nearestByLargest = false;
};

// At every element of the range, this curve's value less the named curve's lies within
// [minHundredths, maxHundredths].
struct CurveDifference {
    std::string name;
    ElementRange range;
    int minHundredths = 0;
    int maxHundredths = 0;
};

// |v[i] − response dB(f_i)| ≤ maxDb inside the range, the response being that of `modelName`
// (the source model unless the data names another).
struct CurveTolerance {
    ElementRange range;
    double maxDb = 0.0;
    std::string modelName;
    double frequencyScale = 1.0; // the response is taken at frequencyScale × f_i
    bool wholeHertz = false;              // element i taken at frequencyScale × (20 + i) Hz, not its own frequency
    std::optional<std::size_t> largestAt; // where the largest difference of the range lies
    // The mean over the range of value − response, and of its magnitude, lies within [first, second].
    std::optional<std::pair<double, double>> mean;
    std::optional<std::pair<double, double>> meanAbs;
    // The root-mean-square of value − response over the range lies within [first, second].
    std::optional<std::pair<double, double>> rms;
    // When stated, value − response lies at most this far above the response (and maxDb below it).
    std::optional<double> maxAboveDb;
    // When stated, somewhere in the range the response exceeds the value by at least leastDb, and the value
    // exceeds the response by at least leastAboveDb: the stated extremes are reached, not only bounded.
    std::optional<double> leastDb;
    std::optional<double> leastAboveDb;
};

// A read through frequencyToCurveIndex: the element (when stated) and the value.
struct CurveRead {
    float freqHz = 0.0f;
    std::optional<std::size_t> element;
    int hundredths = 0;
};

// What a slope's rise is divided by: the octaves or decades from fromHz to toHz, or the kilohertz.
enum class SlopePer { Octave, Decade, Kilohertz };

// The curve read at two frequencies through frequencyToCurveIndex: the later read less the earlier,
// divided by the octaves, decades or kilohertz from fromHz to toHz, lies within [minDb, maxDb]. With
// fitted, the slope is instead that of the least-squares line through every element from the one read
// at fromHz to the one read at toHz, its value against log2 or log10 of the element's frequency, or the
// frequency in kilohertz. With belowPrevious, the slope also lies below that of the slope before it
// in the list ("rises ever more slowly", held over consecutive stretches).
struct CurveSlope {
    float fromHz = 0.0f;
    float toHz = 0.0f;
    SlopePer per = SlopePer::Octave;
    double minDb = 0.0;
    double maxDb = 0.0;
    bool fitted = false;
    bool belowPrevious = false;
};

struct CurveFacts {
    std::string name;
    std::string file; // the data file's name, for messages
    CurveSource source = CurveSource::Model;
    std::string sourceName;
    double sourceFrequencyScale = 1.0; // a Model source's response is taken at this × f_i
    bool sourceCutDown = false;        // a Model source's response is cut down to the next lower hundredth, not rounded
    std::vector<CurveTolerance> tolerance;
    std::vector<CurvePin> pins;
    std::vector<CurvePin> chosen; // values of ours, fixed like pins, where the generator cannot meet a fact alone
    std::vector<CurveRun> runs;
    std::vector<CurveBound> bounds;
    std::optional<std::size_t> distinctValues;
    std::vector<CurveLevelElements> levelElements;
    std::vector<CurveLevelCount> levelCounts;
    std::vector<CurveLevelCountsIncrease> levelCountsIncrease;
    std::vector<CurveRunningMedian> runningMedians;
    std::vector<CurveLines> lines;
    std::vector<CurveSegment> shape;
    std::vector<CurveStepLimit> steps;
    std::vector<CurveLargestStep> largestSteps;
    std::vector<CurveStepsGrowThenShrink> stepsGrowThenShrink;
    std::vector<CurveLongestRun> longestRuns;
    std::vector<CurveMeanRunLength> meanRunLengths;
    // Consecutive stretches whose mean run length (length / runs, runs cut at the stretch's ends)
    // grows from each to the next ("runs of equal values lengthen with frequency"). Checked only.
    std::vector<ElementRange> meanRunLengthGrows;
    std::vector<CurveRead> reads;
    std::vector<CurveSlope> slopes; // rises per octave or decade between two read frequencies
    std::vector<ElementRange> negativeZeros; // zeros stored with the sign bit set; every other zero is +0
    std::vector<std::string> equals;
    std::optional<std::size_t> differsFromOthersAtLeast;
    std::optional<int> differsFromOthersByAtLeastHundredths; // every other curve is this far off somewhere
    bool noShiftedCopy = false; // no other curve holds these values shifted by a constant (zero included)
    bool noScaledCopy = false;  // no other curve holds these values times a nonzero constant
    std::vector<CurveNearest> nearest;
    std::vector<CurveDifference> differences;
    std::optional<std::size_t> runCount;    // maximal runs of equal neighbouring values
    std::optional<std::size_t> singleRuns;  // of which one element long
    std::optional<std::size_t> singleFlips; // elements one hundredth off two equal neighbours
    std::vector<CurveRunsOfAtLeast> runsOfAtLeast;
    std::vector<CurveFallBacks> fallBacks;
    std::vector<CurveFallBackLengths> fallBackLengths;
    std::vector<CurveReturnLengths> returnLengths;
    std::optional<CurveTurningPoints> turningPoints;
    std::vector<CurveWindowRise> largestRiseOver;
    std::vector<CurveLevelLongestRun> longestLevelRuns;
    std::vector<CurveReversals> reversals;
    std::vector<CurveOffLevelRuns> offLevelRuns;
    std::vector<CurveReachGaps> reachGaps;
    std::vector<CurveReachGaps> fallReachGaps; // the same over a fall, of the values below every one before them
    std::vector<CurveAlternationSpan> alternationSpans;
    std::vector<CurveFlipRuns> flipRuns;
    std::vector<CurveStepCounts> stepCounts;
    std::vector<CurveRoundedResponse> roundedResponse;
    std::vector<CurveRoundedResponse> cutDownResponse; // the response cut down to the next lower hundredth
    std::optional<long long> sumHundredths; // the sum of all values
};

// The facts of every data file, parsed once (function-local static). Throws vlx::Exception naming
// the file for a malformed file; the data files are checked by curves.py and the tests, so that is
// a build fault, never a user's.
const std::vector<CurveFacts>& impedanceCurveFacts();

// The facts of one curve, or null when it has no data file.
const CurveFacts* findImpedanceCurveFacts(const std::string& name);

// A step to a new highest value inside a range: the element it reaches, the last element before
// the next such step (or the range's end), the value, how often the curve falls below that value
// in between, and the last element that lies below it (when it falls back at all).
struct CurveRiseLevel {
    std::size_t first = 0;
    std::size_t last = 0;
    int hundredths = 0;
    std::size_t fallBacks = 0;
    std::size_t lastBelow = 0;
};
std::vector<CurveRiseLevel> curveRiseLevels(const std::vector<int>& hundredths, const ElementRange& range);

// How often the direction of change reverses inside a range (the steps between neighbours inside
// it that are not zero and have the other sign than the one before them).
std::size_t curveReversals(const std::vector<int>& hundredths, const ElementRange& range);

// The float a whole number of hundredths is stored as: the float nearest to h / 100.
float hundredthsToFloat(int hundredths);

// Generates a curve from its facts (see data/README.md, "Generation"). `copySource` is the
// already generated curve of a CopyOf source (null otherwise); `generatedBefore` holds the already
// generated curves that the facts' differences name, by name (the curves registered before this one).
std::vector<int> generateImpedanceCurveHundredths(const CurveFacts& facts, const std::vector<int>* copySource,
                                                  const std::map<std::string, const std::vector<int>*>& generatedBefore = {});

// The response in dB at every element of the model named `modelName` built at 44,100 Hz, taken at
// frequencyScale × the element's frequency; empty for an unknown name.
// With wholeHertz, element i is taken at frequencyScale × (20 + i) Hz instead.
std::vector<double> impedanceModelCurveResponseDb(const std::string& modelName, double frequencyScale = 1.0,
                                                  bool wholeHertz = false);

// The response of a parametric model worked in double from the decimals its voicing writes, by
// the bilinear prototypes of its sections (high-pass, low-pass, bell, shelves), the cookbook
// coefficients of its slope-form shelves (S = Q/4) and the difference equations of its one-pole
// sections (high-pass, low-pass, low-pass with a zero), taken as impedanceModelCurveResponseDb
// takes it; for a coefficient-table model whose curve holds the cascade to ten significant digits
// (VelDorrickGB), that cascade in double; empty for an unknown name or a model with a section of
// another kind. The single-precision design lies up to about 2e-5 dB from it (most near 20 Hz),
// and the eight-decimal coefficient table up to about 3e-4 dB, enough to round a few elements
// near a midpoint the other way. The sections are designed and evaluated at sampleRateHz (the
// curves' rate, 44,100 Hz, unless another rate's departure from a curve is asked for).
std::vector<double> statedModelCurveResponseDb(const std::string& modelName, double frequencyScale = 1.0,
                                               bool wholeHertz = false, double sampleRateHz = 44100.0);

// The response that an agreement with the rounded or cut-down response, written in a curve's data
// file, is counted and steered against: statedModelCurveResponseDb where it gives one, else the
// model as the library builds it (always, with builtDesign).
std::vector<double> countedModelCurveResponseDb(const std::string& modelName, double frequencyScale = 1.0,
                                                bool wholeHertz = false, bool builtDesign = false);

// The same for a parametric model whose listed stages (in processing order) are designed at
// `scale` times their frequency; empty for a model without stages or a stage it does not have.
std::vector<double> impedanceModelCurveResponseDb(const std::string& modelName, double frequencyScale,
                                                  bool wholeHertz, const StageFrequencyScale& stageScale);

} // namespace impedance
