#include "reverb/NebulaReverb/NebulaReverb.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/IntRange.h"
#include "reverb/common/ReverbParts.h"

// A NaN control is taken as 0 (orZero) before it reaches a voice, a smoother or a filter, where it
// would stay and leave no number in the output from then on. An infinity goes on along its law to
// the clamp or the hold that ends it (diffusion, feedback, size), and a cut corner to an infinite
// corner, whose one-pole has its pole at 0. The rate takes an infinity as 0 too (finiteOrZero):
// minus infinity would step every voice's sweep by no number. The pitch passes to the shifter,
// which keeps its pitch for an interval with no finite ratio (a NaN's too), and a depth outside
// 0..1, a NaN or an infinity among them, is stored and never reaches the voices.
using reverb_parts::finiteOrZero;
using reverb_parts::orZero;

namespace {

constexpr std::array<int, 168> kPrimes{
    2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,  59,  61,  67,  71,  73,
    79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179, 181,
    191, 193, 197, 199, 211, 223, 227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281, 283, 293, 307,
    311, 313, 317, 331, 337, 347, 349, 353, 359, 367, 373, 379, 383, 389, 397, 401, 409, 419, 421, 431, 433,
    439, 443, 449, 457, 461, 463, 467, 479, 487, 491, 499, 503, 509, 521, 523, 541, 547, 557, 563, 569, 571,
    577, 587, 593, 599, 601, 607, 613, 617, 619, 631, 641, 643, 647, 653, 659, 661, 673, 677, 683, 691, 701,
    709, 719, 727, 733, 739, 743, 751, 757, 761, 769, 773, 787, 797, 809, 811, 821, 823, 827, 829, 839, 853,
    857, 859, 863, 877, 881, 883, 887, 907, 911, 919, 929, 937, 941, 947, 953, 967, 971, 977, 983, 991, 997};

// The two times in seconds as doubles: a delay in samples is the sample rate times the time, rounded
// (or truncated) once. Formed in float, 0.027 s at 44.1 kHz lands a float step past 1190.7 samples.
constexpr double kBaseDelaySec = 0.090703;
constexpr double kSideDelaySec = 0.027;
constexpr float kMaxPeriodMs = 200.0f;
constexpr float kMaxFeedback = 1.0f;
constexpr float kMaxDiffusion = 0.99f;

} // namespace

// For n voices a = trunc(168 / n); the i-th value is primes[168 - a - 1 - i] / 1000, or 1000 past
// the table's start. A count below 1 (which the voice count never keeps) divides as 1.
float NebulaReverb::primeShare(int i, int voices) {
    const int a = NebulaReverb::kPrimeCount / std::max(voices, 1);
    const int index = NebulaReverb::kPrimeCount - a - 1 - i;
    return index < 0 ? 1000.0f : static_cast<float>(kPrimes[static_cast<std::size_t>(index)]) / 1000.0f;
}

int NebulaReverb::findPrimes(int low, int high, std::vector<int>& out) {
    out.clear();
    for (int n = std::max(low, 2); n <= high; ++n) {
        bool prime = true;
        for (int d = 2; d <= n / d; ++d) {
            if (n % d == 0) {
                prime = false;
                break;
            }
        }
        if (prime) {
            out.push_back(n);
        }
        if (n == std::numeric_limits<int>::max()) {
            break;
        }
    }
    return static_cast<int>(out.size());
}

