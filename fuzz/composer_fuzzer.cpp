// Feeds arbitrary frames and stream chunks to the composer, and checks that framing any
// message and composing its frames gives the message back.
//
// Input: one set-up byte, then the body.
//   bits 0-1: 0 USB HID (frame 63, message 65,535, framed), 1 simulated device (65,535,
//             65,535, streaming), 2 small framed (16, 100), 3 small streaming (16, 100)
//   bit 2:    round trip: the body is one message, framed and composed again
//   bit 3:    framed mode pads every frame to the frame size, as the HID receiver does
// Otherwise the body is a sequence of pieces, each a length byte and that many bytes (fewer at
// the end), each handed to the composer as one frame or chunk.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "dsp4-core/Messaging/MessageComposer.h"
#include "dsp4-core/Messaging/MessageFramer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using vlx::MessageComposer;

struct Setup {
    std::uint32_t maxFrameSize;
    std::uint32_t maxMessageSize;
    MessageComposer::CompositionMode mode;
};

constexpr Setup kSetups[] = {
    {63, 65535, MessageComposer::Framed},
    {65535, 65535, MessageComposer::Streaming},
    {16, 100, MessageComposer::Framed},
    {16, 100, MessageComposer::Streaming},
};

void check(bool condition) {
    if (!condition) std::abort();
}

// Every message the composer hands out must respect the limits.
void drain(MessageComposer& composer, const Setup& setup, bool expectOne) {
    std::size_t count = 0;
    Bytes message;
    while (composer.popMessage(message)) {
        check(!message.empty());
        check(message.size() <= setup.maxMessageSize);
        if (setup.mode == MessageComposer::Streaming) check(message.size() <= setup.maxFrameSize - 3);
        ++count;
    }
    check(!expectOne || count > 0);
}

void roundTrip(const Setup& setup, bool pad, const Bytes& message) {
    const vlx::MessageFramer framer(setup.maxFrameSize, setup.maxMessageSize, setup.mode);
    MessageComposer composer(setup.maxFrameSize, setup.maxMessageSize, setup.mode);
    const bool deliverable = !message.empty() && message.size() <= framer.maxMessageSize();
    bool completed = false;
    for (std::uint32_t index = 0; index <= 0xFFFF; ++index) {
        Bytes frame;
        if (!framer.getFrame(message, static_cast<std::uint16_t>(index), frame)) break;
        const bool last = frame[0] == 0x35;
        if (pad && setup.mode == MessageComposer::Framed && frame.size() < setup.maxFrameSize) {
            frame.resize(setup.maxFrameSize, 0);
        }
        completed = composer.addFrame(frame);
        if (last) break;
    }
    if (!deliverable) return;
    check(completed);
    Bytes composed;
    check(composer.popMessage(composed) && composed == message);
    check(!composer.popMessage(composed));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t control = data[0];
    const Setup& setup = kSetups[control & 0x03];
    const bool pad = (control & 0x08) != 0;
    const std::uint8_t* body = data + 1;
    const std::size_t bodySize = size - 1;

    if ((control & 0x04) != 0) {
        roundTrip(setup, pad, Bytes(body, body + bodySize));
        return 0;
    }

    MessageComposer composer(setup.maxFrameSize, setup.maxMessageSize, setup.mode);
    std::size_t at = 0;
    while (at < bodySize) {
        const std::size_t length = body[at++];
        const std::size_t take = length < bodySize - at ? length : bodySize - at;
        // An exact-size copy, so AddressSanitizer sees any read past the received bytes.
        const Bytes piece(body + at, body + at + take);
        at += take;
        const bool completed = composer.addFrame(piece);
        drain(composer, setup, completed);
    }
    composer.clear();
    Bytes left;
    check(!composer.popMessage(left));
    return 0;
}
