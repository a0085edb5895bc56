/*
 * Wraps a decoded audio file and accepts it only if it has no more than the allowed channels and
 * matches the rate given at construction. The owning pointer doubles as the loaded flag: loading
 * sets it, each refusal and unload() clear it, and the getters and read methods test it first
 * through hasFile().
 */
#include "dsp4-utility/Platform/Linux/AudioFileReader.h"

#include <algorithm>

#include "dsp4-utility/Platform/Linux/AudioFile.h"
#include "dsp4-utility/VelmarLogger.h"

namespace {
constexpr const char* kTag = "AudioFileReader";
}

// The rate is cut to a whole number, so 44100.7 would be compared as 44100.
AudioFileReader::AudioFileReader(float sampleRate) : sampleRate_(static_cast<std::int32_t>(sampleRate)) {
    vlx::VelmarLogger::log(kTag, "%s", "constructor called");
}

// Defined here, where vlx::AudioFile is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
AudioFileReader::~AudioFileReader() = default;

bool AudioFileReader::loadFile(std::string path) {
    vlx::VelmarLogger::log(kTag, "loading file %s", path.c_str());
    // Replacing the pointer frees the earlier file before the new one is tried, so a failed load
    // does not fall back to it.
    file_ = std::make_unique<vlx::AudioFile>();
    if (!file_->load(path)) {
        file_.reset();
        VLX_LOG_WARN("Not able to open input file %s.\n", path.c_str());
        return false;
    }
    if (file_->getNumChannels() > static_cast<std::size_t>(maxChannels_)) {
        file_.reset();
        VLX_LOG_WARN("Not able to process more than %d channels\n", maxChannels_);
        return false;
    }
    if (static_cast<std::int64_t>(file_->getSampleRate()) != sampleRate_) {
        // The rate is copied out first because the reset destroys the object that holds it, and
        // the message still needs it.
        const unsigned fileRate = file_->getSampleRate();
        file_.reset();
        VLX_LOG_WARN("File sample rate: %u does not match system sample rate : %d\n", fileRate, sampleRate_);
        return false;
    }
    vlx::VelmarLogger::log(kTag, "File path is : %s \n", path.c_str());
    return true;
}

// More than a plain test: each call without a file logs an error.
bool AudioFileReader::hasFile() const {
    if (file_) {
        return true;
    }
    VLX_LOG_ERROR("%s", "Tried to get data but no audio file is currently loaded.");
    return false;
}

std::int64_t AudioFileReader::getNumSamplesPerChannel() const {
    return hasFile() ? static_cast<std::int64_t>(file_->getNumSamplesPerChannel()) : 0;
}

std::int64_t AudioFileReader::getNumChannels() const {
    return hasFile() ? static_cast<std::int64_t>(file_->getNumChannels()) : 0;
}

float AudioFileReader::getSampleRate() const {
    return hasFile() ? static_cast<float>(file_->getSampleRate()) : 0.0f;
}

namespace {
// Never copies past the channel, whatever the caller asks for.
template <typename Sample> void copyFirstChannel(const vlx::AudioFile& file, Sample* destination, int count) {
    if (count <= 0 || file.samples.empty()) {
        return;
    }
    const auto& channel = file.samples.front();
    // The shorter length wins: a count of 1000 on a 600-sample channel writes 600 values and
    // leaves the other 400 destination elements untouched.
    const auto n = std::min(static_cast<std::size_t>(count), channel.size());
    std::transform(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(n), destination,
                   [](double sample) { return static_cast<Sample>(sample); });
}
} // namespace

void AudioFileReader::readSamples(float* destination, int count) const {
    if (hasFile()) {
        copyFirstChannel(*file_, destination, count);
    }
}

void AudioFileReader::readSamplesDouble(double* destination, int count) const {
    if (hasFile()) {
        copyFirstChannel(*file_, destination, count);
    }
}

void AudioFileReader::unload() {
    file_.reset();
}