NebulaReverb::NebulaReverb(int blockSize, float sampleRate, float gain, float sizeFactor, int activeVoices,
                           int capacity)
    : sampleRate(sampleRate), blockSize(blockSize), voiceGain(-gain),
      baseDelay(static_cast<int>(static_cast<double>(sampleRate) * kBaseDelaySec)),
      delaySize(static_cast<int>(static_cast<float>(baseDelay) * sizeFactor)),
      // At least one voice, and no more voiced than built: the delays and rates are set voice by
      // voice over the active ones, which must exist.
      activeVoices(std::clamp(activeVoices, 1, std::max(capacity, 1))), voiceCapacity(std::max(capacity, 1)),
      sideDelaySamples(static_cast<float>(static_cast<double>(sampleRate) * kSideDelaySec)),
      sideDelay(static_cast<std::size_t>(static_cast<double>(sampleRate) * kSideDelaySec + 1.0),
                FractionalDelay::kLinear),
      dryGain(sampleRate), wetGain(sampleRate), feedbackGain(sampleRate),
      voiceDelays(static_cast<std::size_t>(voiceCapacity), 0.0f), highPass(217.0f, sampleRate, blockSize),
      feedbackLowCut(20.0f, sampleRate, blockSize), feedbackHighCut(20000.0f, sampleRate, blockSize),
      mixTaper("t35", 0.5f),
      shifter(sampleRate, static_cast<int>(std::ceil(sampleRate * kMaxPeriodMs / 1000.0f)), 1000.0f),
      primes(kPrimes) {
    sweptDelays.assign(static_cast<std::size_t>((voiceCapacity + 7) / 8) *
                           static_cast<std::size_t>(std::max(blockSize, 0)) * 8u,
                       0.0f);
    voices.reserve(static_cast<std::size_t>(voiceCapacity));
    const auto base = static_cast<float>(baseDelay);
    for (int v = 0; v < voiceCapacity; ++v) {
        voices.emplace_back(sampleRate, blockSize, voiceGain, base, base, false, true);
    }
    voiceGain = -0.9f;
    setDiffusion(0.9f);
    if (voiceCapacity > 49) {
        this->activeVoices = 50;
        updateDelays();
        setModDepth(modDepth, true);
        setModRate(modRate);
    }
    // 35, or every voice where fewer are built (the chain runs voices 0 .. chainLength - 1).
    chainLength = std::min(35, voiceCapacity);
    delaySize = baseDelay;
    updateDelays();
    setModDepth(modDepth, true);
    setModRate(modRate);
    setMix(0.5f, false);
    setModDepth(modDepth, true);
    setModRate(modRate);
    updateDelays();
    feedbackGain.setImmediate(0.5f);
    shifter.setPitch(0.0f);
    // The shifter's grain length, floor(200 ms) in samples, through the shifter's own name for it
    // (setWindowLength); a grain "period" setter is that same setter, so no second name is kept.
    shifter.setWindowLength(std::floor(sampleRate * kMaxPeriodMs / 1000.0f));
}

void NebulaReverb::addVoices() {
    const auto base = static_cast<float>(baseDelay);
    while (static_cast<int>(voices.size()) < voiceCapacity) {
        voices.emplace_back(sampleRate, blockSize, voiceGain, base, base, false, true);
    }
}

float NebulaReverb::primeValue(int i) const {
    const int a = primeCount / activeVoices;
    const int index = primeCount - a - 1 - i;
    return index < 0 ? 1000.0f : static_cast<float>(primes[static_cast<std::size_t>(index)]) / 1000.0f;
}

void NebulaReverb::updateDelays() {
    for (int i = 0; i < activeVoices; ++i) {
        const float d = static_cast<float>(delaySize) * primeValue(i);
        voices[static_cast<std::size_t>(activeVoices - 1 - i)].setDelay(d);
        voiceDelays[static_cast<std::size_t>(i)] = d;
    }
}

void NebulaReverb::setVoiceCount(int count, bool immediate) {
    if (count > voiceCapacity) {
        return;
    }
    activeVoices = std::max(count, 1);
    updateDelays();
    setModDepth(modDepth, immediate);
    setModRate(modRate);
}

// Within the voices built: the chain runs voices 0 .. length - 1.
void NebulaReverb::setChainLength(int length) {
    chainLength = std::clamp(length, 0, voiceCapacity);
}

