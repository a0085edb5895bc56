#include "dsp4-math/BbdLine.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// Elliptic low-pass, order 12, 0.4 dB ripple to 19.5 kHz, 100 dB stop band, at 705.6 kHz
// (16 x 44.1 kHz); the overall gain sits in the first section. Rows a1, a2, b2, b1, b0.
constexpr upsamplefilters::Section kSections[6] = {
    {-1.9239713f, 0.92645437f, 1.2256301e-05f, -1.3680202e-05f, 1.2256301e-05f},
    {-1.9329965f, 0.94208175f, 1.0f, -1.8581585f, 1.0f},
    {-1.9448057f, 0.96240646f, 1.0f, -1.9321178f, 1.0f},
    {-1.9545497f, 0.97884631f, 1.0f, -1.9519323f, 1.0f},
    {-1.9614451f, 0.98976421f, 1.0f, -1.9591049f, 1.0f},
    {-1.9668519f, 0.99699163f, 1.0f, -1.9616473f, 1.0f},
};

int validRingSize(int stages) {
    if (stages < 2) {
        VLX_LOG_WARN("invalid stage count %d, using 2", stages);
        return 1;
    }
    return stages / 2;
}

} // namespace

BbdLine::Filter::Filter() : SectionCascade<6>(kSections) {}

BbdLine::BbdLine(int stages, float clockHz, int blockSize, float sampleRate)
    : ring_(static_cast<std::size_t>(validRingSize(stages)), 0.0f), blockSize_(blockSize < 0 ? 0 : blockSize),
      oversampledBlockSize_(kOversampling * blockSize_), sampleRate_(sampleRate),
      oversampledRate_(kOversampling * sampleRate), oversampledPeriod_(1.0f / oversampledRate_), clockHz_(clockHz),
      clockPeriod_(1.0f / clockHz), writeIndex_(ring_.size() - 1) {
    for (auto& w : work_) {
        w.assign(static_cast<std::size_t>(oversampledBlockSize_), 0.0f);
    }
}

class BbdLine::ClockRun {
public:
    ClockRun(BbdLine& line, const float* x, float* y, const float* clockRates)
        : x_(x), y_(y), clockRates_(clockRates), ring_(line.ring_.data()), buckets_(line.ring_.size()),
          readIndex_(line.readIndex_), writeIndex_(line.writeIndex_), timeSinceTick_(line.timeSinceTick_),
          previousInput_(line.previousInput_), heldOutput_(line.heldOutput_), clockHz_(line.clockHz_),
          clockPeriod_(line.clockPeriod_), rate_(line.oversampledRate_), period_(line.oversampledPeriod_) {}

    // Oversampled sample i: the clock of its host sample taken at the first of its samples (as
    // setClockRate takes it), a tick where one fell since the sample before, the held output.
    DSP4_ALWAYS_INLINE void operator()(int i) {
        if (i % kOversampling == 0) {
            float hz = clockRates_[i / kOversampling];
            hz = hz > kMinClockHz ? hz : kMinClockHz;
            hz = hz < kMaxClockHz ? hz : kMaxClockHz;
            clockHz_ = hz;
            clockPeriod_ = 1.0f / hz;
        }
        const float v = x_[i];
        const float d = timeSinceTick_ - clockPeriod_;
        if (d > 0.0f) {
            // A tick fell d seconds before this sample: the input interpolated back to it goes in.
            ring_[writeIndex_] = v + d * rate_ * (previousInput_ - v);
            writeIndex_ = writeIndex_ + 1 == buckets_ ? 0 : writeIndex_ + 1;
            heldOutput_ = ring_[readIndex_];
            readIndex_ = readIndex_ + 1 == buckets_ ? 0 : readIndex_ + 1;
            timeSinceTick_ = d;
        }
        timeSinceTick_ += period_;
        previousInput_ = v;
        y_[i] = heldOutput_;
    }

