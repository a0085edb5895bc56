#include "reverb/common/BVReverbEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "dsp4-math/LinearTapRun.h"
#include "dsp4-math/kernels/FourLineTaps.h"
#include "reverb/common/ReverbParts.h"

using reverb_parts::finiteOrZero;

namespace {

constexpr std::array<float, 16> kTapFactors{0.23f, 0.41f, 0.59f, 0.73f, 0.29f, 0.43f, 0.61f, 0.79f,
                                            0.31f, 0.47f, 0.67f, 0.83f, 0.37f, 0.53f, 0.71f, 0.89f};
constexpr float kTapInputGain = 0.707f;
// The input all-passes' delays are in samples at every sample rate.
constexpr std::array<float, 6> kInputAllpassDelays{142.0f, 107.0f, 379.0f, 277.0f, 352.0f, 529.0f};
constexpr float kInputAllpassGain = 0.7f;
constexpr float kInputAllpassMax = 600.0f;
constexpr float kShelfQ = 4.0f; // slope 1
constexpr float kMixSmoothingSec = 0.03f;
constexpr float kMixKnee = 0.52f;
constexpr float kMixScale = 1.923077f; // 1 / 0.52, multiplied as the knee taper does
constexpr float kCutGainCeilingDb = -0.2f;
constexpr float kCutGainShare = 0.25f; // a quarter of the cut to each of the four sections

// The loop gain a setter may reach with the one-pole damping. The stages' all-passes and one-pole
// low-passes pass DC whole, so the loop's largest gain, at DC, is the gain itself (once per
// junction). At 1 a steady offset is added again at every junction and the tank climbs without end
// (losing the tail's resolution and leaving an offset at the output); below 1 it settles, at about
// 4 / (1 - gain^4) times the offset (1000 times at 0.999). The one-poles' rounded coefficients
// (a = 1 - pole in float) pass DC at up to 1 + 2^-24, so at a gain of 1 - 2^-24 a stage's loop gain
// comes within about 1e-14 of 1 and the offset builds as it would at 1. The hold sits where that
// runaway begins, at 1 - 2^-23, the largest float that keeps every stage at most 1 - 2^-24: a gain of
// 1 is still accepted, and every gain below the hold is kept as sent. The shelf-pair damping takes a
// gain of 1 as sent: its low-cut sections pass DC below unity (at most -0.05 dB each) and its
// high-cut ones the top, so the loop is below unity at every frequency and dies away.
constexpr float kMaxDecay = 0.99999988f; // 1 - 2^-23

// The loop gain the tank runs at for a gain sent in 0..1 under a damping mode (1: the shelf pairs).
float loopDecay(float gain, int dampingMode) {
    return dampingMode == 1 ? gain : std::min(gain, kMaxDecay);
}
// An output shelf takes its gain as sent (a NaN counts as 0). A gain so far out that its section
// would have no finite coefficients (some hundreds of dB) is refused and the shelves keep theirs.
template <typename Shelf> void setShelfGains(std::array<Shelf, 2>& shelves, float db) {
    Shelf trial = shelves[0];
    trial.setGain(finiteOrZero(db));
    float c[BiQuad::kNumCoefficients];
    trial.getCoefficients(c);
    if (!std::all_of(std::begin(c), std::end(c), [](float v) { return std::isfinite(v); })) {
        return;
    }
    for (auto& shelf : shelves) {
        shelf.setGain(finiteOrZero(db));
    }
}

// At an extreme gain a shelf's poles sit on the unit circle once rounded, and its state can grow
// past the float range; such a shelf starts again from rest, so the output recovers when the gain
// is set back.
template <typename Shelf> void recoverShelves(std::array<Shelf, 2>& shelves) {
    for (auto& shelf : shelves) {
        float w1 = 0.0f;
        float w2 = 0.0f;
        shelf.getState(w1, w2);
        if (!std::isfinite(w1) || !std::isfinite(w2)) {
            shelf.reset();
        }
    }
}

float msToSamples(float ms, float sampleRate) {
    return ms / 1000.0f * sampleRate;
}

std::size_t lineSize(float samples) {
    return samples > 0.0f ? static_cast<std::size_t>(samples) : 0;
}

// The first N entries of a caller's vector, 0 where it has fewer.
template <std::size_t N> std::array<float, N> firstEntries(const std::vector<float>& values) {
    std::array<float, N> entries{};
    std::copy_n(values.begin(), std::min(values.size(), N), entries.begin());
    return entries;
}

template <std::size_t N> std::vector<float> entriesOf(const std::array<float, N>& values) {
    return std::vector<float>(values.begin(), values.end());
}

ModulatedDelayVoice makeStage(float sampleRate, float blockSize, float g, float maxDelaySamples) {
    const ModulatedDelayVoice::InnerSection inner{-g, maxDelaySamples, maxDelaySamples, false, false};
    return ModulatedDelayVoice(sampleRate, static_cast<int>(blockSize), g, inner, maxDelaySamples, maxDelaySamples,
                               false, false);
}

// Input all-pass i of the chain: its delay from the table, coefficient 0.7, room for 600 samples.
ModulatedDelay inputAllpassOf(float sampleRate, float blockSize, std::size_t i) {
    return ModulatedDelay(sampleRate, static_cast<int>(blockSize), kInputAllpassGain, kInputAllpassDelays[i],
                          kInputAllpassMax, false, false);
}

} // namespace

