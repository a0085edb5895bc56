#include "source/Interfaces/UserIRInterface.h"

#include <utility>

#include "source/Handlers/UserIRHandler.h"
#include "source/Interfaces/QueuedCall.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

UserIRInterface::UserIRInterface(UserIRHandler* handler, TaskQueue* taskQueue)
    : handler_(handler), taskQueue_(taskQueue) {}
UserIRInterface::~UserIRInterface() = default;

// Each task holds copies of the arguments and calls the handler step on the worker thread; the
// enqueue result is not looked at (a request the queue cannot hold is lost unreported).

void UserIRInterface::getUserIRList() {
    queueCall(*taskQueue_, handler_, &UserIRHandler::getUserIRList);
}

void UserIRInterface::addUserIR(std::string name, std::string data) {
    auto addition = std::make_shared<UserIRData>();
    addition->name = std::move(name);
    addition->irData = std::move(data);
    taskQueue_->enqueue([this, addition] { handler_->addUserIR(addition); });
}

void UserIRInterface::moveUserIR(unsigned int oldSlot, unsigned int newSlot) {
    queueCall(*taskQueue_, handler_, &UserIRHandler::moveUserIR, oldSlot, newSlot);
}

void UserIRInterface::removeUserIR(unsigned int slot) {
    queueCall(*taskQueue_, handler_, &UserIRHandler::removeUserIR, slot);
}

void UserIRInterface::setAppDataPath(std::string directory) {
    handler_->setAppDataPath(std::move(directory));
}

} // namespace vlx
