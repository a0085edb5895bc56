#include "modulation/PhaserPH3/PhaserPH3.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kOutputLift = 1.2f;
constexpr float kFeedbackScale = 0.85f;
// The all-pass chain passes every frequency at unity, DC and (for a negative feedback) the top
// included, so the loop gain is |feedback| everywhere: at 1 a pole sits on the unit circle and a
// steady input climbs without end, past 1 everything grows. Below 1 the loop settles (at worst at
// 1 / (1 - |feedback|) times the input), so the feedback (0.85 x rate factor x resonance) is held
// at the largest float under 1 in magnitude, a mend of that runaway that passes every value below
// it (the resonance's own range, 0..1, gives at most 0.85 and never reaches it).
constexpr float kMaxFeedback = 0.99999994f; // the largest float under 1

// Whether every section the row's setting drives keeps a frequency and a Q above 0 over the whole
// sweep at depth d, in the forms updateStages gives them (each is monotone in the sweep position,
// so its two ends decide).
bool sectionsStayPositive(int row, int config, float d) {
    const int count = tables::kPhaserPH3SectionCounts[row][config];
    for (int i = 0; i < count; ++i) {
        const float rest = tables::kPhaserPH3SectionRestHz[row][config][i];
        const float lo = rest + (tables::kPhaserPH3SectionSweepStartHz[row][config][i] - rest) * d;
        const float hi = rest + (tables::kPhaserPH3SectionSweepEndHz[row][config][i] - rest) * d;
        const float restQ = tables::kPhaserPH3SectionSweepStartQ[row][config][i];
        const float peakQ = tables::kPhaserPH3SectionSweepEndQ[row][config][i];
        if (!(lo > 0.0f && lo + (hi - lo) * 1.0f > 0.0f && restQ + (peakQ - restQ) * 1.0f * d > 0.0f)) {
            return false;
        }
    }
    return true;
}

// The depth outside 0..1 held where a section of the row's setting would reach 0 Hz or a Q of 0:
// there an all-pass has its poles on or past the unit circle and the chain grows without bound.
// Each section's end of the sweep (and its peak Q) drawn away from its rest value by the depth
// reaches 0 at rest / (rest - end), the first of those on the depth's side is the fault point, and
// the depth is held at the nearest float inside it where every section still stays above 0. Within
// 0..1 every section lies between its rest value and its ends, so those depths pass as they come.
float heldDepth(int row, int config, float d) {
    float top = std::numeric_limits<float>::infinity();
    float bottom = -top;
    const int count = tables::kPhaserPH3SectionCounts[row][config];
    for (int i = 0; i < count; ++i) {
        const float rest = tables::kPhaserPH3SectionRestHz[row][config][i];
        const float restQ = tables::kPhaserPH3SectionSweepStartQ[row][config][i];
        const float peakQ = tables::kPhaserPH3SectionSweepEndQ[row][config][i];
        for (const float end : {tables::kPhaserPH3SectionSweepStartHz[row][config][i],
                                tables::kPhaserPH3SectionSweepEndHz[row][config][i]}) {
            if (end < rest) {
                top = std::min(top, rest / (rest - end));
            } else if (end > rest) {
                bottom = std::max(bottom, -rest / (end - rest));
            }
        }
        if (peakQ < restQ) {
            top = std::min(top, restQ / (restQ - peakQ));
        } else if (peakQ > restQ) {
            bottom = std::max(bottom, -restQ / (peakQ - restQ));
        }
    }
    float held = std::clamp(d, bottom, top);
    while (!sectionsStayPositive(row, config, held)) {
        held = std::nextafter(held, 0.0f);
    }
    return held;
}

} // namespace

