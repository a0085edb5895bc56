#pragma once

#include <cstdint>

namespace vlx {

// CRC-32 as used by zlib and ISO-HDLC (reflected polynomial 0xEDB88320, preset 0xFFFFFFFF,
// result complemented). The backup transfer checks its data with it.
std::uint32_t crc32(const void* data, std::uint64_t count);

// One table step of the register, without the final complement.
std::uint32_t crc32Update(std::uint8_t byte, std::uint32_t crc);

// Checksums a whole file, read as raw bytes. Returns false when the file cannot be opened
// (checksum untouched, byteCount 0) or a read fails (byteCount -1); the system's error text
// for the path goes to standard error in both cases.
bool crc32File(const char* path, std::uint32_t& checksum, std::int32_t& byteCount);

} // namespace vlx
