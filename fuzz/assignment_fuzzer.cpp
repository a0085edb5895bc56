// Feeds arbitrary assignment documents to the footswitch, expression-pedal and on-load MIDI
// readers: the sections of a preset document and the single functions that assignment events
// carry. Whatever a reader takes must write a document that reads back to the same document.
//
// Input: one set-up byte, then the body (JSON text, read with the nesting limit of outside input).
//   byte % 6: 0 footswitch assignments ("ftsw"), 1 one footswitch function, 2 expression-pedal
//             assignments ("exp"), 3 one expression-pedal function (its "func" picks the reader,
//             as the preset handler does), 4 on-load MIDI messages ("onLoadMidiMsgs"), 5 one
//             on-load MIDI message

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bv-stomp-shared-cpp/source/ExpPedalAssignments/ExpPedalAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchAssignments.h"
#include "bv-stomp-shared-cpp/source/FootswitchAssignments/FootswitchFunctions.h"
#include "bv-stomp-shared-cpp/source/OnLoadMidiMsgAssignments/OnLoadMidiMsgAssignments.h"
#include "dsp4-core/DspUnitSystem/JsonInput.h"

namespace {

using Json = nlohmann::json;

void check(bool condition) {
    if (!condition) std::abort();
}

// The document `T` writes after reading `document`, or nothing when the reader refuses it.
template <typename T> std::optional<Json> readAndWrite(const Json& document) {
    try {
        T value{};
        from_json(document, value);
        Json written;
        to_json(written, value);
        return written;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

template <typename T> void roundTrip(const Json& document) {
    const std::optional<Json> written = readAndWrite<T>(document);
    if (!written) return;
    const std::optional<Json> again = readAndWrite<T>(*written);
    check(again.has_value() && *again == *written);
}

// The preset handler's choice of reader for an expression-pedal event.
void pedalFunction(const Json& document) {
    std::string func;
    try {
        func = document.at("func").get<std::string>();
    } catch (const std::exception&) {
        return;
    }
    if (func == "on-off") {
        roundTrip<vlx::ExpOnOffFunction>(document);
    } else if (func == "param") {
        roundTrip<vlx::ExpParamFunction>(document);
    } else if (func == "midi") {
        roundTrip<vlx::ExpMidiFunction>(document);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Json document;
    try {
        document = vlx::parseJsonInput<Json>(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } catch (const std::exception&) {
        return 0;
    }
    switch (data[0] % 6) {
    case 0: roundTrip<vlx::FootswitchAssignments>(document); break;
    case 1: roundTrip<vlx::FootswitchFunction>(document); break;
    case 2: roundTrip<vlx::ExpPedalAssignments>(document); break;
    case 3: pedalFunction(document); break;
    case 4: roundTrip<vlx::OnLoadMidiMsgAssignments>(document); break;
    default: roundTrip<vlx::OnLoadMidiMessageFunction>(document); break;
    }
    return 0;
}
