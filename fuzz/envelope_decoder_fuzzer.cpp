// Feeds arbitrary bytes to the envelope decoder, as a received message reaches it after the
// composer. Whatever decodes must survive the one-line text form and encode again into bytes
// that decode to an envelope of the same size.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "VelmarMessageBVS.pb.h"
#include "dsp4-core/Messaging/PbDecoder.h"
#include "dsp4-core/Messaging/PbEncoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vlx::PbDecoder<VelmarMessageBVS> decoder;
    vlx::PbEncoder<VelmarMessageBVS> encoder;
    // An exact-size copy, so AddressSanitizer sees any read past the received bytes.
    std::unique_ptr<VelmarMessageBVS> message = decoder.decode(Bytes(data, data + size));
    if (!message) return 0;

    const std::string text = message->ShortDebugString();
    (void)text;
    const std::size_t decodedSize = message->ByteSizeLong();
    Bytes encoded;
    // Only an envelope with nothing set (or one too large for a frame sequence) has no bytes.
    if (!encoder.encode(*message, encoded)) {
        check(decodedSize == 0 || decodedSize > 0xFFFF);
        return 0;
    }
    std::unique_ptr<VelmarMessageBVS> again = decoder.decode(encoded);
    check(again != nullptr);
    check(again->ByteSizeLong() == decodedSize);
    return 0;
}
