#include "source/Interfaces/MidiInterface.h"

#include "source/Handlers/MidiHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

MidiInterface::MidiInterface(MidiHandler* handler, TaskQueue* taskQueue) : handler_(handler), taskQueue_(taskQueue) {}
MidiInterface::~MidiInterface() = default;
namespace {
constexpr unsigned int kDawChannel = 0;
constexpr unsigned int kDawNoteOn = 127;
constexpr unsigned int kDawNoteOff = 0;
} // namespace

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void MidiInterface::sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value) {
    queueCall(*taskQueue_, handler_, &MidiHandler::sendMidiCCMessage, channel, cc, value);
}

void MidiInterface::sendMidiPCMessage(unsigned int channel, unsigned int program) {
    queueCall(*taskQueue_, handler_, &MidiHandler::sendMidiPCMessage, channel, program);
}

void MidiInterface::sendMidiNoteOnMessage(unsigned int channel, unsigned int note, unsigned int velocity) {
    queueCall(*taskQueue_, handler_, &MidiHandler::sendMidiNoteOnMessage, channel, note, velocity);
}

void MidiInterface::sendDawNote90() {
    sendMidiNoteOnMessage(kDawChannel, 90, kDawNoteOn);
}
void MidiInterface::sendDawNote91() {
    sendMidiNoteOnMessage(kDawChannel, 91, kDawNoteOn);
}
void MidiInterface::sendDawNote92() {
    sendMidiNoteOnMessage(kDawChannel, 92, kDawNoteOn);
}
void MidiInterface::sendDawNote93() {
    sendMidiNoteOnMessage(kDawChannel, 93, kDawNoteOn);
}
void MidiInterface::sendDawNote94(bool pressed) {
    sendMidiNoteOnMessage(kDawChannel, 94, pressed ? kDawNoteOn : kDawNoteOff);
}
void MidiInterface::sendDawNote95() {
    sendMidiNoteOnMessage(kDawChannel, 95, kDawNoteOn);
}
void MidiInterface::sendDawNote96() {
    sendMidiNoteOnMessage(kDawChannel, 96, kDawNoteOn);
}
void MidiInterface::sendDawNote97() {
    sendMidiNoteOnMessage(kDawChannel, 97, kDawNoteOn);
}

} // namespace vlx