BVReverbEngine::BVReverbEngine(float sampleRate, float blockSize, int tapMode, int dampingMode, float preDelayMs,
                               float diffusion, float dampingCoefficient, float decay, float highShelfFreq,
                               float highShelfGaindB, float lowShelfFreq, float lowShelfGaindB,
                               bool inputDiffusionEnabled, bool outerDampingEnabled, float outerDampingCoefficient,
                               bool innerDampingEnabled, float innerDampingCoefficient, bool outerModEnabled,
                               float outerModRangeMs, float outerModDepth, float outerRatePercent,
                               const std::vector<float>& outerRates, bool innerModEnabled, float innerModRangeMs,
                               float innerModDepth, float innerRatePercent, const std::vector<float>& innerRates,
                               float tankSizeMs, float tankSizePercent, float lineSizeMs, float lineSizePercent,
                               const std::vector<float>& tankRatios, const std::vector<float>& lineRatios,
                               float maxDelayMs, float wetLeveldB, float mix, float lfoAmplitude, float lfoOffset)
    : BVReverbEngine(sampleRate, blockSize,
                     BVReverbVoicing{tapMode,
                                     dampingMode,
                                     preDelayMs,
                                     diffusion,
                                     dampingCoefficient,
                                     decay,
                                     highShelfFreq,
                                     highShelfGaindB,
                                     lowShelfFreq,
                                     lowShelfGaindB,
                                     inputDiffusionEnabled,
                                     outerDampingEnabled,
                                     outerDampingCoefficient,
                                     innerDampingEnabled,
                                     innerDampingCoefficient,
                                     outerModEnabled,
                                     outerModRangeMs,
                                     outerModDepth,
                                     outerRatePercent,
                                     firstEntries<4>(outerRates),
                                     innerModEnabled,
                                     innerModRangeMs,
                                     innerModDepth,
                                     innerRatePercent,
                                     firstEntries<4>(innerRates),
                                     tankSizeMs,
                                     tankSizePercent,
                                     lineSizeMs,
                                     lineSizePercent,
                                     firstEntries<8>(tankRatios),
                                     firstEntries<4>(lineRatios),
                                     maxDelayMs,
                                     wetLeveldB,
                                     mix,
                                     lfoAmplitude,
                                     lfoOffset}) {}

