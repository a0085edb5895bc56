#pragma once

#include <array>
#include <vector>

#include "dsp4-math/kernels/ConverterLanes.h"
#include "dsp4-math/MNTaper.h"
#include "dsp4-math/SVLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"
#include "dsp4-math/XFadeDelay.h"

// The parts both multiply delays share.
//
// A line runs at a working rate of F = 8, 4, 2 or 1 times the sample rate while its delay is
// counted in samples of 8·fs, so one setting lasts 8/F times the set time. The "path" p = 0..3
// selects F = 8 >> p. A channel converts its input and its feedback up to the working rate, steps
// its line F·N times, and converts the line output and the new feedback back down. The feedback
// is closed through the block buffer: every repeat after the first comes one block later than the
// delay. Every converter of every factor follows every block, so a change of path never meets a
// stale filter state. The converters are UpDownSampler resamplers, members of the delay; a block
// runs their filters side by side in vector lanes (converterlanes) on lane records of their states,
// taken from the resamplers at its start and handed back at its end; those whose outputs a block
// does not read (the up filters of the unused factors, the priming filters of the active one) run
// where they share the lanes of others: at the block's end, or at the start of the next block.
//
// Construction allocates; setters run on the control thread; a block allocates and locks nothing,
// and logs only a line's error record of a delay past its end, on every sample that reads one.
class MultiplyDelay;
class MultiplyDelayMono;

namespace multiply {

namespace lanes = converterlanes;

constexpr int kPaths = 4;
constexpr int kMaxFactor = 8;
constexpr float kMaxDepthSec = 0.015f;

inline int factorOf(int path) {
    return kMaxFactor >> path;
}

// Line A's input in "Series" and "PingPong": 0.5 xL + 0.5 xR + g f, summed in double precision
// and rounded to a float once, so that the halved inputs and the feedback meet without a rounding
// between them (added one at a time in floats, two half-ulp terms would each round away); every
// other line input is summed in floats.
inline float meanPlusFeedback(float xL, float xR, float g, float f) {
    return static_cast<float>(0.5 * static_cast<double>(xL) + 0.5 * static_cast<double>(xR) +
                              static_cast<double>(g) * static_cast<double>(f));
}

// The update rate of a value advanced once a block.
inline float blockRate(float sampleRate, int blockSize) {
    return sampleRate / static_cast<float>(blockSize > 0 ? blockSize : 1);
}

// The converters of one factor within a block: the lane records of the input, feedback and
// priming filters' states (the resamplers' own between blocks) and the working-rate buffers of the
// factor's block.
struct Converters {
    Converters(int blockSize, int factor);
    int factor;
    lanes::CascadeState inputUp;
    lanes::CascadeState feedbackUp;
    lanes::CascadeState wetPrimer;
    lanes::CascadeState feedbackPrimer;
    lanes::CascadeState inputDown;
    lanes::CascadeState feedbackDown;
    std::vector<float> input;
    std::vector<float> feedback;
    std::vector<float> lineOut;
};

// The base-rate signals a channel's filters follow: the block's input and the previous block's
// feedback (for the input and feedback up filters), and the wet and feedback the priming filters
// follow (whose outputs go on through the input and feedback down filters where a factor is
// unused).
struct Followed {
    const float* input;
    const float* previousFeedback;
    const float* wet;
    const float* feedback;
};

// The converter records of one line for the factors 2, 4 and 8 and its base-rate buffers (the line itself
// and its output filter are the owner's).
class Channel {
public:
    explicit Channel(int blockSize);

private:
    // The block passes are the delays' own block steps and no one else's, so only they reach them.
    friend class ::MultiplyDelay;
    friend class ::MultiplyDelayMono;
    template <int Lines> friend class Core;

    // Up-converts the input and the previous block's feedback at the active factor (with the
    // priming filters the previous block left) and points the working-rate views at the path's
    // buffers (the base-rate ones at F = 1). b, if given, is a second channel of the same block
    // size converted alongside a.
    static void begin(Channel& a, const float* inA, Channel* b, const float* inB, int path);
    float inputAt(int i) const { return x_[i]; }
    float feedbackAt(int i) const { return f_[i]; }
    // Steps the line once; its output goes to the line output and over the feedback at i.
    float step(XFadeDelay& line, float lineInput, int i) {
        const float y = line.process(lineInput);
        y_[i] = y;
        f_[i] = y;
        return y;
    }
    // Down-converts the active factor into the base-rate wet and feedback and runs every filter
    // of the other factors over the block; a and b as begin had them.
    static void end(Channel& a, Channel* b);
    // The base-rate line output through the output filter, into a scratch buffer.
    float* filteredWet(SVLpf& outputFilter);

    // Keeps the block's input and feedback for the filters that follow them later in the block
    // and points the working-rate views at the path's buffers.
    void startBlock(int activePath, const float* in);
    Followed followed() const;