// Any depth is stored as it comes; only one inside 0..1 reaches the voices. A NaN or an infinity is
// no depth inside 0..1, so it is kept from the voices as any other depth outside the range is.
void NebulaReverb::setModDepth(float depth, bool immediate) {
    modDepth = depth;
    if (!(modDepth >= 0.0f && modDepth <= 1.0f)) {
        return;
    }
    for (int i = 0; i < activeVoices; ++i) {
        const float ms = voiceDelays[static_cast<std::size_t>(i)] * modDepth * 1000.0f / sampleRate;
        voices[static_cast<std::size_t>(i)].setDepthMs(ms, immediate);
    }
}

void NebulaReverb::setModRate(float rate) {
    modRate = finiteOrZero(rate);
    for (int i = 0; i < activeVoices; ++i) {
        voices[static_cast<std::size_t>(i)].setRate(primeValue(i) * modRateScale * modRate);
    }
}

// The voices take the new gain; voiceGain, the gain a voice is built with, stays at the -0.9 the
// constructor gave it.
void NebulaReverb::setDiffusion(float value) {
    const float g = std::clamp(orZero(value), -kMaxDiffusion, kMaxDiffusion);
    for (ModulatedDelay& voice : voices) {
        voice.setFeedback(-g);
    }
}

// Taken as it comes within -1..1, a negative gain too (each pass turned over). Held there: the
// chain passes every frequency at unit gain and the filters and the shifter at most that, so past 1
// either way the loop gain may pass 1 in their band and the output grows without bound. How far
// past depends on the signal and the voicing: a full-scale burst with Size 0, Diffusion 1, no
// modulation, no shift and both cuts open still dies away at 1.03 and grows for good from 1.04
// (either sign; at Size 1 from about 1.06, at the built modulation about 1.09), so the hold sits
// at the bound, a few hundredths inside that runaway.
void NebulaReverb::setFeedback(float gain, bool immediate) {
    feedbackGain.setTarget(std::clamp(orZero(gain), -kMaxFeedback, kMaxFeedback), immediate);
}

// The cuts go on along their laws past 0..1 (a NaN acts as 0), an infinity's to an infinite corner;
// where a law falls below 0 Hz the corner stays at 0 Hz, since a one-pole there has its pole past 1
// in the loop.
void NebulaReverb::setFeedbackLowCut(float value) {
    const float lowCutHz = std::max(20.0f + 1980.0f * orZero(value), 0.0f);
    feedbackLowCut.setFreq(lowCutHz);
}

void NebulaReverb::setFeedbackHighCut(float value) {
    const float highCutHz = std::max(20000.0f - 18000.0f * orZero(value), 0.0f);
    feedbackHighCut.setFreq(highCutHz);
}

void NebulaReverb::setMix(float mix, bool immediate) {
    if (!(mix >= 0.0f && mix <= 1.0f)) {
        return;
    }
    float dry = 0.0f;
    float wet = 0.0f;
    mixTaper.calc(mix, dry, wet);
    dryGain.setTarget(dry, immediate);
    wetGain.setTarget(wet, immediate);
}

void NebulaReverb::setPitchShift(float semitones) {
    shifter.setPitch(semitones);
}

// delaySize = trunc(baseDelay x factor), the factor as it comes: a voice whose delay would pass its
// line's baseDelay samples keeps the one it has. A size beyond the int range (whose conversion
// would be undefined) is held at its end.
// The size goes on along its law past 0..1; a factor below 0 gives a negative size, whose voices read
// at a delay of 0 (a voice holds its reads at 0 or more), so the chain shrinks to its shortest
// all-passes rather than reading outside its lines.
void NebulaReverb::setSize(float factor, bool immediate) {
    delaySize = heldToIntRange(static_cast<float>(baseDelay) * orZero(factor));
    updateDelays();
    setModDepth(modDepth, immediate);
    setModRate(modRate);
}