BVReverbEngine::BVReverbEngine(float sampleRate, float blockSize, const BVReverbVoicing& v)
    : sampleRate(sampleRate), blockSize(blockSize), maxDelayMs(v.maxDelayMs),
      maxDelaySamples(msToSamples(v.maxDelayMs, sampleRate)), tapMode(v.tapMode), dampingMode(v.dampingMode),
      dampingCoefficient(v.dampingCoefficient), preDelayMs(v.preDelayMs),
      preDelaySamples(msToSamples(preDelayMs, sampleRate)), diffusion(v.diffusion),
      outerDampingEnabled(v.outerDampingEnabled), outerDampingCoefficient(v.outerDampingCoefficient),
      innerDampingEnabled(v.innerDampingEnabled), innerDampingCoefficient(v.innerDampingCoefficient),
      outerModEnabled(v.outerModEnabled), outerModRangeMs(v.outerModRangeMs), outerModDepth(v.outerModDepth),
      outerRateScale(v.outerRatePercent / 100.0f), outerRates(entriesOf(v.outerRatesHz)),
      innerModEnabled(v.innerModEnabled), innerModRangeMs(v.innerModRangeMs), innerModDepth(v.innerModDepth),
      innerRateScale(v.innerRatePercent / 100.0f), innerRates(entriesOf(v.innerRatesHz)),
      inputDiffusionEnabled(v.inputDiffusionEnabled), decay(v.decay), tankSizeMs(v.tankSizeMs),
      tankSizeSamples(msToSamples(v.tankSizeMs, sampleRate)), tankSizePercent(v.tankSizePercent),
      lineSizeMs(v.lineSizeMs), lineSizeSamples(msToSamples(v.lineSizeMs, sampleRate)),
      lineSizePercent(v.lineSizePercent), tapFactor(kTapFactors), tapInputGain(kTapInputGain),
      preDelayLine(lineSize(maxDelaySamples), FractionalDelay::kLinear),
      lines{FractionalDelay(lineSize(maxDelaySamples), FractionalDelay::kLinear),
            FractionalDelay(lineSize(maxDelaySamples), FractionalDelay::kLinear),
            FractionalDelay(lineSize(maxDelaySamples), FractionalDelay::kLinear),
            FractionalDelay(lineSize(maxDelaySamples), FractionalDelay::kLinear)},
      stages{makeStage(sampleRate, this->blockSize, diffusion, maxDelaySamples),
             makeStage(sampleRate, this->blockSize, diffusion, maxDelaySamples),
             makeStage(sampleRate, this->blockSize, diffusion, maxDelaySamples),
             makeStage(sampleRate, this->blockSize, diffusion, maxDelaySamples)},
      dampLowpass{OnePoleLpf(1000.0f, sampleRate), OnePoleLpf(1000.0f, sampleRate), OnePoleLpf(1000.0f, sampleRate),
                  OnePoleLpf(1000.0f, sampleRate)},
      highCut{ReverbShelf(0.0f, -6.0f, 8000.0f, sampleRate), ReverbShelf(0.0f, -6.0f, 8000.0f, sampleRate),
              ReverbShelf(0.0f, -6.0f, 8000.0f, sampleRate), ReverbShelf(0.0f, -6.0f, 8000.0f, sampleRate)},
      lowCut{ReverbShelf(-4.0f, 0.0f, 80.0f, sampleRate), ReverbShelf(-4.0f, 0.0f, 80.0f, sampleRate),
             ReverbShelf(-4.0f, 0.0f, 80.0f, sampleRate), ReverbShelf(-4.0f, 0.0f, 80.0f, sampleRate)},
      outHighShelf{BqHighShelf(v.highShelfGainDb, v.highShelfFreqHz, kShelfQ, sampleRate),
                   BqHighShelf(v.highShelfGainDb, v.highShelfFreqHz, kShelfQ, sampleRate)},
      outLowShelf{BqLowShelf(v.lowShelfGainDb, v.lowShelfFreqHz, kShelfQ, sampleRate),
                  BqLowShelf(v.lowShelfGainDb, v.lowShelfFreqHz, kShelfQ, sampleRate)},
      dryGain(TimeConstantSec{kMixSmoothingSec}, sampleRate), wetGain(TimeConstantSec{kMixSmoothingSec}, sampleRate),
      wetLevel(std::pow(10.0f, v.wetLevelDb / 20.0f)), mixTaper("t20"),
      inputAllpass{inputAllpassOf(sampleRate, this->blockSize, 0), inputAllpassOf(sampleRate, this->blockSize, 1),
                   inputAllpassOf(sampleRate, this->blockSize, 2), inputAllpassOf(sampleRate, this->blockSize, 3),
                   inputAllpassOf(sampleRate, this->blockSize, 4), inputAllpassOf(sampleRate, this->blockSize, 5)},
      tankRatios(entriesOf(v.tankRatios)), lineRatios(entriesOf(v.lineRatios)) {
    tapLanes = fourlinetaps::lanesExact(lines);
    runsFit =
        std::all_of(lines.begin(), lines.end(), [](const FractionalDelay& line) { return linear_tap_run::fits(line); });
    // The stages' inner sweep windows start where the tank settings put them: the window a stage
    // is built with is overwritten at once, so nothing glides from it. A later range change glides.
    applyTankSettings(true);
    const float m = std::clamp(v.mix, 0.0f, 1.0f);
    setMix(m);
    dryGain.setImmediate(dryGain.getTarget());
    wetGain.setImmediate(wetGain.getTarget());
    for (auto& stage : stages) {
        stage.setLfoAmplitude(v.lfoAmplitude);
        stage.setLfoOffset(v.lfoOffset);
    }
}

float BVReverbEngine::mixGain(float v) const {
    return v >= kMixKnee ? 1.0f : mixTaper.calc(v * kMixScale);
}

void BVReverbEngine::applyStageDelays() {
    const float d = tankSizePercent / 100.0f * tankSizeSamples;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stageOuterDelay[i] = d * tankRatios[2 * i];
        stageInnerDelay[i] = d * tankRatios[2 * i + 1];
        stages[i].setDelay(stageOuterDelay[i]);
        stages[i].setInnerDelay(stageInnerDelay[i]);
    }
}

