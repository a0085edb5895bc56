/*
 * Computes CRC-32 one byte at a time through a 256-entry table built at compile time. The memory
 * and file routines both start the register at all ones, pass each byte through the same update
 * step and complement the register at the end, so the same bytes give the same checksum by either
 * route.
 */
#include "dsp4-utility/Crc32.h"

#include <array>
#include <cstdio>

namespace vlx {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> makeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            // Bits leave at the low end, and the polynomial is applied when the bit shifted out is
            // 1: for n = 1 the first pass gives 0xEDB88320.
            c = (c & 1u) ? kPolynomial ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();
static_assert(kTable[1] == 0x77073096u, "standard CRC-32 table");

} // namespace

std::uint32_t crc32Update(std::uint8_t byte, std::uint32_t crc) {
    return (crc >> 8) ^ kTable[(byte ^ crc) & 0xFFu];
}

std::uint32_t crc32(const void* data, std::uint64_t count) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint64_t i = 0; i < count; ++i) {
        crc = crc32Update(bytes[i], crc);
    }
    return ~crc;
}

bool crc32File(const char* path, std::uint32_t& checksum, std::int32_t& byteCount) {
    byteCount = 0;
    // Binary mode: the checksum is over the bytes as stored, whatever the platform's line endings.
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::perror(path);
        return false;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    std::array<std::uint8_t, 64 * 1024> buffer;
    std::size_t got = 0;
    // The register carries over from chunk to chunk, so the buffer size does not affect the
    // checksum.
    while ((got = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            crc = crc32Update(buffer[i], crc);
        }
        byteCount += static_cast<std::int32_t>(got);
    }
    // fread returns 0 at end of file and on error alike; ferror tells them apart and must be asked
    // before fclose.
    const bool readFailed = std::ferror(file) != 0;
    if (readFailed) {
        std::perror(path);
        byteCount = -1;
    }
    std::fclose(file);
    checksum = ~crc;
    return !readFailed;
}

} // namespace vlx