template <bool kSweepsRest> float NebulaReverb::run(float x, float dryLeft, float dryRight, float out[2]) {
    const float dry = dryGain.process();
    const float wet = wetGain.process();
    const float fb = feedbackGain.process();
    x += fb * feedbackSample;
    for (int v = 0; v < chainLength; ++v) {
        ModulatedDelay& voice = voices[static_cast<std::size_t>(v)];
        x = kSweepsRest ? voice.processSineResting(x) : voice.processSine(x);
    }
    const float y = highPass.process(x);
    feedbackSample = shifter.process(feedbackHighCut.process(feedbackLowCut.process(y)));
    const float delayed = sideDelay.process(y, sideDelaySamples);
    out[0] = wet * delayed + dry * dryLeft;
    out[1] = wet * y + dry * dryRight;
    return y;
}

void NebulaReverb::processStereoSample(float inLeft, float inRight, float out[2]) {
    step((inLeft + inRight) * 0.5f, inLeft, inRight, out);
}

void NebulaReverb::processMonoSample(float in, float out[2]) {
    step(in, in, in, out);
}

bool NebulaReverb::chainSweepsRest() const {
    for (int v = 0; v < chainLength; ++v) {
        if (!voices[static_cast<std::size_t>(v)].sineSweepRests()) {
            return false;
        }
    }
    return true;
}

// While no chained voice's sweep moves (nothing but a setter moves one, and none runs inside a
// block), the block skips the sweeps' smoother steps, which would leave them where they are.
void NebulaReverb::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    float out[2];
    if (chainSweepsRest()) {
        bool swept = true;
        for (int v = 0; v < chainLength; ++v) {
            swept = swept && voices[static_cast<std::size_t>(v)].isSineSwept();
        }
        if (swept) {
            processSwept(inLeft, inRight, outLeft, outRight);
            return;
        }
        for (int i = 0; i < blockSize; ++i) {
            run<true>((inLeft[i] + inRight[i]) * 0.5f, inLeft[i], inRight[i], out);
            outLeft[i] = out[0];
            outRight[i] = out[1];
        }
        return;
    }
    for (int i = 0; i < blockSize; ++i) {
        step((inLeft[i] + inRight[i]) * 0.5f, inLeft[i], inRight[i], out);
        outLeft[i] = out[0];
        outRight[i] = out[1];
    }
}

// Given as the wrappers' knobs give theirs, without the immediate flag: the voices' sweeps glide from
// the core's built depth of 0.05 to 0.1 of their delays rather than jump there.
void voiceNebulaCore(NebulaReverb& core) {
    core.setVoiceCount(50, false);
    core.setChainLength(35);
    core.setModDepth(0.1f, false);
    core.setModRate(0.14f);
    core.setFeedbackLowCut(0.1f);
    core.setFeedbackHighCut(1.0f);
}

void NebulaReverb::processSwept(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
    // Sample i's delays of every chained voice side by side: voice v's at stride i + v.
    const std::size_t stride = static_cast<std::size_t>((chainLength + 7) / 8) * 8u;
    for (int first = 0; first < chainLength; first += 8) {
        ModulatedDelay* group[8];
        const int lanes = std::min(chainLength - first, 8);
        for (int v = 0; v < lanes; ++v) {
            group[v] = &voices[static_cast<std::size_t>(first + v)];
        }
        ModulatedDelay::restingSineDelays(group, lanes, sweptDelays.data() + first, blockSize, stride);
    }
    for (int i = 0; i < blockSize; ++i) {
        // run<true>'s steps, each voice at its precomputed read delay.
        const float dry = dryGain.process();
        const float wet = wetGain.process();
        const float fb = feedbackGain.process();
        float x = (inLeft[i] + inRight[i]) * 0.5f + fb * feedbackSample;
        const float* delays = sweptDelays.data() + stride * static_cast<std::size_t>(i);
        for (int v = 0; v < chainLength; ++v) {
            x = voices[static_cast<std::size_t>(v)].processAtDelay(x, delays[v]);
        }
        const float y = highPass.process(x);
        feedbackSample = shifter.process(feedbackHighCut.process(feedbackLowCut.process(y)));
        const float delayed = sideDelay.process(y, sideDelaySamples);
        outLeft[i] = wet * delayed + dry * inLeft[i];
        outRight[i] = wet * y + dry * inRight[i];
    }
}