PhaserPH3::PhaserPH3(int blockSize, float sampleRate)
    : blockSize(blockSize), buffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f), fs(sampleRate),
      nyquist(sampleRate * 0.5f),
      rate(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, 35.0f, sampleRate / static_cast<float>(blockSize)), activeRateMap(&sineRateMap),
      // The voices and the oscillators start from their own constants (80 Hz, 0.0001 Hz, 13 steps),
      // not from the rate and stage tables: those are vectors built at start-up in another source, so
      // a phaser built before them would read empty tables.
      lfoTaper("t30"), voices{{12, 80.0f, 0.707f, 0.5f, 0.0f, blockSize, sampleRate},
                              {12, 80.0f, 0.707f, 0.5f, 0.0f, blockSize, sampleRate}},
      singleLfo(&sine), sine(0.0001f, 0.0f, sampleRate, 0.5f, 0.5f),
      sawtooth(0.0001f, 0.0f, sampleRate, 0.5f, 0.5f, 1.0f), stepped(0.0001f, 0.0f, sampleRate, 0.5f, 0.5f, 13),
      // The fade's step 1 / (0.25 fs) / 1.1 rounded once from double: formed in float it lands a float
      // step low at 44100 Hz (8.24572198e-05, not 8.24572271e-05).
      crossfadeStep(static_cast<float>(1.0 / (0.25 * static_cast<double>(sampleRate)) / 1.1)) {
    sineRateMap.init(tables::endpoints(tables::kPhaserPH3StandardRateTaper));
    steppedRateMap.init(tables::endpoints(tables::kPhaserPH3StepRateTaper));
    sweepRateMap.init(tables::endpoints(tables::kPhaserPH3FallRiseRateTaper));
    stepCountMap.init(tables::endpoints(tables::kPhaserPH3StepCountTaper));
    rateFactorMap.init(tables::endpoints(tables::kPhaserPH3RateScaleTaper));
    sweepCurve.init(tables::endpoints(tables::kPhaserPH3FallRiseControlTaper));
    applyConfig();
}

void PhaserPH3::process(float* samples) {
    currentRatePosition = rate.process();
    currentRateHz = activeRateMap->calc(currentRatePosition);
    singleLfo->setFreq(currentRateHz);
    sawtooth.setFreq(currentRateHz);
    currentDepth = depth.process();
    if (!sweepMode(mode)) {
        currentDepth *= rateFactorMap.calc(currentRatePosition);
    }
    if (!(currentDepth >= 0.0f && currentDepth <= 1.0f)) {
        currentDepth = heldDepth(sweepMode(mode) ? barberPole : single, config, currentDepth);
    }
    for (int i = 0; i < blockSize; ++i) {
        samples[i] = (this->*sampleStep)(samples[i]) * kOutputLift;
    }
}

float PhaserPH3::processSingle(float x) {
    const float v = lfoTaper.calc(singleLfo->process());
    updateStages(v, voices[0], single);
    if (config == 3) {
        updateStages(v, voices[1], single);
    }
    float y = voices[0].process(x);
    if (config == 3) {
        y = voices[1].process(y);
    }
    return crossfadePosition != crossfadeTarget ? crossfade(x, y) : y;
}

float PhaserPH3::processBarberPole(float x) {
    const float d0 = sawtooth.process();
    float y = 0.0f;
    for (int i = 0; i < 2; ++i) {
        float d = d0;
        if (mode == 1) {
            d -= 0.5f * static_cast<float>(i);
            d = d < 0.0f ? d + 1.0f : d;
        } else {
            d += 0.5f * static_cast<float>(i);
            d = d > 1.0f ? d - 1.0f : d;
        }
        updateStages(lfoTaper.calc(d), voices[i], barberPole);
        const float window = std::sin(kPi * d);
        voiceOutputs[i] = window * window * voices[i].process(x);
        y += voiceOutputs[i];
    }
    return crossfadePosition != crossfadeTarget ? crossfade(x, y) : y;
}

