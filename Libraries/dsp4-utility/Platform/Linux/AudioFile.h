#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlx {

// A WAV or AIFF file decoded into one vector of double samples per channel, in [-1, 1].
// Integer PCM of 8, 16, 24 and 32 bits and 32/64-bit float files are read.
class AudioFile {
public:
    // A fresh object holds one empty channel at 44,100 Hz and 16 bits.
    AudioFile();

    // Replaces the content with the file's. On failure (missing, empty, truncated, not WAV or
    // AIFF) returns false and leaves the object as a fresh one.
    bool load(const std::string& path);

    std::size_t getNumChannels() const { return samples.size(); }
    std::size_t getNumSamplesPerChannel() const { return samples.empty() ? 0 : samples.front().size(); }
    std::uint32_t getSampleRate() const { return sampleRate; }
    int getBitDepth() const { return bitDepth; }

    std::vector<std::vector<double>> samples;
    std::uint32_t sampleRate = 44100;
    int bitDepth = 16;

private:
    void clear();
};

} // namespace vlx
