#include "modulation/ChorusCE2/ChorusCE3.h"

#include "dsp4-math/UpDownSamplerEngines.h"

#include <algorithm>

namespace {

constexpr float kStereoWetLift = 1.9952f;

// The wet path's shelf and band limit one sample ahead, then the routing over sample i and the two
// de-emphases side by side (the left channel's in the first lane): in the stereo routing aux =
// lift * wet, left = de(aux) into wet and right = de(dry) into dry; in the mono routing
// left = de(wet + dry) into wet and right = de(dry - wet) into aux. On copies of the filters' states; each filter takes
// its samples in order, as the passes one after another would.
template <bool Stereo> struct Outputs {
    SVHighShelf shelf;
    ChorusCEFilter<5>::Steps post;
    ChorusCEFilter<3>::PairSteps deEmphasis;
    float* wet;
    float* dry;
    float* aux;
    int count;
    float filtered = 0.0f; // the band limit's output for the next sample

    void operator()(int i) {
        if (i == 0) {
            filtered = post(shelf.processSample(wet[0]));
        }
        const float w = filtered;
        if (i + 1 < count) {
            filtered = post(shelf.processSample(wet[i + 1]));
        }
        const float d = dry[i];
        if constexpr (Stereo) {
            const float lifted = kStereoWetLift * w;
            aux[i] = lifted;
            const ChorusCEFilter<3>::PairSteps::Outputs y = deEmphasis(lifted, d);
            wet[i] = y.first;
            dry[i] = y.second;
        } else {
            const ChorusCEFilter<3>::PairSteps::Outputs y = deEmphasis(w + d, d - w);
            wet[i] = y.first;
            aux[i] = y.second;
        }
    }
};

} // namespace

ChorusCE3::ChorusCE3(int blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), workBuffer(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      oversampledSize(oversamplingFactor * std::max(blockSize, 0)),
      resampler(blockSize, oversamplingFactor, oversamplingFilter),
      secondResampler(blockSize, oversamplingFactor, oversamplingFilter),
      wet(static_cast<std::size_t>(oversampledSize), 0.0f), auxiliary(wet), dry(wet),
      lfo(0.3f, 0.0f, 2.0f * sampleRate, 1.0f, 0.0f), clockBuffer(static_cast<std::size_t>(oversampledSize), 0.0f),
      rate(0.3f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      depth(0.0f, TimeConstantSec{0.0032f}, sampleRate / static_cast<float>(blockSize)),
      line(1024, chorusce::kInitialClockHz, oversampledSize, 2.0f * sampleRate),
      shelf(-6.0f, 2700.0f, 0.54f, 2.0f * sampleRate), preEmphasis(oversampledSize, 2.0f * sampleRate),
      preDelayFilter(oversampledSize, 2.0f * sampleRate), postDelayFilter(oversampledSize, 2.0f * sampleRate),
      firstDeEmphasis(oversampledSize, 2.0f * sampleRate), secondDeEmphasis(oversampledSize, 2.0f * sampleRate) {}

template <bool Stereo> void ChorusCE3::outputs(float* second) {
    Outputs<Stereo> stages{shelf,
                           ChorusCEFilter<5>::Steps(postDelayFilter),
                           ChorusCEFilter<3>::PairSteps(firstDeEmphasis, secondDeEmphasis),
                           wet.data(),
                           dry.data(),
                           auxiliary.data(),
                           oversampledSize};
    UpDownSampler::downFilterPairProducing(resampler, wet.data(), secondResampler, second, oversampledSize, stages);
    stages.post.store(postDelayFilter);
    stages.deEmphasis.store(firstDeEmphasis, secondDeEmphasis);
    storeShelf(stages.shelf);
}

void ChorusCE3::process(const float* inL, const float* inR, float* outL, float* outR) {
    for (int i = 0; i < blockSize; ++i) {
        workBuffer[static_cast<std::size_t>(i)] = (inL[i] + inR[i]) * 0.5f;
    }
    runLine(workBuffer.data());
    float* second = stereoMode ? dry.data() : auxiliary.data();
    if (stereoMode) {
        outputs<true>(second);
    } else {
        outputs<false>(second);
    }
    resampler.getDownsampler().downsample(wet.data(), outL, blockSize, 2);
    secondResampler.getDownsampler().downsample(second, outR, blockSize, 2);
}
