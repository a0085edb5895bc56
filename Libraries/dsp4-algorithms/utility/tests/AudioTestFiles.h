#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Writes the channels (all of one length) as an audio file of the given libsndfile format.
// Float formats store the values unchanged; integer formats clip to [-1, 1).
inline void writeAudio(const std::string& path, int format, int rate, const std::vector<std::vector<double>>& channels) {
    SF_INFO info{};
    info.channels = static_cast<int>(channels.size());
    info.samplerate = rate;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << "cannot write " << path << ": " << sf_strerror(nullptr);
    // Keep NaN, infinity and out-of-range values of float files as they are.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_FALSE);
    const std::size_t frames = channels.front().size();
    std::vector<double> interleaved;
    interleaved.reserve(frames * channels.size());
    for (std::size_t i = 0; i < frames; ++i) {
        for (const auto& channel : channels) {
            interleaved.push_back(channel[i]);
        }
    }
    EXPECT_EQ(sf_writef_double(file, interleaved.data(), static_cast<sf_count_t>(frames)),
              static_cast<sf_count_t>(frames));
    sf_close(file);
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The little-endian float samples that follow the 46-byte header of a device IR file.
inline std::vector<float> wavFloatSamples(const std::vector<std::uint8_t>& bytes) {
    std::vector<float> samples;
    for (std::size_t at = 46; at + 4 <= bytes.size(); at += 4) {
        const std::uint32_t bits = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                   (std::uint32_t{bytes[at + 3]} << 24);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        samples.push_back(value);
    }
    return samples;
}

inline std::vector<std::string> directoryEntries(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}
