#include "source/Interfaces/TunerInterface.h"

#include "source/Handlers/TunerHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

// Each task captures a copy of the argument; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void TunerInterface::setTunerIsActive(bool active) {
    taskQueue_->enqueue([this, active] { handler_->setTunerIsActive(active); });
}

void TunerInterface::setTunerIsMuted(bool muted) {
    taskQueue_->enqueue([this, muted] { handler_->setTunerIsMuted(muted); });
}

void TunerInterface::setTunerLineInputEnabled(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setTunerLineInputEnabled(enabled); });
}

void TunerInterface::setTunerMicInputEnabled(bool enabled) {
    taskQueue_->enqueue([this, enabled] { handler_->setTunerMicInputEnabled(enabled); });
}

void TunerInterface::setTunerReferenceFrequency(int frequency) {
    taskQueue_->enqueue([this, frequency] { handler_->setTunerReferenceFrequency(frequency); });
}

} // namespace vlx