void PhaserPH3::updateStages(float v, MultiStagePhaser& voice, int row) {
    // After applyConfig the active stage count is the row's count for the configuration; the lesser
    // of the two only keeps the table reads inside the row should they ever part.
    const int count = tables::kPhaserPH3SectionCounts[row][config];
    const int stages = std::min(count, stageCount);
    for (int i = 0; i < stages; ++i) {
        const float rest = tables::kPhaserPH3SectionRestHz[row][config][i];
        const float low = tables::kPhaserPH3SectionSweepStartHz[row][config][i];
        const float high = tables::kPhaserPH3SectionSweepEndHz[row][config][i];
        const float restQ = tables::kPhaserPH3SectionSweepStartQ[row][config][i];
        const float peakQ = tables::kPhaserPH3SectionSweepEndQ[row][config][i];
        // Q = restQ + (peakQ - restQ) x v x depth, taken left to right: the sweep position scales the
        // Q span first, then the depth, as one product, the form the phaser's section update owns
        // (this function is that update, named for the all-pass stages it sets). Taking the Q along
        // the sweep first and drawing it to its rest value by the depth, in two steps, would give the
        // same value but for rounding in the last bit, and the phaser's sound is built on this form.
        voice.setStageQ(i, restQ + (peakQ - restQ) * v * currentDepth);
        const float lo = rest + (low - rest) * currentDepth;
        const float hi = rest + (high - rest) * currentDepth;
        voice.setStageFreq(i, std::min(nyquist, lo + (hi - lo) * v));
    }
}

float PhaserPH3::crossfade(float dry, float wet) {
    const float p = crossfadePosition;
    if (crossfadeTarget < crossfadePosition) {
        crossfadePosition -= crossfadeStep;
        // At 0 as well as below: a fade-out that lands on 0 exactly (as one from a few samples into
        // a fade-in does, retracing its steps) would otherwise meet its target and stop there, the
        // new setting never applied and the old one back at full level at once.
        if (crossfadePosition <= 0.0f) {
            crossfadePosition = 0.0f;
            applyConfig();
            crossfadeTarget = 1.0f;
        }
    } else {
        crossfadePosition += crossfadeStep;
        if (crossfadePosition > 1.0f) {
            crossfadePosition = 1.0f;
        }
    }
    const float angle = (1.0f - p) * kPi * 0.5f;
    return std::sin(angle) * dry + std::cos(angle) * wet;
}

void PhaserPH3::applyConfig() {
    stageCount = requestedStageCount;
    config = requestedConfig;
    for (MultiStagePhaser& voice : voices) {
        voice.setStageCount(stageCount);
    }
    mode = requestedMode;
    switch (mode) {
    case 0:
        sampleStep = &PhaserPH3::processSingle;
        singleLfo = &sine;
        activeRateMap = &sineRateMap;
        break;
    case 1:
        sampleStep = &PhaserPH3::processBarberPole;
        sawtooth.setSkew(0.0f);
        activeRateMap = &sweepRateMap;
        break;
    case 2:
        sampleStep = &PhaserPH3::processBarberPole;
        sawtooth.setSkew(1.0f);
        activeRateMap = &sweepRateMap;
        break;
    default:
        sampleStep = &PhaserPH3::processSingle;
        singleLfo = &stepped;
        activeRateMap = &steppedRateMap;
        break;
    }
    // A switch lands inside a block: the rest of it reads the block's depth on the new sections,
    // so that depth is held again where those would reach 0 Hz or a Q of 0.
    if (!(currentDepth >= 0.0f && currentDepth <= 1.0f)) {
        currentDepth = heldDepth(sweepMode(mode) ? barberPole : single, config, currentDepth);
    }
    // Recomputed from the last settings, so repeated switches do not compound the curves.
    refreshFeedback(false);
    depth.setTarget(sweepMode(mode) ? sweepCurve.calc(depthKnob) : depthKnob);
}

// The feedback is 0.85 x rate factor x resonance, taken in that order: the loop's fixed 0.85 scaled
// by the rate factor, then by the resonance, as the phaser class forms its feedback law. The same
// product taken resonance first can differ in the last bit, and the phaser's sound (and its
// fingerprint) is built on this order.
void PhaserPH3::refreshFeedback(bool immediate) {
    const float resonance = sweepMode(mode) ? sweepCurve.calc(resonanceKnob) : resonanceKnob;
    feedback = std::clamp(kFeedbackScale * rateFactorMap.calc(currentRatePosition) * resonance, -kMaxFeedback,
                          kMaxFeedback);
    for (MultiStagePhaser& voice : voices) {
        voice.setFeedback(feedback, immediate);
    }
}

