#include "modulation/TremoloHarmonic/TrisoletTremolo.h"

#include <algorithm>

#include "common/ControlSmoothing.h"
#include "dsp4-math/SVStep.h"
#include "dsp4-math/TargetClones.h"

namespace {

constexpr float kLowBandGain = 0.52480745f; // -5.6 dB
constexpr float kHighBandGain = 0.9332543f; // -0.6 dB
constexpr float kOutputGain = 5.2480745f;   // +14.4 dB

std::vector<float> zeroedBlock(int blockSize) {
    return std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f);
}

// Past |m| = 1e5 the rational tanh is above 1 for good (it is already 1 from about 4.98 on), so
// holding m² to 1e10 changes no gain; it keeps the denominator finite, where from about 1.2e6 both
// polynomials would be infinite in float and their quotient a NaN instead of a saturated gain.
constexpr float kSquashSquareLimit = 1.0e10f;

// A rational tanh, then 0..1.
float squash(float m) {
    const float m2 = std::min(m * m, kSquashSquareLimit);
    const float m4 = m2 * m2;
    const float m6 = m4 * m2;
    float t =
        m * (m6 + 378.0f * m4 + 17325.0f * m2 + 135135.0f) / (28.0f * m6 + 3150.0f * m4 + 62370.0f * m2 + 135135.0f);
    t = std::min(std::max(t, -1.0f), 1.0f);
    return 0.5f + 0.5f * t;
}

} // namespace

float TrisoletTremolo::bandGain(float m) {
    return squash(m);
}

TrisoletTremolo::HighBand::HighBand(int blockSize, float sampleRate)
    : blockSize(blockSize), fs(sampleRate), highPass(950.0f, sampleRate, blockSize),
      shelf(-5.85f, 625.0f, 0.5f, sampleRate) {}

TrisoletLowBand::TrisoletLowBand(int blockSize, float sampleRate)
    : blockSize(blockSize), fs(sampleRate), lowPass(142.0f, sampleRate, blockSize),
      highPass(30.0f, sampleRate, blockSize), shelf(-5.85f, 625.0f, 0.5f, sampleRate) {}

TrisoletTremolo::TrisoletTremolo(int blockSize, float sampleRate)
    : fs(sampleRate),
      blockSize(blockSize), gains{zeroedBlock(blockSize), zeroedBlock(blockSize), zeroedBlock(blockSize),
                                  zeroedBlock(blockSize)},
      bands{zeroedBlock(blockSize), zeroedBlock(blockSize), zeroedBlock(blockSize), zeroedBlock(blockSize)},
      triangle(0.975f, 0.0f, sampleRate, 4.0f, 0.0f), sawtooth(0.975f, 0.0f, sampleRate, 4.0f, 0.0f, 1.0f),
      square(0.975f, 0.0f, sampleRate, 4.0f, 0.0f, 0.5f), activeLfo(&triangle), intensityFilter(blockSize, sampleRate),
      allpassA(blockSize, sampleRate), allpassB(blockSize, sampleRate), bandPass3A(blockSize, sampleRate),
      bandPass3B(blockSize, sampleRate), bandPass2A(blockSize, sampleRate),
      bandPass2B(blockSize, sampleRate), highBands{{blockSize, sampleRate}, {blockSize, sampleRate}},
      lowBands{{blockSize, sampleRate}, {blockSize, sampleRate}},
      rate(0.975f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)) {}

void TrisoletLowBand::process(const float* input, float* output) {
    SVStep step(shelf);
    for (int i = 0; i < blockSize; ++i) {
        output[i] = highPass.process(lowPass.process(step(input[i]))) * kLowBandGain;
    }
    step.store(shelf);
}

// One channel's two bands on local copies of their filters.
struct TrisoletTremolo::ChannelSteps {
    SVStep lowShelf;
    SVStep highShelf;
    OnePoleLpfWithZero lowPass;
    OnePoleHpf lowHighPass;
    OnePoleHpf highPass;

    ChannelSteps(const TrisoletLowBand& low, const HighBand& high)
        : lowShelf(low.shelf), highShelf(high.shelf), lowPass(low.lowPass), lowHighPass(low.highPass),
          highPass(high.highPass) {}

