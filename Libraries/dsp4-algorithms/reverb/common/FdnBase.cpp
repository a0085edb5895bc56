#include "reverb/common/FdnBase.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/VelmarLogger.h"

namespace fdn {

namespace {

constexpr float kSmoothingSec = 0.02f;
constexpr const char* kLogTag = "RUVO_LargePlate";

// A NaN goes to the range's lower end: a clamp passes it on, and it would stay in a smoother or a
// low-pass for good.
float clampControl(float v, const std::array<float, 2>& range) {
    return std::isnan(v) ? range[0] : std::clamp(v, range[0], range[1]);
}

// A level in dB into its gain smoother as it comes. One whose gain 10^(dB/20) is no finite number
// (a NaN, +infinity, above about 770 dB) is refused and the level kept: it would leave the smoother
// not a number for good.
void setLevelDb(SmoothedValue& gain, float db, bool immediate) {
    const float g = std::pow(10.0f, db / 20.0f);
    if (std::isfinite(g)) {
        gain.setTarget(g, immediate);
    }
}

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

int sylvester(int row, int column) {
    // H(2n) = [[H, H], [H, -H]]: the sign is (-1)^popcount(row & column).
    int bits = row & column;
    int sign = 1;
    while (bits != 0) {
        sign = -sign;
        bits &= bits - 1;
    }
    return sign;
}

} // namespace

FdnDecayFilter FdnDecayFilter::design(float t60Low, float t60High, float crossoverHz, int lineSamples,
                                      float sampleRate) {
    const float u = -60.0f * static_cast<float>(lineSamples) / sampleRate;
    const float gDc = std::pow(10.0f, u / (20.0f * t60Low));
    const float gNy = std::pow(10.0f, u / (20.0f * t60High));
    const float t = std::tan(2.0f * 3.14159265f * crossoverHz / (2.0f * sampleRate));
    const float k = 1.0f / (t * std::sqrt(gNy / gDc));
    FdnDecayFilter f;
    f.b0 = (gDc + gNy * k) / (k + 1.0f);
    f.b1 = (gDc - gNy * k) / (k + 1.0f);
    f.a1 = (1.0f - k) / (1.0f + k);
    return f;
}

float FdnBase::matrixEntry(int row, int column) {
    return 0.25f * static_cast<float>(sylvester(kLines - 1 - row, column));
}

std::array<std::array<float, kLines>, kLines> FdnBase::hadamardMatrix() {
    std::array<std::array<float, kLines>, kLines> m{};
    for (int j = 0; j < kLines; ++j) {
        for (int k = 0; k < kLines; ++k) {
            m[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = matrixEntry(j, k);
        }
    }
    return m;
}

// A negative block size is held at 0 (a block of nothing): the work buffers would be sized past any
// memory. The smoothers step once a block at the rate of a block of at least one sample, as 0 would
// give an infinite rate (a smoother that never leaves its first value) and a negative size a
// negative one (a value that grows without bound).
FdnBase::FdnBase(const FdnConfig& config, int blockSize, float sampleRate)
    : config(config), early(config.earlyTapMs.data(), config.earlyTapGain.data(), kEarlyTaps, config.earlyMaxMs,
                            config.earlyFeedback, sampleRate),
      earlyShelf(config.earlyShelf[0], config.earlyShelf[1], config.earlyShelf[2], sampleRate),
      lateShelf(config.lateShelf[0], config.lateShelf[1], config.lateShelf[2], sampleRate),
      tone(config.toneHzInit, sampleRate),
      dryGain(1.0f, TimeConstantSec{kSmoothingSec}, modulation::blockRate(blockSize, sampleRate)),
      wetGain(config.wetLevelInit, TimeConstantSec{kSmoothingSec}, modulation::blockRate(blockSize, sampleRate)),
      inputGain(config.inputGainInit, TimeConstantSec{kSmoothingSec}, modulation::blockRate(blockSize, sampleRate)),
      loopGain(config.loopGainInit, TimeConstantSec{kSmoothingSec}, modulation::blockRate(blockSize, sampleRate)),
      sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
      monoIn(static_cast<std::size_t>(this->blockSize), 0.0f), wetOut(static_cast<std::size_t>(this->blockSize), 0.0f),
      spare(static_cast<std::size_t>(this->blockSize), 0.0f) {
    vlx::VelmarLogger::log(kLogTag, "FDN Constructor Started...");
    lineLowpass.reserve(kLines);
    for (int j = 0; j < kLines; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        // At least one sample: at a sample rate too low for a line's delay an empty line would be
        // read out of bounds.
        const int length = std::max(1, static_cast<int>(config.lineDelaySec[jj] * sampleRate));
        lineLength[jj] = length;
        lines[jj].assign(static_cast<std::size_t>(length), 0.0f);
        vlx::VelmarLogger::log(kLogTag, "delaySamples[%d] =  = %d", j, length);
        vlx::VelmarLogger::log(kLogTag, "size(fdnDelay[%d]) = %d", j, length);
        readIndex[jj] = 0;
        writeIndex[jj] = length - 1;
    }
    matrix = config.matrix;
    for (int j = 0; j < kLines; ++j) {
        const auto jj = static_cast<std::size_t>(j);
        const int length = lineLength[jj];
        absorption[jj] = FdnDecayFilter::design(config.t60Low, config.t60High, config.crossoverHz, length, sampleRate);
        lineLowpass.emplace_back(config.lineLowpassHzInit, sampleRate);
    }
    vlx::VelmarLogger::log(kLogTag, "FDN Constructor Ended...");
}

void FdnBase::reset() {
    early.clear();
    earlyShelf.reset();
    lateShelf.reset();
    tone.reset();
    for (SmoothedValue* s : {&dryGain, &wetGain, &inputGain, &loopGain}) {
        s->setImmediate(s->getTarget());
    }
    for (std::size_t j = 0; j < lines.size(); ++j) {
        std::fill(lines[j].begin(), lines[j].end(), 0.0f);
        // The absorption and line low-pass states too: left ringing, they would go on feeding the
        // emptied lines, and silence after a reset would not stay silent.
        absorption[j].state = 0.0f;
        lineLowpass[j].reset();
    }
}

void FdnBase::processMono(const float* first, const float* last, float* out) {
    const float* const in = first;
    const auto count = static_cast<int>(last - first);
    const float inGain = inputGain.process();
    const float loop = loopGain.process();
    // The early and late sums' fixed gains, from the record.
    const float earlyGain = dbToGain(config.earlyGainDb);
    const float lateGain = dbToGain(config.lateGainDb);
    std::array<float, kLines> s{};
    for (int n = 0; n < count; ++n) {
        const float x = in[n];
        const float e = earlyShelf.processSample(early.processSample(x));
        for (std::size_t j = 0; j < s.size(); ++j) {
            s[j] = lines[j][static_cast<std::size_t>(readIndex[j])];
        }
        float late = 0.0f;
        for (std::size_t j = 0; j < s.size(); ++j) {
            float m = 0.0f;
            for (std::size_t k = 0; k < s.size(); ++k) {
                m += matrix[j][k] * s[k];
            }
            const float a = lineLowpass[j].process(absorption[j].process(x * inGain + m));
            lines[j][static_cast<std::size_t>(writeIndex[j])] = a * loop;
            readIndex[j] = readIndex[j] + 1 == lineLength[j] ? 0 : readIndex[j] + 1;
            writeIndex[j] = writeIndex[j] + 1 == lineLength[j] ? 0 : writeIndex[j] + 1;
            late += m;
        }
        out[n] = tone.process(lateGain * lateShelf.processSample(late) + earlyGain * e);
    }
}

void FdnBase::process(float* inLeft, float* inRight, float* outLeft, float* outRight) {
    for (int i = 0; i < blockSize; ++i) {
        monoIn[static_cast<std::size_t>(i)] = (inLeft[i] + inRight[i]) * 0.5f;
    }
    processMono(monoIn.data(), monoIn.data() + blockSize, wetOut.data());
    const float d = dryGain.process();
    const float g = wetGain.process();
    for (int i = 0; i < blockSize; ++i) {
        const float wet = wetOut[static_cast<std::size_t>(i)];
        outLeft[i] = d * inLeft[i] + g * wet;
        outRight[i] = d * inRight[i] + g * wet;
    }
}

void FdnBase::setLevel(float db, bool immediate) {
    setLevelDb(wetGain, db, immediate);
}

void FdnBase::setDryLevel(float db, bool immediate) {
    setLevelDb(dryGain, db, immediate);
}

void FdnBase::setDecay(float hz) {
    const float decayHz = clampControl(hz, config.decayRangeHz);
    for (OnePoleLpf& lowpass : lineLowpass) {
        lowpass.setFreqFast(decayHz);
    }
}

void FdnBase::setDwell(float value) {
    inputGain.setTarget(clampControl(value, config.dwellRange) * dbToGain(config.dwellTrimDb));
}

void FdnBase::setDiffuse(float value) {
    const std::array<float, 2> range{dbToGain(config.diffuseRangeDb[0]), dbToGain(config.diffuseRangeDb[1])};
    loopGain.setTarget(clampControl(value, range));
}

void FdnBase::setTone(float hz) {
    const float toneHz = clampControl(hz, config.toneRangeHz);
    tone.setFreqFast(toneHz);
}

} // namespace fdn
