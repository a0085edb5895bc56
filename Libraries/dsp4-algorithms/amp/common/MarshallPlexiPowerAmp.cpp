#include "amp/common/MarshallPlexiPowerAmp.h"
#include "common/WidenedSpline.h"

#include <algorithm>
#include <cmath>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/HoldUpsample.h"
#include "tables/MarshallPlexiTables.h"
#include "tables/fitted/MarshallPlexiCurves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kTubeALo = -3.50128814;
constexpr double kTubeAHi = 6.89648767;
constexpr double kTubeBLo = -3.49951913;
constexpr double kTubeBHi = 6.61685437;

constexpr float kPhaseThreshold = 43.9f;
constexpr float kPhaseRange = 80.0f;
constexpr float kDcBlockerHz = 10.0f;
constexpr float kSmoothingSec = 0.0032f;

constexpr int kOversampling = MarshallPlexiPowerAmp::kOversampling;

// The phase stages' bias shift: attack 1.62 ms, release 6.34 ms at the tube rate, threshold and
// recovery level 43.9 (the 1 dB gain and the two levels are carried, not read).
CurveStageSettings phaseSettings(float sampleRate) {
    return CurveStageSettings(kPhaseThreshold, 0.00162f, 0.00634f, 1.0f, static_cast<float>(kOversampling) * sampleRate,
                              61.46f, 26.34f);
}

// The tube stages' settings record (threshold 1, both times 0), which nothing reads.
CurveStageSettings tubeSettings(float sampleRate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f, static_cast<float>(kOversampling) * sampleRate, 1.0f, 1.0f);
}

PiecewiseCubic phaseCurve(const float (&rows)[10][4], const float (&breakpoints)[8]) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, rows, breakpoints, 1.0f, -kPhaseRange, kPhaseRange);
}

} // namespace

MarshallPlexiPowerAmp::MarshallPlexiPowerAmp(int blockSize, float sampleRate)
    : tubeA_(tubeSettings(sampleRate), widened_spline::splineOf<50, tables::kMarshallPlexiPowerTubeCurveA>(kTubeALo, kTubeAHi),
             kOversampling, blockSize),
      tubeB_(tubeSettings(sampleRate), widened_spline::splineOf<50, tables::kMarshallPlexiPowerTubeCurveB>(kTubeBLo, kTubeBHi),
             kOversampling, blockSize),
      phaseA_(phaseSettings(sampleRate),
              phaseCurve(tables::kMarshallPlexiPhaseCurveARows, tables::kMarshallPlexiPhaseCurveABreakpoints),
              kOversampling, blockSize),
      phaseB_(phaseSettings(sampleRate),
              phaseCurve(tables::kMarshallPlexiPhaseCurveBRows, tables::kMarshallPlexiPhaseCurveBBreakpoints),
              kOversampling, blockSize),
      shelfGain_(ampstage::taperOf(tables::kMarshallPlexiPresenceShelfGainDb)),
      shelfFreq_(ampstage::taperOf(tables::kMarshallPlexiPresenceShelfFreq)),
      shelfQ_(ampstage::taperOf(tables::kMarshallPlexiPresenceShelfQ)),
      extraLevel_(ampstage::taperOf(tables::kMarshallPlexiPresenceLevelDb)),
      presenceShelf_(4.0f, 820.0f, 0.5f, sampleRate),
      presence_(0.0f, TimeConstantSec{kSmoothingSec}, ampstage::blockRate(sampleRate, blockSize)),
      inputDcBlocker_(kDcBlockerHz, sampleRate, 0.0f), outputDcBlocker_(kDcBlockerHz, sampleRate, 0.0f) {
    presence_.setTarget(0.5f);
}

void MarshallPlexiPowerAmp::setPresence(float value, bool jump) {
    // As it comes: the presence tapers take it within 0..1 when they read it.
    presence_.setTarget(ampstage::finiteControl(value), jump);
}

void MarshallPlexiPowerAmp::process(const float* input, float* output, int count) {
    const float p = presence_.process();
    presenceShelf_.setAllParameters(shelfGain_.calc(p), shelfFreq_.calc(p), shelfQ_.calc(p));
    const float drive = std::pow(10.0f, extraLevel_.calc(p) / 20.0f) * kDrive;
    // Chunks of the base rate: the held samples of a chunk run through the anti-imaging cascade
    // beside the chunk before them in the anti-aliasing cascade (processPair), the tubes in between;
    // each cascade sees its samples in order, and its input gain is applied to the chunk first, as
    // its own block form does. A chunk's input is read before any later output is written, so
    // output may be input.
    using Cascade = UpDownSampler::SectionCascade<3>;
    constexpr int kChunk = 32;
    Cascade& up = upFilter_;
    Cascade& down = downFilter_;
    const float upGain = upFilter_.getInputGain();
    const float downGain = downFilter_.getInputGain();
    float held[2][kChunk * kOversampling];
    float phaseInA[kChunk * kOversampling];
    float phaseInB[kChunk * kOversampling];
    const auto scaleForDown = [&](float* h, int n) {
        const int m = kOversampling * n;
        for (int j = 0; j < m; ++j) {
            h[j] *= downGain;
        }
        return m;
    };
    const auto emit = [&](const float* h, int start, int n) {
        for (int i = 0; i < n; ++i) {
            const float d = h[kOversampling * i + kOversampling - 1];
            const float lag = outputDcBlocker_.process(d);
            output[start + i] = (d - lag) * kOutputGain;
        }
    };
    int previousStart = 0;
    int previousCount = 0;
    for (int start = 0, chunk = 0; start < count; start += kChunk, ++chunk) {
        const int n = std::min(kChunk, count - start);
        float* current = held[chunk & 1];
        float* before = held[(chunk + 1) & 1];
        holdEach<kOversampling>(current, n, [&](int i) {
            const float x = input[start + i];
            float h = x - inputDcBlocker_.process(x);
            presenceShelf_.process(&h, &h + 1, &h);
            const float v = h * drive;
            return v * upGain;
        });
        const int m = kOversampling * n;
        if (previousCount == 0) {
            up.Cascade::process(current, current + m, current);
        } else {
            const int previousM = scaleForDown(before, previousCount);
            Cascade::processPair(up, current, current, down, before, before, m);
            down.Cascade::process(before + m, before + previousM, before + m);
            emit(before, previousStart, previousCount);
        }
        // Each half's tube and bias step sample by sample, then its phase curve over the chunk
        // (four values per vector): the two halves share no state, so the order between them is free.
        for (int j = 0; j < m; ++j) {
            const float u = current[j];
            phaseInA[j] = biasShiftStep(phaseA_.settings(), double_curve::at(tubeA_.curve(), u));
            phaseInB[j] = biasShiftStep(phaseB_.settings(), double_curve::at(tubeB_.curve(), u));
        }
        phaseA_.curve().calcBlockWithEnds(phaseInA, phaseInA, m);
        phaseB_.curve().calcBlockWithEnds(phaseInB, phaseInB, m);
        for (int j = 0; j < m; ++j) {
            current[j] = phaseInA[j] + phaseInB[j] - kRestLevel;
        }
        previousStart = start;
        previousCount = n;
    }
    if (previousCount > 0) {
        float* last = held[(previousStart / kChunk) & 1];
        const int m = scaleForDown(last, previousCount);
        down.Cascade::process(last, last + m, last);
        emit(last, previousStart, previousCount);
    }
}