void BVReverbEngine::applyLineLengths() {
    for (std::size_t i = 0; i < lineLength.size(); ++i) {
        lineLength[i] = lineSizePercent / 100.0f * lineSizeSamples * lineRatios[i];
    }
    for (std::size_t k = 0; k < tapPosition.size(); ++k) {
        tapPosition[k] = lineLength[k % 4] * tapFactor[k];
    }
    // Whether every read the sample step takes at these lengths lies within its line: the last
    // line's length and the sixteen taps.
    const auto inside = [](const FractionalDelay& line, float delay) {
        return delay >= 0.0f && delay <= static_cast<float>(line.getMaxDelay());
    };
    readsInsideLines = inside(lines[3], lineLength[3]);
    for (std::size_t k = 0; k < tapPosition.size(); ++k) {
        readsInsideLines = readsInsideLines && inside(lines[k % 4], tapPosition[k]);
    }
}

// The stage calls use the voice's own setter names (ModulatedDelayVoice is a math-library class and
// keeps its own: setFeedback, setDepthMs, setModAmount, setModulationEnabled, setDampingPole and their
// inner forms), which are the coefficient, sweep range, depth, modulation switch and damping pole the
// tank settings give each stage.
void BVReverbEngine::applyTankSettings(bool snap) {
    for (auto& lowpass : dampLowpass) {
        lowpass.setPole(dampingCoefficient);
    }
    applyStageDelays();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        ModulatedDelayVoice& stage = stages[i];
        stage.setModulationEnabled(outerModEnabled);
        stage.setDepthMs(outerModRangeMs);
        stage.setModAmount(outerModDepth);
        stage.setDampingEnabled(outerDampingEnabled);
        stage.setDampingPole(outerDampingCoefficient);
        stage.setInnerModulationEnabled(innerModEnabled);
        stage.setInnerDepthMs(innerModRangeMs, snap);
        stage.setInnerModAmount(innerModDepth);
        stage.setInnerDampingEnabled(innerDampingEnabled);
        stage.setInnerDampingPole(innerDampingCoefficient);
        stage.setRate(outerRates[i] * outerRateScale);
        stage.setInnerRate(innerRates[i] * innerRateScale);
    }
    applyLineLengths();
}

float BVReverbEngine::getOuterDelay(int stage) const {
    return stageOuterDelay[static_cast<std::size_t>(stage)];
}

float BVReverbEngine::getInnerDelay(int stage) const {
    return stageInnerDelay[static_cast<std::size_t>(stage)];
}

float BVReverbEngine::tankStep(float x) {
    const float fb = lines[3].read(lineLength[3]);
    x = preDelayLine.process(x, preDelaySamples);
    if (inputDiffusionEnabled) {
        for (auto& allpass : inputAllpass) {
            x = allpass.process(x);
        }
    }
    float s = x + decay * fb;
    for (std::size_t i = 0; i < 4; ++i) {
        float v = stages[i].process(s);
        if (dampingMode == 1) {
            v = lowCut[i].processSample(highCut[i].processSample(v));
        } else {
            v = dampLowpass[i].process(v);
        }
        if (i < 3) {
            s = decay * lines[i].process(v, lineLength[i]) + x;
        } else {
            // The fourth line takes the stage's output as a process call at its length: the sample
            // that call reads is the one the loop reads at the next sample's start, so within the
            // line it is left unread (a linear read changes nothing), and a length past either end
            // goes through the call, which reports it as every read of that length does.
            if (readsInsideLines) {
                lines[3].write(v);
            } else {
                lines[3].process(v, lineLength[3]);
            }
        }
    }
    return x;
}

// One side's output shelves, the low shelf first. Each step sums its feed-forward taps newest
// first (b0·w + b1·w1 + b2·w2), the order of this engine's own sample step; the sections'
// own step sums them oldest first, the order the library keeps for its other filters. The
// shelves here keep the engine's order.
// Inlined into both callers (the sample step and the stretch loop), as the sections' step was.
[[gnu::always_inline]] inline float BVReverbEngine::shelve(std::size_t side, float x) {
    return outHighShelf[side].processSampleNewestFirst(outLowShelf[side].processSampleNewestFirst(x));
}

void BVReverbEngine::outputTaps(float& left, float& right) {
    fourlinetaps::Taps tap;
    const std::size_t groups = tapMode == 0 ? 4 : 2;
    // The lanes take the lines' reads bit for bit but leave out the line's clamp records: a tap
    // outside its line is read by the line itself, which reports it.
    if (tapLanes && readsInsideLines) {
        fourlinetaps::read(lines, tapPosition, groups, tap);
    } else {
        fourlinetaps::readPlain(lines, tapPosition, groups, tap);
    }
    auto side = [&tap](std::size_t first) { return tap[first] - tap[first + 1] + tap[first + 2] - tap[first + 3]; };
    left = side(0);
    right = side(4);
    if (tapMode == 0) {
        left += side(8);
        right += side(12);
    }
    left = shelve(0, tapInputGain * left);
    right = shelve(1, tapInputGain * right);
}