    void finish(BbdLine& line) const {
        line.readIndex_ = readIndex_;
        line.writeIndex_ = writeIndex_;
        line.timeSinceTick_ = timeSinceTick_;
        line.previousInput_ = previousInput_;
        line.heldOutput_ = heldOutput_;
        line.clockHz_ = clockHz_;
        line.clockPeriod_ = clockPeriod_;
    }

private:
    const float* x_;
    float* y_;
    const float* clockRates_;
    float* ring_;
    std::size_t buckets_;
    std::size_t readIndex_;
    std::size_t writeIndex_;
    float timeSinceTick_;
    float previousInput_;
    float heldOutput_;
    float clockHz_;
    float clockPeriod_;
    float rate_;
    float period_;
};

// The clock over the first clocked samples of the chunk at `at`, one a step of the cascades'
// wavefront. A plain struct, so the wavefront runs it on a copy whose state stays in registers.
struct BbdLine::ClockAlongside {
    ClockRun clock;
    int at;
    int clocked;

    DSP4_ALWAYS_INLINE void operator()(int i) {
        if (i < clocked) {
            clock(at + i);
        }
    }
};

void BbdLine::process(const float* in, float* out, const float* clockRates) {
    if (blockSize_ <= 0) {
        return;
    }
    // u holds the repeated input, filtered in place; w the held bucket output, filtered in place.
    // The block goes through in chunks as a pipeline: the clock over chunk j runs beside the
    // anti-aliasing of chunk j + 1 and the reconstruction of chunk j - 1, one clock sample a step
    // of their two-cascade wavefront, so the clock's serial chain overlaps the cascades' own. Each
    // stage still sees its samples in order, and the clock reads chunk j only after its
    // anti-aliasing and the reconstruction reads it only after its clock: bit for bit the stages
    // one after another.
    float* u = work_[0].data();
    float* w = work_[1].data();
    upsampler_.upsample(in, u, blockSize_, kOversampling);
    const int n = oversampledBlockSize_;
    const int chunks = (n + kChunk - 1) / kChunk;
    // Every chunk but the last is whole.
    const auto length = [n](int j) { return std::min(kChunk, n - j * kChunk); };
    Filter& antiAliasing = antiAliasing_[0];
    Filter& reconstruction = reconstruction_[0];
    ClockRun clock(*this, u, w, clockRates);
    antiAliasing.process(u, u + length(0), u);
    for (int j = 0; j < chunks; ++j) {
        const int at = j * kChunk;
        const int count = length(j);
        const bool next = j + 1 < chunks;
        const bool previous = j > 0;
        int clocked = 0;
        if (next || previous) {
            // The clock over the first clocked samples of chunk j, one a step.
            const int steps = next ? length(j + 1) : kChunk;
            clocked = std::min(steps, count);
            ClockAlongside alongside{clock, at, clocked};
            float* ahead = u + at + kChunk;
            float* behind = w + at - kChunk;
            if (next && previous) {
                Filter::SectionCascade* const cascades[2] = {&antiAliasing, &reconstruction};
                Filter::processWavefront(cascades, {ahead, behind}, {ahead, behind}, steps, alongside);
                reconstruction.process(behind + steps, behind + kChunk, behind + steps);
            } else if (next) {
                Filter::SectionCascade* const cascades[1] = {&antiAliasing};
                Filter::processWavefront(cascades, {ahead}, {ahead}, steps, alongside);
            } else {
                Filter::SectionCascade* const cascades[1] = {&reconstruction};
                Filter::processWavefront(cascades, {behind}, {behind}, steps, alongside);
            }
            clock = alongside.clock;
        }
        for (int i = clocked; i < count; ++i) {
            clock(at + i);
        }
    }
    clock.finish(*this);
    const int last = (chunks - 1) * kChunk;
    reconstruction.process(w + last, w + n, w + last);
    downsampler_.downsample(w, out, blockSize_, kOversampling);
}

void BbdLine::setClockRate(float hz) {
    hz = hz > kMinClockHz ? hz : kMinClockHz;
    hz = hz < kMaxClockHz ? hz : kMaxClockHz;
    clockHz_ = hz;
    clockPeriod_ = 1.0f / hz;
}
