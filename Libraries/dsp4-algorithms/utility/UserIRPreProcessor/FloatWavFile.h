#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One channel of 32-bit IEEE floating-point samples and its sample rate, saved as the exact WAV
// image the device takes for a user impulse response (all numbers little-endian):
//
//   0  "RIFF"   4  data size + 38   8  "WAVE"
//   12 "fmt "   16 18 (chunk size)  20 3 (IEEE float)  22 1 (channels)  24 sample rate
//   28 sample rate x 4 (bytes per second)  32 4 (bytes per frame)  34 32 (bits)  36 0 (extension)
//   38 "data"   42 data size = samples x 4   46 the samples
//
// Nothing else is written: no fact chunk, no metadata. 4096 samples make a file of 16,430 bytes.
class FloatWavFile {
public:
    std::uint32_t sampleRate = 44100;
    std::vector<float> samples;

    // The complete file image; empty when the sizes do not fit the header's 32-bit fields.
    std::vector<std::uint8_t> encode() const;

    // Creates the file exclusively (never replacing or following anything already at the path,
    // owner read and write only) and writes the image. On any failure nothing is left at the
    // path, so a file there always is a complete one.
    bool save(const std::string& path) const;
};
