#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "DspMeasure.h"
#include "dsp4-math/ChamberlinSvf.h"
#include "dsp4-math/UpDownSampler.h"

// Signals of the drive tests (their measures are DspMeasure.h's): a sine, uniform noise in
// [-0.5, 0.5) from a fixed seed, an oversampling round trip's gain, and a mono-form pedal's block loop.
namespace drivetest {

constexpr double kTwoPi = 6.283185307179586;

inline std::vector<float> sine(int count, float freqHz, float sampleRate, float amplitude) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        v[static_cast<std::size_t>(i)] =
            amplitude * static_cast<float>(std::sin(kTwoPi * freqHz * static_cast<double>(i) / sampleRate));
    }
    return v;
}

inline std::vector<float> noise(int count, unsigned seed) {
    std::vector<float> v(static_cast<std::size_t>(count));
    for (float& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

// The gain at freqHz of an oversampling round trip (upsample, anti-imaging, anti-aliasing, decimate),
// as a pedal runs it around its curves.
inline double oversamplingGain(int factor, int order, int block, float freqHz, float sampleRate) {
    UpDownSampler sampler(block, factor, order);
    const int count = static_cast<int>(sampleRate);
    const std::vector<float> in = sine(count, freqHz, sampleRate, 1.0f);
    std::vector<float> out(in.size());
    std::vector<float> work(static_cast<std::size_t>(block * factor));
    for (int i = 0; i + block <= count; i += block) {
        sampler.getUpsampler().upsample(in.data() + i, work.data(), block, factor);
        sampler.getUpFilter()->process(work.data(), work.data() + work.size(), work.data());
        sampler.getDownFilter()->process(work.data(), work.data() + work.size(), work.data());
        sampler.getDownsampler().downsample(work.data(), out.data() + i, block, factor);
    }
    out.resize(static_cast<std::size_t>(count - count % block));
    return dspmeasure::amplitudeAt(out, freqHz, sampleRate, out.size() / 2);
}

// |x - lag(x)| at fHz of a one-pole lag at fcHz (coefficient 1 - exp(-2π·fc/fs)), the high-pass
// the pedals build from it.
inline double lagHighPassGain(double fcHz, double fHz, double sampleRate) {
    const double c = 1.0 - std::exp(-kTwoPi * fcHz / sampleRate);
    const double w = kTwoPi * fHz / sampleRate;
    const double num = (1.0 - c) * 2.0 * std::sin(w / 2.0);
    const double den = std::sqrt(1.0 + (1.0 - c) * (1.0 - c) - 2.0 * (1.0 - c) * std::cos(w));
    return num / den;
}

// Runs in through a one-block mono pedal as its unit does: a whole block at a time through the
// pedal's input buffer, process(input, out). A short last piece is filled out with silence; only
// the samples of in are returned.
template <typename Pedal> std::vector<float> runMono(Pedal& pedal, const std::vector<float>& in, std::size_t block) {
    std::vector<float> out(in.size());
    std::vector<float> tail(block);
    for (std::size_t i = 0; i < in.size(); i += block) {
        const std::size_t n = std::min(block, in.size() - i);
        float* input = pedal.getInputBuffer();
        std::fill(input, input + block, 0.0f);
        std::copy(in.begin() + static_cast<std::ptrdiff_t>(i), in.begin() + static_cast<std::ptrdiff_t>(i + n), input);
        pedal.process(input, tail.data());
        std::copy(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(n), out.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

// Runs in through a stereo-form pedal as its unit does: the same signal on both inputs, a block at a
// time; returns the left output (the right one must equal it).
template <typename Pedal>
std::vector<float> runStereo(Pedal& pedal, const std::vector<float>& in, std::size_t block, bool& sidesAlike) {
    std::vector<float> left(in.size()), right(in.size());
    std::vector<float> inL(block), inR(block);
    sidesAlike = true;
    for (std::size_t i = 0; i + block <= in.size(); i += block) {
        std::copy(in.begin() + static_cast<std::ptrdiff_t>(i), in.begin() + static_cast<std::ptrdiff_t>(i + block),
                  inL.begin());
        inR = inL;
        pedal.process(inL.data(), inR.data(), left.data() + i, right.data() + i);
    }
    sidesAlike = left == right;
    return left;
}

// One step of a filter of the math library, in the form it offers: the biquads and the
// state-variable sections take a sample, the one-poles return their output (a lag its lag),
// Chamberlin's section gives its high-pass.
template <typename F, typename = void> struct HasProcessSample : std::false_type {};
template <typename F>
struct HasProcessSample<F, std::void_t<decltype(std::declval<F&>().processSample(0.0f))>> : std::true_type {};

template <typename F> float stepOf(F& filter, float x) {
    if constexpr (std::is_same_v<F, ChamberlinSvf>) {
        filter.process(x);
        return filter.getHighPass();
    } else if constexpr (HasProcessSample<F>::value) {
        return filter.processSample(x);
    } else {
        return static_cast<float>(filter.process(x));
    }
}

// A stage as a pedal built it against one built from its figures: both, from rest, answer the same
// noise sample for sample.
template <typename F> void expectBuiltAs(F built, F figures, const char* what) {
    const std::vector<float> x = noise(512, 19u);
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float a = stepOf(built, x[i]);
        const float b = stepOf(figures, x[i]);
        ASSERT_EQ(a, b) << what << ", sample " << i;
    }
}

// An oversampler as a pedal built it against one built from its figures (block size, factor, filter
// choice): the same factor, and anti-imaging and anti-aliasing cascades of the same kind, so that a
// neighbouring filter choice of the same factor, whose passband a whole-output check hardly tells
// apart, fails here.
inline void expectSamplerOf(UpDownSampler& built, int blockSize, int factor, int filterChoice, const char* what) {
    UpDownSampler figures(blockSize, factor, filterChoice);
    EXPECT_EQ(built.getFactor(), factor) << what;
    EXPECT_EQ(built.getUpsampledSize(), figures.getUpsampledSize()) << what;
    const UpDownSampler::UpSampleFilter& up = *built.getUpFilter();
    const UpDownSampler::UpSampleFilter& down = *built.getDownFilter();
    EXPECT_EQ(typeid(up), typeid(*figures.getUpFilter())) << what;
    EXPECT_EQ(typeid(down), typeid(*figures.getDownFilter())) << what;
}

} // namespace drivetest
