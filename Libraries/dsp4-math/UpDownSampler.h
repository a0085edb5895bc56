#pragma once

// Oversampling around a nonlinear stage: sample repetition up, a fixed elliptic low-pass after
// it (anti-imaging), the stage at factor x the base rate, the same low-pass again
// (anti-aliasing), then decimation. The owner runs one block as:
//
//   getUpsampler().upsample(in, work, blockSize, factor);
//   getUpFilter()->process(work, work + upsampledSize, work);
//   ... nonlinear processing of work ...
//   getDownFilter()->process(work, work + upsampledSize, work);
//   getDownsampler().downsample(work, out, blockSize, factor);
//
// or hands the stage to filterAround. The filters are constant coefficient tables
// (UpSampleFilterTables.h). Each sampler holds every variant's pair and the constructor picks one
// by factor and order. Nothing allocates, locks or logs after construction. The vector kernels and
// the forms over two samplers or with work beside a filter are in UpDownSamplerEngines.h.

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "dsp4-math/UpSampleFilterTables.h"

// The order in which a direct-form-II section sums its three feed-forward products:
// newestFirst y = (b0·w + b1·w1) + b2·w2 (the oversampling filters), oldestFirst
// y = (b2·w2 + b1·w1) + b0·w (the bucket line's filters). The two differ in the last bits.
// The bucket line runs one six-section kernel, oldest first, and would run the oversampling
// filters through it too; the sampler sums its own filters newest first, and that holds for them,
// as the sampler is the class that designs and owns them. The bucket line's filters and the
// six-section record below keep the oldest-first order.
enum class SectionSumOrder { newestFirst, oldestFirst };

namespace updownsampler {
template <int NumSections, SectionSumOrder Order> struct SectionCascadeKernels;

// A section's output from its three products b0·w, b1·w1 and b2·w2, summed in the cascade's order.
template <SectionSumOrder Order> inline float sectionSum(float newest, float middle, float oldest) {
    if constexpr (Order == SectionSumOrder::oldestFirst) {
        return (oldest + middle) + newest;
    } else {
        return (newest + middle) + oldest;
    }
}
} // namespace updownsampler

// Writes each of count input samples factor times in a row (count·factor outputs).
struct Upsampler {
    void upsample(const float* src, float* dst, int count, int factor) const {
        if (factor < 1) {
            return;
        }
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            const float x0 = src[i];
            const float x1 = src[i + 1];
            const float x2 = src[i + 2];
            const float x3 = src[i + 3];
            for (int k = 0; k < factor; ++k) {
                dst[k] = x0;
                dst[factor + k] = x1;
                dst[2 * factor + k] = x2;
                dst[3 * factor + k] = x3;
            }
            dst += 4 * factor;
        }
        for (; i < count; ++i) {
            for (int k = 0; k < factor; ++k) {
                *dst++ = src[i];
            }
        }
    }
};

// Keeps every factor-th sample: dst[i] = src[i·factor] for i < count.
struct Downsampler {
    void downsample(const float* src, float* dst, int count, int factor) const {
        if (factor < 1) {
            return;
        }
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            dst[i] = src[i * factor];
            dst[i + 1] = src[(i + 1) * factor];
            dst[i + 2] = src[(i + 2) * factor];
            dst[i + 3] = src[(i + 3) * factor];
        }
        // The remainder's positions in the width of a pointer difference: with a count known where
        // it is inlined, GCC otherwise takes i · factor for an int that may overflow (and, under
        // -Werror, fails the build).
        for (; i < count; ++i) {
            dst[i] = src[static_cast<std::ptrdiff_t>(i) * factor];
        }
    }
};

class UpDownSampler {
public:
    // The interface through which the owner runs the selected pair. Filters are members of the
    // sampler and never deleted through this base.
    class UpSampleFilter {
    public:
        // Filters [begin, end) into out; out may equal begin. State carries over between calls.
        virtual void process(const float* begin, const float* end, float* out) = 0;
        virtual void reset() = 0;

    protected:
        UpSampleFilter() = default;
        UpSampleFilter(const UpSampleFilter&) = default;
        UpSampleFilter& operator=(const UpSampleFilter&) = default;
        ~UpSampleFilter() = default;
    };

