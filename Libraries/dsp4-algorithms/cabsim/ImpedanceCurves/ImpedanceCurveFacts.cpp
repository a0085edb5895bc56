// ImpedanceCurveFacts: reading the compiled-in data files into CurveFacts. The generation from
// the facts is in ImpedanceCurveGenerator.cpp.

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "cabsim/ImpedanceCurves/generated/ImpedanceCurveDataTexts.h"
#include "dsp4-utility/Exception.h"

namespace impedance {

namespace {

using Json = nlohmann::json;

// Index of the last element, so a curve has 19980 elements, 0 to 19979. The message in element()
// spells the figure out and has to change with it; readResponses uses kLastElement + 1 as the
// element count.
constexpr std::size_t kLastElement = 19979;

// Reads one data file into one CurveFacts. The object holds nothing but the file's name for
// messages; the facts travel as a parameter through the read… methods, each filling its own group
// of fields. A method asks for the keys it knows, so a key that none asks for passes without a
// message.
class FactReader {
public:
    explicit FactReader(std::string file) : file_(std::move(file)) {}

    // Puts the data file's name in front of the message, so a bad entry can be traced to its file.
    // Being [[noreturn]], it lets a function such as frequency() end on a failure without a return
    // value.
    [[noreturn]] void fail(const std::string& what) const {
        VLX_THROW("impedance curve data %s: %s", file_.c_str(), what.c_str());
    }

    // Accepts what the parser stored as an unsigned integer: 12 passes, while -1, 12.0 and "12"
    // are refused. The type test stands first, so the conversion after the || runs on unsigned
    // integers alone.
    std::size_t element(const Json& j) const {
        if (!j.is_number_unsigned() || j.get<std::size_t>() > kLastElement) {
            fail("element " + j.dump() + " is not a whole number from 0 to 19979");
        }
        return j.get<std::size_t>();
    }

    // Both ends belong to the range, so from == to is one element. Other members of j are ignored,
    // which lets callers pass a whole entry that carries "from" and "to" among its own keys. A
    // missing end throws from at() and becomes a failure in impedanceCurveFacts.
    ElementRange range(const Json& j) const {
        const ElementRange r{element(j.at("from")), element(j.at("to"))};
        if (r.from > r.to) {
            fail("range " + j.dump() + " runs backwards");
        }
        return r;
    }

    // A level in dB with at most two decimals, as hundredths.
    int hundredths(const Json& j) const {
        // The library would convert a boolean to a number without complaint, so the type is tested
        // first.
        if (!j.is_number()) {
            fail("level " + j.dump() + " is not a number");
        }
        // Decimals are not exact in binary: 0.29 * 100.0 gives 28.999999999999996, so the product
        // is rounded to 29 and not cut to 28. The tolerance below forgives that error but refuses
        // 12.345, whose 1234.5 lies half a hundredth from a whole number.
        const double scaled = j.get<double>() * 100.0;
        const double whole = std::round(scaled);
        // The second limit, 1e6 hundredths or 10000 dB either way, keeps the cast to int within
        // range.
        if (std::fabs(scaled - whole) > 1e-6 || std::fabs(whole) > 1e6) {
            fail("level " + j.dump() + " is not a whole number of hundredths");
        }
        // An int has one zero, so a level written as -0.0 comes out as plain 0. This is why
        // negative zeros are stated apart, in "negativeZeros".
        return static_cast<int>(whole);
    }

    // JSON has no literal for the infinities or NaN, so the data writes them as strings. Comparing
    // j with a string is false for a value of another type, so an array or a boolean falls through
    // to the failure.
    float frequency(const Json& j) const {
        if (j.is_number()) {
            return j.get<float>();
        }
        if (j == "inf") {
            return std::numeric_limits<float>::infinity();
        }
        if (j == "-inf") {
            return -std::numeric_limits<float>::infinity();
        }
        if (j == "nan") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        fail("frequency " + j.dump() + " is neither a number nor \"inf\", \"-inf\" or \"nan\"");
    }

    // readSource has to run first: readTolerances and readResponses take the source's model and
    // frequency scale as defaults for entries that name none. The other methods depend on nothing
    // read before them by another method.
    CurveFacts read(const Json& doc) const {
        CurveFacts f;
        f.file = file_;
        readSource(doc, f);
        readTolerances(doc, f);
        readValues(doc, f);
        readLines(doc, f);
        readCourse(doc, f);
        readReads(doc, f);
        readCounts(doc, f);
        readReaches(doc, f);
        readRunPatterns(doc, f);
        readResponses(doc, f);
        readOtherCurves(doc, f);
        return f;
    }