void BVReverbEngine::processStereo(float inL, float inR, float out[2]) {
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    tankStep((inL + inR) * 0.5f);
    float yL = 0.0f;
    float yR = 0.0f;
    outputTaps(yL, yR);
    out[0] = inL * dry + yL * wet;
    out[1] = inR * dry + yR * wet;
}

void BVReverbEngine::processMono(float in, float out[2]) {
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    tankStep(in);
    float yL = 0.0f;
    float yR = 0.0f;
    outputTaps(yL, yR);
    out[0] = yL * wet + in * dry;
    out[1] = yR * wet + in * dry;
}

float BVReverbEngine::processMonoToMono(float in) {
    float out[2];
    processMono(in, out);
    return 0.5f * out[0] + 0.5f * out[1];
}

namespace {

// The delay a linear read takes: FractionalDelay's clamp into [0, maxDelay], a NaN read as 0.
float clampedDelay(const FractionalDelay& line, float delay) {
    const float limit = static_cast<float>(line.getMaxDelay());
    if (delay > limit) {
        return limit;
    }
    return delay >= 0.0f ? delay : 0.0f;
}

} // namespace

int BVReverbEngine::stretchLength(int count) const {
    if (!runsFit) {
        return 0;
    }
    int length = std::min(count, kChunk);
    // A run over k = 0 .. length - 1 takes positions near (write index + k - delay), each rounded by at
    // most one sample and read with its upper neighbour. The first stage's reads of the last line come
    // before that line's writes of the stretch: they must stay below the first of them (delay at
    // least length + 2). The output taps come after every write: they must stay below the write of
    // their own sample (delay at least 2) and, a ring turn back, above the stretch's last write.
    const float feedback = clampedDelay(lines[3], lineLength[3]);
    length = std::min(length, static_cast<int>(std::min(feedback - 2.0f, static_cast<float>(kChunk))));
    const std::size_t taps = tapMode == 0 ? 16 : 8;
    for (std::size_t k = 0; k < taps; ++k) {
        const FractionalDelay& line = lines[k % 4];
        const float d = clampedDelay(line, tapPosition[k]);
        const float room = static_cast<float>(line.getBufferSize()) - d - 4.0f;
        if (!(d >= 2.0f) || !(room >= 1.0f)) {
            return 0;
        }
        length = std::min(length, static_cast<int>(std::min(room, static_cast<float>(kChunk))));
    }
    const float ring = static_cast<float>(lines[3].getBufferSize()) - feedback - 2.0f;
    if (!(ring >= static_cast<float>(length))) {
        return 0;
    }
    return length >= 8 ? length : 0;
}

void BVReverbEngine::runStretch(int count) {
    float* x = chunkIn.data();
    linear_tap_run::process(preDelayLine, preDelaySamples, x, x, count);
    if (inputDiffusionEnabled) {
        for (auto& allpass : inputAllpass) {
            allpass.processRun(x, x, count);
        }
    }
    LineWrites firstWrite{};
    for (std::size_t j = 0; j < 4; ++j) {
        firstWrite[j] = lines[j].getWriteIndex();
    }
    runTankStretch(x, firstWrite, count);
    readTapsStretch(firstWrite, count);
    mixTapsStretch(count);
}

// The tank's four stages over the stretch, each with its damping and line; the last line's reads,
// fed back into the first stage, come before the stretch's writes.
void BVReverbEngine::runTankStretch(const float* x, const LineWrites& firstWrite, int count) {
    float* s = chunkTank.data();
    linear_tap_run::read(lines[3], lineLength[3], firstWrite[3], s, count);
    for (int k = 0; k < count; ++k) {
        s[k] = x[k] + decay * s[k];
    }
    float* staged = chunkStage.data();
    for (std::size_t i = 0; i < 4; ++i) {
        stages[i].processRun(s, staged, count);
        dampStretch(i, staged, count);
        if (i < 3) {
            linear_tap_run::process(lines[i], lineLength[i], staged, staged, count);
            for (int k = 0; k < count; ++k) {
                s[k] = decay * staged[k] + x[k];
            }
        } else {
            // A stretch runs only with the last line's length inside the line (stretchLength), where
            // the sample step's process call is a write alone.
            for (int k = 0; k < count; ++k) {
                lines[3].write(staged[k]);
            }
        }
    }
}

