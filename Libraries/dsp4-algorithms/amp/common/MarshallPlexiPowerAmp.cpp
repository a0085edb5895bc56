#include "amp/common/MarshallPlexiPowerAmp.h"

#include <algorithm>
#include <cmath>

#include "amp/common/StageHelpers.h"
#include "tables/MarshallPlexiTables.h"
#include "tables/fitted/MarshallPlexiCurves.h"

namespace {

constexpr float kPhaseThreshold = 43.9f;
constexpr float kPhaseRange = 80.0f;
constexpr float kDcBlockerHz = 10.0f;
constexpr float kSmoothingSec = 0.0032f;

CurveStageSettings phaseSettings(float sampleRate) {
    const float rate = static_cast<float>(MarshallPlexiPowerAmp::kOversampling) * sampleRate;
    CurveStageSettings s;
    s.attackCoef = 1.0f - std::exp(-1.0f / (rate * 0.00162f));
    s.releaseCoef = 1.0f - std::exp(-1.0f / (rate * 0.00634f));
    s.threshold = kPhaseThreshold;
    s.recoveryLevel = kPhaseThreshold;
    return s;
}

} // namespace

MarshallPlexiPowerAmp::MarshallPlexiPowerAmp(int blockSize, float sampleRate)
    : tubeA_(tables::kMarshallPlexiPowerTubeCurveA), tubeB_(tables::kMarshallPlexiPowerTubeCurveB),
      phaseCurveA_(PiecewiseCubic::kWithEndRows, tables::kMarshallPlexiPhaseCurveARows,
                   tables::kMarshallPlexiPhaseCurveABreakpoints, 1.0f, -kPhaseRange, kPhaseRange),
      phaseCurveB_(PiecewiseCubic::kWithEndRows, tables::kMarshallPlexiPhaseCurveBRows,
                   tables::kMarshallPlexiPhaseCurveBBreakpoints, 1.0f, -kPhaseRange, kPhaseRange),
      phaseA_(phaseSettings(sampleRate)), phaseB_(phaseSettings(sampleRate)),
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
    presence_.setTarget(ampstage::clampTo(value, 0.0f, 1.0f), jump);
}

void MarshallPlexiPowerAmp::process(const float* input, float* output, int count) {
    const float p = presence_.process();
    presenceShelf_.setAllParameters(shelfGain_.calc(p), shelfFreq_.calc(p), shelfQ_.calc(p));
    const float drive = std::pow(10.0f, extraLevel_.calc(p) / 20.0f) * kDrive;
    // Chunks of the base rate: the held samples of a chunk run through each cascade as a block (the
    // cascades' own arithmetic, sample after sample), the tubes in between. A chunk's input is read
    // before its output is written, so output may be input.
    constexpr int kChunk = 32;
    float held[kChunk * kOversampling];
    for (int start = 0; start < count; start += kChunk) {
        const int n = std::min(kChunk, count - start);
        for (int i = 0; i < n; ++i) {
            const float x = input[start + i];
            float h = x - inputDcBlocker_.process(x);
            presenceShelf_.process(&h, &h + 1, &h);
            const float v = h * drive;
            for (int k = 0; k < kOversampling; ++k) {
                held[kOversampling * i + k] = v;
            }
        }
        float* const end = held + kOversampling * n;
        upFilter_.process(held, end, held);
        for (float* o = held; o != end; ++o) {
            const float u = *o;
            const float a = tubeA_(u);
            const float y1 = phaseCurveA_.calcWithEnds(biasShiftStep(phaseA_, a));
            const float b = tubeB_(u);
            const float y2 = phaseCurveB_.calcWithEnds(biasShiftStep(phaseB_, b));
            *o = y1 + y2 - kRestLevel;
        }
        downFilter_.process(held, end, held);
        for (int i = 0; i < n; ++i) {
            const float d = held[kOversampling * i + kOversampling - 1];
            const float lag = outputDcBlocker_.process(d);
            output[start + i] = (d - lag) * kOutputGain;
        }
    }
}
