#include "utility/UserIRPreProcessor/UserIRPreProcessor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "dsp4-utility/VelmarLogger.h"

namespace {

// The quarter-cosine fade-out gain at position x of a fade of the given length: 1 at x = 0,
// falling to 0 at x = length. Computed in single precision, as the device's own fades are.
// Callers keep 0 <= x < length.
float cosineFadeOut(float x, float length) {
    constexpr float kPi = 3.1415927f;
    return std::cos(kPi * x / (2.0f * length));
}

bool withinLimits(const vlx::AudioFile& file) {
    const std::uint32_t rate = file.getSampleRate();
    if (rate < UserIRPreProcessor::kMinInputSampleRate || rate > UserIRPreProcessor::kMaxInputSampleRate) {
        return false;
    }
    const double seconds = static_cast<double>(file.getNumSamplesPerChannel()) / rate;
    if (seconds > UserIRPreProcessor::kMaxInputSeconds) {
        return false;
    }
    // A float file may hold NaN or infinity, which would spread through every later step.
    for (const auto& channel : file.samples) {
        if (!std::all_of(channel.begin(), channel.end(), [](double s) { return std::isfinite(s); })) {
            return false;
        }
    }
    return true;
}

// The decoded input, or a fresh object (one empty channel) when the file cannot be read or is
// refused. The size is checked before anything is decoded, which bounds the memory an import
// takes; only a regular file is opened, so a pipe or a device can never stall the worker.
vlx::AudioFile loadInput(const std::string& path) {
    vlx::AudioFile file;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        return file;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > UserIRPreProcessor::kMaxInputFileBytes) {
        return file;
    }
    if (!file.load(path) || !withinLimits(file)) {
        return vlx::AudioFile();
    }
    return file;
}

bool hasSignal(const std::vector<double>& samples) {
    return std::any_of(samples.begin(), samples.end(),
                       [](double s) { return std::abs(s) > UserIRPreProcessor::kTailThreshold; });
}

} // namespace

UserIRPreProcessor::UserIRPreProcessor(std::string inputPath, std::string outputPath, float targetRate,
                                       float outputLength, float level)
    : inputFilePath(std::move(inputPath)),
      inputFile(loadInput(inputFilePath)),
      inputSampleRate(static_cast<float>(inputFile.getSampleRate())),
      numSamplesPerChannel(static_cast<std::int32_t>(inputFile.getNumSamplesPerChannel())),
      numChannels(static_cast<std::int32_t>(inputFile.getNumChannels())),
      channelScale(numChannels > 0 ? 1.0 / numChannels : 0.0),
      outputBuffer(static_cast<std::size_t>(outputLength), 0.0),
      outputFilePath(std::move(outputPath)),
      outputFile(),
      targetSampleRate(targetRate),
      fadeLength(static_cast<std::int32_t>(static_cast<double>(targetSampleRate) * 0.001)),
      normalizeLevel(level),
      resampler(inputSampleRate, targetSampleRate, 2.0),
      isLoaded(true) {
    if (numChannels == 0 || numSamplesPerChannel == 0) {
        isLoaded = false;
        VLX_LOG_WARN("UserIRPreProcessor Error Loading Input File");
    }
    outputFile.sampleRate = static_cast<std::uint32_t>(targetSampleRate);
    outputFile.samples.assign(outputBuffer.size(), 0.0f);
}

void UserIRPreProcessor::process() {
    if (!isLoaded) {
        return;
    }
    mixDownChannels();
    resample();
    normalize();
    trimTail();
    // An impulse response with nothing above the tail threshold would turn every sound into
    // silence on the device: the import fails instead of sending it.
    if (!hasSignal(outputBuffer)) {
        VLX_LOG_WARN("UserIRPreProcessor Error: processed IR is silent, nothing written");
        return;
    }
    writeFile();
}

void UserIRPreProcessor::mixDownChannels() {
    if (numChannels <= 1) {
        return;
    }
    auto& mix = inputFile.samples[0];
    for (std::int32_t c = 1; c < numChannels; ++c) {
        const auto& channel = inputFile.samples[static_cast<std::size_t>(c)];
        for (std::int32_t i = 0; i < numSamplesPerChannel; ++i) {
            mix[static_cast<std::size_t>(i)] += channel[static_cast<std::size_t>(i)];
        }
    }
    for (std::int32_t i = 0; i < numSamplesPerChannel; ++i) {
        mix[static_cast<std::size_t>(i)] *= channelScale;
    }
}

void UserIRPreProcessor::resample() {
    if (!resampler.process(inputFile.samples[0].data(), static_cast<std::size_t>(numSamplesPerChannel),
                           outputBuffer.data(), outputBuffer.size())) {
        VLX_LOG_WARN("UserIRPreProcessor Error Resampling from %f Hz to %f Hz", static_cast<double>(inputSampleRate),
                     static_cast<double>(targetSampleRate));
    }
}

void UserIRPreProcessor::normalize() {
    if (outputBuffer.empty()) {
        return;
    }
    double peak = 0.0;
    for (double s : outputBuffer) {
        peak = std::max(peak, std::abs(s));
    }
    if (!(peak > 0.0)) {
        return;
    }
    const auto gain = static_cast<float>(static_cast<double>(normalizeLevel) / peak);
    // A peak in the denormal range needs a gain past the float range (inf samples): such an IR
    // is silence for any use and is left silent, which the caller refuses.
    if (!std::isfinite(gain)) {
        std::fill(outputBuffer.begin(), outputBuffer.end(), 0.0);
        return;
    }
    for (double& s : outputBuffer) {
        s *= static_cast<double>(gain);
    }
}

void UserIRPreProcessor::trimTail() {
    std::int32_t last = static_cast<std::int32_t>(outputBuffer.size()) - 1;
    while (last >= 0 && !(std::abs(outputBuffer[static_cast<std::size_t>(last)]) > kTailThreshold)) {
        --last;
    }
    if (last < 0) {
        VLX_LOG_WARN("Processed IR buffer contains only zeroes");
        return;
    }
    if (last < fadeLength) {
        fadeLength = last;
    }
    // The fade reaches its zero exactly at the last sample above the threshold.
    const std::int32_t fadeStart = last - fadeLength;
    for (std::int32_t i = fadeStart; i < last; ++i) {
        const float gain = cosineFadeOut(static_cast<float>(i - fadeStart), static_cast<float>(fadeLength));
        outputBuffer[static_cast<std::size_t>(i)] *= static_cast<double>(gain);
    }
    std::fill(outputBuffer.begin() + last, outputBuffer.end(), 0.0);
}

void UserIRPreProcessor::writeFile() {
    std::transform(outputBuffer.begin(), outputBuffer.end(), outputFile.samples.begin(),
                   [](double s) { return static_cast<float>(s); });
    if (!outputFile.save(outputFilePath)) {
        VLX_LOG_WARN("UserIRPreProcessor Error Writing File");
    }
}
