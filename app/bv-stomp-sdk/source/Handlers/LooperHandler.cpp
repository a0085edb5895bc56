#include "source/Handlers/LooperHandler.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "LooperMessage.pb.h"
#include "VelmarMessageBVS.pb.h"
#include "dsp4-math/StandardTaper.h"
#include "dsp4-utility/VelmarLogger.h"
#include "source/Builders/LooperBuilders.h"
#include "source/Core/ServerComm.h"
#include "source/Handlers/HandlerFrame.h"
#include "source/Interfaces/LooperInterface.h"

namespace vlx {
namespace {

constexpr const char* kTag = "LooperHandler";
constexpr float kMinVolumePosition = 0.000001f;
constexpr float kMaxVolumePosition = 1.0f;

// Written so that a NaN ends at the bottom of the range rather than passing through.
float clampVolumePosition(float position) {
    if (!(position >= kMinVolumePosition)) {
        return kMinVolumePosition;
    }
    return position > kMaxVolumePosition ? kMaxVolumePosition : position;
}

// Position 1 gives 0 dB; the smallest position about -145 dB, never minus infinity.
float positionToDecibels(float position) {
    const StandardTaper taper("t10");
    return 20.0f * std::log10(taper.calc(clampVolumePosition(position)));
}

// 0 dB and louder give position 1; -inf dB (silence) the lowest position.
float decibelsToPosition(float decibels) {
    const StandardTaper taper("t10");
    return clampVolumePosition(taper.calcInverse(std::pow(10.0f, decibels / 20.0f)));
}

// The device's looper error codes: code k raises the k-th failure signal.
constexpr FailureSignalEntry<LooperInterface> kFailureSignals[] = {
    {1, &LooperInterface::looperFailure1},   {2, &LooperInterface::looperFailure2},
    {3, &LooperInterface::looperFailure3},   {4, &LooperInterface::looperFailure4},
    {5, &LooperInterface::looperFailure5},   {6, &LooperInterface::looperFailure6},
    {7, &LooperInterface::looperFailure7},   {8, &LooperInterface::looperFailure8},
    {9, &LooperInterface::looperFailure9},   {10, &LooperInterface::looperFailure10},
    {11, &LooperInterface::looperFailure11}, {12, &LooperInterface::looperFailure12},
};

} // namespace

LooperHandler::LooperHandler(ServerComm& serverComm, LooperInterface& looperInterface, ModelRefs modelRefs)
    : serverComm_(serverComm), looperInterface_(looperInterface), modelRefs_(modelRefs) {}

void LooperHandler::handleMessage(const LooperMessage& message) {
    logReceived(kTag, message);
    switch (message.type_case()) {
    case LooperMessage::kLooperDataChanged:
        handleLooperDataChanged(message.looperdatachanged());
        break;
    case LooperMessage::kLooperError:
        handleLooperErrorMessage(message.loopererror());
        break;
    case LooperMessage::kLooperPositionChanged:
        // Passed on as the device sends it: a place the application does not name is still the
        // device's place.
        looperInterface_.bvsLooperPositionChanged(
                static_cast<BVSLooperPosition>(message.looperpositionchanged().position()));
        break;
    default:
        VLX_LOG_ERROR(kUnexpectedMessageType, static_cast<unsigned>(message.type_case()));
        break;
    }
}

bool LooperHandler::send(std::unique_ptr<VelmarMessageBVS> message) {
    logSending(kTag, message ? message->loopermessage() : LooperMessage::default_instance());
    return serverComm_.send(std::move(message));
}

bool LooperHandler::requestData() {
    return send(buildLooperDataRequest());
}

bool LooperHandler::setPosition(BVSLooperPosition position) {
    return send(buildSetLooperPosition(position));
}

bool LooperHandler::setVolume(float position) {
    return send(buildSetLooperVolumedB(positionToDecibels(position)));
}

bool LooperHandler::incrementVolume() {
    return send(buildIncrementLooperVolume());
}

bool LooperHandler::decrementVolume() {
    return send(buildDecrementLooperVolume());
}

bool LooperHandler::setHighPassFc(float hertz) {
    return send(buildSetLooperHighPassFc(hertz));
}

bool LooperHandler::setLowPassFc(float hertz) {
    return send(buildSetLooperLowPassFc(hertz));
}

bool LooperHandler::recDub() {
    return send(buildLooperRecDub());
}

bool LooperHandler::playStop() {
    return send(buildLooperPlayStop());
}

bool LooperHandler::oneShot() {
    return send(buildLooperOneShot());
}

bool LooperHandler::undo() {
    return send(buildLooperUndo());
}

bool LooperHandler::halfSpeedToggle() {
    return send(buildLooperHalfSpeedToggle());
}

bool LooperHandler::fwdRwdToggle() {
    return send(buildLooperFwdRwdToggle());
}

void LooperHandler::handleLooperDataChanged(const LooperDataChanged& message) {
    // The report check refused a volume or cut-off that is no number and left it in place for
    // this step: that value keeps what was reported last, the rest of the report applies.
    LooperInterface::LooperData data;
    data.volume = std::isnan(message.voldb()) ? reported_.volume : decibelsToPosition(message.voldb());
    data.highPassFc = std::isfinite(message.hpffc()) ? message.hpffc() : reported_.highPassFc;
    data.lowPassFc = std::isfinite(message.lpffc()) ? message.lpffc() : reported_.lowPassFc;
    // The place and the state are the device's numbers, unchecked: it may report a state the
    // application has no name for.
    data.position = static_cast<BVSLooperPosition>(message.positionenum());
    data.state = static_cast<LooperInterface::LooperState>(message.stateenum());
    data.speed = message.speedenum();
    data.direction = message.directionenum();
    reported_ = data;
    looperInterface_.looperDataChanged(data);
}

void LooperHandler::handleLooperErrorMessage(const LooperErrorMessage& message) {
    emitFailureSignal(looperInterface_, message.error(), kFailureSignals);
}

} // namespace vlx
