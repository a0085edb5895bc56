#include "source/Handlers/MidiHandler.h"

#include "MidiMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/MidiBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/MidiInterface.h"

namespace vlx {
namespace {

constexpr const char* kTag = "MidiHandler";
constexpr unsigned int kAcknowledged = 1;
// DAW transport states travel as note-ons on channel 0; velocity 127 means active.
constexpr unsigned int kDawChannel = 0;
constexpr unsigned int kFirstDawNote = 90;
constexpr unsigned int kDawActiveVelocity = 127;

// The DAW state signal of each note from kFirstDawNote on.
Signal<void(bool)> MidiInterface::*const kDawSignals[] = {
    &MidiInterface::dawModeClickChanged,        &MidiInterface::dawModePreRollChanged,
    &MidiInterface::dawModePunchInChanged,      &MidiInterface::dawModeLoopChanged,
    &MidiInterface::dawModeReturnToZeroChanged, &MidiInterface::dawModeStopChanged,
    &MidiInterface::dawModePlayChanged,         &MidiInterface::dawModeRecordChanged,
};
constexpr unsigned int kDawNoteCount = sizeof(kDawSignals) / sizeof(kDawSignals[0]);

} // namespace

MidiHandler::MidiHandler(ServerComm& serverComm, MidiInterface& midiInterface)
    : serverComm_(serverComm), midiInterface_(midiInterface) {}

bool MidiHandler::send(std::unique_ptr<VelmarMessageBVS> envelope) {
    if (envelope) {
        logSending(kTag, envelope->midimessage());
    }
    return serverComm_.send(std::move(envelope));
}

bool MidiHandler::sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) {
    return send(buildSendMidiCC(channel, cc, value));
}

bool MidiHandler::sendMidiPCMessage(unsigned int channel, unsigned int program) {
    return send(buildSendMidiPC(channel, program));
}

bool MidiHandler::sendMidiNoteOnMessage(unsigned int channel, unsigned int note, unsigned int velocity) {
    return send(buildSendMidiNoteOn(channel, note, velocity));
}

void MidiHandler::handleMessage(const MidiMessage& message) {
    logReceived(kTag, message);
    switch (message.type_case()) {
    case MidiMessage::kMidiMessageResponse:
        if (message.midimessageresponse().status() == kAcknowledged) {
            midiInterface_.midiMessageAcknowledged();
        }
        break;
    case MidiMessage::kMidiNoteOnReceived: {
        const MidiNoteOnReceived& noteOn = message.midinoteonreceived();
        handleMidiNoteOnReceived(noteOn.channel(), noteOn.note(), noteOn.velocity());
        break;
    }
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

void MidiHandler::handleMidiNoteOnReceived(unsigned int channel, unsigned int note, unsigned int velocity) {
    // Other channels and notes carry no DAW state.
    if (channel != kDawChannel || note < kFirstDawNote || note - kFirstDawNote >= kDawNoteCount) {
        return;
    }
    (midiInterface_.*kDawSignals[note - kFirstDawNote])(velocity == kDawActiveVelocity);
}

} // namespace vlx