// The rate position is taken as it comes (the maps read a position past 0..1 at their ends). A
// rate that is not finite keeps the last one: a NaN or an infinity in the rate smoother never
// leaves it (every later step is again a NaN or an infinity), so the rate maps and the rate factor
// would read one end of their range for good, whatever rate came after (a NaN as the bottom, where
// the sweep all but stops).
void PhaserPH3::setRate(float hz, bool immediate) {
    if (!std::isfinite(hz)) {
        return;
    }
    const float r = (hz - kMinRateHz) / (kMaxRateHz - kMinRateHz);
    int steps = static_cast<int>(stepCountMap.calc(r));
    if (steps % 2 == 0) {
        ++steps;
    }
    stepped.setSteps(steps);
    // The current position, which the feedback's rate factor reads, is the smoother's and is
    // refreshed at the next block, immediate or not.
    rate.setTarget(r, immediate);
}

// The depth passes on as it comes, past 0..1 too (a NaN, which would stay in the smoother, as 0; a
// value past half the float range at that end of it, since the glide between two such values of
// opposite sign would overflow and leave the smoother no number for good). The block holds the
// depth it reads where a section would reach 0 Hz or a Q of 0 (heldDepth). The sweep modes read
// the knob through the sweep curve, which stops at its ends.
void PhaserPH3::setDepth(float knob, bool immediate) {
    constexpr float kHalfRange = std::numeric_limits<float>::max() * 0.5f;
    depthKnob = std::isnan(knob) ? 0.0f : std::clamp(knob, -kHalfRange, kHalfRange);
    const float value = sweepMode(mode) ? sweepCurve.calc(depthKnob) : depthKnob;
    depth.setTarget(value, immediate);
}

// The resonance passes on (a NaN, which would stay in the feedback smoothers, as 0); the feedback
// it gives is held where the chain would stop being bounded.
void PhaserPH3::setResonance(float knob, bool immediate) {
    resonanceKnob = std::isnan(knob) ? 0.0f : knob;
    refreshFeedback(immediate);
}

// A stage setting outside 0..3 is refused whole: it indexes the section tables, so a stray value
// keeps the one in use rather than reading past them, and with nothing to switch to no fade starts
// (a refused value would otherwise dip the effect out and back in with nothing changed). A mode
// outside 0..3 is not taken either: no step, oscillator or rate map belongs to it, so once a switch
// made it the current mode, the step, oscillator and rate map of the mode before would run on under
// the laws that read the mode in their single-voice forms. After a sweep mode that breaks the sweep:
// the two sweep voices would take the single-voice stage count, so in the twelve-stage setting each
// runs three of its six sections (the three upper ones, resting at 700 Hz to 5 kHz, drop out of
// the chain), and the depth and resonance lose the sweep curve and take the rate factor.
void PhaserPH3::setNumStages(int setting) {
    if (setting == requestedConfig || setting < 0 || setting > 3) {
        return;
    }
    requestedConfig = setting;
    updateStageCount();
    crossfadeTarget = 0.0f;
}

void PhaserPH3::setMode(int value) {
    if (value == requestedMode || value < 0 || value > 3) {
        return;
    }
    requestedMode = value;
    updateStageCount();
    crossfadeTarget = 0.0f;
}

void PhaserPH3::updateStageCount() {
    switch (requestedConfig) {
    case 1:
        requestedStageCount = 4;
        break;
    case 2:
        requestedStageCount = 5;
        break;
    case 3:
        requestedStageCount = sweepMode(requestedMode) ? 6 : 3;
        break;
    default:
        requestedStageCount = 2;
        break;
    }
}
