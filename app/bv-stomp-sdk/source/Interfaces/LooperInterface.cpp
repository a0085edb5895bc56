#include "source/Interfaces/LooperInterface.h"

#include "source/Handlers/LooperHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task captures copies of the arguments; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void LooperInterface::requestData() {
    taskQueue_->enqueue([this] { handler_->requestData(); });
}

void LooperInterface::setPosition(BVSLooperPosition position) {
    taskQueue_->enqueue([this, position] { handler_->setPosition(position); });
}

void LooperInterface::setVolume(float position) {
    taskQueue_->enqueue([this, position] { handler_->setVolume(position); });
}

void LooperInterface::incrementVolume() {
    taskQueue_->enqueue([this] { handler_->incrementVolume(); });
}

void LooperInterface::decrementVolume() {
    taskQueue_->enqueue([this] { handler_->decrementVolume(); });
}

void LooperInterface::setHighPassFc(float hertz) {
    taskQueue_->enqueue([this, hertz] { handler_->setHighPassFc(hertz); });
}

void LooperInterface::setLowPassFc(float hertz) {
    taskQueue_->enqueue([this, hertz] { handler_->setLowPassFc(hertz); });
}

void LooperInterface::recDub() {
    taskQueue_->enqueue([this] { handler_->recDub(); });
}

void LooperInterface::playStop() {
    taskQueue_->enqueue([this] { handler_->playStop(); });
}

void LooperInterface::oneShot() {
    taskQueue_->enqueue([this] { handler_->oneShot(); });
}

void LooperInterface::undo() {
    taskQueue_->enqueue([this] { handler_->undo(); });
}

void LooperInterface::halfSpeedToggle() {
    taskQueue_->enqueue([this] { handler_->halfSpeedToggle(); });
}

void LooperInterface::fwdRwdToggle() {
    taskQueue_->enqueue([this] { handler_->fwdRwdToggle(); });
}

} // namespace vlx