    int blockSize;
    int path = 0;
    std::vector<float> wet;
    std::vector<float> feedback;
    std::vector<float> previousFeedback; // feedback as the block began
    std::vector<float> scratch;
    std::array<Converters, 3> factors; // 2, 4, 8
    const float* input_ = nullptr;     // the block's input
    int primersLeftAt = 0;             // the factor whose primers wait for the next block, or 0
    const float* x_ = nullptr;
    float* f_ = nullptr;
    float* y_ = nullptr;
};

// What both multiply delays are: Lines (1 or 2) lines with their resamplers, buffers and output
// filters, and the controls they share (feedback, mix, modulation, multiply and quality). The two
// classes derive from it; its fields are theirs, in their order.
template <int Lines> class Core {
    static_assert(Lines == 1 || Lines == 2, "one or two lines");

public:
    void setFeedback(float value, bool immediate);
    void setMix(float mix, bool immediate);
    void setRate(float knob, bool immediate);
    void setDepth(float knob, bool immediate);
    // 0..3 ("X8" .. "X1"); other values change nothing.
    void setMultiply(int value);
    void setQuality(int value);
    // 0 sine, 1 triangle (the lines take 2 and 3 as well).
    void setModType(int shape);
    void setHold(int value);
    // Send the current depth x depth scale and rate x rate scale to their smoothers again.
    void updateDepth();
    void updateRate();

    int getPath() const { return path; }
    int getHold() const { return hold; }
    float getCutoffTarget() const { return cutoff.getTarget(); }
    float getRateTarget() const { return rateSmoother.getTarget(); }
    float getDepthTarget() const { return depthSmoother.getTarget(); }
    // What a line was last handed: its modulation rate (held to the lines' 0.1..80 Hz) and depth
    // in samples of the line.
    float getLineModRateHz(int line) const { return lines[static_cast<std::size_t>(line)].getModRateHz(); }
    float getLineModDepthSamples(int line) const {
        return lines[static_cast<std::size_t>(line)].getModDepthSamples();
    }
    // The glides as they stand, and a line.
    float getFeedbackNow() const { return feedback.getCurrent(); }
    float getDryNow() const { return dryGain.getCurrent(); }
    float getWetNow() const { return wetGain.getCurrent(); }
    float getRateNow() const { return rateSmoother.getCurrent(); }
    float getDepthNow() const { return depthSmoother.getCurrent(); }
    const XFadeDelay& getLine(int i) const { return lines[static_cast<std::size_t>(i)]; }
    // A side's output low-pass (0 left, 1 right; the mono core has one).
    const SVLpf& getOutputFilter(int side) const { return outputFilters[static_cast<std::size_t>(side)]; }
    // The resamplers as built, factor by factor (2, 4, 8), 4 x Lines of each.
    static constexpr int kResamplerCount = 12 * Lines;
    UpDownSampler& getResampler(int i) { return resamplers[static_cast<std::size_t>(i)]; }

protected:
    Core(int blockSize, float sampleRate);

    // The block values of the feedback, dry and wet smoothers.
    struct Gains {
        float feedback;
        float dry;
        float wet;
    };
    // Advances the block-rate values and hands the cutoff, the modulation and the feedback to the
    // lines and their filters.
    Gains advance();
    void setDelaySamples(int line, float seconds, bool immediate);
    // The converters' filter states between blocks are the resamplers': a block takes them into
    // its lanes first and hands them back at its end.
    void takeResamplerStates();
    void returnResamplerStates();

    // The resamplers of each factor 2, 4 and 8 (of the pair (2, 8), (4, 6) and (8, 10)): for every
    // line its input converter (the input up, the line output down), then its feedback converter,
    // then the two that keep the other paths' filters running (wet and feedback priming, up only).
    static constexpr int kResamplersPerFactor = 4 * Lines;
    static constexpr int kResamplers = 3 * kResamplersPerFactor;

    int blockSize;
    float sampleRate;
    int maxFactor = kMaxFactor;
    float lineSecondsAtMaxFactor = 16.0f;
    float maxDepthSec = kMaxDepthSec;
    float depthHeadroomSamples; // 0.015 fs 8
    float minRateHz = 0.1f;
    float maxRateHz = 10.0f;
    int hold = 0;
    SmoothedValue feedback;
    SmoothedValue dryGain;
    SmoothedValue wetGain;
    MNTaper mixTaper;
    std::array<XFadeDelay, Lines> lines;
    SmoothedValue rateSmoother;
    SmoothedValue depthSmoother;
    float depthScale = 1.0f;
    float rateScale = 1.0f;
    float rateHz = 0.0f; // the stored rate and depth: 0 until set
    float depth = 0.0f;
    int path = 0;
    std::array<int, 3> factors{2, 4, 8};
    std::array<UpDownSampler, kResamplers> resamplers;
    // Each line's buffers, and the lane records its converters run on within a block.
    std::array<Channel, Lines> channels;
    // The stereo form's routing, here in the shared part so that its fields keep their order (the
    // routing before the quality flag, the output filters and the cutoff): one value for the two-line
    // form, none for the one-line form, which has no routing.
    std::array<int, Lines - 1> stereoMode{};
    bool quality = false;
    std::array<SVLpf, Lines> outputFilters;
    SmoothedValue cutoff;
};

extern template class Core<1>;
extern template class Core<2>;


} // namespace multiply