// Stage i's damping in place: the cut sections, or the one-pole low-pass.
void BVReverbEngine::dampStretch(std::size_t i, float* staged, int count) {
    for (int k = 0; k < count; ++k) {
        if (dampingMode == 1) {
            staged[k] = lowCut[i].processSample(highCut[i].processSample(staged[k]));
        } else {
            staged[k] = dampLowpass[i].process(staged[k]);
        }
    }
}

// The output taps into chunkTaps, each as read after the write of its own sample.
void BVReverbEngine::readTapsStretch(const LineWrites& firstWrite, int count) {
    const std::size_t taps = tapMode == 0 ? 16 : 8;
    for (std::size_t k = 0; k < taps; ++k) {
        const FractionalDelay& line = lines[k % 4];
        const std::int64_t next = firstWrite[k % 4] + 1;
        const std::int64_t first = next == static_cast<std::int64_t>(line.getBufferSize()) ? 0 : next;
        linear_tap_run::read(line, tapPosition[k], first, chunkTaps.data() + k * kChunk, count);
    }
}

// The taps' alternating sums for each side, shelved, into chunkLeft and chunkRight.
void BVReverbEngine::mixTapsStretch(int count) {
    const float* t = chunkTaps.data();
    auto side = [t](std::size_t first, int k) {
        const auto at = [t, k](std::size_t tap) { return t[tap * kChunk + static_cast<std::size_t>(k)]; };
        return at(first) - at(first + 1) + at(first + 2) - at(first + 3);
    };
    for (int k = 0; k < count; ++k) {
        float left = side(0, k);
        float right = side(4, k);
        if (tapMode == 0) {
            left += side(8, k);
            right += side(12, k);
        }
        chunkLeft[static_cast<std::size_t>(k)] = shelve(0, tapInputGain * left);
        chunkRight[static_cast<std::size_t>(k)] = shelve(1, tapInputGain * right);
    }
}

void BVReverbEngine::processStereoBlock(const float* inL, const float* inR, float* outL, float* outR, int count) {
    runBlock(inL, inR, outL, outR, count);
}

void BVReverbEngine::processMonoBlock(const float* in, float* outL, float* outR, int count) {
    runBlock(in, nullptr, outL, outR, count);
}

void BVReverbEngine::runBlock(const float* inL, const float* inR, float* outL, float* outR, int count) {
    const bool mono = inR == nullptr;
    // The mono input is both sides' dry signal.
    const float* dryR = mono ? inL : inR;
    int done = 0;
    while (done < count) {
        const int length = stretchLength(count - done);
        if (length == 0) {
            const int plain = std::min(count - done, kChunk);
            float pair[2];
            for (int k = done; k < done + plain; ++k) {
                if (mono) {
                    processMono(inL[k], pair);
                } else {
                    processStereo(inL[k], inR[k], pair);
                }
                outL[k] = pair[0];
                outR[k] = pair[1];
            }
            done += plain;
            continue;
        }
        if (mono) {
            std::copy(inL + done, inL + done + length, chunkIn.begin());
        } else {
            for (int k = 0; k < length; ++k) {
                chunkIn[static_cast<std::size_t>(k)] = (inL[done + k] + inR[done + k]) * 0.5f;
            }
        }
        runStretch(length);
        for (int k = 0; k < length; ++k) {
            const float wet = wetGain.process();
            const float dry = dryGain.process();
            const float l = inL[done + k];
            const float r = dryR[done + k];
            outL[done + k] = l * dry + chunkLeft[static_cast<std::size_t>(k)] * wet;
            outR[done + k] = r * dry + chunkRight[static_cast<std::size_t>(k)] * wet;
        }
        done += length;
    }
    // Once per block: a shelf state that left the float range is cleared.
    recoverShelves(outLowShelf);
    recoverShelves(outHighShelf);
}

void BVReverbEngine::setDecay(float gain) {
    if (gain >= 0.0f && gain <= 1.0f) {
        decay = loopDecay(gain, dampingMode);
    }
}

// The one-pole damping takes the loop gain's hold along with it.
void BVReverbEngine::setDampingMode(int mode) {
    dampingMode = mode;
    decay = loopDecay(decay, dampingMode);
}

void BVReverbEngine::setDamping(float pole) {
    if (pole >= 0.0f && pole <= 1.0f) {
        dampingCoefficient = pole;
        for (auto& lowpass : dampLowpass) {
            lowpass.setPole(pole);
        }
    }
}