    DSP4_ALWAYS_INLINE float low(float x) { return lowHighPass.process(lowPass.process(lowShelf(x))) * kLowBandGain; }
    DSP4_ALWAYS_INLINE float high(float x) { return highPass.process(highShelf(x)) * kHighBandGain; }

    void store(TrisoletLowBand& lowBand, HighBand& highBand) const {
        lowShelf.store(lowBand.shelf);
        highShelf.store(highBand.shelf);
        lowBand.lowPass = lowPass;
        lowBand.highPass = lowHighPass;
        highBand.highPass = highPass;
    }
};

// The intensity filter and the six networks after it in one pass on local copies of their
// states (each sees its samples in order, as in one pass per network, and the chains overlap):
// the LFO in gains[0] becomes the four band LFOs.
void TrisoletTremolo::splitLfo() {
    float* m1 = gains[0].data();
    float* m2 = gains[1].data();
    float* m3 = gains[2].data();
    float* m4 = gains[3].data();
    intensityFilter.design();
    TrisoletSecondOrder::Steps intensity(intensityFilter);
    TrisoletSecondOrder::Steps phaseA(allpassA);
    TrisoletSecondOrder::Steps phaseB(allpassB);
    TrisoletThirdOrder::Steps band3A(bandPass3A);
    TrisoletThirdOrder::Steps band3B(bandPass3B);
    TrisoletSecondOrder::Steps band2A(bandPass2A);
    TrisoletSecondOrder::Steps band2B(bandPass2B);
    for (int i = 0; i < blockSize; ++i) {
        const float lfo = intensity(m1[i]);
        const float a = phaseA(lfo);
        const float b = phaseB(lfo);
        m4[i] = band3A(b);
        m3[i] = band2A(b);
        m1[i] = band3B(a);
        m2[i] = band2B(a);
    }
    intensity.store(intensityFilter);
    phaseA.store(allpassA);
    phaseB.store(allpassB);
    band3A.store(bandPass3A);
    band3B.store(bandPass3B);
    band2A.store(bandPass2A);
    band2B.store(bandPass2B);
}

// Both channels' bands (kept, times their gains, in the band buffers) and the mix in one pass,
// likewise.
void TrisoletTremolo::mixBands(const float* inL, const float* inR, float* outL, float* outR) {
    const float* m1 = gains[0].data();
    const float* m2 = gains[1].data();
    const float* m3 = gains[2].data();
    const float* m4 = gains[3].data();
    float* highL = bands[0].data();
    float* highR = bands[1].data();
    float* lowL = bands[2].data();
    float* lowR = bands[3].data();
    ChannelSteps left(lowBands[0], highBands[0]);
    ChannelSteps right(lowBands[1], highBands[1]);
    for (int i = 0; i < blockSize; ++i) {
        const float l = inL[i];
        const float r = inR[i];
        const float lowLeft = left.low(l) * m1[i];
        const float highLeft = left.high(l) * m2[i];
        const float lowRight = right.low(r) * m3[i];
        const float highRight = right.high(r) * m4[i];
        lowL[i] = lowLeft;
        highL[i] = highLeft;
        lowR[i] = lowRight;
        highR[i] = highRight;
        outL[i] = (lowLeft + highLeft) * kOutputGain;
        outR[i] = (highRight + lowRight) * kOutputGain;
    }
    left.store(lowBands[0], highBands[0]);
    right.store(lowBands[1], highBands[1]);
}

void TrisoletTremolo::process(const float* inL, const float* inR, float* outL, float* outR) {
    activeLfo->setFreq(rate.process());
    activeLfo->processBlock(gains[0].data(), blockSize);
    splitLfo();
    for (std::vector<float>& m : gains) {
        for (float& v : m) {
            v = squash(v);
        }
    }
    mixBands(inL, inR, outL, outR);
}

void TrisoletTremolo::setRate(float hz, bool immediate) {
    // A NaN rate takes the lowest: a plain clamp would pass it on, and a NaN target leaves the rate
    // smoother, and with it the LFO, NaN for good.
    rate.setTarget(modulation::guardedControl(hz, kMinRateHz, kMaxRateHz), immediate);
}

void TrisoletTremolo::setLfoShape(int type) {
    activeLfo = type == 1 ? static_cast<Lfo*>(&square) : (type == 2 ? static_cast<Lfo*>(&sawtooth) : &triangle);
}
