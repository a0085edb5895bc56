#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vlx {
class AudioFile;
}

// Loads one mono WAV or AIFF file at the system sample rate and hands its samples to DSP code
// (impulse-response loading). No resampling happens here: a file at another rate is refused.
// A reader is used by one thread at a time.
class AudioFileReader {
public:
    explicit AudioFileReader(float sampleRate);
    ~AudioFileReader();

    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    // True when the file is loaded and usable. Any failure also discards a file loaded before.
    bool loadFile(std::string path);

    // Without a loaded file these report an error and return 0 (or copy nothing).
    std::int64_t getNumSamplesPerChannel() const;
    std::int64_t getNumChannels() const;
    float getSampleRate() const;

    // Copy the first count samples of the first channel; count is at most
    // getNumSamplesPerChannel().
    void readSamples(float* destination, int count) const;
    void readSamplesDouble(double* destination, int count) const;

    void unload();

private:
    bool hasFile() const;

    std::int32_t sampleRate_;
    std::unique_ptr<vlx::AudioFile> file_;
    std::int32_t maxChannels_ = 1;
};
