// Feeds arbitrary product profiles and block-preset maps to the preset handler, as the device
// answers their requests.
//
// Input: one set-up byte, then the body.
//   bit 0: 0 the product profile (ProductProfileResponse, plain JSON text), 1 the map of every
//          model's block presets (AllBlockPresetsResponse, one LZ4 block)
//   bit 1: the block-preset map is sent as it is instead of as one LZ4 block

#include <cstddef>
#include <cstdint>
#include <string>

#include "PresetHandlerHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::PresetHandlerHarness harness;
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);

    PresetMessage message;
    if ((control & 0x01) == 0) {
        message.mutable_productprofileresponse()->set_profilejson(body);
    } else {
        message.mutable_allblockpresetsresponse()->set_blockpresetsmap((control & 0x02) != 0 ? body
                                                                                             : fuzzing::lz4Block(body));
    }
    harness.receive(message);
    return 0;
}
