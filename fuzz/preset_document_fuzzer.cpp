// Feeds arbitrary preset documents to the preset handler, as the device sends the current
// preset: the whole document that replaces the current-preset model (all of it or none), and
// the document's JSON text answered on request.
//
// Input: one set-up byte, then the body.
//   bit 0: 0 the current preset's data (CurrentPresetDataChanged), 1 its JSON text
//          (CurrentPresetDataJsonResponse)
//   bit 1: the body is sent as it is instead of as one LZ4 block, to reach the decompression
//   bit 2: the scene-loaded flag of the data message
// The handler keeps its model from one input to the next, as it does over a session.

#include <cstddef>
#include <cstdint>
#include <string>

#include "PresetHandlerHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::PresetHandlerHarness harness;
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (control & 0x02) != 0 ? body : fuzzing::lz4Block(body);

    PresetMessage message;
    if ((control & 0x01) == 0) {
        CurrentPresetDataChanged* changed = message.mutable_currentpresetdatachanged();
        changed->set_presetjson(bytes);
        changed->set_sceneloaded((control & 0x04) != 0);
    } else {
        message.mutable_currentpresetdatajsonresponse()->set_presetjson(bytes);
    }
    harness.receive(message);
    return 0;
}
