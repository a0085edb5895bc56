#include "modulation/ChorusCE2/ChorusCE3.h"

#include <algorithm>

#include "dsp4-math/VectorOps.h"

namespace {

constexpr float kStereoWetLift = 1.9952f;

} // namespace

ChorusCE3::ChorusCE3(int blockSize, float sampleRate)
    : ChorusCECore(blockSize, sampleRate), monoBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      auxiliary(static_cast<std::size_t>(oversampledSize), 0.0f), secondResampler(blockSize, 2, 12),
      postDelayFilter(2.0f * sampleRate), firstDeEmphasis(2.0f * sampleRate), secondDeEmphasis(2.0f * sampleRate) {}

void ChorusCE3::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        monoBuffer[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    runLine(monoBuffer.data());
    shelveAndFilter(postDelayFilter);
    float* second;
    if (stereo) {
        scaleBlock(auxiliary.data(), wet.data(), kStereoWetLift, oversampledSize);
        CircuitSection<3>::processPair(firstDeEmphasis, auxiliary.data(), wet.data(), secondDeEmphasis, dry.data(),
                                       dry.data(), oversampledSize);
        second = dry.data();
    } else {
        for (int i = 0; i < oversampledSize; ++i) {
            const auto k = static_cast<std::size_t>(i);
            auxiliary[k] = dry[k] - wet[k];
            wet[k] = wet[k] + dry[k];
        }
        CircuitSection<3>::processPair(firstDeEmphasis, wet.data(), wet.data(), secondDeEmphasis, auxiliary.data(),
                                       auxiliary.data(), oversampledSize);
        second = auxiliary.data();
    }
    UpDownSampler::downFilterPair(resampler, wet.data(), secondResampler, second, oversampledSize);
    resampler.getDownsampler().downsample(wet.data(), outL, blockSize, 2);
    secondResampler.getDownsampler().downsample(second, outR, blockSize, 2);
}
