#include "modulation/UniVibe/UniVibe.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"
#include "tables/UniVibeCurves.h"

using modulation::blockRate;
using modulation::guardedControl;

namespace {

constexpr float kStageWeight = 4.7e-10f;
constexpr float kChorusModeGain = 1.995f;
constexpr float kVibratoModeGain = 1.139f;

float dbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

} // namespace

// A negative block size gives an empty work buffer (a negative count taken as an unsigned size would
// ask for an allocation far past any memory), and a block of it runs no sample. The block-rate
// smoothers take a block size below 1 as 1 (blockRate).
UniVibe::UniVibe(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 0)), sampleRate(sampleRate),
      buffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      stageFreqs(4, 0.0f), corner00(4, 0.0f), corner01(4, 0.0f), corner10(4, 0.0f), corner11(4, 0.0f),
      stages{{blockSize, sampleRate, kStageWeight, 1.02f, -1.21f},
             {blockSize, sampleRate, kStageWeight, 1.02f, -1.15f},
             {blockSize, sampleRate, kStageWeight, 1.08f, -1.29f},
             {blockSize, sampleRate, kStageWeight, 0.99f, -1.05f}},
      intensity(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      speed(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      volume(0.0f, SmoothedValue::kDefaultCutoffHz, blockRate(blockSize, sampleRate)),
      highCut(6000.0f, sampleRate, blockSize), dcBlocker(10.0f, sampleRate, 0.0f),
      shelf170(2.0f, 170.0f, 0.707f, sampleRate), shelf150(2.0f, 150.0f, 0.707f, sampleRate),
      bell2350(1.6f, 2350.0f, 0.7f, sampleRate), bell3440(0.6f, 3440.0f, 1.4f, sampleRate),
      bell250(0.5f, 250.0f, 0.707f, sampleRate), bell860(2.0f, 860.0f, 0.89f, sampleRate),
      bell6250(1.0f, 6250.0f, 0.89f, sampleRate) {
    voicingEndpoints = tables::endpoints(tables::kUniVibeVoicingTaper);
    voicingTaper.init(voicingEndpoints);
    speedEndpointsA = tables::endpoints(tables::kUniVibeSpeedTaperA);
    speedTaperA.init(speedEndpointsA);
    speedEndpointsB = tables::endpoints(tables::kUniVibeSpeedTaperB);
    speedTaperB.init(speedEndpointsB);
    intensityEndpointsA = tables::endpoints(tables::kUniVibeIntensityTaperA);
    intensityTaperA.init(intensityEndpointsA);
    intensityEndpointsB = tables::endpoints(tables::kUniVibeIntensityTaperB);
    intensityTaperB.init(intensityEndpointsB);
    volumeEndpoints = tables::endpoints(tables::kUniVibeVolumeTaperDb);
    volumeTaper.init(volumeEndpoints);
    setIntensity(0.5f, true);
    setSpeed(0.5f, true);
    setVolume(0.5f, true);
}

void UniVibe::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        buffer[static_cast<std::size_t>(i)] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    processMono(buffer.data());
    std::copy(buffer.begin(), buffer.end(), outL);
    std::copy(buffer.begin(), buffer.end(), outR);
}

void UniVibe::processMono(float* x) {
    const float a = intensity.process();
    const float b = speed.process();
    const float v = volume.process();
    // The setters keep a within 0..5 and b within 0..8 (the glides move between such targets), so
    // their whole parts are rows and columns of the grids. a and b move once a block, so the rate, the
    // phase increment and the four grid cells, which hang on them alone, are the same for every
    // sample of the block: they are worked out once here, the same bits as sample by sample.
    const int i = static_cast<int>(a);
    const int i1 = std::min(i + 1, tables::kUniVibeRateRows - 1);
    const float fa = a - static_cast<float>(i);
    const int j = static_cast<int>(b);
    const int j1 = std::min(j + 1, tables::kUniVibeRateColumns - 1);
    const float fb = b - static_cast<float>(j);
    const float rate = (1.0f - fa) * ((1.0f - fb) * rateTable[i][j] + fb * rateTable[i][j1]) +
                       fa * ((1.0f - fb) * rateTable[i1][j] + fb * rateTable[i1][j1]);
    phaseIncrement = rate * 64.0f / sampleRate;

    // The stage curves' rows: i and i1 by fa, but rows 3 and 5 (row 4 skipped) in the middle of the
    // speed range for the upper intensities.
    int row0 = i;
    int row1 = i1;
    float rowWeight = fa;
    if (b >= 3.12f && b <= 5.12f && a >= 3.0f && a < 5.0f) {
        row0 = 3;
        row1 = 5;
        rowWeight = 1.0f - (5.0f - a) * 0.5f;
    }
    const int cell00 = row0 * tables::kUniVibeColumns + j;
    const int cell01 = row0 * tables::kUniVibeColumns + j1;
    const int cell10 = row1 * tables::kUniVibeColumns + j;
    const int cell11 = row1 * tables::kUniVibeColumns + j1;
    // The four cells' curves, taken from the stage sets themselves: every sample reads its two points
    // of each of the 16 curves straight from the sets.
    const float* curves00[4];
    const float* curves01[4];
    const float* curves10[4];
    const float* curves11[4];
    tables::uniVibeCellCurves(cell00, curves00);
    tables::uniVibeCellCurves(cell01, curves01);
    tables::uniVibeCellCurves(cell10, curves10);
    tables::uniVibeCellCurves(cell11, curves11);
    float* const f = stageFreqs.data();
    float* const c00 = corner00.data();
    float* const c01 = corner01.data();
    float* const c10 = corner10.data();
    float* const c11 = corner11.data();
    for (int n = 0; n < blockSize; ++n) {
        tables::uniVibeCellAt(curves00, phase, c00);
        tables::uniVibeCellAt(curves01, phase, c01);
        tables::uniVibeCellAt(curves10, phase, c10);
        tables::uniVibeCellAt(curves11, phase, c11);
        for (int k = 0; k < 4; ++k) {
            f[k] = (1.0f - rowWeight) * ((1.0f - fb) * c00[k] + fb * c01[k]) +
                   rowWeight * ((1.0f - fb) * c10[k] + fb * c11[k]);
        }
        phase += phaseIncrement;
        if (phase >= 64.0f) {
            phase -= 64.0f;
        }
        float y = x[n];
        for (int k = 0; k < 4; ++k) {
            stages[k].setFreq(f[k]);
            y = stages[k].process(y);
        }
        x[n] = mode == 0 ? y : 0.58f * x[n] + 0.42f * y;
    }
    // The tone chain, the DC blocker and the high-cut each run over the whole block in turn: each
    // sample passes them in the same order as sample by sample, so the bits are the same.
    SVCore* const toneChain[] = {&shelf150, &bell2350, &bell3440, &bell250, &bell860, &bell6250, &shelf170};
    for (SVCore* filter : toneChain) {
        filter->processInPlace(x, blockSize);
    }
    dcBlocker.processHighPass(x, x + blockSize, x);
    if (inputBufferMode == 1) {
        highCut.processBlock(x, x);
    }
    const float gain = v * modeGain * eqGain;
    for (int n = 0; n < blockSize; ++n) {
        x[n] *= gain;
    }
}

void UniVibe::updateVoicing() {
    float c = voicingTaper.calc(intensityKnob);
    if (speedKnob < 0.5f) {
        c = c * 2.0f * speedKnob * intensityKnob;
    }
    shelf150.setGainDB(2.0f * c);
    bell2350.setGainDB(1.6f * c);
    bell3440.setGainDB(0.6f * c);
    bell250.setGainDB(0.5f * c);
    bell860.setGainDB(2.0f * c);
    bell6250.setGainDB(c);
    eqGain = dbToGain(-c);
}

void UniVibe::setRate(float hz, bool) {
    setSpeed(hz / kMaxRateHz, false);
}

void UniVibe::setSpeed(float knob, bool immediate) {
    speedKnob = guardedControl(knob, 0.0f, 1.0f);
    speed.setTarget(speedTaperB.calc(speedTaperA.calc(speedKnob)) * 8.0f, immediate);
    updateVoicing();
}

void UniVibe::setIntensity(float knob, bool immediate) {
    intensityKnob = guardedControl(knob, 0.0f, 1.0f);
    intensity.setTarget(intensityTaperB.calc(intensityTaperA.calc(intensityKnob)) * 5.0f, immediate);
    updateVoicing();
}

void UniVibe::setVolume(float knob, bool immediate) {
    volume.setTarget(dbToGain(volumeTaper.calc(guardedControl(knob, 0.0f, 1.0f))), immediate);
}

void UniVibe::setMode(int value, bool) {
    if (value < 0 || value > 1) {
        return;
    }
    mode = static_cast<std::uint8_t>(value);
    modeGain = value == 1 ? kChorusModeGain : kVibratoModeGain;
}

void UniVibe::setInputBufferMode(int value, bool) {
    if (value < 0 || value > 1) {
        return;
    }
    inputBufferMode = static_cast<std::uint8_t>(value);
}
