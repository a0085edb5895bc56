/*
 * Filters a block through three shelves and a peak, scales it and high-passes it, with the
 * settings looked up in tables by the two volume positions. A volume setter looks up all the
 * settings again and hands them to the smoothers as targets. Each process call first steps the
 * smoothers and retunes the filters, then runs the audio, so a knob change is heard from the next
 * block on.
 */
#include "amp/common/JTM45VolumeNetwork.h"

#include "amp/common/StageHelpers.h"
#include "dsp4-math/VectorOps.h"
#include "tables/JTM45Tables.h"

namespace {

constexpr unsigned kGridPoints = 6; // the tables' nodes per axis, which each network holds
constexpr float kGainScale = 0.404255f;
constexpr float kGlideSeconds = 0.0032f;

// The setting's value is the index, so the entries must keep the enum's order: highShelf2Gain is 7
// and picks the eighth table. settingCount is not a valid argument.
const tables::VolumeNetworkGrid& tableOf(JTM45VolumeNetwork::Setting setting) {
    static const tables::VolumeNetworkGrid* const kTables[JTM45VolumeNetwork::settingCount] = {
        &tables::kVolNetGain,        &tables::kVolNetLowShelfGain,   &tables::kVolNetLowShelfFreq,
        &tables::kVolNetLowShelfQ,   &tables::kVolNetHighShelf1Gain, &tables::kVolNetHighShelf1Freq,
        &tables::kVolNetHighShelf1Q, &tables::kVolNetHighShelf2Gain, &tables::kVolNetHighShelf2Freq,
        &tables::kVolNetHighShelf2Q, &tables::kVolNetPeakGain,       &tables::kVolNetPeakFreq,
        &tables::kVolNetPeakQ,
    };
    return *kTables[setting];
}

} // namespace

JTM45VolumeNetwork::JTM45VolumeNetwork(int blockSize, float sampleRate)
    : blockSize_(blockSize), gridPoints_(kGridPoints), work_(static_cast<size_t>(blockSize), 0.0f),
      highPass_(2.0f, sampleRate, blockSize), lowShelf_(0.0f, 1000.0f, 1.0f, sampleRate),
      highShelf1_(0.0f, 1000.0f, 1.0f, sampleRate), highShelf2_(0.0f, 1000.0f, 1.0f, sampleRate),
      peak_(0.0f, 1000.0f, 1.0f, sampleRate) {
    const float blockRate = sampleRate / static_cast<float>(blockSize);
    smoothed_.reserve(settingCount);
    for (int i = 0; i < settingCount; ++i) {
        smoothed_.emplace_back(0.5f, TimeConstantSec{kGlideSeconds}, blockRate);
    }
    // The smoothers' 0.5 and the filters' first settings are only placeholders; jumping to the
    // targets and applying them here gives the first block real values instead of a glide.
    updateTargets(true);
    applySmoothed();
}

// Only the gain is scaled, and before smoothing, so currentGain_ already holds the factor: a table
// gain of 2 becomes 0.80851.
float JTM45VolumeNetwork::tableValue(Setting setting, float bright, float normal) const {
    const float value = tables::evalBilinearGrid(gridPoints_, tableOf(setting), bright, normal);
    return setting == gain ? value * kGainScale : value;
}

void JTM45VolumeNetwork::setBrightVolume(float value, bool immediate) {
    brightVolume_ = value;
    updateTargets(immediate);
}

void JTM45VolumeNetwork::setNormalVolume(float value, bool immediate) {
    normalVolume_ = value;
    updateTargets(immediate);
}

void JTM45VolumeNetwork::updateTargets(bool immediate) {
    for (int i = 0; i < settingCount; ++i) {
        smoothed_[static_cast<size_t>(i)].setTarget(tableValue(static_cast<Setting>(i), brightVolume_, normalVolume_),
                                                    immediate);
    }
}

// Advances every smoother by one step, so it must run just once per block or the glide time
// changes.
void JTM45VolumeNetwork::applySmoothed() {
    float values[settingCount];
    for (int i = 0; i < settingCount; ++i) {
        values[i] = smoothed_[static_cast<size_t>(i)].process();
    }
    currentGain_ = values[gain];
    // Each section's gain, frequency and Q follow one another in the settings.
    auto retune = [&values](auto& section, Setting first) {
        section.setGain(values[first]);
        section.setFreq(values[first + 1]);
        section.setQ(values[first + 2]);
    };
    retune(lowShelf_, lowShelfGain);
    retune(highShelf1_, highShelf1Gain);
    retune(highShelf2_, highShelf2Gain);
    retune(peak_, peakGain);
}

void JTM45VolumeNetwork::process(const float* in, float* out) {
    applySmoothed();
    float* work = work_.data();
    float* end = work + blockSize_;
    // The first shelf writes to work_, and out is written only by the last step, which lets out be
    // in.
    lowShelf_.process(in, in + blockSize_, work);
    highShelf1_.process(work, end, work);
    highShelf2_.process(work, end, work);
    peak_.process(work, end, work);
    scaleBlock(work, work, currentGain_, blockSize_);
    highPass_.processBlock(work, out);
}
