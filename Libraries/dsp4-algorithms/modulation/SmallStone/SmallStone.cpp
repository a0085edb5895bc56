#include "modulation/SmallStone/SmallStone.h"

#include <algorithm>
#include <cmath>

#include "common/ControlSmoothing.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/ModulationTables.h"

// A negative block size is taken as 0 for the buffers (it counts no samples).
SmallStone::SmallStone(int blockSize, float sampleRate)
    : blockSize(blockSize), fs(sampleRate), oversampledSize(2 * std::max(blockSize, 0)), resampler(blockSize, 2, 8),
      upsampled(static_cast<std::size_t>(oversampledSize), 0.0f),
      oversampledOutput(static_cast<std::size_t>(oversampledSize), 0.0f),
      monoInput(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      inputHighPass(0.0f, 20.0f, 0.707f, 2.0f * sampleRate), dcTracker(1.5f, 2.0f * sampleRate, 0.0f),
      colourShelf(-0.8f, 86.0f, 0.1f, 2.0f * sampleRate), stages{{blockSize, 2.0f * sampleRate},
                                                                 {blockSize, 2.0f * sampleRate},
                                                                 {blockSize, 2.0f * sampleRate},
                                                                 {blockSize, 2.0f * sampleRate}},
      lfo(0.15f, 0.0f, 2.0f * sampleRate, 0.5f, 0.5f), rate(0.15f, TimeConstantSec{0.2f}, 2.0f * sampleRate),
      colourVoicing(-7.3f, 400.0f, 0.77f, sampleRate), plainVoicing(2.0f, 3740.0f, 0.71f, sampleRate) {
    stage12Map[0].init(tables::endpoints(tables::kSmallStoneStage12PlainHz));
    stage34Map[0].init(tables::endpoints(tables::kSmallStoneStage34PlainHz));
    stage12Map[1].init(tables::endpoints(tables::kSmallStoneStage12ColourHz));
    stage34Map[1].init(tables::endpoints(tables::kSmallStoneStage34ColourHz));
    rateKnobMap.init(tables::endpoints(tables::kSmallStoneRateKnobHz));
}

void SmallStone::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        monoInput[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    processMono(monoInput.data(), outL);
    std::copy(outL, outL + blockSize, outR);
}

void SmallStone::processMono(const float* input, float* output) {
    float* work = upsampled.data();
    resampler.getUpsampler().upsample(input, work, blockSize, 2);
    resampler.getUpFilter()->process(work, work + oversampledSize, work);
    const int c = colour ? 1 : 0;
    for (int n = 0; n < oversampledSize; ++n) {
        lfo.setFreq(rate.process());
        float x = work[n];
        if (colour) {
            x = colourInputGain * x + feedbackState;
        }
        float hp = x;
        inputHighPass.processInPlace(&hp, 1);
        const float o = lfo.process();
        frequency12 = stage12Map[c].calc(o);
        frequency34 = stage34Map[c].calc(o);
        // Stages 2 and 4 sit at their partners' corners: each takes the coefficient its partner has
        // just computed, which is bit for bit what setFreq would compute for it again.
        stages[0].setFreq(frequency12);
        stages[1].setFrequencyAs(stages[0]);
        stages[2].setFreq(frequency34);
        stages[3].setFrequencyAs(stages[2]);
        float a = std::tanh(1.5f * hp);
        for (SmallStoneStage& stage : stages) {
            a = stage.process(a);
        }
        float wet = a;
        dcTracker.processHighPass(&wet, &wet + 1, &wet);
        wet *= outputTrim;
        if (colour) {
            colourShelf.processInPlace(&wet, 1);
        }
        oversampledOutput[static_cast<std::size_t>(n)] = (wet + hp) * 0.5f;
        feedbackState = wet * 0.5f;
    }
    float* out = oversampledOutput.data();
    resampler.getDownFilter()->process(out, out + oversampledSize, out);
    resampler.getDownsampler().downsample(out, output, blockSize, 2);
    if (colour) {
        colourVoicing.processInPlace(output, blockSize);
    } else {
        plainVoicing.processInPlace(output, blockSize);
    }
}

namespace {

// The lines the rate records name: the device's own source reports them there.
constexpr int kBelowZeroLine = 121;
constexpr int kAboveOneLine = 126;
constexpr int kBelowMinHzLine = 141;
constexpr int kAboveMaxHzLine = 146;

constexpr const char* kTag = "SmallStone";

// A rate record is an "Error" of the phaser's: tagged "SmallStone" and located at this source and
// its line. The logger keeps the tag and the location in two sinks (log carries a tag, logAt a level,
// a source and a line; none carries both), so the record goes out through both, tag first, then the
// flush that follows every "Error" record.
void logRateRecord(int line, const char* message) {
    vlx::VelmarLogger::log(kTag, "%s", message);
    vlx::VelmarLogger::logAt("Error", VLX_SOURCE_PATH, line, "%s", message);
    vlx::VelmarLogger::flushAfterError();
}

} // namespace

// The rate is held to the phaser's range, 0.15 .. 16 Hz (the knob to 0..1), each hold logged: that is
// the phaser's own rate law. A NaN fails both range tests and would reach the rate smoother, where it
// would stay for good; it is taken as below the range (logged and held to the lower end), here and
// for the knob.
void SmallStone::setRate(float hz, bool immediate) {
    if (std::isnan(hz) || hz < kMinRateHz) {
        logRateRecord(kBelowMinHzLine, "Knob value received for rate is below MIN_HZ");
        hz = kMinRateHz;
    } else if (hz > kMaxRateHz) {
        logRateRecord(kAboveMaxHzLine, "Knob value received for rate is above MAX_HZ");
        hz = kMaxRateHz;
    }
    rate.setTarget(hz, immediate);
}

void SmallStone::setRateKnob(float position, bool immediate) {
    if (std::isnan(position) || position < 0.0f) {
        logRateRecord(kBelowZeroLine, "Knob value received for rate is below 0.0");
        position = 0.0f;
    } else if (position > 1.0f) {
        logRateRecord(kAboveOneLine, "Knob value received for rate is above 1.0");
        position = 1.0f;
    }
    rate.setTarget(rateKnobMap.calc(position), immediate);
}
