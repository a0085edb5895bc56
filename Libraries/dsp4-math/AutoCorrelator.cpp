#include "dsp4-math/AutoCorrelator.h"

#include <cmath>
#include <cstddef>

#include "dsp4-math/kernels/ReversedDot.h"
#include "dsp4-utility/SourcePath.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kNoteZeroHz = 8.175799f; // MIDI note 0

int checkedStride(int stride) {
    if (stride < 1) {
        VLX_LOG_ERROR_AT(VLX_SOURCE_PATH, "calculationStride < 1");
        return 1;
    }
    return stride;
}

} // namespace

// The ring is stored twice over (sample i also at i + length), so that a window read back from
// any position runs without wrapping.
// A window shorter than one sample (0 or negative, which only a bad caller gives) would leave the
// ring empty and its index arithmetic dividing by 0: it is taken as 1.
CorrelationRing::CorrelationRing(int windowLength, int stride)
    : windowLength(windowLength > 1 ? windowLength : 1), length(2 * this->windowLength),
      buffer(static_cast<std::size_t>(stride) * static_cast<std::size_t>((2 * length + stride - 1) / stride), 0.0f),
      stride(stride), products((this->windowLength + stride - 1) / stride),
      phaseLength((2 * length + stride - 1) / stride), writeLow(split(0)),
      writeHigh(split(length)), readHigh(split(length)) {}

float CorrelationRing::push(float value, int& lag) {
    lag = writeIndex - readIndex;
    if (lag < 0) {
        lag += length;
    }
    *at(writeLow) = value;
    *at(writeHigh) = value;
    // newer[-m] and older[-m] are the samples m strides back from the newest and the oldest.
    const float* newer = at(writeHigh);
    const float* older = at(readHigh);
    // The detector's account adds the products k = 0, 1, 2, ... one after another. Built so, that is
    // one chain of N / stride dependent additions a sample (348 at 44.1 kHz) that no vector form can
    // take, and it costs the pitch units about three quarters more instructions a block (measured on
    // the harmony pedal: 587k to 1027k), far past the 3 % each unit is held to. So the sum is formed
    // in four partial sums (reverseddot), which differ from the one chain only in rounding; the ring
    // is laid out by stride phase, twice over, only so that each partial sum reads contiguous memory
    // (every product is the one the 2N-sample ring gives).
    const float sum = reverseddot::dot(newer, older, products);
    if (++writeIndex > length - 1) {
        writeIndex = 0;
        writeLow = split(0);
        writeHigh = split(length);
    } else {
        advance(writeLow);
        advance(writeHigh);
    }
    if (lag >= windowLength - 1) {
        readIndex = writeIndex;
        readHigh = writeHigh;
    }
    return sum;
}

PeakPicker::PeakPicker(int initialLag, float ratio) : candidateLag(initialLag), peakLag(initialLag), ratio(ratio) {}

void PeakPicker::update(float value, int lag) {
    if (lag == 0) {
        lagZeroValue = value;
        threshold = value * ratio;
        waiting = true;
        candidatePrevious = candidatePeak = candidateNext = 0.0f;
        candidateJustSet = false;
        peakCount = 0;
    }
    if (waiting) {
        if (value < threshold) {
            waiting = false;
        }
        return;
    }
    if (value > threshold && value > candidatePeak) {
        candidatePrevious = candidatePeak;
        candidatePeak = value;
        candidateLag = lag;
        candidateJustSet = true;
    } else if (candidateJustSet) {
        candidateNext = value;
        candidateJustSet = false;
    }
    if (value <= threshold && candidatePeak != 0.0f) {
        peakLag = candidateLag;
        peakPrevious = candidatePrevious;
        peakValue = candidatePeak;
        peakNext = candidateNext;
        ++peakCount;
        candidatePrevious = candidatePeak = candidateNext = 0.0f;
    }
}

float PeakPicker::getInterpolatedLag() const {
    return static_cast<float>(peakLag) +
           (peakNext - peakPrevious) / (2.0f * (2.0f * peakValue - peakNext - peakPrevious));
}

void PeakPicker::reset() {
    waiting = true;
    candidatePrevious = candidatePeak = candidateNext = 0.0f;
    threshold = 0.0f;
    lagZeroValue = 0.0f;
    candidateJustSet = false;
    peakCount = 0;
}

AutoCorrelator::AutoCorrelator(float sampleRate, int windowLength, int power, int calculationStride, float thresholdDb)
    : sampleRate(sampleRate), windowLength(windowLength),
      // A power below 0 gives 2^power below 1, whose integer part 0 would divide the frequency limits
      // by 0 and keep no sample: it counts as power 0 (decimation 1).
      decimation(power > 0 ? static_cast<std::int32_t>(std::exp2(power)) : 1),
      maxFrequency(sampleRate / static_cast<float>(decimation) / 2.1f),
      minFrequency(sampleRate / static_cast<float>(decimation) / static_cast<float>(this->windowLength)),
      antiAlias(0.0f, maxFrequency, 0.707f, sampleRate), ring(windowLength, checkedStride(calculationStride)),
      peaks(windowLength - 1, 0.9f),
      productCount(static_cast<float>(windowLength / (calculationStride < 1 ? 1 : calculationStride))),
      energyThreshold(std::pow(10.0f, thresholdDb / 10.0f) * productCount) {}

void AutoCorrelator::process(float x) {
    const float y = antiAlias.processSample(x);
    if (decimation != 1) {
        const bool keep = decimationPhase == 0;
        if (++decimationPhase == decimation) {
            decimationPhase = 0;
        }
        if (!keep) {
            return;
        }
    }
    int lag = 0;
    const float sum = ring.push(y, lag);
    if (lag == 0) {
        level = sum;
        if (sum < energyThreshold) {
            ring.restartSweep();
            return;
        }
    }
    peaks.update(sum, lag);
    if (peaks.getPeakCount() > 0) {
        ring.restartSweep();
        period = peaks.getInterpolatedLag();
    }
}

void AutoCorrelator::processBlock(const float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        process(samples[i]);
    }
}

float AutoCorrelator::getFrequency() const {
    return sampleRate / static_cast<float>(decimation) / period;
}

float AutoCorrelator::getNote() const {
    const float f = getFrequency();
    if (!validFrequency(f)) {
        return -1.0f;
    }
    return 12.0f * std::log2(f / kNoteZeroHz);
}

float AutoCorrelator::getPitchClass() {
    const float f = getFrequency();
    if (!validFrequency(f)) {
        pitchClass = -1.0f;
        return -1.0f;
    }
    float b = 12.0f * std::log2(f / kNoteZeroHz);
    while (b >= 12.0f) {
        b -= 12.0f;
    }
    pitchClass = b;
    return b >= 11.5f ? b - 12.0f : b;
}

int AutoCorrelator::getNoteIndex() {
    const float p = getPitchClass();
    if (p == -1.0f) {
        return -1;
    }
    return static_cast<int>(std::round(p + 1.0f)) - 1;
}

float AutoCorrelator::getCents() {
    const float p = getPitchClass();
    if (p == -1.0f) {
        return 0.0f;
    }
    return (p - static_cast<float>(static_cast<int>(std::round(p + 1.0f)) - 1)) * 100.0f;
}

float AutoCorrelator::getLevelDb() const {
    return 10.0f * std::log10(level / productCount);
}

void AutoCorrelator::reset() {
    antiAlias.reset();
    ring.restartSweep();
    peaks.reset();
}
