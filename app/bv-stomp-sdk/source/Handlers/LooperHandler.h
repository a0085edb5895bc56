#pragma once

#include <memory>

#include "source/Builders/SdkValueTypes.h"
#include "source/Shared/ModelRefs.h"

class LooperDataChanged;
class LooperErrorMessage;
class LooperMessage;
class VelmarMessageBVS;

namespace vlx {

class ServerComm;
class LooperInterface;

// The worker-side half of the looper area: turns LooperInterface requests into LooperMessage
// requests and the device's looper events into LooperInterface signals. The device is the only
// owner of the looper's state; the handler remembers only the volume and filters it last
// reported, for a report that brings one of them as no number.
//
// The application speaks a volume position from 0 to 1, the device decibels; the two meet
// through the "t10" taper (gain = (81^p - 1) / 80), positions clamped to 0.000001 .. 1.
//
// Worker thread only.
class LooperHandler {
public:
    LooperHandler(ServerComm& serverComm, LooperInterface& looperInterface, ModelRefs modelRefs);

    LooperHandler(const LooperHandler&) = delete;
    LooperHandler& operator=(const LooperHandler&) = delete;

    // Called by the router; the router keeps the envelope and frees it afterwards.
    void handleMessage(const LooperMessage& message);

    // Logs and hands the envelope to the connection; true when the connection accepted it.
    bool send(std::unique_ptr<VelmarMessageBVS> message);

    // Request steps, run by LooperInterface's tasks.
    bool requestData();
    bool setPosition(BVSLooperPosition position);
    bool setVolume(float position);
    bool incrementVolume();
    bool decrementVolume();
    bool setHighPassFc(float hertz);
    bool setLowPassFc(float hertz);
    bool recDub();
    bool playStop();
    bool oneShot();
    bool undo();
    bool halfSpeedToggle();
    bool fwdRwdToggle();

private:
    void handleLooperDataChanged(const LooperDataChanged& message);
    void handleLooperErrorMessage(const LooperErrorMessage& message);

    ServerComm& serverComm_;
    LooperInterface& looperInterface_;
    [[maybe_unused]] ModelRefs modelRefs_;
    // Full volume until the first report, as the application assumes.
    LooperData reported_;
};

} // namespace vlx