    // The curve's name and where its values come from.
    void readSource(const Json& doc, CurveFacts& f) const {
        f.name = doc.at("name").get<std::string>();
        const Json& source = doc.at("source");
        // The keys are tried in this order and the first match decides, so a source with both
        // "model" and "copyOf" is a model. "rows" and "flat" count when true; {"rows": false} goes
        // on to the next test.
        if (source.contains("model")) {
            f.source = CurveSource::Model;
            f.sourceName = source.at("model").get<std::string>();
            // The scale and the cut-down flag are read for a model source alone; in the other
            // branches the fields keep the values CurveFacts starts with.
            f.sourceFrequencyScale = source.value("frequencyScale", 1.0);
            f.sourceCutDown = source.value("cutDown", false);
        } else if (source.contains("copyOf")) {
            f.source = CurveSource::CopyOf;
            f.sourceName = source.at("copyOf").get<std::string>();
        } else if (source.value("rows", false)) {
            f.source = CurveSource::Rows;
        } else if (source.value("flat", false)) {
            f.source = CurveSource::Flat;
        } else {
            fail("source must be {\"model\": name}, {\"copyOf\": name}, {\"rows\": true} or {\"flat\": true}");
        }
    }

    // How near the curve lies to a model's response.
    void readTolerances(const Json& doc, CurveFacts& f) const {
        // An absent list reads as an empty array, so the loop does nothing and the facts stay
        // without entries. The other lists in this class are read the same way.
        for (const Json& t : doc.value("tolerance", Json::array())) {
            // An entry may leave its model out when the curve itself comes from one. For a copied,
            // row-based or flat curve the default is the empty string, which is refused just
            // below.
            const std::string model = t.value("model", f.source == CurveSource::Model ? f.sourceName : std::string());
            if (model.empty()) {
                fail("a tolerance of a curve without a source model must name its model");
            }
            // The source's scale is inherited only together with the source's model. With a source
            // scale of 1.2, an entry without "model" gets 1.2, one that names a model gets 1.0,
            // even if it names the same one, and a "frequencyScale" of its own wins in both cases.
            const double scale = t.value("frequencyScale", t.contains("model") ? 1.0 : f.sourceFrequencyScale);
            // The limits start unset, and each is filled below when its key is there, so a limit
            // left out differs from a limit of 0. The initialiser goes by position: a field added
            // to CurveTolerance in the middle shifts what follows.
            CurveTolerance tolerance{range(t), t.at("maxDb").get<double>(), model, scale, false, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
            if (t.contains("largestAt")) {
                tolerance.largestAt = element(t.at("largestAt"));
            }
            tolerance.wholeHertz = t.value("wholeHertz", false);
            if (t.contains("maxAboveDb")) {
                tolerance.maxAboveDb = t.at("maxAboveDb").get<double>();
            }
            if (t.contains("leastDb")) {
                tolerance.leastDb = t.at("leastDb").get<double>();
            }
            if (t.contains("leastAboveDb")) {
                tolerance.leastAboveDb = t.at("leastAboveDb").get<double>();
            }
            if (t.contains("mean")) {
                // Stated as an object with both "min" and "max", stored in that order; if one is
                // missing, at() throws. "meanAbs" and "rms" have the same form.
                tolerance.mean = std::make_pair(t.at("mean").at("min").get<double>(), t.at("mean").at("max").get<double>());
            }
            if (t.contains("meanAbs")) {
                tolerance.meanAbs =
                    std::make_pair(t.at("meanAbs").at("min").get<double>(), t.at("meanAbs").at("max").get<double>());
            }
            if (t.contains("rms")) {
                tolerance.rms = std::make_pair(t.at("rms").at("min").get<double>(), t.at("rms").at("max").get<double>());
            }
            f.tolerance.push_back(tolerance);
        }
    }

    // The values it is held to: pins, chosen values, runs and bounds.
    void readValues(const Json& doc, CurveFacts& f) const {
        for (const Json& p : doc.value("pins", Json::array())) {
            // Pins and chosen values are written as pairs, [element, level], not as objects with
            // keys: [100, 6.25] becomes element 100 at 625 hundredths.
            f.pins.push_back({element(p.at(0)), hundredths(p.at(1))});
        }
        for (const Json& p : doc.value("chosen", Json::array())) {
            f.chosen.push_back({element(p.at(0)), hundredths(p.at(1))});
        }
        for (const Json& r : doc.value("runs", Json::array())) {
            f.runs.push_back({range(r), hundredths(r.at("value")), r.value("inside", false)});
        }
        for (const Json& b : doc.value("bounds", Json::array())) {
            // A bound may have one side: the side not stated stays empty and so differs from a
            // bound at 0 dB.
            CurveBound bound{range(b), std::nullopt, std::nullopt};
            if (b.contains("min")) {
                bound.minHundredths = hundredths(b.at("min"));
            }
            if (b.contains("max")) {
                bound.maxHundredths = hundredths(b.at("max"));
            }
            f.bounds.push_back(bound);
        }
    }

    // The straight lines it keeps near.
    void readLines(const Json& doc, CurveFacts& f) const {
        for (const Json& l : doc.value("lines", Json::array())) {
            CurveLines lines;
            for (const Json& e : l.at("through")) {
                lines.through.push_back(element(e));
            }
            // The search looks for a neighbour pair whose left element is greater than or equal to
            // the right one, so the elements must strictly increase: 100, 200, 300 passes, 100,
            // 100, 300 fails. A repeated element would leave a line of no length between its two
            // points.
            if (lines.through.size() < 2 ||
                std::adjacent_find(lines.through.begin(), lines.through.end(), std::greater_equal<>()) !=
                    lines.through.end()) {
                fail("lines must run through two or more elements in order");
            }
            lines.maxDb = l.at("maxDb").get<double>();
            const std::string axis = l.value("axis", std::string("element"));
            // "element" is the default and needs no assignment; the second test is there to refuse
            // a misspelt axis.
            if (axis == "logFrequency") {
                lines.axis = LineAxis::LogFrequency;
            } else if (axis != "element") {
                fail("axis \"" + axis + "\" is not element or logFrequency");
            }
            if (l.contains("largestAtLeastDb")) {
                lines.largestAtLeastDb = l.at("largestAtLeastDb").get<double>();
            }
            if (l.contains("largestIn")) {
                lines.largestIn = range(l.at("largestIn"));
            }
            if (l.contains("meanAbs")) {
                lines.meanAbs =
                    std::make_pair(l.at("meanAbs").at("min").get<double>(), l.at("meanAbs").at("max").get<double>());
            }
            // One end is enough to call range(), which then insists on both: a "from" without its
            // "to" fails instead of being taken as an open end.
            if (l.contains("from") || l.contains("to")) {
                lines.over = range(l);
            }
            f.lines.push_back(std::move(lines));
        }
    }

    // Its course: rises, falls and flats, the steps between neighbours and the lengths of its runs.
    void readCourse(const Json& doc, CurveFacts& f) const {
        for (const Json& s : doc.value("shape", Json::array())) {
            const std::string course = s.at("course").get<std::string>();
            // The segment starts as a rise, so the chain below sets the other two courses and
            // otherwise just checks that the word was "rise".
            CurveSegment seg{range(s), CurveCourse::Rise, 0, false, std::nullopt};
            if (course == "fall") {
                seg.course = CurveCourse::Fall;
            } else if (course == "flat") {
                seg.course = CurveCourse::Flat;
            } else if (course != "rise") {
                fail("course \"" + course + "\" is not rise, fall or flat");
            }
            seg.strict = s.value("strict", false);
            if (s.contains("maxDipLength")) {
                seg.maxDipLength = s.at("maxDipLength").get<std::size_t>();
            }
            if (s.contains("slack")) {
                // Written in dB like the levels, so it passes through the same check for whole
                // hundredths.
                seg.slackHundredths = hundredths(s.at("slack"));
            }
            f.shape.push_back(seg);
        }
        for (const Json& s : doc.value("steps", Json::array())) {
            f.steps.push_back({range(s), hundredths(s.at("max")), direction(s)});
        }
        for (const Json& s : doc.value("largestStep", Json::array())) {
            CurveLargestStep largest{range(s), hundredths(s.at("value")), direction(s), std::nullopt, std::nullopt};
            if (s.contains("count")) {
                largest.count = s.at("count").get<std::size_t>();
            }
            if (s.contains("at")) {
                // Creates the list before filling it, so an empty "at" is kept as a stated empty
                // list and not as one left out.
                largest.at.emplace();
                for (const Json& e : s.at("at")) {
                    largest.at->push_back(element(e));
                }
            }
            f.largestSteps.push_back(std::move(largest));
        }
        for (const Json& s : doc.value("stepsGrowThenShrink", Json::array())) {
            // The three steps are the first, the largest and the last of the stretch, converted to
            // hundredths: 0.01, 0.05 and 0.02 become 1, 5 and 2. "direction" says whether they
            // lead up or down and is a rise unless it reads "fall".
            const CurveStepsGrowThenShrink course{range(s), hundredths(s.at("first")), hundredths(s.at("largest")),
                                                  hundredths(s.at("last")),
                                                  s.value("direction", std::string("rise")) == "fall"};
            // One element has no step, hence the first test. The others keep the largest step at
            // or above both ends; equal values pass, so a stretch may open or close on its largest
            // step.
            if (course.range.from == course.range.to || course.largestHundredths < course.firstHundredths ||
                course.largestHundredths < course.lastHundredths) {
                fail("stepsGrowThenShrink " + s.dump() + " needs two elements or more and a largest step no smaller "
                     "than the first and the last");
            }
            f.stepsGrowThenShrink.push_back(course);
        }
        for (const Json& r : doc.value("meanRunLength", Json::array())) {
            f.meanRunLengths.push_back({range(r), r.at("min").get<double>(), r.at("max").get<double>()});
        }
        for (const Json& r : doc.value("meanRunLengthGrows", Json::array())) {
            f.meanRunLengthGrows.push_back(range(r));
        }
        // The entries are compared with one another in the order of the list, so a single one has
        // nothing to grow from. An empty list is fine and states nothing.
        if (f.meanRunLengthGrows.size() == 1) {
            fail("meanRunLengthGrows needs two stretches or more");
        }
        for (const Json& r : doc.value("longestRun", Json::array())) {
            CurveLongestRun run{range(r), r.at("max").get<std::size_t>(), r.value("exact", false), std::nullopt};
            if (r.contains("shortest")) {
                run.shortest = r.at("shortest").get<std::size_t>();
            }
            f.longestRuns.push_back(run);
        }
    }

    // Reads through the frequency lookup, the slopes between reads, and the zeros stored negative.
    void readReads(const Json& doc, CurveFacts& f) const {
        for (const Json& r : doc.value("reads", Json::array())) {
            // The expected value is in hundredths, while the frequency stays a float and may be
            // infinite or NaN. The element is optional.
            CurveRead read{frequency(r.at("hz")), std::nullopt, hundredths(r.at("value"))};
            if (r.contains("element")) {
                read.element = element(r.at("element"));
            }
            f.reads.push_back(read);
        }
        for (const Json& s : doc.value("slopes", Json::array())) {
            const std::string per = s.at("per").get<std::string>();
            // Checked before the choice below, whose last branch can then take what is left as an
            // octave.
            if (per != "octave" && per != "decade" && per != "kHz") {
                fail("slope per \"" + per + "\" is not octave, decade or kHz");
            }
            const SlopePer unit = per == "decade" ? SlopePer::Decade : per == "kHz" ? SlopePer::Kilohertz : SlopePer::Octave;
            const CurveSlope slope{s.at("fromHz").get<float>(), s.at("toHz").get<float>(), unit,
                                   s.at("min").get<double>(), s.at("max").get<double>(),
                                   s.value("fit", false), s.value("belowPrevious", false)};
            // The frequencies are compared as floats, so two that differ by less than a float can
            // tell, such as 1000 and 1000.00001, count as equal and are refused. A start above
            // zero is needed because octaves and decades count ratios of frequency.
            if (!(slope.fromHz > 0.0f && slope.fromHz < slope.toHz) || slope.minDb > slope.maxDb) {
                fail("slope " + s.dump() + " needs 0 < fromHz < toHz and min <= max");
            }
            // "Previous" means the entry before it in the list, so reordering slopes changes what
            // this one is compared with. The test runs before the push, when f.slopes holds the
            // earlier entries alone.
            if (slope.belowPrevious && f.slopes.empty()) {
                fail("slope " + s.dump() + " is below a previous slope, but it is the first");
            }
            f.slopes.push_back(slope);
        }
        for (const Json& z : doc.value("negativeZeros", Json::array())) {
            // CurveBuilder::curveOf writes -0.0f over each element of these ranges, both ends
            // included, whatever value was generated there. It indexes the curve with them
            // directly and relies on the checks that range() makes.
            f.negativeZeros.push_back(range(z));
        }
    }

    // How many values, runs and single flips it has, and where and how often each level stands.
    void readCounts(const Json& doc, CurveFacts& f) const {
        // These four counts are for the curve as a whole and take no range. A key left out leaves
        // its field untouched.
        if (doc.contains("distinctValues")) {
            f.distinctValues = doc.at("distinctValues").get<std::size_t>();
        }
        if (doc.contains("runCount")) {
            f.runCount = doc.at("runCount").get<std::size_t>();
        }
        if (doc.contains("singleRuns")) {
            f.singleRuns = doc.at("singleRuns").get<std::size_t>();
        }
        if (doc.contains("singleFlips")) {
            f.singleFlips = doc.at("singleFlips").get<std::size_t>();
        }
        for (const Json& l : doc.value("levelElements", Json::array())) {
            // The elements are kept in the order the file gives them; each is checked for its
            // bounds, but order and repeats are not tested here.
            CurveLevelElements level{hundredths(l.at("value")), {}};
            for (const Json& e : l.at("at")) {
                level.at.push_back(element(e));
            }
            f.levelElements.push_back(std::move(level));
        }
        for (const Json& l : doc.value("levelCounts", Json::array())) {
            CurveLevelCount level{range(l), hundredths(l.at("value")), l.at("count").get<std::size_t>(), std::nullopt};
            if (l.contains("runs")) {
                level.runs = l.at("runs").get<std::size_t>();
            }
            f.levelCounts.push_back(level);
        }
        for (const Json& l : doc.value("levelCountsIncrease", Json::array())) {
            const CurveLevelCountsIncrease increase{range(l), hundredths(l.at("lowest")), hundredths(l.at("highest"))};
            // Equal ends pass and leave a single level.
            if (increase.lowestHundredths > increase.highestHundredths) {
                fail("levelCountsIncrease " + l.dump() + " needs lowest <= highest");
            }
            f.levelCountsIncrease.push_back(increase);
        }
        for (const Json& m : doc.value("runningMedians", Json::array())) {
            // "exact": true holds both ends of the level, "exact": "end" only its end.
            const Json exact = m.value("exact", Json(false));
            // Sorts out the type before the value is used: true, false and "end" go on, while 1 or
            // "both" is refused.
            if (!exact.is_boolean() && exact != Json("end")) {
                fail("runningMedians " + m.dump() + " needs exact true, false or \"end\"");
            }
            // The two flags built from this are: "end" gives true and false, true gives true and
            // true, false or no key gives false and true. The || stops at endOnly, so get<bool>()
            // does not run on the string, where it would throw.
            const bool endOnly = exact.is_string();
            const CurveRunningMedian median{range(m), m.at("window").get<std::size_t>(), hundredths(m.at("value")),
                                            endOnly || exact.get<bool>(), !endOnly};
            // A window of 5 has 2 elements on each side of its middle, so its range may start at 2
            // and end at 19977 at the latest. An even window has no middle element, and the same
            // test refuses a window of 0.
            const std::size_t half = median.window / 2;
            if (median.window % 2 == 0 || median.range.from < half || median.range.to + half > kLastElement) {
                fail("runningMedians " + m.dump() + " needs an odd window that fits in the curve around the range");
            }
            f.runningMedians.push_back(median);
        }
    }

    // How it reaches new extremes and falls back from them, and its turning points.
    void readReaches(const Json& doc, CurveFacts& f) const {
        for (const Json& r : doc.value("alternationSpans", Json::array())) {
            f.alternationSpans.push_back({range(r), r.at("max").get<std::size_t>(),
                                          r.contains("longestRun") ? std::optional<std::size_t>(r.at("longestRun").get<std::size_t>())
                                                                   : std::nullopt,
                                          r.value("exact", false)});
            // Set on the stored entry, as the braces above do not include it.
            f.alternationSpans.back().grow = r.value("grow", false);
        }
        for (const Json& r : doc.value("flipRuns", Json::array())) {
            f.flipRuns.push_back({range(r), r.at("max").get<std::size_t>(), r.value("exact", false)});
        }
        // One list in the data feeds two in the facts: entries with "direction": "fall" go to
        // fallReachGaps, the rest to reachGaps.
        for (const Json& r : doc.value("reachGaps", Json::array())) {
            (r.value("direction", std::string("rise")) == "fall" ? f.fallReachGaps : f.reachGaps)
                .push_back({range(r), r.at("min").get<std::size_t>(), r.at("max").get<std::size_t>(), r.value("exact", false)});
        }
        for (const Json& r : doc.value("fallBacks", Json::array())) {
            // With "most" set the count is stored as 0 and "count" is not looked up, so such an
            // entry may leave it out. Without "most" the key is required.
            const bool most = r.value("most", false);
            CurveFallBacks fallBacks{range(r), most ? 0 : r.at("count").get<std::size_t>(), std::nullopt, std::nullopt,
                                     r.value("direction", std::string("rise")) == "fall", most, r.value("once", false),
                                     std::nullopt};
            // The two lengths belong together: "shortest" brings "longest" in with it, and at()
            // throws if that one is missing.
            if (r.contains("shortest")) {
                fallBacks.shortest = r.at("shortest").get<std::size_t>();
                fallBacks.longest = r.at("longest").get<std::size_t>();
            }
            if (r.contains("steps")) {
                fallBacks.steps = r.at("steps").get<std::size_t>();
            }
            f.fallBacks.push_back(fallBacks);
        }
        for (const Json& r : doc.value("longestLevelRun", Json::array())) {
            CurveLevelLongestRun run{range(r), hundredths(r.at("value")), r.at("min").get<std::size_t>(),
                                     r.at("max").get<std::size_t>(), std::nullopt, r.value("exact", false)};
            if (r.contains("upTo")) {
                run.upToHundredths = hundredths(r.at("upTo"));
            }
            f.longestLevelRuns.push_back(run);
        }
        for (const Json& r : doc.value("largestRiseOver", Json::array())) {
            // "elements" is a width, a plain count, while "first" is a position in the curve and
            // is checked as one.
            CurveWindowRise rise{range(r), r.at("elements").get<std::size_t>(), hundredths(r.at("value")),
                                 element(r.at("first")), std::nullopt};
            if (r.contains("count")) {
                rise.count = r.at("count").get<std::size_t>();
            }
            f.largestRiseOver.push_back(rise);
        }
        for (const Json& r : doc.value("fallBackLengths", Json::array())) {
            f.fallBackLengths.push_back({range(r), r.at("length").get<std::size_t>(), r.at("count").get<std::size_t>(),
                                         r.contains("maxLength") ? std::optional<std::size_t>(r.at("maxLength").get<std::size_t>())
                                                                 : std::nullopt,
                                         r.value("exact", false)});
        }
        // A single object, not a list, so a curve has at most one set of turning points. Its
        // threshold is a span of levels, from one to another, and the values keep the order of the
        // file.
        if (doc.contains("turningPoints")) {
            const Json& t = doc.at("turningPoints");
            CurveTurningPoints points{hundredths(t.at("threshold").at("from")), hundredths(t.at("threshold").at("to")), {}};
            for (const Json& v : t.at("values")) {
                points.hundredths.push_back(hundredths(v));
            }
            f.turningPoints = std::move(points);
        }
    }

    // Its returns, reversals and off-level runs, and the counts of its steps.
    void readRunPatterns(const Json& doc, CurveFacts& f) const {
        for (const Json& r : doc.value("returnLengths", Json::array())) {
            // "course" is required here, and a word other than "fall" is taken as a rise.
            f.returnLengths.push_back({range(r), r.at("course").get<std::string>() == "fall", r.at("min").get<std::size_t>(),
                                       r.at("max").get<std::size_t>(), r.value("exact", false)});
        }
        for (const Json& r : doc.value("reversals", Json::array())) {
            f.reversals.push_back({range(r), r.at("count").get<std::size_t>(), r.value("ends", false), r.value("atLeast", false),
                                   r.contains("depth") ? std::optional<int>(hundredths(r.at("depth"))) : std::nullopt});
        }
        for (const Json& r : doc.value("offLevelRuns", Json::array())) {
            // "lengths" is read as a whole list in one conversion; an element of the wrong type
            // throws there and is reported with the file's name.
            CurveOffLevelRuns off{range(r), r.at("lengths").get<std::vector<std::size_t>>(), std::nullopt, std::nullopt,
                                  r.value("atLeast", false)};
            if (r.contains("above")) {
                off.above = r.at("above").get<std::size_t>();
            }
            if (r.contains("below")) {
                off.below = r.at("below").get<std::size_t>();
            }
            f.offLevelRuns.push_back(std::move(off));
        }
        for (const Json& r : doc.value("runsOfAtLeast", Json::array())) {
            // These entries carry a length and a count but no range.
            f.runsOfAtLeast.push_back({r.at("length").get<std::size_t>(), r.at("count").get<std::size_t>()});
        }
        for (const Json& c : doc.value("stepCounts", Json::array())) {
            CurveStepCounts counts{range(c), std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt};
            // "step" and "largerThan" both take their number from the same "count" key, which is
            // required as soon as one of them is present. "up", "down" and "equal" carry their own
            // numbers and need no "count".
            if (c.contains("step")) {
                counts.stepHundredths = hundredths(c.at("step"));
                counts.count = c.at("count").get<std::size_t>();
            }
            if (c.contains("largerThan")) {
                counts.largerThanHundredths = hundredths(c.at("largerThan"));
                counts.count = c.at("count").get<std::size_t>();
            }
            if (c.contains("up")) {
                counts.up = c.at("up").get<std::size_t>();
            }
            if (c.contains("down")) {
                counts.down = c.at("down").get<std::size_t>();
            }
            if (c.contains("equal")) {
                counts.equal = c.at("equal").get<std::size_t>();
            }
            f.stepCounts.push_back(counts);
        }
    }

    // Its rounded and cut-down agreement with a model's response, and the sum of its values.
    void readResponses(const Json& doc, CurveFacts& f) const {
        // Both keys have entries of the same form, so one loop reads them, with a pointer to the
        // list that each fills.
        for (const auto& [key, into] : {std::make_pair("roundedResponse", &f.roundedResponse),
                                        std::make_pair("cutDownResponse", &f.cutDownResponse)}) {
            for (const Json& r : doc.value(key, Json::array())) {
                const std::string model = r.value("model", f.source == CurveSource::Model ? f.sourceName : std::string());
                if (model.empty()) {
                    fail(std::string("a ") + key + " of a curve without a source model must name its model");
                }
                // The same rule as for tolerances: the source's scale applies to an entry without
                // a model of its own.
                const double scale = r.value("frequencyScale", r.contains("model") ? 1.0 : f.sourceFrequencyScale);
                // Without a stated agreement count any count holds.
                const std::size_t equal = r.value("equal", std::size_t{0});
                CurveRoundedResponse response;
                response.modelName = model;
                response.frequencyScale = scale;
                response.equal = equal;
                // "equal" and "equalUpTo" are the two ends of a span of counts. "equal": 19000
                // alone gives 19000 to 19000, an exact count; with "equalUpTo": 19100 it gives
                // 19000 to 19100; with neither the span is 0 to 19980, the full number of
                // elements.
                response.equalUpTo = r.value("equalUpTo", r.contains("equal") ? equal : kLastElement + 1);
                response.wholeHertz = r.value("wholeHertz", false);
                response.builtDesign = r.value("builtDesign", false);
                // Stored before the optional parts are read; these go in through into->back().
                // That holds as long as nothing else is pushed onto this list before the end of
                // the pass, which would also leave the pointers in the next loop dangling.
                into->push_back(response);
                for (const auto& [side, count] : {std::make_pair("below", &into->back().below),
                                                  std::make_pair("above", &into->back().above)}) {
                    if (r.contains(side)) {
                        *count = r.at(side).get<std::size_t>();
                    }
                }
                if (r.contains("twoOff")) {
                    // The object holds the count and, beside it, the "from" and "to" of the range
                    // it applies to, all three required.
                    into->back().twoOff = r.at("twoOff").at("count").get<std::size_t>();
                    into->back().twoOffRange = range(r.at("twoOff"));
                }
                if (r.contains("stageFrequencyScale")) {
                    // Takes one scale and the list of stages it applies to; both keys are required
                    // once the object is there.
                    const Json& moved = r.at("stageFrequencyScale");
                    into->back().stageScale =
                        StageFrequencyScale{moved.at("scale").get<double>(), moved.at("stages").get<std::vector<std::size_t>>()};
                }
                if (r.contains("maxOff")) {
                    into->back().maxOffHundredths = hundredths(r.at("maxOff"));
                }
                if (r.contains("moreThanOff")) {
                    // A level and the count that goes with it, so the two are required together.
                    into->back().moreThanOffHundredths = hundredths(r.at("moreThanOff").at("level"));
                    into->back().moreThanOffCount = r.at("moreThanOff").at("count").get<std::size_t>();
                }
                for (const Json& limit : r.value("maxOffIn", Json::array())) {
                    into->back().maxOffIn.push_back(
                        {range(limit), hundredths(limit.at("max")), limit.value("exact", false)});
                }
                if (r.contains("othersNearHalfDb")) {
                    into->back().othersNearHalfDb = r.at("othersNearHalfDb").get<double>();
                }
            }
        }
        if (doc.contains("sum")) {
            // A sum of levels, beyond the range of a single level: whole hundredths all the same.
            const Json& sum = doc.at("sum");
            // Not read through hundredths(), whose limit of 1e6 a sum soon passes: 19980 elements
            // at 1 dB come to 1998000 hundredths. A value that is not a number is replaced by 0.5,
            // which lies half a unit from a whole number and so fails the next test with the same
            // message.
            const double scaled = sum.is_number() ? sum.get<double>() * 100.0 : 0.5;
            // Looser than the 1e-6 for a single level, because the rounding error of a double
            // grows with its size.
            if (std::fabs(scaled - std::round(scaled)) > 1e-3) {
                fail("sum " + sum.dump() + " is not a whole number of hundredths");
            }
            f.sumHundredths = std::llround(scaled);
        }
    }

    // How it stands to the other curves: the equal ones, its distances to them and its differences.
    void readOtherCurves(const Json& doc, CurveFacts& f) const {
        for (const Json& e : doc.value("equals", Json::array())) {
            f.equals.push_back(e.get<std::string>());
        }
        if (doc.contains("differsFromOthersByAtLeast")) {
            // This key and "differsFromOthersAtLeast" below are easily confused: this one is a
            // level in dB, stored as hundredths, the other a plain count.
            f.differsFromOthersByAtLeastHundredths = hundredths(doc.at("differsFromOthersByAtLeast"));
        }
        f.noShiftedCopy = doc.value("noShiftedCopy", false);
        f.noScaledCopy = doc.value("noScaledCopy", false);
        if (doc.contains("differsFromOthersAtLeast")) {
            f.differsFromOthersAtLeast = doc.at("differsFromOthersAtLeast").get<std::size_t>();
        }
        for (const Json& n : doc.value("nearest", Json::array())) {
            // Each measure is optional, and one left out leaves its field as CurveNearest starts
            // it. The distances in dB pass through hundredths() and may have two decimals at most,
            // unlike the "maxDb" of a tolerance, which stays a double.
            CurveNearest nearest;
            nearest.name = n.at("name").get<std::string>();
            if (n.contains("differing")) {
                nearest.differing = n.at("differing").get<std::size_t>();
            }
            if (n.contains("rmsDb")) {
                nearest.rmsHundredths = hundredths(n.at("rmsDb"));
            }
            if (n.contains("meanDb")) {
                nearest.meanHundredths = hundredths(n.at("meanDb"));
            }
            if (n.contains("maxDb")) {
                nearest.maxHundredths = hundredths(n.at("maxDb"));
            }
            if (n.contains("at")) {
                nearest.at = element(n.at("at"));
            }
            nearest.nearestByLargest = n.value("byLargest", false);
            f.nearest.push_back(std::move(nearest));
        }
        for (const Json& d : doc.value("differences", Json::array())) {
            // CurveBuilder::generated goes through these entries: if the named curve stands
            // earlier in the registry, it is generated first and its values are handed to the
            // generator. Adding a difference can therefore change this curve and the order of
            // generation.
            f.differences.push_back(
                {d.at("name").get<std::string>(), range(d), hundredths(d.at("min")), hundredths(d.at("max"))});
        }
    }

    // Serves "steps" and "largestStep", where no direction means both ways. A misspelt word is
    // refused, so it cannot pass for "either".
    StepDirection direction(const Json& j) const {
        const std::string d = j.value("direction", std::string("either"));
        if (d == "rise") {
            return StepDirection::Rise;
        }
        if (d == "fall") {
            return StepDirection::Fall;
        }
        if (d != "either") {
            fail("direction \"" + d + "\" is not rise, fall or either");
        }
        return StepDirection::Either;
    }

private:
    // Goes into every message from fail() and into CurveFacts::file.
    std::string file_;
};

} // namespace

// The files are parsed once, on the first call, and that initialisation is thread-safe in C++. The
// vector does not change afterwards, so references and pointers into it stay good until the
// program's static objects are destroyed. If a file fails, the exception leaves the static unset
// and the next call starts again from the first file.
const std::vector<CurveFacts>& impedanceCurveFacts() {
    static const std::vector<CurveFacts> facts = [] {
        std::vector<CurveFacts> all;
        for (const generated::CurveDataText& data : generated::impedanceCurveDataTexts) {
            // Built outside the try block so that the handler can still use it to name the file.
            const FactReader reader(data.file);
            try {
                all.push_back(reader.read(Json::parse(data.text)));
            } catch (const Json::exception& e) {
                // Turns the library's own exceptions, for malformed text, a missing key or a wrong
                // type, into the same kind of message as the checks above. This is what lets the
                // read… methods call at() and get() without testing first.
                reader.fail(e.what());
            }
        }
        return all;
    }();
    return facts;
}

// Compares names exactly, one after another, and returns the first match. Null means that no data
// file states the name; in CurveBuilder that is an ordinary case, where generated() falls back on
// defaultFacts and curveOf has no negative zeros to set.
const CurveFacts* findImpedanceCurveFacts(const std::string& name) {
    for (const CurveFacts& f : impedanceCurveFacts()) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// For example 1234 becomes the double nearest to 12.34 and then the float nearest to that.
// Dividing by 100.0, which is exact, rounds once; multiplying by 0.01 would start from a factor
// that is already rounded. An input of 0 gives positive zero, so curveOf sets the negative ones
// afterwards.
float hundredthsToFloat(int hundredths) {
    // h / 100 in double is within half a double ulp of the decimal, and no decimal with two places
    // in the curves' range lies that close to a midpoint between two floats (the tests check the
    // whole range against strtof), so the second rounding lands on the nearest float.
    return static_cast<float>(static_cast<double>(hundredths) / 100.0);
}

} // namespace impedance
