#include "source/Interfaces/TunerInterface.h"

#include "source/Handlers/TunerHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

TunerInterface::TunerInterface(TunerHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
TunerInterface::~TunerInterface() = default;

// Each task captures a copy of the argument; the enqueue result is not looked at (a request
// the queue cannot hold is lost, and nothing reports it).

void TunerInterface::setTunerIsActive(bool active) {
    queueCall(*taskQueue_, handler_, &TunerHandler::setTunerIsActive, active);
}

void TunerInterface::setTunerIsMuted(bool muted) {
    queueCall(*taskQueue_, handler_, &TunerHandler::setTunerIsMuted, muted);
}

void TunerInterface::setTunerLineInputEnabled(bool enabled) {
    queueCall(*taskQueue_, handler_, &TunerHandler::setTunerLineInputEnabled, enabled);
}

void TunerInterface::setTunerMicInputEnabled(bool enabled) {
    queueCall(*taskQueue_, handler_, &TunerHandler::setTunerMicInputEnabled, enabled);
}

void TunerInterface::setTunerReferenceFrequency(int frequency) {
    queueCall(*taskQueue_, handler_, &TunerHandler::setTunerReferenceFrequency, frequency);
}

} // namespace vlx
