#pragma once

#include <memory>

class MidiMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class MidiInterface;

// The worker-side half of the MIDI area: sends the MIDI requests of MidiInterface and raises
// its signals for the device's acknowledgements and the DAW transport notes it receives.
// Worker thread only; it keeps no state.
class MidiHandler {
public:
    MidiHandler(ServerComm& serverComm, MidiInterface& midiInterface);

    MidiHandler(const MidiHandler&) = delete;
    MidiHandler& operator=(const MidiHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const MidiMessage& message);

    // Logs the envelope and hands it to the connection; false when the connection refused it.
    bool send(std::unique_ptr<VelmarMessageBVS> envelope);

    // Request steps; each returns the send result, which the interface's task drops.
    bool sendMidiCCMessage(unsigned int channel, unsigned int cc, unsigned int value);
    bool sendMidiPCMessage(unsigned int channel, unsigned int program);
    bool sendMidiNoteOnMessage(unsigned int channel, unsigned int note, unsigned int velocity);

private:
    void handleMidiNoteOnReceived(unsigned int channel, unsigned int note, unsigned int velocity);

    ServerComm& serverComm_;
    MidiInterface& midiInterface_;
};

} // namespace vlx