    // Direct-form-II sections in series; coefficients copied from a constant table. Every block
    // form gives the per-sample form's results bit for bit: each section sees its samples in order
    // and does runSections' arithmetic in the same order, whatever the schedule. The block forms
    // are compiled once for the section counts of the sampler's own variants (3 to 6) and for the
    // bucket line's six oldest-first sections; a cascade of another count or order includes
    // UpDownSamplerEngines.h where it is built. Order: how each section sums its products.
    template <int NumSections, SectionSumOrder Order = SectionSumOrder::newestFirst>
    class SectionCascade : public UpSampleFilter {
    public:
        static constexpr int kSectionCount = NumSections;

        // From kWavefrontFrom samples on the block runs in the wavefront schedule, below that in
        // the serial form (runSerial).
        void process(const float* begin, const float* end, float* out) override;
        // The sections one after another for each sample, the states held in registers; inlined
        // where it is called (engines header), so a block of a few samples pays no call set-up.
        inline void runSerial(const float* begin, const float* end, float* out);
        void reset() override;

        float process(float x) { return runSections(x); }
        float processSample(float x) { return runSections(x); }

        // The sections' states (w1, w2), for an owner that keeps them in a record of its own.
        void loadStates(const float (&states)[NumSections][2]) {
            for (int i = 0; i < NumSections; ++i) {
                state_[i][0] = states[i][0];
                state_[i][1] = states[i][1];
            }
        }
        void storeStates(float (&states)[NumSections][2]) const {
            for (int i = 0; i < NumSections; ++i) {
                states[i][0] = state_[i][0];
                states[i][1] = state_[i][1];
            }
        }

        // process in place over work[0, count) with produce(i) writing work[i] just before the
        // cascade reads it, or consume(i) taking work[i] as soon as the cascade wrote it, beside
        // the wavefront's steps (defined in UpDownSamplerEngines.h, which their callers include).
        template <typename Produce> void processProducing(float* work, int count, Produce& produce);
        template <typename Consume> void processConsuming(float* work, int count, Consume& consume);

        // Cascade a from aIn into aOut and cascade b from bIn into bOut, count samples each, side
        // by side in vector lanes; processQuad runs four the same way. Bit for bit separate
        // process() calls. Each output may equal its own input; the streams must not otherwise
        // overlap.
        static void processPair(SectionCascade& a, const float* aIn, float* aOut, SectionCascade& b, const float* bIn,
                                float* bOut, int count);
        static void processQuad(SectionCascade* const (&cascades)[4], const float* const (&in)[4],
                                float* const (&out)[4], int count);

        // Calls of at least this many samples run the wavefront schedule, one cascade (process),
        // two (processPair) or four (processQuad); shorter ones the serial form, whose set-up
        // costs less.
        static constexpr int kWavefrontFrom = 16;
        static constexpr int kPairWavefrontFrom = 4;
        // The number of steps a section's sample trails the section before it in the wavefront.
        static constexpr int kSkew = 2;

        // The wavefront schedule with alongside(i) beside step i, and its two builds (engines header)
        template <int Cascades, typename Alongside>
        static void processWavefront(SectionCascade* const (&cascades)[Cascades], const float* const (&in)[Cascades],
                                     float* const (&out)[Cascades], int count, Alongside&& alongside);
        template <int Cascades, typename Alongside>
        static void processWavefrontBaseline(SectionCascade* const (&cascades)[Cascades],
                                             const float* const (&in)[Cascades], float* const (&out)[Cascades],
                                             int count, Alongside&& alongside);
        template <int Cascades, typename Alongside>
        static void processWavefrontAvx2(SectionCascade* const (&cascades)[Cascades],
                                         const float* const (&in)[Cascades], float* const (&out)[Cascades], int count,
                                         Alongside&& alongside);

    protected:
        explicit SectionCascade(const upsamplefilters::Section (&table)[NumSections]) {
            for (int i = 0; i < NumSections; ++i) {
                sections_[i] = table[i];
            }
        }

        float runSections(float x) {
            for (int i = 0; i < NumSections; ++i) {
                const upsamplefilters::Section& c = sections_[i];
                float& s1 = state_[i][0];
                float& s2 = state_[i][1];
                const float w = x - c.a1 * s1 - c.a2 * s2;
                x = updownsampler::sectionSum<Order>(c.b0 * w, c.b1 * s1, c.b2 * s2);
                s2 = s1;
                s1 = w;
            }
            return x;
        }

    private:
        friend struct updownsampler::SectionCascadeKernels<NumSections, Order>;

        upsamplefilters::Section sections_[NumSections];
        float state_[NumSections][2] = {};
    };

