#pragma once

#include <memory>

#include "source/Shared/ModelRefs.h"

class TunerMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class TunerInterface;

// The worker-side half of the tuner area: turns TunerInterface requests into TunerMessage
// requests and passes the device's tuner reports straight to TunerInterface's signals. It keeps
// no tuner state and adds no throttling: each note report is one emission.
//
// Worker thread only.
class TunerHandler {
public:
    TunerHandler(ServerComm& serverComm, TunerInterface& tunerInterface, ModelRefs modelRefs);

    TunerHandler(const TunerHandler&) = delete;
    TunerHandler& operator=(const TunerHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards. Logs only
    // the member number, never the text: note reports arrive continuously.
    void handleMessage(const TunerMessage& message);

    // Logs and hands the envelope to the connection; true when the connection accepted it.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

    // Request steps, run by TunerInterface's tasks.
    bool setTunerIsActive(bool active);
    bool setTunerIsMuted(bool muted);
    bool setTunerLineInputEnabled(bool enabled);
    bool setTunerMicInputEnabled(bool enabled);
    bool setTunerReferenceFrequency(int frequency);

private:
    ServerComm& serverComm_;
    TunerInterface& tunerInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
};

} // namespace vlx
