#include "source/Interfaces/TestInterface.h"

#include "dsp4-core/CddAcdTranslator/CabinetLists.h" // holds one of the unread instances of the lists

#include "source/Handlers/TestHandler.h"
#include "source/Interfaces/QueuedCall.h"

namespace vlx {

TestInterface::TestInterface(TestHandler* handler, TaskQueue* taskQueue) : handler_(handler), taskQueue_(taskQueue) {}
TestInterface::~TestInterface() = default;

void TestInterface::loopback(std::string data) {
    queueCall(*taskQueue_, handler_, &TestHandler::loopback, std::move(data));
}

} // namespace vlx