    // The sixth-order variants scale their input before the sections. Their fields keep the
    // sampler's layout, every cascade's rows, then the states per section, then the gain, in the
    // order the oversampler's variants hold them. The classes are the sampler's, shared by the
    // oversampled stages of every family, and the block kernels (wavefront, pair, quad, the
    // converter lanes) read every cascade's rows and states from the base, so the gain goes last
    // here rather than first with each section's states beside its coefficients; the drive
    // stages' record of the same kernel (SosCascade3Record) puts the gain, then all states, then
    // all rows. No layout changes a bit of the output.
    template <int NumSections> class GainSectionCascade : public SectionCascade<NumSections> {
    public:
        // The block kernel: the gain goes over the whole input block in place first (a writable
        // input is changed even when out is another buffer), then the sections run from it into out.
        void process(float* begin, float* end, float* out) {
            for (float* x = begin; x != end; ++x) {
                *x *= inputGain_;
            }
            SectionCascade<NumSections>::process(begin, end, out);
        }
        // A read-only input is scaled into out instead, with the same arithmetic.
        void process(const float* begin, const float* end, float* out) override {
            const auto count = end - begin;
            for (decltype(end - begin) i = 0; i < count; ++i) {
                out[i] = begin[i] * inputGain_;
            }
            SectionCascade<NumSections>::process(out, out + count, out);
        }

        float process(float x) { return this->runSections(x * inputGain_); }

        float getInputGain() const { return inputGain_; }

    protected:
        GainSectionCascade(float inputGain, const upsamplefilters::Section (&table)[NumSections])
            : SectionCascade<NumSections>(table), inputGain_(inputGain) {}

    private:
        float inputGain_;
    };

    // A variant: a cascade over one constant table. SmallBlocks marks the SBS twin of a plain
    // variant (the same coefficients, a type of its own), which small blocks select.
    template <int N, const upsamplefilters::Section (&Table)[N], bool SmallBlocks = false>
    class TableCascade final : public SectionCascade<N> {
    public:
        TableCascade() : SectionCascade<N>(Table) {}
    };
    template <const float& InputGain, const upsamplefilters::Section (&Table)[3]>
    class GainTableCascade final : public GainSectionCascade<3> {
    public:
        GainTableCascade() : GainSectionCascade<3>(InputGain, Table) {}
    };

    // Named by factor, then order.
    using UpSampleFilter28 = TableCascade<4, upsamplefilters::kSections28>;
    using UpSampleFilter28SBS = TableCascade<4, upsamplefilters::kSections28, true>;
    using UpSampleFilter212 = TableCascade<6, upsamplefilters::kSections212>;
    using UpSampleFilter212SBS = TableCascade<6, upsamplefilters::kSections212, true>;
    using UpSampleFilter36 = GainTableCascade<upsamplefilters::kInputGain36, upsamplefilters::kSections36>;
    using UpSampleFilter46 = GainTableCascade<upsamplefilters::kInputGain46, upsamplefilters::kSections46>;
    using UpSampleFilter56 = GainTableCascade<upsamplefilters::kInputGain56, upsamplefilters::kSections56>;
    using UpSampleFilter310 = TableCascade<5, upsamplefilters::kSections310>;
    using UpSampleFilter310SBS = TableCascade<5, upsamplefilters::kSections310, true>;
    using UpSampleFilter410 = TableCascade<5, upsamplefilters::kSections410>;
    using UpSampleFilter410SBS = TableCascade<5, upsamplefilters::kSections410, true>;
    using UpSampleFilter412 = TableCascade<6, upsamplefilters::kSections412>;
    using UpSampleFilter412SBS = TableCascade<6, upsamplefilters::kSections412, true>;
    using UpSampleFilter510 = TableCascade<5, upsamplefilters::kSections510>;
    using UpSampleFilter510SBS = TableCascade<5, upsamplefilters::kSections510, true>;
    using UpSampleFilter810 = TableCascade<5, upsamplefilters::kSections810>;
    using UpSampleFilter810SBS = TableCascade<5, upsamplefilters::kSections810, true>;

    // Blocks of at most this many samples select the SBS variants.
    static constexpr int kSmallBlockSize = 8;

    // An unsupported (factor, order) pair logs an error and falls back to the 3x order-10
    // filters; the requested factor is kept for the resampling. A factor below 1 is stored as
    // 1 and a negative block size as 0, so that upsampledSize never turns negative.
    UpDownSampler(int blockSize, int factor, int order);

