#include "modulation/TremoloHarmonic/TrisoletTremolo.h"

#include <algorithm>

#include "common/ControlSmoothing.h"

namespace {

constexpr float kLowBandGain = 0.52480745f; // -5.6 dB
constexpr float kHighBandGain = 0.9332543f; // -0.6 dB
constexpr float kOutputGain = 5.2480745f;   // +14.4 dB

// A rational tanh, then 0..1.
float bandGain(float m) {
    const float m2 = m * m;
    const float m4 = m2 * m2;
    const float m6 = m4 * m2;
    float t =
        m * (m6 + 378.0f * m4 + 17325.0f * m2 + 135135.0f) / (28.0f * m6 + 3150.0f * m4 + 62370.0f * m2 + 135135.0f);
    t = std::min(std::max(t, -1.0f), 1.0f);
    return 0.5f + 0.5f * t;
}

} // namespace

TrisoletTremolo::HighBand::HighBand(int blockSize, float sampleRate)
    : highPass(950.0f, sampleRate, blockSize), shelf(-5.85f, 625.0f, 0.5f, sampleRate) {}

TrisoletTremolo::LowBand::LowBand(int blockSize, float sampleRate)
    : lowPass(142.0f, sampleRate, blockSize), highPass(30.0f, sampleRate, blockSize),
      shelf(-5.85f, 625.0f, 0.5f, sampleRate) {}

TrisoletTremolo::TrisoletTremolo(int blockSize, float sampleRate)
    : blockSize(blockSize), gains{std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
                                  std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
                                  std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
                                  std::vector<float>(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f)},
      highL(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f), highR(highL), lowL(highL), lowR(highL),
      triangle(0.975f, 0.0f, sampleRate, 4.0f, 0.0f), sawtooth(0.975f, 0.0f, sampleRate, 4.0f, 0.0f, 1.0f),
      square(0.975f, 0.0f, sampleRate, 4.0f, 0.0f, 0.5f), activeLfo(&triangle), intensityFilter(blockSize, sampleRate),
      allpassA(sampleRate), allpassB(sampleRate), bandPass3A(sampleRate), bandPass3B(sampleRate),
      bandPass2A(sampleRate), bandPass2B(sampleRate), highBands{{blockSize, sampleRate}, {blockSize, sampleRate}},
      lowBands{{blockSize, sampleRate}, {blockSize, sampleRate}},
      rate(0.975f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)) {}

void TrisoletTremolo::process(const float* inL, const float* inR, float* outL, float* outR) {
    float* m1 = gains[0].data();
    float* m2 = gains[1].data();
    float* m3 = gains[2].data();
    float* m4 = gains[3].data();
    activeLfo->setFreq(rate.process());
    activeLfo->processBlock(m1, blockSize);
    intensityFilter.process(m1);
    allpassA.process(m1, m2, blockSize);
    allpassB.process(m1, m3, blockSize);
    bandPass3A.process(m3, m4, blockSize);
    bandPass2A.process(m3, m3, blockSize);
    bandPass3B.process(m2, m1, blockSize);
    bandPass2B.process(m2, m2, blockSize);
    for (std::vector<float>& m : gains) {
        for (float& v : m) {
            v = bandGain(v);
        }
    }
    const float* inputs[2] = {inL, inR};
    float* lows[2] = {lowL.data(), lowR.data()};
    float* highs[2] = {highL.data(), highR.data()};
    for (int c = 0; c < 2; ++c) {
        LowBand& low = lowBands[c];
        low.shelf.process(inputs[c], inputs[c] + blockSize, lows[c]);
        low.lowPass.processBlock(lows[c], lows[c]);
        low.highPass.processBlock(lows[c], lows[c]);
        HighBand& high = highBands[c];
        high.shelf.process(inputs[c], inputs[c] + blockSize, highs[c]);
        high.highPass.processBlock(highs[c], highs[c]);
        for (int i = 0; i < blockSize; ++i) {
            lows[c][i] *= kLowBandGain;
            highs[c][i] *= kHighBandGain;
        }
    }
    for (int i = 0; i < blockSize; ++i) {
        const float lowLeft = lowL[static_cast<std::size_t>(i)] * m1[i];
        const float highLeft = highL[static_cast<std::size_t>(i)] * m2[i];
        const float lowRight = lowR[static_cast<std::size_t>(i)] * m3[i];
        const float highRight = highR[static_cast<std::size_t>(i)] * m4[i];
        outL[i] = (lowLeft + highLeft) * kOutputGain;
        outR[i] = (highRight + lowRight) * kOutputGain;
    }
    if (blockSize > 0) {
        const auto last = static_cast<std::size_t>(blockSize - 1);
        lastGains[0] = gains[0][last];
        lastGains[1] = gains[1][last];
        lastGains[2] = gains[2][last];
        lastGains[3] = gains[3][last];
    }
}

void TrisoletTremolo::setRate(float hz, bool immediate) {
    modulation::setControl(rate, modulation::guardedControl(hz, kMinRateHz, kMaxRateHz), immediate);
}

void TrisoletTremolo::setLfoShape(int type) {
    activeLfo = type == 1 ? static_cast<Lfo*>(&square) : (type == 2 ? static_cast<Lfo*>(&sawtooth) : &triangle);
}
