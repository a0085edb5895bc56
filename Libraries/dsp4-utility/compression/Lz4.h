#pragma once

namespace vlx::Lz4 {

// LZ4 block format (no frame header), default acceleration. Preset, scene and block-preset
// documents travel to and from the device in this form.

// Returns the compressed size, or 0 on failure. Size the destination with compressBound().
int compress(const char* source, int sourceSize, char* destination, int destinationCapacity);

// Worst-case compressed size: size + size / 255 + 16 for 0 <= size <= 0x7E000000, else 0.
int compressBound(int sourceSize);

// Returns the decompressed size, or 0 on failure (malformed input, destination too small).
// Never writes beyond destinationCapacity. An empty result cannot be told from a failure.
int decompress(const char* source, int compressedSize, char* destination, int destinationCapacity);

} // namespace vlx::Lz4