    UpDownSampler(const UpDownSampler&) = delete; // the selected filters point into this object
    UpDownSampler& operator=(const UpDownSampler&) = delete;

    // Oversampled samples per chunk of filterAround.
    static constexpr int kPairChunk = 256;

    // The up filter, stage(chunk, count) and the down filter over work[0, samples), as
    //
    //   getUpFilter()->process(work, work + samples, work); stage(work, samples);
    //   getDownFilter()->process(work, work + samples, work);
    //
    // would run them, but in chunks of kPairChunk samples: the up filter of each chunk runs beside
    // the down filter of the chunk before it (SectionCascade::processPair), so one vector pass
    // serves both cascades. Each cascade still sees its samples in order, so the result is the
    // same bit for bit for a stage that treats its samples one after another, whatever the chunk
    // bounds (work it does once per block belongs before the call).
    template <typename Stage> void filterAround(float* work, int samples, Stage&& stage) {
        withPair(selected_, [&](auto index) {
            auto& pair = std::get<index>(variants_);
            filterAround(pair.up, pair.down, work, samples, stage);
        });
    }

    // The same over a caller's own up and down filters of one cascade type (a stage that holds its
    // anti-imaging and anti-aliasing cascades itself).
    template <typename Filter, typename Stage>
    static void filterAround(Filter& up, Filter& down, float* work, int samples, Stage&& stage) {
        runChunks<Filter::kSectionCount>({lane(up, work)}, {lane(down, work)}, samples,
                                         [&](int start, int count) { stage(work + start, count); });
    }

    // The same with the down filter over a buffer of its own: stage(upChunk, downChunk, count) takes
    // each chunk of upWork once the up filter has run over it and leaves what the down filter is to
    // take at the same place in downWork, over which the down filter then runs in place.
    template <typename Filter, typename Stage>
    static void filterAround(Filter& up, float* upWork, Filter& down, float* downWork, int samples, Stage&& stage) {
        runChunks<Filter::kSectionCount>({lane(up, upWork)}, {lane(down, downWork)}, samples,
                                         [&](int start, int count) { stage(upWork + start, downWork + start, count); });
    }

    // The forms over two samplers or beside a caller's cascade, and those with serial work beside
    // a filter's wavefront, each bit for bit the plain forms in turn (defined and described in
    // UpDownSamplerEngines.h, which their callers include).
    template <typename StageA, typename StageB>
    static void filterAroundTwo(UpDownSampler& a, float* aWork, StageA&& aStage, UpDownSampler& b, float* bWork,
                                StageB&& bStage, int samples);
    template <typename Filter, typename StageA, typename StageB>
    static void filterAroundTwo(Filter& aUp, Filter& aDown, float* aWork, StageA&& aStage, Filter& bUp, Filter& bDown,
                                float* bWork, StageB&& bStage, int samples);
    template <typename Filter, typename Before, typename After>
    static void filterAroundMiddle(Filter& up, Filter& middle, Filter& down, float* work, int samples, Before&& before,
                                   After&& after);
    template <typename Middle, typename Before, typename After>
    void filterAroundMiddle(Middle& middle, float* work, int samples, Before&& before, After&& after);
    static void upFilterPair(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples);
    static void downFilterPair(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples);
    template <typename Produce>
    static void downFilterPairProducing(UpDownSampler& a, float* aWork, UpDownSampler& b, float* bWork, int samples,
                                        Produce& produce);
    template <int N>
    static void upFilterPairThen(UpDownSampler& a, float* aWork, SectionCascade<N>& aNext, UpDownSampler& b,
                                 float* bWork, SectionCascade<N>& bNext, int samples);
    template <int N> void downFilterAfter(SectionCascade<N>& first, float* work, int samples);
    template <typename Consume> void upFilterConsuming(float* work, int samples, Consume& consume);
    template <typename Produce> void downFilterProducing(float* work, int samples, Produce& produce);

    int getBlockSize() const { return blockSize_; }
    int getFactor() const { return factor_; }
    int getUpsampledSize() const { return upsampledSize_; }

    const Upsampler& getUpsampler() const { return upsampler_; }
    const Downsampler& getDownsampler() const { return downsampler_; }
    UpSampleFilter* getUpFilter() { return upFilter_; }
    UpSampleFilter* getDownFilter() { return downFilter_; }

private:
    template <typename Filter> struct Pair {
        Filter up;
        Filter down;
    };