void BVReverbEngine::setDiffusion(float g) {
    // A NaN would pass the stages' +-0.999 limit and leave every all-pass not a number: it counts
    // as 0. An infinity is passed on, and the stages hold it at +-0.999.
    g = std::isnan(g) ? 0.0f : g;
    diffusion = g;
    for (auto& stage : stages) {
        stage.setFeedback(g);
        stage.setInnerFeedback(-g);
    }
}

// Any time up to the maximum, a negative one too (the line reads it as 0 and reports it); a NaN
// is not accepted.
void BVReverbEngine::setPreDelay(float ms) {
    if (ms <= maxDelayMs) {
        preDelayMs = ms;
        preDelaySamples = msToSamples(ms, sampleRate);
    }
}

void BVReverbEngine::setMix(float mix) {
    // Clamped to 0..1 (an infinity to its end); a NaN has no end to go to and counts as 0.
    const float m = reverb_parts::unitKnob(mix);
    dryGain.setTarget(mixGain(1.0f - m));
    wetGain.setTarget(mixGain(m) * wetLevel);
}

void BVReverbEngine::setDampingFreq(float hz) {
    // A negative corner (or a NaN) would put the low-passes' pole above 1: it is refused.
    if (onepole::isStableCutoff(hz)) {
        for (auto& lowpass : dampLowpass) {
            lowpass.setFreqFast(hz);
        }
    }
}

void BVReverbEngine::setTankRatios(const std::array<float, 8>& ratios) {
    tankRatios.assign(ratios.begin(), ratios.end());
    if (tankSizeMs > 0.0f && tankSizeMs <= maxDelayMs) {
        applyStageDelays();
    }
}

void BVReverbEngine::setLineRatios(const std::array<float, 4>& ratios) {
    lineRatios.assign(ratios.begin(), ratios.end());
    if (lineSizeMs > 0.0f && lineSizeMs <= maxDelayMs) {
        applyLineLengths();
    }
}

void BVReverbEngine::setOuterRates(const std::array<float, 4>& ratesHz) {
    outerRates.assign(ratesHz.begin(), ratesHz.end());
    // The stage's rate setter moves both oscillators: the inner one is set again after it.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i].setRate(outerRates[i] * outerRateScale);
        stages[i].setInnerRate(innerRates[i] * innerRateScale);
    }
}

void BVReverbEngine::setInnerRates(const std::array<float, 4>& ratesHz) {
    innerRates.assign(ratesHz.begin(), ratesHz.end());
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i].setInnerRate(innerRates[i] * innerRateScale);
    }
}

void BVReverbEngine::setLfoAmplitude(float amplitude) {
    for (auto& stage : stages) {
        stage.setLfoAmplitude(amplitude);
    }
}

void BVReverbEngine::setLfoOffset(float offset) {
    for (auto& stage : stages) {
        stage.setLfoOffset(offset);
    }
}

void BVReverbEngine::setTankSizeMs(float ms) {
    ms = finiteOrZero(ms);
    if (ms > 0.0f && ms <= maxDelayMs) {
        tankSizeMs = ms;
        tankSizeSamples = msToSamples(ms, sampleRate);
        applyStageDelays();
    }
}

void BVReverbEngine::setTankSizePercent(float percent) {
    percent = finiteOrZero(percent);
    if (percent > 0.0f && percent <= 100.0f) {
        tankSizePercent = percent;
        setTankSizeMs(tankSizeMs);
    }
}

void BVReverbEngine::setLineSizeMs(float ms) {
    ms = finiteOrZero(ms);
    if (ms > 0.0f && ms <= maxDelayMs) {
        lineSizeMs = ms;
        lineSizeSamples = msToSamples(ms, sampleRate);
        applyLineLengths();
    }
}

void BVReverbEngine::setLineSizePercent(float percent) {
    percent = finiteOrZero(percent);
    if (percent > 0.0f && percent <= 100.0f) {
        lineSizePercent = percent;
        setLineSizeMs(lineSizeMs);
    }
}

void BVReverbEngine::setOuterModDepth(float depth) {
    // Passed on as sent: the stages take only depths in 0..1 (a NaN too is left out).
    outerModDepth = depth;
    for (auto& stage : stages) {
        stage.setModAmount(outerModDepth);
    }
}

void BVReverbEngine::setInnerModDepth(float depth) {
    // Passed on as sent: the stages take only depths in 0..1 (a NaN too is left out).
    innerModDepth = depth;
    for (auto& stage : stages) {
        stage.setInnerModAmount(innerModDepth);
    }
}

void BVReverbEngine::setOuterModRangeMs(float ms) {
    // Passed on as sent: a stage's sweep window never starts below a delay of 0, whatever the range.
    outerModRangeMs = ms;
    for (auto& stage : stages) {
        stage.setDepthMs(outerModRangeMs);
    }
}

