#include "dsp4-math/BbdLine.h"

#include <algorithm>

#include "dsp4-math/TargetClones.h"
#include "dsp4-math/UpDownSamplerEngines.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {

// Elliptic low-pass, order 12, run at 16 times the host rate: at 1,411,200 Hz (the choruses'
// host of 88.2 kHz) 0.4 dB ripple up to 39 kHz and about 100 dB down from 44.1 kHz (half those
// frequencies under a 44.1 kHz host); the overall gain sits in the first section. Rows a1, a2,
// b2, b1, b0. The table stays beside the line that reads it: the tables library is built on this
// math library, so nothing here can read from it, and this library keeps its filter tables with
// its own sources (the oversamplers' in UpSampleFilterTables.h).
constexpr upsamplefilters::Section kSections[6] = {
    {-1.9239713f, 0.92645437f, 1.2256301e-05f, -1.3680202e-05f, 1.2256301e-05f},
    {-1.9329965f, 0.94208175f, 1.0f, -1.8581585f, 1.0f},
    {-1.9448057f, 0.96240646f, 1.0f, -1.9321178f, 1.0f},
    {-1.9545497f, 0.9788463f, 1.0f, -1.9519323f, 1.0f},
    {-1.9614451f, 0.9897642f, 1.0f, -1.9591049f, 1.0f},
    {-1.966852f, 0.99699163f, 1.0f, -1.9616473f, 1.0f},
};

int validRingSize(int stages) {
    if (stages < 2) {
        VLX_LOG_WARN("invalid stage count %d, using 2", stages);
        return 1;
    }
    return stages / 2;
}

} // namespace

BbdLine::Filter::Filter() : SectionCascade(kSections) {}

BbdLine::BbdLine(int stages, float clockHz, int blockSize, float sampleRate)
    : ring_(static_cast<std::size_t>(validRingSize(stages)), 0.0f), blockSize_(blockSize < 0 ? 0 : blockSize),
      oversampledBlockSize_(kOversampling * blockSize_), sampleRate_(sampleRate),
      oversampledRate_(kOversampling * sampleRate), oversampledPeriod_(1.0f / oversampledRate_), clockHz_(clockHz),
      clockPeriod_(1.0f / clockHz) {
    writeIndex_ = ring_.size() - 1;
    for (auto& w : work_) {
        w.assign(static_cast<std::size_t>(oversampledBlockSize_), 0.0f);
    }
}

class BbdLine::ClockRun {
public:
    ClockRun(BbdLine& line, const float* clockRates)
        : line_(&line), x_(nullptr), y_(nullptr), clockRates_(clockRates), ring_(line.ring_.data()),
          buckets_(line.ring_.size()),
          readIndex_(line.readIndex_), writeIndex_(line.writeIndex_), timeSinceTick_(line.timeSinceTick_),
          previousInput_(line.previousInput_), heldOutput_(line.heldOutput_), clockHz_(line.clockHz_),
          clockPeriod_(line.clockPeriod_), rate_(line.oversampledRate_), period_(line.oversampledPeriod_) {}

    // The chunk the next calls take: its anti-aliased input x, its held output y and the clock
    // rates of its host samples.
    void onChunk(const float* x, float* y, const float* clockRates) {
        x_ = x;
        y_ = y;
        clockRates_ = clockRates;
    }