    // Every variant's pair, in the order of the names above; selected_ indexes them.
    using Variants = std::tuple<Pair<UpSampleFilter28>, Pair<UpSampleFilter28SBS>, Pair<UpSampleFilter212>,
                                Pair<UpSampleFilter212SBS>, Pair<UpSampleFilter36>, Pair<UpSampleFilter46>,
                                Pair<UpSampleFilter56>, Pair<UpSampleFilter310>, Pair<UpSampleFilter310SBS>,
                                Pair<UpSampleFilter410>, Pair<UpSampleFilter410SBS>, Pair<UpSampleFilter412>,
                                Pair<UpSampleFilter412SBS>, Pair<UpSampleFilter510>, Pair<UpSampleFilter510SBS>,
                                Pair<UpSampleFilter810>, Pair<UpSampleFilter810SBS>>;

    template <typename Filter> void select();

    // Calls f with each variant's index as a std::integral_constant; withPair with the one named.
    template <typename F, std::size_t... I> static void forEachVariant(F&& f, std::index_sequence<I...>) {
        (f(std::integral_constant<std::size_t, I>{}), ...);
    }
    template <typename F> static void withPair(std::size_t which, F&& f) {
        constexpr auto kIndices = std::make_index_sequence<std::tuple_size_v<Variants>>{};
        forEachVariant([&](auto index) { which == index ? f(index) : void(); }, kIndices);
    }

    // The chunk engine every paired pass shares. A lane is a cascade over its own work buffer, with
    // the filter whose input gain goes first (none for plain cascades).
    template <int N> struct ChunkLane {
        SectionCascade<N>* cascade;
        float* work;
        const GainSectionCascade<N>* gain;
    };
    template <int N> static ChunkLane<N> lane(SectionCascade<N>& c, float* work) { return {&c, work, nullptr}; }
    template <int N> static ChunkLane<N> lane(GainSectionCascade<N>& c, float* work) { return {&c, work, &c}; }

    // filterAroundMiddle's steps, in the engines header.
    struct MiddleSteps;

    // The passes of the chunk engine over Lanes lanes now and as many behind (defined in the engines
    // header and compiled once for the section counts 3 to 6). step: the now lanes over
    // [start, start + count) beside the behind lanes over the chunk before it, in one vector pass,
    // and the behind lanes' samples past count on their own; finish: the behind lanes over the last
    // chunk. A lane's input gain goes over a chunk just before its sections do.
    template <int N, int Lanes> struct ChunkPass {
        using LaneSet = ChunkLane<N>[Lanes];
        static void step(const LaneSet& now, const LaneSet& behind, int start, int count, int previous,
                         int previousCount);
        static void finish(const LaneSet& behind, int previous, int previousCount);
        static void scaleInput(const LaneSet& lanes, int start, int count);
        // One lane through SectionCascade::process, two through processPair, in place.
        static void runAlone(const LaneSet& lanes, int start, int count);
    };

    // work[0, samples) in chunks of kPairChunk, each chunk's pass followed by stage(start, count).
    template <int N, int Lanes, typename Stage>
    static void runChunks(const ChunkLane<N> (&now)[Lanes], const ChunkLane<N> (&behind)[Lanes], int samples,
                          Stage&& stage) {
        int previous = 0;
        int previousCount = 0;
        for (int start = 0; start < samples; start += kPairChunk) {
            const int count = samples - start < kPairChunk ? samples - start : kPairChunk;
            ChunkPass<N, Lanes>::step(now, behind, start, count, previous, previousCount);
            stage(start, count);
            previous = start;
            previousCount = count;
        }
        if (previousCount > 0) {
            ChunkPass<N, Lanes>::finish(behind, previous, previousCount);
        }
    }

    int blockSize_;
    int factor_;
    int upsampledSize_;
    Upsampler upsampler_;
    Downsampler downsampler_;

    Variants variants_;
    UpSampleFilter* upFilter_ = nullptr;
    UpSampleFilter* downFilter_ = nullptr;
    std::size_t selected_ = 0;
};

extern template class UpDownSampler::SectionCascade<3>;
extern template class UpDownSampler::SectionCascade<4>;
extern template class UpDownSampler::SectionCascade<5>;
extern template class UpDownSampler::SectionCascade<6>;
extern template class UpDownSampler::SectionCascade<6, SectionSumOrder::oldestFirst>;

