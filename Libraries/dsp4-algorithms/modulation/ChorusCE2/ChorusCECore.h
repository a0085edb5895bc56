#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "common/CircuitSection.h"
#include "dsp4-math/BbdLine.h"
#include "dsp4-math/LfoTriangle.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-math/UpDownSamplerEngines.h"

// The analog-modelled filters around the bucket-brigade chorus line, at the oversampled rate:
// an inverting treble lift of about +14 dB above 5 kHz, two band limits (about -1.3 dB mid band,
// -6.5 dB at 8 kHz, -28 dB at 20 kHz) before and after the line, and the mirror treble cut.
// The unit descriptions call them CePreEmphasis, CeBbdInputFilter, CeBbdOutputFilter, CeLevelOutputFilter
// and CeDeEmphasis; the classes keep the names of the chorus circuit's own design, which gives
// their coefficients: ChorusCEPreEmphasis, ChorusCEPreDelayFilter, ChorusCEPostDelayFilter,
// ChorusCE2BLevelFilter and ChorusCEDeEmphasis.
class ChorusCEPreEmphasis : public CircuitSection<4> {
public:
    explicit ChorusCEPreEmphasis(float rate);
};

class ChorusCEPreDelayFilter : public CircuitSection<4> {
public:
    explicit ChorusCEPreDelayFilter(float rate);
};

class ChorusCEPostDelayFilter : public CircuitSection<5> {
public:
    explicit ChorusCEPostDelayFilter(float rate);
};

class ChorusCEDeEmphasis : public CircuitSection<3> {
public:
    explicit ChorusCEDeEmphasis(float rate);
};

// The post-delay band limit whose denominator follows an effect level v (0..1): close to the
// fixed filter at 1, about 16 dB lower in mid band at 0. The level glides towards its target
// once per block step (a 0.01 s time constant built for the oversampled rate). Its coefficients
// are divided through by A0 (A0 = 1) and it runs in transposed direct form II on five double
// states, reading float and writing float.
class ChorusCE2BLevelFilter {
public:
    using Polynomial = CircuitSection<5>::Polynomial;

    explicit ChorusCE2BLevelFilter(float fo);

    // Steps the level and redesigns for it, once per block before the block is filtered.
    void stepLevel();
    void setLevel(float level, bool immediate);
    void updateCoefficients(float level);

    // block[i] = H(block[i]) for count samples, in place.
    void process(float* block, int count);

    // The digital coefficients (z^0 first, A0 = 1), for the tests of the tuning.
    const Polynomial& numerator() const { return b; }
    const Polynomial& denominator() const { return a; }

    // One sample a call on local copies of the coefficients and states (so they stay in registers
    // while the owner runs other stages in the same loop); store() hands the states back:
    // y = B0 x + s1, s_i = B_i x - A_i y + s_(i+1), s5 = B5 x - A5 y.
    class Steps {
    public:
        explicit Steps(const ChorusCE2BLevelFilter& filter) : b(filter.b), a(filter.a), s(filter.states) {}

        float operator()(float input) {
            const double x = input;
            const double y = b[0] * x + s[0];
            for (std::size_t j = 0; j + 1 < s.size(); ++j) {
                s[j] = b[j + 1] * x - a[j + 1] * y + s[j + 1];
            }
            s[s.size() - 1] = b[s.size()] * x - a[s.size()] * y;
            return static_cast<float>(y);
        }

        void store(ChorusCE2BLevelFilter& filter) const { filter.states = s; }

    private:
        Polynomial b;
        Polynomial a;
        std::array<double, 5> s;
    };

private:
    [[maybe_unused]] float rate; // fo, the oversampled rate the filter is designed for
    double k;
    Polynomial b{};
    Polynomial a{};
    std::array<double, 5> states{};
    SmoothedValue level;
};

