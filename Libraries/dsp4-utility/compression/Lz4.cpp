/*
 * Wraps the LZ4 block calls and turns their failure results into a logged warning and a return of
 * 0.
 */
#include "dsp4-utility/compression/Lz4.h"

#include <lz4.h>

#include "dsp4-utility/VelmarLogger.h"

namespace vlx::Lz4 {
namespace {
constexpr int kMaxInputSize = 0x7E000000;
}

int compress(const char* source, int sourceSize, char* destination, int destinationCapacity) {
    const int result = LZ4_compress_default(source, destination, sourceSize, destinationCapacity);
    if (result > 0) {
        return result;
    }
    VLX_LOG_WARN("%s", "Error during compression. Returning 0.");
    return 0;
}

int compressBound(int sourceSize) {
    if (sourceSize < 0 || sourceSize > kMaxInputSize) {
        return 0;
    }
    // The division drops the remainder: 1000 bytes give 1000 + 3 + 16 = 1019. At kMaxInputSize the
    // sum still fits an int.
    return sourceSize + sourceSize / 255 + 16;
}

int decompress(const char* source, int compressedSize, char* destination, int destinationCapacity) {
    const int result = LZ4_decompress_safe(source, destination, compressedSize, destinationCapacity);
    // Zero counts as success here, unlike in compress(), so an empty result logs no warning.
    if (result >= 0) {
        return result;
    }
    VLX_LOG_WARN("%s", "Error during decompression. Returning 0.");
    return 0;
}

} // namespace vlx::Lz4
