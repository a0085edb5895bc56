/*
 * Sends a 44-byte header out field by field through two little-endian writers, then the samples'
 * memory as one block.
 */
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Writes a 32-bit IEEE-float WAV of interleaved samples (the layout the impulse-response readers
// take) and returns its path.
inline std::string writeFloatWav(const std::string& path, const std::vector<float>& samples,
                                 std::uint32_t rate = 44100, std::uint16_t channels = 1) {
    std::ofstream out(path, std::ios::binary);
    const auto put32 = [&](std::uint32_t v) {
        const char bytes[] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
        out.write(bytes, 4);
    };
    const auto put16 = [&](std::uint16_t v) {
        const char bytes[] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
        out.write(bytes, 2);
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 4);
    out.write("RIFF", 4);
    // This size leaves out the 8 bytes before it ends: WAVE takes 4, the fmt chunk 24 and the data
    // header 8, so 100 samples give 436 in a 444-byte file.
    put32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(16);
    put16(3); // IEEE float
    put16(channels);
    put32(rate);
    put32(rate * 4u * channels);
    put16(static_cast<std::uint16_t>(4 * channels));
    put16(32);
    out.write("data", 4);
    put32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
    // The stream flushes and closes on return, so the caller can read the file at once.
    return path;
}
