// ImpedanceCurveGenerator: builds one curve, in hundredths of a dB, from its facts: the values of
// its source, the values the data fixes, and then the rules of rules/ in the order of kCurveRules.
// The steps and their order are defined in data/README.md ("Generation"); the checks of the same
// facts are in the tests beside the library.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "cabsim/ImpedanceCurves/ImpedanceCurveFacts.h"
#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"
#include "cabsim/ImpedanceCurves/rules/CurveRules.h"
#include "common/ImpedanceModelFactory.h"

namespace impedance {

namespace {

using namespace curve_rules;

constexpr float kCurveSampleRate = 44100.0f;

// Anchors (pins and both ends of each run) joined by straight lines, rounded to hundredths; held
// flat before the first anchor and after the last.
std::vector<int> fromRows(const CurveFacts& facts) {
    std::vector<std::pair<std::size_t, int>> anchors;
    for (const CurvePin& p : facts.pins) {
        anchors.emplace_back(p.element, p.hundredths);
    }
    for (const CurveRun& r : facts.runs) {
        anchors.emplace_back(r.range.from, r.hundredths);
        anchors.emplace_back(r.range.to, r.hundredths);
    }
    std::vector<int> v(kImpedanceCurveLength, 0);
    if (anchors.empty()) {
        return v;
    }
    std::sort(anchors.begin(), anchors.end());
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        auto next = std::lower_bound(anchors.begin(), anchors.end(), std::make_pair(i, INT_MIN));
        if (next == anchors.begin()) {
            v[i] = next->second;
        } else if (next == anchors.end()) {
            v[i] = anchors.back().second;
        } else {
            const auto& before = *(next - 1);
            const double t = static_cast<double>(i - before.first) / static_cast<double>(next->first - before.first);
            v[i] = static_cast<int>(std::lround(before.second + t * (next->second - before.second)));
        }
    }
    return v;
}

// What every rule reads besides the curve it moves.
struct CurveRuleInput {
    const CurveFacts& facts;
    const ElementLimits& limits;
    const std::vector<CurveStepLimit>& stepLimits;
};

using CurveRule = void (*)(Work& w, const CurveRuleInput& in);

// The rules in the order they run: each later one keeps what the ones before it met.
const CurveRule kCurveRules[] = {
    [](Work& w, const CurveRuleInput& in) { settleToShape(w, in.facts, in.limits, in.stepLimits); },
    [](Work& w, const CurveRuleInput& in) { breakLongRuns(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { breakLongDips(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { shiftLongRunEnds(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { addStepsOfTwoHundredths(w, in.facts, in.limits, in.stepLimits); },
    [](Work& w, const CurveRuleInput& in) { addAlternations(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { addStatedFlicker(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { addOffLevelRuns(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { shortenLongRuns(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { spaceReaches(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { reduceSingleRuns(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { widenLongFallBacks(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { lengthenFallBacks(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { shiftRunEndsForTheResponse(w, in.facts, in.limits, EndShift::Off); },
    // Where single runs and agreement are both stated, a shift that leaves one more single run is
    // followed by a removal of one, a few rounds while either moves anything.
    [](Work& w, const CurveRuleInput& in) {
        for (int round = 0; round < kEnforcePasses && in.facts.singleRuns; ++round) {
            if (!shiftRunEndsForTheResponse(w, in.facts, in.limits, EndShift::OffAddingSingles)) {
                break;
            }
            reduceSingleRuns(w, in.facts, in.limits);
        }
    },
    [](Work& w, const CurveRuleInput& in) { shiftRunEndsForTheResponse(w, in.facts, in.limits, EndShift::Off); },
    [](Work& w, const CurveRuleInput& in) { shiftRunEndsForTheResponse(w, in.facts, in.limits, EndShift::Onto); },
    [](Work& w, const CurveRuleInput& in) { steerResponseSides(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { steerCutDownCounts(w, in.facts, in.limits); },
    [](Work& w, const CurveRuleInput& in) { steerSums(w, in.facts, in.limits); },
    // The counts' moves change the agreement with a stated rounded response: other run ends,
    // which keep the counts, take it back.
    [](Work& w, const CurveRuleInput& in) {
        if (in.facts.levelCounts.empty()) {
            return;
        }
        steerLevelCounts(w, in.facts, in.limits);
        shiftRunEndsForTheResponse(w, in.facts, in.limits, EndShift::Off);
        shiftRunEndsForTheResponse(w, in.facts, in.limits, EndShift::Onto);
        steerResponseSides(w, in.facts, in.limits);
    },
    [](Work& w, const CurveRuleInput& in) { steerTwoOff(w, in.facts, in.limits, in.stepLimits); },
};

// The curve before any rule: its source's values in hundredths (zeros where it has none).
std::vector<int> seedHundredths(const CurveFacts& facts, const std::vector<int>* copySource) {
    std::vector<int> v(kImpedanceCurveLength, 0);
    switch (facts.source) {
    case CurveSource::Model: {
        const std::vector<double> db = impedanceModelCurveResponseDb(facts.sourceName, facts.sourceFrequencyScale);
        for (std::size_t i = 0; i < db.size(); ++i) {
            if (!std::isfinite(db[i])) {
                v[i] = 0;
            } else if (facts.sourceCutDown) {
                constexpr double kEdge = 1e-9; // a response on a hundredth is that hundredth
                v[i] = static_cast<int>(std::floor(db[i] * 100.0 + kEdge));
            } else {
                v[i] = static_cast<int>(std::lround(db[i] * 100.0));
            }
        }
        break;
    }
    case CurveSource::Rows:
        v = fromRows(facts);
        break;
    case CurveSource::CopyOf:
        if (copySource != nullptr) {
            v = *copySource;
        }
        break;
    case CurveSource::Flat:
        break;
    }
    return v;
}

// The stated runs, negative zeros, chosen values and pins, which no rule moves (a later one over
// an earlier).
void fixStatedElements(Work& w, const CurveFacts& facts) {
    for (const CurveRun& run : facts.runs) {
        for (std::size_t i = run.range.from; i <= run.range.to; ++i) {
            w.v[i] = run.hundredths;
            w.fixed[i] = true;
        }
    }
    for (const ElementRange& zeros : facts.negativeZeros) {
        for (std::size_t i = zeros.from; i <= zeros.to; ++i) {
            w.v[i] = 0;
            w.fixed[i] = true;
        }
    }
    for (const std::vector<CurvePin>* fixedValues : {&facts.chosen, &facts.pins}) {
        for (const CurvePin& pin : *fixedValues) {
            w.v[pin.element] = pin.hundredths;
            w.fixed[pin.element] = true;
        }
    }
}

// The stated step limits, then those each largest step implies.
std::vector<CurveStepLimit> stepLimitsOf(const CurveFacts& facts) {
    std::vector<CurveStepLimit> stepLimits = facts.steps;
    for (const CurveLargestStep& largest : facts.largestSteps) {
        const std::vector<CurveStepLimit> more = largestStepLimits(largest);
        stepLimits.insert(stepLimits.end(), more.begin(), more.end());
    }
    return stepLimits;
}

} // namespace

namespace {

// ImpedanceResponse::magnitudeDb's value, computed as a sum of squared magnitudes: one sine and
// cosine per element instead of a complex exponential and a complex division per section, which
// makes the registry's one-time build several times faster. The two agree to about 1e-13 dB.
std::vector<double> chainCurveResponseDb(const TransferChain& chain, double frequencyScale, bool wholeHertz) {
    constexpr double kTwoPi = 6.283185307179586;
    const double gainDb = 20.0 * std::log10(std::fabs(chain.gain));
    std::vector<double> db(kImpedanceCurveLength);
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        const double hz = wholeHertz ? 20.0 + static_cast<double>(i) : curveElementFrequencyHz(i);
        const double omega = kTwoPi * (frequencyScale * hz) / kCurveSampleRate;
        const double c1 = std::cos(omega);
        const double s1 = std::sin(omega);
        const double c2 = 2.0 * c1 * c1 - 1.0;
        const double s2 = 2.0 * s1 * c1;
        double power = 1.0; // |H|² over the sections, z^-1 = e^{-jω}
        for (const TransferSection& t : chain.sections) {
            const double nRe = t.b0 + t.b1 * c1 + t.b2 * c2;
            const double nIm = t.b1 * s1 + t.b2 * s2;
            const double dRe = 1.0 + t.a1 * c1 + t.a2 * c2;
            const double dIm = t.a1 * s1 + t.a2 * s2;
            power *= (nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm);
        }
        db[i] = gainDb + 10.0 * std::log10(power);
    }
    return db;
}

// A voicing constant as the decimal it was written as: the shortest decimal that reads back as
// the float, in double ("2.7" for 2.7f, not 2.7000000476837158).
double writtenValue(float v) {
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text - 1, v);
    *r.ptr = '\0';
    return std::strtod(text, nullptr);
}

// One section as its design states it: H(s) = (n2·s² + n1·s + n0) / (s² + d1·s + 1), with
// s = j·tan(π·f/44,100) / w, w the prewarped tangent of the section's own frequency (times √A for
// the high shelf, over √A for the low shelf, where the state-variable design moves its integrator).
struct StatedSection {
    double w, n2, n1, n0, d1;
};

// A cabinet filter that runs from a coefficient table holds its coefficients to eight decimals
// (ImpedanceVoicings.cpp), enough for the sound. Its curve holds the same cascade's response with
// the coefficients as its design gives them, to more digits: VelDorrickGB to ten significant
// digits, VelDorrick810Neo to sixteen. The two part by up to about 3.5e-4 dB, which rounds a few
// elements near a midpoint the other way (VelDorrickGB: elements 4, 6 and 578; VelDorrick810Neo:
// 29, 43, 68, 124, 157 and 705), so agreement is counted against these. Each section is
// (b0 + b1·z^-1 + b2·z^-2) / (1 + a1·z^-1 + a2·z^-2), in processing order.
struct StatedCascade {
    const char* model;
    impedance::TransferSection sections[3];
};
const StatedCascade kStatedCascades[] = {
    {"VelDorrickGB",
     {{1.581548830, -2.178778186, 0.6840773669, -0.3547045812, 0.0},
      {1.0, -1.992823712, 0.9929463323, -1.995657087, 0.9957772301},
      {1.0, 0.9998314140, 0.0, 0.1497519452, -0.8499161668}}},
    {"VelDorrick810Neo",
     {{1.0122529742432806, -0.7220232560551537, 0.0, -0.7132828387403461, 0.0},
      {1.0, -1.8769749081014215, 0.8779373777380952, -1.8634068408266344, 0.8643900295683561},
      {1.0, -1.9895098271903362, 0.9896474975542733, -1.990825714156116, 0.9909656992470425}}},
};

// The cascade's response, worked as every other section chain's (gain 1).
std::vector<double> statedCascadeResponseDb(const StatedCascade& cascade, double frequencyScale, bool wholeHertz) {
    impedance::TransferChain chain;
    chain.sections.assign(std::begin(cascade.sections), std::end(cascade.sections));
    return chainCurveResponseDb(chain, frequencyScale, wholeHertz);
}

} // namespace

// A curve holds its model's response worked in double from the decimals its voicing writes (each
// section's bilinear prototype), not the single-precision design the filter runs: the two part by
// up to about 2e-5 dB, which rounds a few elements near a midpoint the other way, so agreeing
// elements are counted against this one.
// The one-pole sections are worked from their difference equations in double, with
// p = e^(-2π·fc/44,100), at z = e^(jω), as OnePoleLpfWithZero, OnePoleLpf and OnePoleHpf run them in
// single precision: the low-pass with a zero y[n] = ((1 - p)/1.12)·(x[n] + 0.12·x[n-1]) + p·y[n-1],
// the low-pass y[n] = (1 - p)·x[n] + p·y[n-1], the high-pass y[n] = ((1 + p)/2)·(x[n] - x[n-1]) + p·y[n-1].
// The slope-form shelves (BqHighShelf, BqHighShelfDouble, BqLowShelfDouble) are the cookbook shelves
// with the shelf slope S = Q/4, A = 10^(gain/40), ω0 = 2π·f/44,100 and
// α = (sin ω0 / 2)·√((A + 1/A)(1/S - 1) + 2), their coefficients worked in double.
// A coefficient-table model gets its cascade to the digits its design gives (kStatedCascades). A
// model with a section of another kind, or a coefficient table held only to the filter's eight
// decimals, gets none.

std::vector<double> statedModelCurveResponseDb(const std::string& modelName, double frequencyScale,
                                               bool wholeHertz, double sampleRateHz) {
    for (const StatedCascade& cascade : kStatedCascades) {
        if (modelName == cascade.model) {
            // Its coefficients are those of the 44,100 Hz design: at another rate it has none.
            return sampleRateHz == 44100.0 ? statedCascadeResponseDb(cascade, frequencyScale, wholeHertz)
                                           : std::vector<double>{};
        }
    }
    const ImpedanceModelInfo* model = findImpedanceModel(modelName);
    const StageList voicing = model ? parametricVoicing(model->id) : StageList{};
    if (voicing.count == 0) {
        return {};
    }
    constexpr double kPi = 3.141592653589793;
    std::vector<StatedSection> sections;
    std::vector<double> lowPassPoles;                // p of each one-pole low-pass with a zero
    std::vector<double> plainLowPassPoles;           // p of each one-pole low-pass
    std::vector<double> highPassPoles;               // p of each one-pole high-pass
    std::vector<impedance::TransferSection> shelves; // the slope-form shelves, a0 = 1
    // The cookbook shelf from its slope; high selects the high shelf, else the low one.
    const auto slopeShelf = [](bool high, double a, double w0, double slope) {
        const double c = std::cos(w0);
        const double alpha = (std::sin(w0) / 2.0) * std::sqrt((a + 1.0 / a) * (1.0 / slope - 1.0) + 2.0);
        const double beta = 2.0 * std::sqrt(a) * alpha;
        const double ap1 = a + 1.0;
        const double am1 = a - 1.0;
        const double sign = high ? 1.0 : -1.0; // the low shelf is the high one with cos ω0 negated
        const double a0 = ap1 - sign * am1 * c + beta;
        impedance::TransferSection t;
        t.b0 = a * (ap1 + sign * am1 * c + beta) / a0;
        t.b1 = -2.0 * sign * a * (am1 + sign * ap1 * c) / a0;
        t.b2 = a * (ap1 + sign * am1 * c - beta) / a0;
        t.a1 = 2.0 * sign * (am1 - sign * ap1 * c) / a0;
        t.a2 = (ap1 - sign * am1 * c - beta) / a0;
        return t;
    };
    for (std::size_t k = 0; k < voicing.count; ++k) {
        const StageVoicing& st = voicing.stages[k];
        const double a = std::pow(10.0, writtenValue(st.gainDb) / 40.0);
        const double q = writtenValue(st.q);
        const double w = std::tan(kPi * writtenValue(st.freqHz) / sampleRateHz);
        switch (st.kind) {
        case StageKind::Hpf:
            sections.push_back({w, 1.0, 0.0, 0.0, 1.0 / q});
            break;
        case StageKind::Lpf:
            sections.push_back({w, 0.0, 0.0, 1.0, 1.0 / q});
            break;
        case StageKind::Bell:
        case StageKind::PeakDouble:
            sections.push_back({w, 1.0, a / q, 1.0, 1.0 / (q * a)});
            break;
        case StageKind::HighShelf:
            sections.push_back({w * std::sqrt(a), a * a, a / q, 1.0, 1.0 / q});
            break;
        case StageKind::LowShelf:
            sections.push_back({w / std::sqrt(a), 1.0, a / q, a * a, 1.0 / q});
            break;
        case StageKind::OnePoleLpZero:
            lowPassPoles.push_back(std::exp(-2.0 * kPi * writtenValue(st.freqHz) / sampleRateHz));
            break;
        case StageKind::OnePoleLp:
            plainLowPassPoles.push_back(std::exp(-2.0 * kPi * writtenValue(st.freqHz) / sampleRateHz));
            break;
        case StageKind::OnePoleHp:
            highPassPoles.push_back(std::exp(-2.0 * kPi * writtenValue(st.freqHz) / sampleRateHz));
            break;
        case StageKind::BqHighShelf:
        case StageKind::HighShelfDouble:
            shelves.push_back(slopeShelf(true, a, 2.0 * kPi * writtenValue(st.freqHz) / sampleRateHz, q / 4.0));
            break;
        case StageKind::LowShelfDouble:
            shelves.push_back(slopeShelf(false, a, 2.0 * kPi * writtenValue(st.freqHz) / sampleRateHz, q / 4.0));
            break;
        default:
            return {};
        }
    }
    const double gainDb = voicing.outputGainDb != 0.0f ? writtenValue(voicing.outputGainDb) : 0.0;
    std::vector<double> db(kImpedanceCurveLength);
    for (std::size_t i = 0; i < kImpedanceCurveLength; ++i) {
        const double hz = wholeHertz ? 20.0 + static_cast<double>(i) : curveElementFrequencyHz(i);
        const double t = std::tan(kPi * (frequencyScale * hz) / sampleRateHz);
        double power = 1.0;
        for (const StatedSection& s : sections) {
            const double x = t / s.w;
            const double nRe = s.n0 - s.n2 * x * x;
            const double nIm = s.n1 * x;
            const double dRe = 1.0 - x * x;
            const double dIm = s.d1 * x;
            power *= (nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm);
        }
        if (!lowPassPoles.empty() || !plainLowPassPoles.empty() || !highPassPoles.empty() || !shelves.empty()) {
            // |1 + 0.12·z^-1|² = 1.0144 + 0.24·cos ω, |1 − z^-1|² = 2 − 2·cos ω and
            // |1 − p·z^-1|² = 1 + p² − 2p·cos ω.
            const double omega = 2.0 * kPi * (frequencyScale * hz) / sampleRateHz;
            const double c = std::cos(omega);
            for (const double p : lowPassPoles) {
                const double gain = (1.0 - p) / 1.12;
                power *= gain * gain * (1.0144 + 0.24 * c) / (1.0 + p * p - 2.0 * p * c);
            }
            for (const double p : plainLowPassPoles) {
                power *= (1.0 - p) * (1.0 - p) / (1.0 + p * p - 2.0 * p * c);
            }
            for (const double p : highPassPoles) {
                const double gain = (1.0 + p) / 2.0;
                power *= gain * gain * (2.0 - 2.0 * c) / (1.0 + p * p - 2.0 * p * c);
            }
            const double s1 = std::sin(omega);
            const double c2 = 2.0 * c * c - 1.0;
            const double s2 = 2.0 * s1 * c;
            for (const impedance::TransferSection& t : shelves) {
                const double nRe = t.b0 + t.b1 * c + t.b2 * c2;
                const double nIm = t.b1 * s1 + t.b2 * s2;
                const double dRe = 1.0 + t.a1 * c + t.a2 * c2;
                const double dIm = t.a1 * s1 + t.a2 * s2;
                power *= (nRe * nRe + nIm * nIm) / (dRe * dRe + dIm * dIm);
            }
        }
        db[i] = gainDb + 10.0 * std::log10(power);
    }
    return db;
}

std::vector<double> impedanceModelCurveResponseDb(const std::string& modelName, double frequencyScale,
                                                  bool wholeHertz) {
    const std::optional<ImpedanceResponse> response = impedanceResponse(modelName, kCurveSampleRate);
    if (!response) {
        return {};
    }
    return chainCurveResponseDb(response->chain(), frequencyScale, wholeHertz);
}

std::vector<double> countedModelCurveResponseDb(const std::string& modelName, double frequencyScale,
                                                bool wholeHertz, bool builtDesign) {
    std::vector<double> stated =
        builtDesign ? std::vector<double>{} : statedModelCurveResponseDb(modelName, frequencyScale, wholeHertz);
    return stated.empty() ? impedanceModelCurveResponseDb(modelName, frequencyScale, wholeHertz) : stated;
}

std::vector<double> impedanceModelCurveResponseDb(const std::string& modelName, double frequencyScale,
                                                  bool wholeHertz, const StageFrequencyScale& stageScale) {
    const ImpedanceModelInfo* model = findImpedanceModel(modelName);
    const StageList voicing = model ? parametricVoicing(model->id) : StageList{};
    if (voicing.count == 0) {
        return {};
    }
    std::vector<StageVoicing> stages(voicing.stages, voicing.stages + voicing.count);
    for (const std::size_t k : stageScale.stages) {
        if (k >= stages.size()) {
            return {};
        }
        stages[k].freqHz = static_cast<float>(static_cast<double>(stages[k].freqHz) * stageScale.scale);
    }
    constexpr int kDesignBlockSize = 64; // the designs do not depend on it
    const ImpedanceStageChain designed(stages.data(), stages.size(), kDesignBlockSize,
                                       static_cast<float>(kCurveSampleRate));
    TransferChain chain;
    designed.appendTransfer(chain);
    if (voicing.outputGainDb != 0.0f) {
        chain.gain = std::pow(10.0, static_cast<double>(voicing.outputGainDb) / 20.0);
    }
    return chainCurveResponseDb(chain, frequencyScale, wholeHertz);
}

std::vector<CurveRiseLevel> curveRiseLevels(const std::vector<int>& v, const ElementRange& range) {
    std::vector<CurveRiseLevel> levels;
    int best = v[range.from];
    bool below = false;
    for (std::size_t i = range.from + 1; i <= range.to; ++i) {
        if (v[i] > best) {
            if (!levels.empty()) {
                levels.back().last = i - 1;
            }
            levels.push_back({i, range.to, v[i], 0, 0});
            best = v[i];
            below = false;
        } else if (v[i] < best) {
            if (!levels.empty()) {
                levels.back().fallBacks += below ? 0 : 1;
                levels.back().lastBelow = i;
            }
            below = true;
        } else {
            below = false;
        }
    }
    return levels;
}

std::size_t curveReversals(const std::vector<int>& v, const ElementRange& range) {
    std::size_t count = 0;
    int direction = 0; // the sign of the last step that was not zero
    for (std::size_t i = range.from; i < range.to; ++i) {
        const int d = v[i + 1] - v[i];
        if (d != 0) {
            count += direction != 0 && (d > 0) != (direction > 0) ? 1 : 0;
            direction = d;
        }
    }
    return count;
}

std::vector<int>
generateImpedanceCurveHundredths(const CurveFacts& facts, const std::vector<int>* copySource,
                                 const std::map<std::string, const std::vector<int>*>& generatedBefore) {
    Work w{seedHundredths(facts, copySource), std::vector<bool>(kImpedanceCurveLength, false)};
    fixStatedElements(w, facts);
    const std::vector<CurveStepLimit> stepLimits = stepLimitsOf(facts);
    // A copy keeps the values of the curve it copies, which met these limits already when they are
    // shared facts; its own tolerances are checked, not steered, so the two stay equal.
    ElementLimits limits = facts.source == CurveSource::CopyOf ? ElementLimits{} : elementLimits(facts);
    if (facts.source != CurveSource::CopyOf) {
        addDifferenceLimits(limits, facts, generatedBefore);
    }
    const CurveRuleInput in{facts, limits, stepLimits};
    for (const CurveRule rule : kCurveRules) {
        rule(w, in);
    }
    return std::move(w.v);
}

} // namespace impedance
