/*
 * Turns the application's looper calls into tasks on the worker queue. Each method names the
 * LooperHandler step of the same name and passes it to queueCall with its argument, if it has one,
 * so the looper work itself is done in the handler. The methods return nothing, so a caller learns
 * no result from them.
 */
#include "source/Interfaces/LooperInterface.h"

#include "source/Handlers/LooperHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

// Stores the two pointers and does not use them yet. The queue must exist by the first request,
// because each request dereferences taskQueue_ on the calling thread.
LooperInterface::LooperInterface(LooperHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
LooperInterface::~LooperInterface() = default;

// Each task captures copies of the arguments; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void LooperInterface::requestData() {
    queueCall(*taskQueue_, handler_, &LooperHandler::requestData);
}

void LooperInterface::setPosition(BVSLooperPosition position) {
    queueCall(*taskQueue_, handler_, &LooperHandler::setPosition, position);
}

// The argument is the volume despite its name; it is passed on as given, with no range check at
// this point.
void LooperInterface::setVolume(float position) {
    queueCall(*taskQueue_, handler_, &LooperHandler::setVolume, position);
}

void LooperInterface::incrementVolume() {
    queueCall(*taskQueue_, handler_, &LooperHandler::incrementVolume);
}

void LooperInterface::decrementVolume() {
    queueCall(*taskQueue_, handler_, &LooperHandler::decrementVolume);
}

void LooperInterface::setHighPassFc(float hertz) {
    queueCall(*taskQueue_, handler_, &LooperHandler::setHighPassFc, hertz);
}

void LooperInterface::setLowPassFc(float hertz) {
    queueCall(*taskQueue_, handler_, &LooperHandler::setLowPassFc, hertz);
}

void LooperInterface::recDub() {
    queueCall(*taskQueue_, handler_, &LooperHandler::recDub);
}

void LooperInterface::playStop() {
    queueCall(*taskQueue_, handler_, &LooperHandler::playStop);
}

void LooperInterface::oneShot() {
    queueCall(*taskQueue_, handler_, &LooperHandler::oneShot);
}

void LooperInterface::undo() {
    queueCall(*taskQueue_, handler_, &LooperHandler::undo);
}

void LooperInterface::halfSpeedToggle() {
    // Carries no target state, so the caller asks for a change and not for a particular speed;
    // fwdRwdToggle works the same way for direction.
    queueCall(*taskQueue_, handler_, &LooperHandler::halfSpeedToggle);
}

void LooperInterface::fwdRwdToggle() {
    queueCall(*taskQueue_, handler_, &LooperHandler::fwdRwdToggle);
}

} // namespace vlx