// One block through a five-section cascade, its states and coefficient rows (a1, a2, b2, b1, b0)
// kept in the cascade from block to block: for every sample, section by section,
// w = x - a1·w1 - a2·w2, y = b0·w + b1·w1 + b2·w2, then w2 = w1, w1 = w, and y feeds the next
// section. out may equal first. The cascade's own block kernel, so any schedule gives these bits.
inline void processSosCascade5(UpDownSampler::SectionCascade<5>& cascade, const float* first, const float* last,
                               float* out) {
    cascade.process(first, last, out);
}

// An N-section cascade as one state block of 7·N floats: the states (w1, w2) of sections 1 to N,
// then each section's coefficients in the order a1, a2, b2, b1, b0. There is no gain word: a table
// that needs an overall gain carries it in its first section's b coefficients. The owner fills the
// rows; the states start at zero and persist across calls.
template <int N> struct SosCascadeRecord {
    float state[N][2] = {};
    upsamplefilters::Section sections[N] = {};

    // The record of a constant sections table.
    static SosCascadeRecord of(const upsamplefilters::Section (&table)[N]) {
        SosCascadeRecord r;
        for (int i = 0; i < N; ++i) {
            r.sections[i] = table[i];
        }
        return r;
    }
    void reset() {
        for (auto& s : state) {
            s[0] = 0.0f;
            s[1] = 0.0f;
        }
    }
};

// The 35-float block of the five-section cascades (the tenth-order oversampling filters').
using SosCascade5Record = SosCascadeRecord<5>;
static_assert(sizeof(SosCascade5Record) == 35 * sizeof(float), "the record is 35 floats");

// processSosCascade5 over a state block: for every sample, sections 1 to 5 in order,
// w = x - a1·w1 - a2·w2, y = b0·w + b1·w1 + b2·w2, w2 = w1, w1 = w, y into the next section;
// section 5's output goes to out. out may equal first. The sections run through the cascade's
// block kernel (the same recursion in every schedule, so the same bits); the block's states go in
// and come back.
inline void processSosCascade5(SosCascade5Record& record, const float* first, const float* last, float* out) {
    if (first == last) {
        return;
    }
    struct Sections final : UpDownSampler::SectionCascade<5> {
        explicit Sections(const upsamplefilters::Section (&table)[5]) : SectionCascade<5>(table) {}
    } sections(record.sections);
    sections.loadStates(record.state);
    sections.process(first, last, out);
    sections.storeStates(record.state);
}

// The 42-float block of the six-section cascades (the bucket line's filters).
using SosCascade6 = SosCascadeRecord<6>;
static_assert(sizeof(SosCascade6) == 42 * sizeof(float), "the record is 42 floats");

// processSosCascade6 over a 42-float block: for every sample, sections 1 to 6 in order,
// w0 = x - a1·w1 - a2·w2, y = (b2·w2 + b1·w1) + b0·w0, w2 = w1, w1 = w0, y into the next section;
// section 6's output goes to out. out may equal first; an empty range changes nothing. The
// sections run through the cascade's block kernel (the same recursion in every schedule, so the
// same bits); the block's states go in and come back.
inline void processSosCascade6(SosCascade6& record, const float* first, const float* last, float* out) {
    if (first == last) {
        return;
    }
    struct Sections final : UpDownSampler::SectionCascade<6, SectionSumOrder::oldestFirst> {
        explicit Sections(const upsamplefilters::Section (&table)[6]) : SectionCascade(table) {}
    } sections(record.sections);
    sections.loadStates(record.state);
    sections.process(first, last, out);
    sections.storeStates(record.state);
}

// One block through a six-section cascade (the twelfth-order oversampling filters, the bucket line's
// anti-imaging and reconstruction low-passes), states and rows kept in the cascade: each sample runs
// the six sections in order with processSosCascade5's recursion, w = x - a1·w1 - a2·w2, then the
// feed-forward sum in the cascade's order. The oversampling filters sum newest first,
// y = (b0·w + b1·w1) + b2·w2, the recursion every oversampler section is designed with; the bucket
// line's filters oldest first, y = (b2·w2 + b1·w1) + b0·w. The two orders round apart, so the kernel
// takes the order from the cascade it runs rather than moving every oversampled stage's rounding.
// out may equal first; an empty range changes nothing.
template <SectionSumOrder Order>
inline void processSosCascade6(UpDownSampler::SectionCascade<6, Order>& cascade, const float* first, const float* last,
                               float* out) {
    cascade.process(first, last, out);
}