// The circuit the three bucket-brigade choruses share, at twice the sample rate: a triangle LFO
// clocks a 1024-stage line (a delay of 3.9 ms +- 1.31 ms x depth), between the pre-emphasis and
// the band limits; a -6 dB shelf at 2.7 kHz follows the line. Rate 0.3..4 Hz and depth 0..1
// (NaN taken as 0, then limited) glide once per block with 3.2 ms unless set immediately.
//
// Built for one block size and sample rate; one owner thread; nothing per block allocates,
// locks or logs.
class ChorusCECore {
public:
    static constexpr float kMinRateHz = 0.3f;
    static constexpr float kMaxRateHz = 4.0f;

    ChorusCECore(int blockSize, float sampleRate);

    void setRate(float hz, bool immediate);
    void setDepth(float knob, bool immediate);

    int getBlockSize() const { return blockSize; }
    float getClock(int i) const { return clockBuffer[static_cast<std::size_t>(i)]; }

protected:
    // Steps 1..7 of the block: the clock buffer, the upsampled and pre-emphasised dry buffer, and
    // the delayed wet buffer (before its shelf).
    void runLine(const float* input);

    // The shelf and then post over the wet buffer in place, sample by sample in one loop so the two
    // filters' recursions overlap (each filter still takes its samples in order: the same bits as
    // one pass each).
    template <typename Post> void shelveAndFilter(Post& post) {
        SVHighShelf local = shelf;
        typename Post::Steps postSteps(post);
        for (float& v : wet) {
            v = postSteps(local.processSample(v));
        }
        postSteps.store(post);
        storeShelf(local);
    }

    // shelveAndFilter, then the dry buffer added and the de-emphasis over the sum, each sample
    // written just before the down filter reads it (beside the down filter's wavefront), then
    // the decimation into out: out = down(de(post(shelf(wet)) + dry)).
    template <typename Post> void mixAndDecimate(Post& post, CircuitSection<3>& deEmphasis, float* out) {
        PostStages<Post> stages{shelf,
                                typename Post::Steps(post),
                                CircuitSection<3>::Steps(deEmphasis),
                                wet.data(),
                                dry.data(),
                                oversampledSize};
        resampler.downFilterProducing(wet.data(), oversampledSize, stages);
        stages.post.store(post);
        stages.deEmphasis.store(deEmphasis);
        storeShelf(stages.shelf);
        resampler.getDownsampler().downsample(wet.data(), out, blockSize, 2);
    }

    // The shelf after the line, for a subclass that runs it on a copy of its own (handed back by
    // storeShelf).
    const SVHighShelf& getShelf() const { return shelf; }
    void storeShelf(const SVHighShelf& local) {
        const SVCore::LaneForm form = local.getLaneForm();
        shelf.setStates(form.ic1eq, form.ic2eq);
    }

    int blockSize;
    float sampleRate;
    int oversampledSize;
    UpDownSampler resampler;
    std::vector<float> wet;
    std::vector<float> dry;

private:
    // wet[i] = de(post(shelf(wet[i])) + dry[i]) for i in [0, count), on copies of the filters'
    // states, the three filters a sample apart: the call that finishes sample i runs the post filter
    // over sample i + 1 and the shelf over sample i + 2, so its three steps are independent of each
    // other (each filter still takes its samples in order).
    template <typename Post> struct PostStages {
        SVHighShelf shelf;
        typename Post::Steps post;
        CircuitSection<3>::Steps deEmphasis;
        float* wet;
        const float* dry;
        int count;
        float shelved = 0.0f;  // the shelf's output for the sample after the next
        float filtered = 0.0f; // the post filter's output for the next sample

        void operator()(int i) {
            if (i == 0) {
                filtered = post(shelf.processSample(wet[0]));
                if (count > 1) {
                    shelved = shelf.processSample(wet[1]);
                }
            }
            const float mixed = filtered + dry[i];
            if (i + 1 < count) {
                filtered = post(shelved);
            }
            if (i + 2 < count) {
                shelved = shelf.processSample(wet[i + 2]);
            }
            wet[i] = deEmphasis(mixed);
        }
    };

    LfoTriangle lfo;
    std::vector<float> clockBuffer;
    SmoothedValue rate;
    SmoothedValue depth;
    BbdLine line;
    SVHighShelf shelf;
    ChorusCEPreEmphasis preEmphasis;
    ChorusCEPreDelayFilter preDelayFilter;
};
