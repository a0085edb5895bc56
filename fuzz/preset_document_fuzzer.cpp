// Feeds arbitrary preset documents to the preset handler, as the device sends the current
// preset: the whole document that replaces the current-preset model (all of it or none), and
// the document's JSON text answered on request.
//
// Input: one set-up byte, then the body.
//   bit 0: 0 the current preset's data (CurrentPresetDataChanged), 1 its JSON text
//          (CurrentPresetDataJsonResponse)
//   bit 1: the body is sent as it is instead of as one LZ4 block, to reach the decompression
//   bit 2: the scene-loaded flag of the data message
// The handler keeps its model from one input to the next, as it does over a session. A data
// message is applied whole or not at all: the session's model afterwards is either what it was
// before or exactly what a new model holds after the same message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "PresetHandlerHarness.h"
#include "dsp4-core/DspUnitSystem/DspArchive.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Everything a preset document sets in the model, as one text.
std::string documentState(vlx::CurrentPresetModel& model) {
    std::lock_guard<std::mutex> lock(model.mutex);
    DspArchive graph;
    model.host.getArchive(graph);
    nlohmann::json sections;
    to_json(sections["ftsw"], model.footswitchAssignments);
    to_json(sections["exp"], model.expPedalAssignments);
    to_json(sections["onLoadMidiMsgs"], model.onLoadMidiMsgAssignments);
    sections["fxLoop"] = {model.fxLoopState.fxLoop1Enabled, model.fxLoopState.fxLoop2Enabled,
                          model.fxLoopState.fxLoop1Bypassed, model.fxLoopState.fxLoop2Bypassed};
    sections["ampControl"] = {model.ampControl1, model.ampControl2};
    sections["outputs"] = model.outputRouting;
    sections["impedance"] = model.inputImpedanceMode;
    sections["colors"] = {static_cast<int>(model.presetFootswitchColorActive),
                          static_cast<int>(model.presetFootswitchColorInactive)};
    return graph.toString() + sections.dump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::PresetHandlerHarness harness;
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = (control & 0x02) != 0 ? body : fuzzing::lz4Block(body);

    PresetMessage message;
    if ((control & 0x01) != 0) {
        message.mutable_currentpresetdatajsonresponse()->set_presetjson(bytes);
        harness.receive(message);
        return 0;
    }
    CurrentPresetDataChanged* changed = message.mutable_currentpresetdatachanged();
    changed->set_presetjson(bytes);
    changed->set_sceneloaded((control & 0x04) != 0);

    const std::string before = documentState(harness.model);
    harness.receive(message);
    const std::string after = documentState(harness.model);

    const auto fresh = std::make_unique<fuzzing::PresetHandlerHarness>();
    const std::string initial = documentState(fresh->model);
    fresh->receive(message);
    const std::string loaded = documentState(fresh->model);
    if (loaded != initial) {
        check(after == loaded); // taken: nothing of the session's earlier preset is left
    } else {
        check(after == before || after == initial); // refused, or a document of the initial state
    }
    return 0;
}