    // Oversampled sample i of the chunk (a whole number of host samples from the block's start):
    // the clock of its host sample, set through the line's setClockRate at the first of its
    // samples (one limit and one period for every caller of the line), a tick where one fell since
    // the sample before, the held output.
    DSP4_ALWAYS_INLINE void operator()(int i) {
        if (i % kOversampling == 0) {
            line_->setClockRate(clockRates_[i / kOversampling]);
            clockHz_ = line_->clockHz_;
            clockPeriod_ = line_->clockPeriod_;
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
    BbdLine* line_;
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

// The clock over the first clocked samples of its chunk, one a step of the cascades'
// wavefront. A plain struct, so the wavefront runs it on a copy whose state stays in registers.
struct BbdLine::ClockAlongside {
    ClockRun clock;
    int clocked;

    DSP4_ALWAYS_INLINE void operator()(int i) {
        if (i < clocked) {
            clock(i);
        }
    }
};

namespace {

// The line's wavefront of one or two cascades with the clock beside it in the build asked for: the
// baseline, AVX2 (eight lanes a vector), or that AVX2 kernel in AVX-512 encodings with everything
// inlined, whose thirty-two vector registers hold the cascades' states and the clock's state
// together. The same operations in each, in the filters' oldest-first order, so the same bits.
template <int Cascades, typename Alongside> struct LineWavefront {
    using Cascade = BbdLine::Filter::SectionCascade;

#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
    DSP4_AVX2 static void avx2(Cascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                               float* const (&out)[Cascades], int count, Alongside& alongside) {
        Cascade::processWavefrontAvx2(cascades, in, out, count, alongside);
    }
    DSP4_AVX512 __attribute__((flatten)) static void avx512(Cascade* const (&cascades)[Cascades],
                                                            const float* const (&in)[Cascades],
                                                            float* const (&out)[Cascades], int count,
                                                            Alongside& alongside) {
        Cascade::processWavefrontAvx2(cascades, in, out, count, alongside);
    }
#endif

    static void run(BbdLine::Build build, Cascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                    float* const (&out)[Cascades], int count, Alongside& alongside) {
#if DSP4_AVX2_VARIANTS && defined(__SSE2__)
        if (build == BbdLine::Build::best && dsp4HasAvx512()) {
            avx512(cascades, in, out, count, alongside);
            return;
        }
        if (build != BbdLine::Build::baseline && dsp4HasAvx2()) {
            avx2(cascades, in, out, count, alongside);
            return;
        }
#endif
        Cascade::processWavefrontBaseline(cascades, in, out, count, alongside);
    }
};

} // namespace

// The chunks of one block of process(): every chunk but the last is whole; chunk j sits in slot
// j % kSlots of the repeated input u and of the held output w (a block of more than four chunks has
// room for four slots, a shorter one for each of its chunks in its own slot) and covers the host
// samples from hostAt(j) to hostAt(j + 1).
class BbdLine::Chunks {
public:
    explicit Chunks(BbdLine& line)
        : count((line.oversampledBlockSize_ + kChunk - 1) / kChunk), u_(line.work_[0].data()), w_(line.work_[1].data()),
          samples_(line.oversampledBlockSize_), hosts_(line.blockSize_) {}

    const int count;
    int length(int j) const { return std::min(kChunk, samples_ - j * kChunk); }
    float* u(int j) const { return u_ + (j % kSlots) * kChunk; }
    float* w(int j) const { return w_ + (j % kSlots) * kChunk; }
    int hostAt(int j) const { return std::min(hosts_, j * kHostChunk); }
    int hostsOf(int j) const { return hostAt(j + 1) - hostAt(j); }

private:
    static constexpr int kHostChunk = kChunk / kOversampling;
    float* const u_;
    float* const w_;
    const int samples_;
    const int hosts_;
};

// The clock over the first samples of chunk j, one a step of the wavefront of the anti-aliasing of
// chunk j + 1 and the reconstruction of chunk j - 1 (those of them there are), the reconstruction
// then finishing chunk j - 1; returns how many samples it clocked. Called once a chunk, and out of
// line: inlined, the block's loop around it keeps fewer of its values in registers.
int BbdLine::clockBesideFilters(const Chunks& chunks, int j, ClockRun& clock) {
    const bool next = j + 1 < chunks.count;
    const bool previous = j > 0;
    if (!next && !previous) {
        return 0;
    }
    const int steps = next ? chunks.length(j + 1) : kChunk;
    const int clocked = std::min(steps, chunks.length(j));
    ClockAlongside alongside{clock, clocked};
    Filter& antiAliasing = antiAliasing_[0];
    Filter& reconstruction = reconstruction_[0];
    float* ahead = next ? chunks.u(j + 1) : nullptr;
    float* behind = previous ? chunks.w(j - 1) : nullptr;
    if (next && previous) {
        Filter::SectionCascade* const cascades[2] = {&antiAliasing, &reconstruction};
        LineWavefront<2, ClockAlongside>::run(build_, cascades, {ahead, behind}, {ahead, behind}, steps, alongside);
        reconstruction.process(behind + steps, behind + kChunk, behind + steps);
    } else if (next) {
        Filter::SectionCascade* const cascades[1] = {&antiAliasing};
        LineWavefront<1, ClockAlongside>::run(build_, cascades, {ahead}, {ahead}, steps, alongside);
    } else {
        Filter::SectionCascade* const cascades[1] = {&reconstruction};
        LineWavefront<1, ClockAlongside>::run(build_, cascades, {behind}, {behind}, steps, alongside);
    }
    clock = alongside.clock;
    return clocked;
}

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
    // one after another. The repeat fills chunk j + 2 and the pick takes chunk j - 1 after the
    // steps of chunk j, so at most four chunks of u and of w are in use at once, and the slots
    // stay in the first-level cache. The five steps run one after another over the whole block give
    // the same bits at 13.6 % more instructions (a chorus block of 1024 host samples: about 945 000
    // against 832 000), so the pipeline stays.
    const Chunks chunks(*this);
    const auto repeat = [&](int j) {
        if (j < chunks.count) {
            upsampler_.upsample(in + chunks.hostAt(j), chunks.u(j), chunks.hostsOf(j), kOversampling);
        }
    };
    const auto pick = [&](int j) {
        downsampler_.downsample(chunks.w(j), out + chunks.hostAt(j), chunks.hostsOf(j), kOversampling);
    };
    repeat(0);
    repeat(1);
    ClockRun clock(*this, clockRates);
    antiAliasing_[0].process(chunks.u(0), chunks.u(0) + chunks.length(0), chunks.u(0));
    for (int j = 0; j < chunks.count; ++j) {
        clock.onChunk(chunks.u(j), chunks.w(j), clockRates + chunks.hostAt(j));
        const int clocked = clockBesideFilters(chunks, j, clock);
        for (int i = clocked; i < chunks.length(j); ++i) {
            clock(i);
        }
        repeat(j + 2);
        if (j > 0) {
            pick(j - 1);
        }
    }
    clock.finish(*this);
    const int last = chunks.count - 1;
    reconstruction_[0].process(chunks.w(last), chunks.w(last) + chunks.length(last), chunks.w(last));
    pick(last);
}