void BVReverbEngine::setInnerModRangeMs(float ms) {
    // Passed on as sent: a stage's sweep window never starts below a delay of 0, whatever the range.
    innerModRangeMs = ms;
    for (auto& stage : stages) {
        stage.setInnerDepthMs(innerModRangeMs, false);
    }
}

void BVReverbEngine::setOuterRateScale(float percent) {
    if (percent >= 0.0f && percent <= 200.0f) {
        outerRateScale = percent / 100.0f;
        // The stage's rate setter moves both oscillators: the inner one is set again after it.
        for (std::size_t i = 0; i < stages.size(); ++i) {
            stages[i].setRate(outerRates[i] * outerRateScale);
            stages[i].setInnerRate(innerRates[i] * innerRateScale);
        }
    }
}

void BVReverbEngine::setInnerRateScale(float percent) {
    if (percent >= 0.0f && percent <= 200.0f) {
        innerRateScale = percent / 100.0f;
        for (std::size_t i = 0; i < stages.size(); ++i) {
            stages[i].setInnerRate(innerRates[i] * innerRateScale);
        }
    }
}

void BVReverbEngine::setOuterDamping(float pole) {
    // Passed on as sent: a stage's low-pass holds a pole of 1 or more at 0.999, and one below 0 (or a
    // NaN) at 0.
    outerDampingCoefficient = pole;
    for (auto& stage : stages) {
        stage.setDampingPole(outerDampingCoefficient);
    }
}

void BVReverbEngine::setInnerDamping(float pole) {
    // Passed on as sent: a stage's low-pass holds a pole of 1 or more at 0.999, and one below 0 (or a
    // NaN) at 0.
    innerDampingCoefficient = pole;
    for (auto& stage : stages) {
        stage.setInnerDampingPole(innerDampingCoefficient);
    }
}

void BVReverbEngine::setOuterModEnabled(bool enabled) {
    outerModEnabled = enabled;
    for (auto& stage : stages) {
        stage.setModulationEnabled(enabled);
    }
}

void BVReverbEngine::setInnerModEnabled(bool enabled) {
    innerModEnabled = enabled;
    for (auto& stage : stages) {
        stage.setInnerModulationEnabled(enabled);
    }
}

void BVReverbEngine::setOuterDampingEnabled(bool enabled) {
    outerDampingEnabled = enabled;
    for (auto& stage : stages) {
        stage.setDampingEnabled(enabled);
    }
}

void BVReverbEngine::setInnerDampingEnabled(bool enabled) {
    innerDampingEnabled = enabled;
    for (auto& stage : stages) {
        stage.setInnerDampingEnabled(enabled);
    }
}

// A NaN or an infinite frequency would leave a shelf's coefficients not a number: it counts as 0.
void BVReverbEngine::setHighShelfFreq(float hz) {
    for (auto& shelf : outHighShelf) {
        shelf.setFreq(finiteOrZero(hz));
    }
}

void BVReverbEngine::setHighShelfGaindB(float db) {
    setShelfGains(outHighShelf, db);
}

void BVReverbEngine::setLowShelfFreq(float hz) {
    for (auto& shelf : outLowShelf) {
        shelf.setFreq(finiteOrZero(hz));
    }
}

void BVReverbEngine::setLowShelfGaindB(float db) {
    setShelfGains(outLowShelf, db);
}

// A NaN or an infinite frequency would leave the cut sections' coefficients not a number: it
// counts as 0. Of the gains only a NaN does (it counts as 0); -inf dB is a section that passes
// nothing, which it builds. Each setter changes its one value of the four sections and has them
// recompute their coefficients; their states stay.
void BVReverbEngine::setHighCutFreq(float hz) {
    for (auto& shelf : highCut) {
        shelf.setFreqHz(finiteOrZero(hz));
        shelf.updateCoefficients();
    }
}

void BVReverbEngine::setHighCutGaindB(float db) {
    for (auto& shelf : highCut) {
        shelf.setGainNyquistDb(std::min(std::isnan(db) ? 0.0f : db, kCutGainCeilingDb) * kCutGainShare);
        shelf.updateCoefficients();
    }
}

void BVReverbEngine::setLowCutFreq(float hz) {
    for (auto& shelf : lowCut) {
        shelf.setFreqHz(finiteOrZero(hz));
        shelf.updateCoefficients();
    }
}

void BVReverbEngine::setLowCutGaindB(float db) {
    for (auto& shelf : lowCut) {
        shelf.setGainDcDb(std::min(std::isnan(db) ? 0.0f : db, kCutGainCeilingDb) * kCutGainShare);
        shelf.updateCoefficients();
    }
}