// One block through a three-section cascade with an input gain (the sixth-order variants): the
// gain goes over [first, last) in place (the input is changed even when out is another buffer),
// then every sample runs the sections in order as processSosCascade5's do; the states persist in
// the cascade. Returns the position of the last sample written, first when the range is empty.
inline float* processSosCascade3(UpDownSampler::GainSectionCascade<3>& cascade, float* first, float* last, float* out) {
    if (first == last) {
        return first;
    }
    cascade.process(first, last, out);
    return out + (last - first - 1);
}

// A three-section cascade with an input gain as one record of 22 floats: the gain, the states
// (w1, w2) of sections 1, 2 and 3, then each section's coefficients in the order a1, a2, b2, b1, b0.
// The owner fills the gain and the coefficients; the states start at zero and persist across calls.
// The oversampled stages' own filters are the sampler's UpSampleFilter36, UpSampleFilter46 and
// UpSampleFilter56 objects (processSosCascade3 above), which keep the sampler's layout, not this
// record; the filtering is the same.
struct SosCascade3Record {
    float gain = 0.0f;
    float state[3][2] = {};
    upsamplefilters::Section sections[3] = {};

    // The record of a constant gain-and-sections table (the sixth-order oversampling filters').
    static SosCascade3Record of(float inputGain, const upsamplefilters::Section (&table)[3]) {
        SosCascade3Record r;
        r.gain = inputGain;
        for (int i = 0; i < 3; ++i) {
            r.sections[i] = table[i];
        }
        return r;
    }
    void reset() {
        for (auto& s : state) {
            s[0] = 0.0f;
            s[1] = 0.0f;
        }
    }
};
static_assert(sizeof(SosCascade3Record) == 22 * sizeof(float), "the record is 22 floats");

// processSosCascade3 over a record: the gain over [first, last) in place (the input is changed even
// when out is another buffer), then for each sample the sections 1, 2, 3 in order,
// w = x - a1·w1 - a2·w2, y = b0·w + b1·w1 + b2·w2, w2 = w1, w1 = w, y into the next section; section
// 3's output is written to out. Returns the position of the last sample written, first when the
// range is empty. out may equal first.
inline float* processSosCascade3(SosCascade3Record& record, float* first, float* last, float* out) {
    if (first == last) {
        return first;
    }
    const float gain = record.gain;
    for (float* x = first; x != last; ++x) {
        *x *= gain;
    }
    // The sections run through the cascade's block kernel, which does each sample's recursion
    // above in this order in every schedule (the same bits in well under half the serial form's
    // instructions); the record's states go in and come back.
    struct Sections final : UpDownSampler::SectionCascade<3> {
        explicit Sections(const upsamplefilters::Section (&table)[3]) : SectionCascade<3>(table) {}
    } sections(record.sections);
    sections.loadStates(record.state);
    sections.process(first, last, out);
    sections.storeStates(record.state);
    return out + (last - first - 1);
}

// Each sample of [first, last) three (four) times in a row into out (three or four times as many
// samples): the sample-and-hold steps the anti-imaging cascades follow.
inline void upsample3x(const float* first, const float* last, float* out) {
    Upsampler().upsample(first, out, static_cast<int>(last - first), 3);
}
inline void upsample4x(const float* first, const float* last, float* out) {
    Upsampler().upsample(first, out, static_cast<int>(last - first), 4);
}

// out[j] = first[3j] (first[4j]) for the whole groups of three (four) in [first, last): the count is
// rounded down. The steps the anti-aliasing cascades precede.
inline void downsample3x(const float* first, const float* last, float* out) {
    Downsampler().downsample(first, out, static_cast<int>((last - first) / 3), 3);
}
inline void downsample4x(const float* first, const float* last, float* out) {
    Downsampler().downsample(first, out, static_cast<int>((last - first) / 4), 4);
}

// Each sample of [first, last) five times in a row into out (five times as many samples).
inline void upsample5x(const float* first, const float* last, float* out) {
    Upsampler().upsample(first, out, static_cast<int>(last - first), 5);
}

// out[j] = first[5j] for the (last - first) / 5 whole groups of five.
inline void downsample5x(const float* first, const float* last, float* out) {
    Downsampler().downsample(first, out, static_cast<int>((last - first) / 5), 5);
}
