#include "source/Interfaces/TestInterface.h"

#include "source/Handlers/TestHandler.h"
#include "source/Shared/TaskQueue.h"

namespace vlx {

TestInterface::TestInterface(TestHandler* handler, TaskQueue* taskQueue) : handler_(handler), taskQueue_(taskQueue) {}

void TestInterface::loopback(std::string data) {
    taskQueue_->enqueue([this, data = std::move(data)] { handler_->loopback(data); });
}

} // namespace vlx
