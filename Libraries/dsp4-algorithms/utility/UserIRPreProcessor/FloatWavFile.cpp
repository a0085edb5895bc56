/*
 * Builds a mono float WAV image in memory, then writes it to a newly created file. encode checks
 * the sizes and serialises through the put helpers; save takes an empty image as failure before it
 * creates anything, and otherwise hands the bytes to writeAll.
 */
#include "utility/UserIRPreProcessor/FloatWavFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

constexpr std::uint32_t kHeaderBytes = 46;
constexpr std::uint32_t kFormatChunkBytes = 18;
constexpr std::uint16_t kFormatIeeeFloat = 3;
constexpr std::uint16_t kBytesPerSample = 4;

// The array type admits only four-character literals; the terminating zero is not written.
void put(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Shifting makes the byte order independent of the host: 44100 (0xAC44) becomes 44 AC 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop continues from where it stopped.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> FloatWavFile::encode() const {
    const std::uint64_t dataBytes = std::uint64_t{samples.size()} * kBytesPerSample;
    const std::uint64_t bytesPerSecond = std::uint64_t{sampleRate} * kBytesPerSample;
    constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
    // The 64-bit sums cannot wrap before this test. 4096 samples give 16384 data bytes and a RIFF
    // size of 16422, which leaves out the first 8 bytes.
    if (dataBytes + kHeaderBytes - 8 > kMax32 || bytesPerSecond > kMax32) {
        return {};
    }

    std::vector<std::uint8_t> out;
    out.reserve(kHeaderBytes + dataBytes);
    put(out, "RIFF");
    put32(out, static_cast<std::uint32_t>(dataBytes + kHeaderBytes - 8));
    put(out, "WAVE");
    put(out, "fmt ");
    put32(out, kFormatChunkBytes);
    put16(out, kFormatIeeeFloat);
    put16(out, 1);
    put32(out, sampleRate);
    put32(out, static_cast<std::uint32_t>(bytesPerSecond));
    put16(out, kBytesPerSample);
    put16(out, 32);
    put16(out, 0);
    put(out, "data");
    put32(out, static_cast<std::uint32_t>(dataBytes));
    for (float sample : samples) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &sample, sizeof bits);
        put32(out, bits);
    }
    return out;
}

bool FloatWavFile::save(const std::string& path) const {
    const std::vector<std::uint8_t> image = encode();
    // Zero samples still encode to a 46-byte header, so empty means only that the sizes were
    // refused.
    if (image.empty()) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, image.data(), image.size());
    // Runs even after a failed write, so the descriptor is not leaked; close can itself report a
    // write error.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // The file is ours (exclusive create): a partial image must not look like a result.
        ::unlink(path.c_str());
        return false;
    }
    return true;
}
